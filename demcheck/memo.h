// Results of one outermost call of a recursive operation, by node, level
// and context.
//
// A term met along many paths (a definition used twice, used twice, ...) is
// then walked once per level instead of once per path, which would take
// time exponential in its depth. Within one outermost call the other
// operands are fixed by the level and the context, so a node, a level and a
// context give one result; the pool only grows meanwhile, so it is the node
// that a second walk would find. Entries last for one outermost call: no
// table here outlives it, so there is nothing for init to reset.
#ifndef DEMCHECK_MEMO_H
#define DEMCHECK_MEMO_H

#include <cstddef>
#include <cstdint>

#include "demcheck.h"

constexpr int memo_size = 4096;  // a power of two

struct memo_entry {
  const struct dem *x;
  const struct dem *ctx;
  int k;
  unsigned gen;
  struct dem *res;
};

struct memo {
  memo_entry e[memo_size];
  unsigned gen;  // the outermost call the entries belong to
  int active;    // calls in progress
};

inline void memo_begin(struct memo &m) {
  if (m.active++ == 0 && ++m.gen == 0) {  // a new outermost call
    for (auto &e : m.e) e.gen = 0;
    m.gen = 1;
  }
}

inline void memo_end(struct memo &m) {
  --m.active;
}

inline struct memo_entry &memo_cell(struct memo &m, const struct dem *x, int k,
                                    const struct dem *ctx) {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x) / alignof(struct dem));
  h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(k) * 40503u ^
      reinterpret_cast<std::uintptr_t>(ctx);
  return m.e[(h ^ (h >> 29)) & (memo_size - 1)];
}

// True, with the result in *res, when this call has met (x, k, ctx) before.
inline bool memo_known(struct memo &m, const struct dem *x, int k, const struct dem *ctx,
                       struct dem **res) {
  const struct memo_entry &e = memo_cell(m, x, k, ctx);
  if (e.gen != m.gen || e.x != x || e.k != k || e.ctx != ctx) return false;
  *res = e.res;
  return true;
}

inline struct dem *memo_keep(struct memo &m, const struct dem *x, int k, const struct dem *ctx,
                             struct dem *res) {
  memo_cell(m, x, k, ctx) = {x, ctx, k, m.gen, res};
  return res;
}

#endif
