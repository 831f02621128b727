// The node pool: one static table, nodes found or created by content.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "demcheck.h"

struct memory _memory;
int depth = 0;

// ---- Indexes of the pool ----
//
// A request (node, level, name, sd0, sd1) is answered by the first node, in
// order of age, that either bears the name (name rule, checked first: any
// kind, level and sub-demonstrations) or has the content (same kind, level
// and sub-demonstration pointers; for a symbol also the same name, a node
// without a name matching only a request without one). Names compare on
// their first MAX_NAME characters. That first node is the oldest of:
//   A. the oldest node whose name equals the request's, when it has one;
//   B. for any kind but a symbol, the oldest node with that content;
//   C. for a symbol requested without a name, the oldest symbol without a
//      name with that level and sub-demonstrations.
// A symbol requested with a name needs A alone: a symbol whose content
// matches bears the name, so A finds it or an older bearer.
//
// B is a hash table of the nodes other than symbols, by content, which
// never changes after creation; linear probing meets the nodes of one
// content in order of creation, so the first match is the oldest. A is a
// hash table of the names: each name heads a list, in order of age, of the
// nodes bearing it. C is one more list, in order of age, of the symbols
// without a name. A node is on one list at most: that of its name, or that
// of the nameless symbols. A definition changes a node's name, so every
// change of a name goes through set_name, which moves the node from list to
// list. The tables hold positions in the pool, -1 for NONE; they index one
// pool, and a pool whose count of nodes moved behind their back is indexed
// afresh.

namespace {

constexpr int INDEX_CELLS = 2048;  // a power of two, four times the pool
constexpr int MAX_NAME_CELLS = 3 * INDEX_CELLS / 4;
constexpr std::int16_t NONE = -1;
constexpr std::int16_t ON_NAMELESS = -2;  // list mark: the nameless symbols

std::int16_t content_cell[INDEX_CELLS];  // node position or NONE
char name_key[INDEX_CELLS][MAX_NAME + 1];
std::int16_t name_head[INDEX_CELLS];  // oldest bearer, or NONE
bool name_used[INDEX_CELLS];
int name_cells = 0;
std::int16_t nameless_head = NONE;
std::int16_t list_of[POOL_SIZE];  // name cell, ON_NAMELESS or NONE
std::int16_t next_on_list[POOL_SIZE];
struct memory *indexed_pool = nullptr;
int indexed = 0;  // nodes of indexed_pool in the indexes

std::uint32_t mix(std::uint32_t h, std::uint64_t v) {
  h ^= static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32);
  h *= 0x9E3779B1u;
  return h ^ (h >> 15);
}

std::uint32_t content_hash(int node, int level, struct dem *sd0, struct dem *sd1) {
  std::uint32_t h = mix(0, static_cast<std::uint32_t>(node));
  h = mix(h, static_cast<std::uint32_t>(level));
  h = mix(h, reinterpret_cast<std::uintptr_t>(sd0));
  return mix(h, reinterpret_cast<std::uintptr_t>(sd1));
}

bool has_content(const struct dem *d, enum node node, int level, struct dem *sd0, struct dem *sd1) {
  return d->_node == node && d->_level == level && d->_subdem[0] == sd0 && d->_subdem[1] == sd1;
}

// Copies the first MAX_NAME characters of a name: what a name is.
void key_of(const char *name, char *key) {
  int k = 0;
  while (k < MAX_NAME && name[k] != '\0') {
    key[k] = name[k];
    k++;
  }
  key[k] = '\0';
}

std::uint32_t name_hash(const char *key) {
  std::uint32_t h = 0;
  for (int k = 0; key[k] != '\0'; k++) h = mix(h, static_cast<unsigned char>(key[k]));
  return h;
}

// The cell of a name, or the empty cell where it would go.
int name_cell(const char *key) {
  std::uint32_t c = name_hash(key) & (INDEX_CELLS - 1);
  while (name_used[c] && std::strcmp(name_key[c], key) != 0) c = (c + 1) & (INDEX_CELLS - 1);
  return static_cast<int>(c);
}

std::int16_t *head_of(int list) {
  return list == ON_NAMELESS ? &nameless_head : &name_head[list];
}

void unlink_node(int i) {
  if (list_of[i] == NONE) return;
  std::int16_t *p = head_of(list_of[i]);
  while (*p != i) p = &next_on_list[*p];
  *p = next_on_list[i];
  list_of[i] = NONE;
}

void reindex(struct memory *pm);

// Puts node i on the list that its name calls for, in order of age.
void link_node(struct memory *pm, int i) {
  struct dem *d = &pm->dems[i];
  int list = NONE;
  if (d->_name != nullptr) {
    char key[MAX_NAME + 1];
    key_of(d->_name, key);
    int c = name_cell(key);
    if (!name_used[c]) {
      // Only names no node bears any more are lost by starting afresh.
      if (name_cells >= MAX_NAME_CELLS) {
        reindex(pm);
        return;
      }
      name_used[c] = true;
      std::memcpy(name_key[c], key, sizeof key);
      name_head[c] = NONE;
      name_cells++;
    }
    list = c;
  } else if (d->_node == node_symbol) {
    list = ON_NAMELESS;
  }
  list_of[i] = static_cast<std::int16_t>(list);
  if (list == NONE) return;
  std::int16_t *p = head_of(list);
  while (*p != NONE && *p < i) p = &next_on_list[*p];
  next_on_list[i] = *p;
  *p = static_cast<std::int16_t>(i);
}

void add_content(struct memory *pm, int i) {
  struct dem *d = &pm->dems[i];
  if (d->_node == node_symbol) return;
  std::uint32_t c = content_hash(d->_node, d->_level, d->_subdem[0], d->_subdem[1]);
  c &= INDEX_CELLS - 1;
  while (content_cell[c] != NONE) c = (c + 1) & (INDEX_CELLS - 1);
  content_cell[c] = static_cast<std::int16_t>(i);
}

int pool_count(const struct memory *pm) {
  int n = pm->ndems;
  return n < 0 ? 0 : n < POOL_SIZE ? n : POOL_SIZE;
}

void clear_index(struct memory *pm) {
  for (int c = 0; c < INDEX_CELLS; c++) {
    content_cell[c] = NONE;
    name_used[c] = false;
  }
  name_cells = 0;
  nameless_head = NONE;
  indexed_pool = pm;
  indexed = 0;
}

void reindex(struct memory *pm) {
  clear_index(pm);
  int n = pool_count(pm);
  for (int i = 0; i < n; i++) {
    add_content(pm, i);
    list_of[i] = NONE;
    link_node(pm, i);
  }
  indexed = n;
}

}  // namespace

void init(struct memory *pm) {
  pm->ndems = 0;
  pm->max_dems = POOL_SIZE;
  clear_index(pm);
  reset_reader();
  used = nullptr;
  depth = 0;
}

int position_of(const struct memory *pm, const struct dem *d) {
  // Compared as numbers: d may be a node of no pool at all.
  auto at = reinterpret_cast<std::uintptr_t>(d);
  auto first = reinterpret_cast<std::uintptr_t>(pm->dems);
  auto used = static_cast<std::uintptr_t>(pool_count(pm));
  if (at < first || at >= first + sizeof(struct dem) * used) return -1;
  return static_cast<int>((at - first) / sizeof(struct dem));
}

void set_name(struct memory *pm, struct dem *d, char *name) {
  d->_name = name;
  side_changes++;
  if (pm != indexed_pool || pool_count(pm) != indexed) return;  // indexed afresh when next used
  int i = position_of(pm, d);
  if (i < 0) return;
  unlink_node(i);
  link_node(pm, i);
}

void enter() {
  if (++depth > depth_limit) {
    std::fputs("Nesting too deep\n", stdout);
    end_run(1);
  }
}

struct dem *_mkdem(struct memory *pm, enum node node, int level, char *name, struct dem *sd0,
                   struct dem *sd1) {
  if (pm != indexed_pool || pool_count(pm) != indexed) reindex(pm);
  int found = POOL_SIZE;  // position of the answer; POOL_SIZE for NONE
  if (name != nullptr) {
    char key[MAX_NAME + 1];
    key_of(name, key);
    int c = name_cell(key);
    if (name_used[c] && name_head[c] != NONE) found = name_head[c];
  }
  if (node != node_symbol) {
    std::uint32_t c = content_hash(node, level, sd0, sd1) & (INDEX_CELLS - 1);
    for (; content_cell[c] != NONE; c = (c + 1) & (INDEX_CELLS - 1)) {
      int i = content_cell[c];
      if (has_content(&pm->dems[i], node, level, sd0, sd1)) {
        if (i < found) found = i;
        break;
      }
    }
  } else if (name == nullptr) {
    for (int i = nameless_head; i != NONE && i < found; i = next_on_list[i]) {
      if (has_content(&pm->dems[i], node, level, sd0, sd1)) {
        found = i;
        break;
      }
    }
  }
  if (found < POOL_SIZE) return &pm->dems[found];
  if (pm->ndems >= pm->max_dems || pm->ndems >= POOL_SIZE) {
    std::fputs("Memory full\n", stdout);
    end_run(1);
  }
  struct dem *d = &pm->dems[pm->ndems];
  d->_node = node;
  d->_level = static_cast<std::int16_t>(level);
  if (name == nullptr) {
    d->_name = nullptr;
    d->_buf[0] = '\0';
  } else {
    key_of(name, d->_buf);
    d->_name = d->_buf;
  }
  d->_subdem[0] = sd0;
  d->_subdem[1] = sd1;
  d->_lr[0] = d->_lr[1] = nullptr;
  d->_value = nullptr;
  d->_red[0] = d->_red[1] = nullptr;
  d->_exec = nullptr;
  int i = pm->ndems;
  pm->ndems++;
  add_content(pm, i);
  list_of[i] = NONE;
  link_node(pm, i);
  indexed = i + 1;
  return d;
}

struct dem *mkdem(enum node node, int level, char *name, struct dem *sd0, struct dem *sd1) {
  return _mkdem(&_memory, node, level, name, sd0, sd1);
}
