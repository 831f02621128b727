// Results remembered for the length of one outermost call of a walker.
//
// A term met along many paths (a definition used twice, used twice, ...) is
// then walked once per level instead of once per path, which would take
// time exponential in its depth. Within one outermost call the other
// operands are fixed by the level and the context, so a node, a level and a
// context give one result; the pool only grows meanwhile, so it is the node
// that a second walk would find. An entry also holds the count side_changes
// of when it was made and is known only while that count stays: after a
// demonstration read for a side or a name changed, the work is done again.
// Entries last for one outermost call: no table here outlives it, so there
// is nothing for init to reset.
#ifndef DEMCHECK_MEMO_H_
#define DEMCHECK_MEMO_H_

#include <cstddef>
#include <cstdint>

#include "demcheck.h"

constexpr int MEMO_SIZE = 4096;  // a power of two

struct memo_entry {
  const struct dem *x;
  const struct dem *ctx;
  int k;
  unsigned gen;
  unsigned long stamp;
  struct dem *res;
};

struct memo {
  memo_entry e[MEMO_SIZE];
  unsigned gen;  // the outermost call the entries belong to
  int active;    // calls in progress
};

inline struct memo_entry &memo_cell(struct memo &m, const struct dem *x, int k,
                                    const struct dem *ctx) {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x) / alignof(struct dem));
  h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(k) * 40503u ^
      reinterpret_cast<std::uintptr_t>(ctx);
  return m.e[(h ^ (h >> 29)) & (MEMO_SIZE - 1)];
}

// Opens one call on (x, k, ctx), nested calls counted by enter: true, with
// the result in *res, when this outermost call has met it before.
inline bool memo_open(struct memo &m, const struct dem *x, int k, const struct dem *ctx,
                      struct dem **res) {
  enter();
  if (m.active++ == 0 && ++m.gen == 0) {  // a new outermost call
    for (auto &e : m.e) e.gen = 0;
    m.gen = 1;
  }
  const struct memo_entry &e = memo_cell(m, x, k, ctx);
  if (e.gen != m.gen || e.stamp != side_changes || e.x != x || e.k != k || e.ctx != ctx) {
    return false;
  }
  *res = e.res;
  return true;
}

// Closes the call opened by memo_open, remembering its result when keep is
// true, and returns the result.
inline struct dem *memo_close(struct memo &m, const struct dem *x, int k, const struct dem *ctx,
                              struct dem *res, bool keep = true) {
  if (keep) memo_cell(m, x, k, ctx) = {x, ctx, k, m.gen, side_changes, res};
  --m.active;
  leave();
  return res;
}

#endif  // DEMCHECK_MEMO_H_
