// The node pool: one static table, nodes found or created by content.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
// their first name_max characters. That first node is the oldest of:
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
// list. The tables hold positions in the pool, -1 for none; they index one
// pool, and a pool whose count of nodes moved behind their back is indexed
// afresh.

constexpr int index_cells = 2048;  // a power of two, four times the pool
constexpr int name_cells_max = 3 * index_cells / 4;
constexpr std::int16_t none = -1;
constexpr std::int16_t on_nameless = -2;  // list mark: the nameless symbols

static std::int16_t content_cell[index_cells];  // node position or none
static char name_key[index_cells][name_max + 1];
static std::int16_t name_head[index_cells];  // oldest bearer, or none
static bool name_used[index_cells];
static int name_cells = 0;
static std::int16_t nameless_head = none;
static std::int16_t list_of[pool_size];  // name cell, on_nameless or none
static std::int16_t next_on_list[pool_size];
static struct memory *indexed_pool = nullptr;
static int indexed = 0;  // nodes of indexed_pool in the indexes

static std::uint32_t mix(std::uint32_t h, std::uint64_t v) {
  h ^= static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32);
  h *= 0x9E3779B1u;
  return h ^ (h >> 15);
}

static std::uint32_t content_hash(int node, int level, struct dem *sd0, struct dem *sd1) {
  std::uint32_t h = mix(0, static_cast<std::uint32_t>(node));
  h = mix(h, static_cast<std::uint32_t>(level));
  h = mix(h, reinterpret_cast<std::uintptr_t>(sd0));
  return mix(h, reinterpret_cast<std::uintptr_t>(sd1));
}

static bool has_content(const struct dem *d, enum node node, int level, struct dem *sd0,
                        struct dem *sd1) {
  return d->_node == node && d->_level == level && d->_subdem[0] == sd0 && d->_subdem[1] == sd1;
}

// Copies the first name_max characters of a name: what a name is.
static void key_of(const char *name, char *key) {
  int k = 0;
  while (k < name_max && name[k] != '\0') {
    key[k] = name[k];
    k++;
  }
  key[k] = '\0';
}

static std::uint32_t name_hash(const char *key) {
  std::uint32_t h = 0;
  for (int k = 0; key[k] != '\0'; k++) h = mix(h, static_cast<unsigned char>(key[k]));
  return h;
}

// The cell of a name, or the empty cell where it would go.
static int name_cell(const char *key) {
  std::uint32_t c = name_hash(key) & (index_cells - 1);
  while (name_used[c] && std::strcmp(name_key[c], key) != 0) c = (c + 1) & (index_cells - 1);
  return static_cast<int>(c);
}

static std::int16_t *head_of(int list) {
  return list == on_nameless ? &nameless_head : &name_head[list];
}

static void unlink_node(int i) {
  if (list_of[i] == none) return;
  std::int16_t *p = head_of(list_of[i]);
  while (*p != i) p = &next_on_list[*p];
  *p = next_on_list[i];
  list_of[i] = none;
}

static void reindex(struct memory *pm);

// Puts node i on the list that its name calls for, in order of age.
static void link_node(struct memory *pm, int i) {
  struct dem *d = &pm->dems[i];
  int list = none;
  if (d->_name != nullptr) {
    char key[name_max + 1];
    key_of(d->_name, key);
    int c = name_cell(key);
    if (!name_used[c]) {
      // Only names no node bears any more are lost by starting afresh.
      if (name_cells >= name_cells_max) {
        reindex(pm);
        return;
      }
      name_used[c] = true;
      std::memcpy(name_key[c], key, sizeof key);
      name_head[c] = none;
      name_cells++;
    }
    list = c;
  } else if (d->_node == node_symbol) {
    list = on_nameless;
  }
  list_of[i] = static_cast<std::int16_t>(list);
  if (list == none) return;
  std::int16_t *p = head_of(list);
  while (*p != none && *p < i) p = &next_on_list[*p];
  next_on_list[i] = *p;
  *p = static_cast<std::int16_t>(i);
}

static void add_content(struct memory *pm, int i) {
  struct dem *d = &pm->dems[i];
  if (d->_node == node_symbol) return;
  std::uint32_t c = content_hash(d->_node, d->_level, d->_subdem[0], d->_subdem[1]);
  c &= index_cells - 1;
  while (content_cell[c] != none) c = (c + 1) & (index_cells - 1);
  content_cell[c] = static_cast<std::int16_t>(i);
}

static int pool_count(struct memory *pm) {
  int n = pm->ndems;
  return n < 0 ? 0 : n < pool_size ? n : pool_size;
}

static void clear_index(struct memory *pm) {
  for (int c = 0; c < index_cells; c++) {
    content_cell[c] = none;
    name_used[c] = false;
  }
  name_cells = 0;
  nameless_head = none;
  indexed_pool = pm;
  indexed = 0;
}

static void reindex(struct memory *pm) {
  clear_index(pm);
  int n = pool_count(pm);
  for (int i = 0; i < n; i++) {
    add_content(pm, i);
    list_of[i] = none;
    link_node(pm, i);
  }
  indexed = n;
}

void init(struct memory *pm) {
  pm->ndems = 0;
  pm->max_dems = pool_size;
  clear_index(pm);
  reset_reader();
  used = nullptr;
  depth = 0;
}

void set_name(struct memory *pm, struct dem *d, char *name) {
  d->_name = name;
  if (pm != indexed_pool || pool_count(pm) != indexed) return;  // indexed afresh when next used
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(d);
  std::uintptr_t first = reinterpret_cast<std::uintptr_t>(pm->dems);
  if (at < first || at >= first + sizeof(struct dem) * static_cast<std::uintptr_t>(indexed)) return;
  int i = static_cast<int>((at - first) / sizeof(struct dem));
  unlink_node(i);
  link_node(pm, i);
}

void enter() {
  if (++depth > max_depth) {
    std::fputs("Nesting too deep\n", stdout);
    std::exit(1);
  }
}

struct dem *_mkdem(struct memory *pm, enum node node, int level, char *name, struct dem *sd0,
                   struct dem *sd1) {
  if (pm != indexed_pool || pool_count(pm) != indexed) reindex(pm);
  int found = pool_size;  // position of the answer; pool_size for none
  if (name != nullptr) {
    char key[name_max + 1];
    key_of(name, key);
    int c = name_cell(key);
    if (name_used[c] && name_head[c] != none) found = name_head[c];
  }
  if (node != node_symbol) {
    std::uint32_t c = content_hash(node, level, sd0, sd1) & (index_cells - 1);
    for (; content_cell[c] != none; c = (c + 1) & (index_cells - 1)) {
      int i = content_cell[c];
      if (has_content(&pm->dems[i], node, level, sd0, sd1)) {
        if (i < found) found = i;
        break;
      }
    }
  } else if (name == nullptr) {
    for (int i = nameless_head; i != none && i < found; i = next_on_list[i]) {
      if (has_content(&pm->dems[i], node, level, sd0, sd1)) {
        found = i;
        break;
      }
    }
  }
  if (found < pool_size) return &pm->dems[found];
  if (pm->ndems >= pm->max_dems || pm->ndems >= pool_size) {
    std::fputs("Memory full\n", stdout);
    std::exit(1);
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
  list_of[i] = none;
  link_node(pm, i);
  indexed = i + 1;
  return d;
}

struct dem *mkdem(enum node node, int level, char *name, struct dem *sd0, struct dem *sd1) {
  return _mkdem(&_memory, node, level, name, sd0, sd1);
}
