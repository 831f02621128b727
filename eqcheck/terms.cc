// Terms of the checker: the store of nodes, the prefix reader, the printed
// forms, occurrence and substitution, every walk with a stack of its own.
#include <climits>
#include <new>
#include <unordered_set>

#include "eqcheck.h"

namespace {

constexpr term NONE = INT32_MIN;       // a frame of the reader still waiting for its function
constexpr term SPACE = INT32_MIN;      // the matcher's " " between the two parts of a node
constexpr term CLOSE = INT32_MIN + 1;  // the matcher's ")" that ends a node
constexpr unsigned char LAMBDA = '^';  // the binder of the rule ^

uint64_t key(term f, term a) {
  return static_cast<uint64_t>(static_cast<uint32_t>(f)) << 32 | static_cast<uint32_t>(a);
}

bool ends_word(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\0';
}

}  // namespace

term app(term_store &s, term f, term a) {
  auto [it, made] = s.nodes.try_emplace(key(f, a), static_cast<term>(s.fun.size()));
  if (made) {
    if (s.fun.size() >= static_cast<size_t>(INT32_MAX) - 2) {
      s.nodes.erase(it);
      throw std::bad_alloc();  // more nodes than a term number holds: memory is out
    }
    s.fun.push_back(f);
    s.arg.push_back(a);
  }
  return it->second;
}

bool read_prefix(term_store &s, const std::string &text, size_t &pos, term &out) {
  std::vector<term>
      frames;  // NONE: waiting for the function; else the function, waiting for the argument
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

bool match_parenthesised(const term_store &s, term t, const std::string &text, size_t &pos) {
  // each item taken consumes at least one byte, so the walk ends within the text
  std::vector<term> todo{t};
  size_t p = pos;
  auto want = [&](unsigned char c) {
    if (p >= text.size() || static_cast<unsigned char>(text[p]) != c) {
      pos = p;
      return false;
    }
    p++;
    return true;
  };
  while (!todo.empty()) {
    term u = todo.back();
    todo.pop_back();
    if (u == SPACE) {
      if (!want(' ')) return false;
    } else if (u == CLOSE) {
      if (!want(')')) return false;
    } else if (is_atom(u)) {
      unsigned char c = atom_byte(u);
      if (!want(c) || !want(c < 0x80 ? 0 : 0x7F)) return false;
    } else {
      if (!want('(')) return false;
      todo.push_back(CLOSE);
      todo.push_back(s.arg[u]);
      todo.push_back(SPACE);
      todo.push_back(s.fun[u]);
    }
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
