// The node pool: one static table, nodes found or created by content.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demcheck.h"

struct memory _memory;
int depth = 0;

void init(struct memory *pm) {
  pm->ndems = 0;
  pm->max_dems = pool_size;
  reset_reader();
  used = nullptr;
  depth = 0;
}

void enter() {
  if (++depth > max_depth) {
    std::fputs("Nesting too deep\n", stdout);
    std::exit(1);
  }
}

// A name is its first name_max characters; that is all a node can hold.
static bool same_string(const char *a, const char *b) {
  return std::strncmp(a, b, name_max) == 0;
}

struct dem *_mkdem(struct memory *pm, enum node node, int level, char *name, struct dem *sd0,
                   struct dem *sd1) {
  int n = pm->ndems < pool_size ? pm->ndems : pool_size;
  for (int i = 0; i < n; i++) {
    struct dem *d = &pm->dems[i];
    // A name finds the oldest node that bears it, whatever that node is.
    if (name != nullptr && d->_name != nullptr && same_string(name, d->_name)) return d;
    if (d->_node == node && d->_level == level && d->_subdem[0] == sd0 && d->_subdem[1] == sd1) {
      if (node != node_symbol) return d;
      if (d->_name == name) return d;
      if (d->_name != nullptr && name != nullptr && same_string(d->_name, name)) return d;
    }
  }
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
    int k = 0;
    while (k < name_max && name[k] != '\0') {
      d->_buf[k] = name[k];
      k++;
    }
    d->_buf[k] = '\0';
    d->_name = d->_buf;
  }
  d->_subdem[0] = sd0;
  d->_subdem[1] = sd1;
  d->_lr[0] = d->_lr[1] = nullptr;
  d->_value = nullptr;
  d->_red[0] = d->_red[1] = nullptr;
  d->_exec = nullptr;
  pm->ndems++;
  return d;
}

struct dem *mkdem(enum node node, int level, char *name, struct dem *sd0, struct dem *sd1) {
  return _mkdem(&_memory, node, level, name, sd0, sd1);
}
