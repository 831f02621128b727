// Terms of the checker: the store of nodes, the prefix reader, the printed
// forms, occurrence and substitution, every walk with a stack of its own.
#include <climits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "eqcheck.h"

namespace {

constexpr term NONE = INT32_MIN;       // a frame of the reader still waiting for its function
constexpr unsigned char LAMBDA = '^';  // the binder of the rule ^

// The first slot of (f, a) in a table of mask + 1 slots.
size_t slot_of(term f, term a, size_t mask) {
  uint64_t k = static_cast<uint64_t>(static_cast<uint32_t>(f)) << 32 | static_cast<uint32_t>(a);
  k *= 0x9E3779B97F4A7C15u;  // Fibonacci hashing: the high bits are well mixed
  return static_cast<size_t>(k >> 32) & mask;
}

bool ends_word(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\0';
}

}  // namespace

term app(term_store &s, term f, term a) {
  if (s.fun.size() >= s.table.size() / 2) {
    // grown at half full, every node placed again
    if (s.fun.size() >= static_cast<size_t>(INT32_MAX) / 2)
      throw std::bad_alloc();  // more nodes than a term number holds: memory is out
    s.table.assign(s.table.empty() ? 1024 : s.table.size() * 2, -1);
    size_t mask = s.table.size() - 1;
    for (size_t n = 0; n < s.fun.size(); n++) {
      size_t i = slot_of(s.fun[n], s.arg[n], mask);
      while (s.table[i] >= 0) i = (i + 1) & mask;
      s.table[i] = static_cast<term>(n);
    }
  }
  size_t mask = s.table.size() - 1;
  size_t i = slot_of(f, a, mask);
  for (; s.table[i] >= 0; i = (i + 1) & mask)
    if (s.fun[s.table[i]] == f && s.arg[s.table[i]] == a) return s.table[i];
  term n = static_cast<term>(s.fun.size());
  s.fun.push_back(f);
  s.arg.push_back(a);
  s.table[i] = n;
  return n;
}

bool read_prefix(term_store &s, const std::string &text, size_t &pos, term &out) {
  // NONE: a frame waiting for its function; else the function, waiting for the argument
  std::vector<term> &frames = s.work;
  frames.clear();
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '-') {
      frames.push_back(NONE);
      pos++;
      continue;
    }
    if (ends_word(c)) return false;
    pos++;
    term t = atom_of(c);
    for (;;) {
      if (frames.empty()) {
        out = t;
        return true;
      }
      if (frames.back() == NONE) {
        frames.back() = t;
        break;
      }
      t = app(s, frames.back(), t);
      frames.pop_back();
    }
  }
  return false;
}

std::string prefix_form(const term_store &s, term t, size_t limit) {
  std::string out;
  std::vector<term> todo{t};
  while (!todo.empty()) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    term u = todo.back();
    todo.pop_back();
    if (is_atom(u)) {
      out += static_cast<char>(atom_byte(u));
    } else {
      out += '-';
      todo.push_back(s.arg[u]);
      todo.push_back(s.fun[u]);
    }
  }
  return out;
}

bool match_parenthesised(term_store &s, const std::string &text, size_t prefix_at, size_t &pos) {
  // One pass over both forms: each "-" of the prefix form opens a node, whose
  // function part ends with " " and whose argument ends with ")".
  std::vector<term> &open = s.work;  // per open node: 0 in its function, 1 in its argument
  open.clear();
  size_t p = pos;
  auto want = [&](unsigned char c) {
    if (p >= text.size() || static_cast<unsigned char>(text[p]) != c) {
      pos = p;
      return false;
    }
    p++;
    return true;
  };
  for (size_t q = prefix_at;; q++) {
    unsigned char c = static_cast<unsigned char>(text[q]);
    if (c == '-') {
      if (!want('(')) return false;
      open.push_back(0);
      continue;
    }
    if (!want(c) || !want(c < 0x80 ? 0 : 0x7F)) return false;
    while (!open.empty() && open.back() == 1) {
      if (!want(')')) return false;
      open.pop_back();
    }
    if (open.empty()) break;
    if (!want(' ')) return false;
    open.back() = 1;
  }
  pos = p;
  return true;
}

bool occurs(const term_store &s, term x, term r) {
  std::vector<term> todo{r};
  std::unordered_set<term> seen;
  while (!todo.empty()) {
    term u = todo.back();
    todo.pop_back();
    if (u == x) return true;
    if (is_atom(u) || !seen.insert(u).second) continue;
    todo.push_back(s.arg[u]);
    todo.push_back(s.fun[u]);
  }
  return false;
}

term substitute(term_store &s, term x, term y, term a) {
  std::unordered_map<term, term> done;
  // the result of u when it needs nothing below it; NONE when it does
  auto direct = [&](term u) -> term {
    if (u == x) return a;
    if (is_atom(u)) return u;
    term f = s.fun[u];
    if (!is_atom(f) && s.fun[f] == atom_of(LAMBDA) && s.arg[f] == x) return u;  // x is bound here
    return NONE;
  };
  term r = direct(y);
  if (r != NONE) return r;
  std::vector<term> todo{y};
  while (!todo.empty()) {
    term u = todo.back();
    if (done.count(u)) {
      todo.pop_back();
      continue;
    }
    term parts[2] = {s.fun[u], s.arg[u]};
    term got[2];
    bool ready = true;
    for (int i = 0; i < 2; i++) {
      got[i] = direct(parts[i]);
      if (got[i] != NONE) continue;
      auto it = done.find(parts[i]);
      if (it != done.end()) {
        got[i] = it->second;
      } else {
        ready = false;
        todo.push_back(parts[i]);
      }
    }
    if (!ready) continue;
    done.emplace(u, app(s, got[0], got[1]));
    todo.pop_back();
  }
  return done.at(y);
}
