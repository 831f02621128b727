// The check of a list: each line read as the save writes it, each step
// worked out again from its premisses, then the premiss graph searched for
// circles and the axioms under each theorem.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "eqcheck.h"

namespace {

// One theorem line of the list.
struct entry {
  long line = 0;
  int number = 0;
  char rule = 0;
  int count = 0;                // premisses given
  long premisses[3] = {};       // their values, held at +-LONG_MAX/2 when larger
  std::string_view written[3];  // and as written, for the messages
  term left = 0, right = 0;     // the recorded equation
  bool readable = false;        // false: a malformed line, its equation unknown
  bool step_holds = false;      // its own step follows (premisses aside)
  bool holds = false;           // it and everything under it hold
};

// Premiss counts of the rule letters; -1 for a letter that names no rule.
int premiss_count(unsigned char r) {
  switch (r) {
    case 'A':
    case '?': return 0;
    case 's':
    case 'I':
    case '1': return 1;
    case 't':
    case 'a':
    case 'K':
    case 'N': return 2;
    case 'S':
    case '^': return 3;
    default: return -1;
  }
}

// A number as written, cut after 40 digits.
std::string shown(std::string_view number) {
  return number.size() <= 40 ? std::string(number) : std::string(number.substr(0, 40)) + "...";
}

std::string plural(long n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The reader of one line: a position in it and the first fault met.
struct line_reader {
  const std::string &text;
  size_t begin, end, pos;
  std::string why;        // empty while the line reads well
  std::string_view last;  // the last number read, as written

  bool fail(const std::string &what) {
    if (why.empty()) why = "column " + std::to_string(pos - begin + 1) + ": " + what;
    return false;
  }
  [[gnu::cold, gnu::noinline]] bool expected(const char *what) {
    return fail(std::string("expected ") + what);
  }
  template <size_t N>
  bool literal(const char (&s)[N], const char *what) {
    if (end - pos < N - 1) return expected(what);
    for (size_t i = 0; i + 1 < N; i++)
      if (text[pos + i] != s[i]) return expected(what);
    pos += N - 1;
    return true;
  }
  // A decimal number with an optional minus sign, held at LONG_MAX / 2 in size.
  bool number(long &v) {
    size_t p = pos;
    bool minus = p < end && text[p] == '-';
    if (minus) p++;
    if (p >= end || text[p] < '0' || text[p] > '9') return false;
    long n = 0;
    for (; p < end && text[p] >= '0' && text[p] <= '9'; p++)
      n = n >= LONG_MAX / 20 ? LONG_MAX / 2 : n * 10 + (text[p] - '0');
    v = minus ? -n : n;
    last = std::string_view(text).substr(pos, p - pos);
    pos = p;
    return true;
  }
  bool prefix(term_store &s, term &t, size_t &at, const char *what) {
    size_t p = at = pos;
    if (read_prefix(s, text, p, t)) {
      pos = p;
      return true;
    }
    pos = p;
    return fail(std::string("the ") + what + " is not a term in prefix form");
  }
  bool parenthesised(term_store &s, size_t prefix_at, const char *what) {
    if (match_parenthesised(s, text, prefix_at, pos)) return true;
    return fail(std::string("the parenthesised form of the ") + what +
                " is not that of its prefix form");
  }
};

// Reads the line [begin, end) into e: true when its equation could be read,
// false when not; why says what is wrong with it, if anything (a line whose
// parenthesised form is wrong is still read).  has_number is true, and
// e.number set, once the number was read.
bool read_line(term_store &s, const std::string &text, size_t begin, size_t end, entry &e,
               bool &has_number, std::string &why) {
  line_reader r{text, begin, end, begin, {}, {}};
  has_number = false;
  long n;
  size_t left_at = 0, right_at = 0;  // where the prefix forms of the sides begin
  if (!r.literal("d ", "a theorem line, \"d N: ...\"")) goto bad;
  if (!r.number(n)) {
    r.fail("expected the theorem number");
    goto bad;
  }
  if (n < 0 || n >= N_SLOTS) {
    r.pos -= r.last.size();
    r.fail("theorem number " + shown(r.last) + " is outside 0 to 2999");
    goto bad;
  }
  e.number = static_cast<int>(n);
  has_number = true;
  if (!r.literal(": ", "': ' after the theorem number")) goto bad;
  if (r.pos >= end) {
    r.fail("expected the rule letter");
    goto bad;
  }
  {
    unsigned char letter = static_cast<unsigned char>(text[r.pos]);
    int k = premiss_count(letter);
    if (k < 0) {
      std::string shown = letter >= 0x21 && letter < 0x7F
                              ? std::string(1, static_cast<char>(letter))
                              : "byte " + std::to_string(letter);
      r.fail("rule letter " + shown + " names no rule");
      goto bad;
    }
    e.rule = static_cast<char>(letter);
    r.pos++;
    if (!r.literal(" ", "a space after the rule letter")) goto bad;
    if (letter == 'A') {
      if (!r.literal("= ", "'= ' before the axiom's equation") ||
          !r.prefix(s, e.left, left_at, "left side") ||
          !r.literal(" ", "a space between the sides") ||
          !r.prefix(s, e.right, right_at, "right side") ||
          !r.literal(" -> ", "' -> ' after the equation"))
        goto bad;
    } else {
      for (e.count = 0;; e.count++) {
        long p;
        if (!r.number(p)) break;
        if (e.count == k) {
          r.pos -= r.last.size();
          r.fail("rule " + std::string(1, e.rule) + " takes " + plural(k, "premiss", "premisses") +
                 ", more are written");
          goto bad;
        }
        e.premisses[e.count] = p;
        e.written[e.count] = r.last;
        if (!r.literal(" ", "a space after the premiss")) goto bad;
      }
      if (e.count < k) {
        r.fail("rule " + std::string(1, e.rule) + " takes " + plural(k, "premiss", "premisses") +
               ", " + std::to_string(e.count) + " written");
        goto bad;
      }
      if (!r.literal("-> ", "'-> ' after the premisses") ||
          !r.prefix(s, e.left, left_at, "left side") ||
          !r.literal(" = ", "' = ' between the sides") ||
          !r.prefix(s, e.right, right_at, "right side") ||
          !r.literal(" ; ", "' ; ' after the prefix form"))
        goto bad;
    }
  }
  // The equation is known from here on: a fault in the rest of the line
  // leaves it usable.
  if (r.parenthesised(s, left_at, "left side") &&
      r.literal(" = ", "' = ' between the parenthesised sides") &&
      r.parenthesised(s, right_at, "right side") && r.literal(".", "'.' at the end")) {
    if (r.pos < end && text[r.pos] == '\r') r.pos++;  // a line ended as CR LF
    if (r.pos < end) r.fail("text after the final '.'");
  }
  why = r.why;
  return true;
bad:
  why = r.why;
  return false;
}

// The step of e worked out again from the recorded equations of its
// premisses: empty when it follows, else why it does not.
std::string check_step(term_store &s, const entry &e, const entry *const p[3]) {
  if (e.rule == '?') return "a failed transitivity proves nothing";
  const term I = atom_of('I');
  term l = 0, r = 0;
  std::string note;  // why the rule gave its harmless I = I
  switch (e.rule) {
    case 's': l = p[0]->right, r = p[0]->left; break;
    case 't':
      if (p[0]->right != p[1]->left)
        return "premiss " + std::to_string(p[0]->number) + " ends in " +
               prefix_form(s, p[0]->right) + ", premiss " + std::to_string(p[1]->number) +
               " begins with " + prefix_form(s, p[1]->left);
      l = p[0]->left, r = p[1]->right;
      break;
    case 'a': l = app(s, p[0]->left, p[1]->left), r = app(s, p[0]->right, p[1]->right); break;
    case 'I': l = app(s, I, p[0]->left), r = p[0]->right; break;
    case 'K': l = app(s, app(s, atom_of('K'), p[0]->left), p[1]->left), r = p[0]->right; break;
    case 'S':
      l = app(s, app(s, app(s, atom_of('S'), p[0]->left), p[1]->left), p[2]->left);
      r = app(s, app(s, p[0]->right, p[2]->right), app(s, p[1]->right, p[2]->right));
      break;
    case '^':
      l = app(s, app(s, app(s, atom_of('^'), p[0]->left), p[1]->left), p[2]->left);
      r = substitute(s, p[0]->right, p[1]->right, p[2]->right);
      break;
    case '1':
      if (is_atom(p[0]->left)) {
        l = app(s, atom_of('1'), p[0]->left), r = I;
      } else {
        l = r = I;
        note =
            ", since the left side of premiss " + std::to_string(p[0]->number) + " is not an atom";
      }
      break;
    case 'N':
      if (!occurs(s, p[0]->left, p[1]->left)) {
        l = app(s, app(s, atom_of('N'), p[0]->left), p[1]->left), r = I;
      } else {
        l = r = I;
        note = ", since " + prefix_form(s, p[0]->left) + " occurs in " + prefix_form(s, p[1]->left);
      }
      break;
  }
  std::string by = std::string("by ") + e.rule + " ";
  if (l == e.left && r == e.right) return "";
  if (!note.empty() || (l != e.left && r != e.right))
    return by + "it is " + prefix_form(s, l) + " = " + prefix_form(s, r) + note;
  if (l != e.left)
    return by + "its left side is " + prefix_form(s, l) + ", not " + prefix_form(s, e.left) + note;
  return by + "its right side is " + prefix_form(s, r) + ", not " + prefix_form(s, e.right) + note;
}

// "theorem N (R p... -> l = r)", how a fault names its theorem.
std::string named(const term_store &s, const entry &e) {
  std::string t = "theorem " + std::to_string(e.number) + " (" + e.rule + " ";
  for (int i = 0; i < e.count; i++) t += shown(e.written[i]) + " ";
  return t + "-> " + prefix_form(s, e.left) + " = " + prefix_form(s, e.right) + ")";
}

}  // namespace

check_report check_list(const std::string &name, const std::string &text,
                        const std::vector<int> &asked) {
  term_store store;
  std::vector<entry> list;
  std::vector<int> slot(N_SLOTS, -1);  // theorem number -> its entry
  std::vector<std::pair<long, std::string>> faults;
  auto fault = [&](long line, const std::string &what) { faults.emplace_back(line, what); };

  // Every line on its own.
  long line = 0;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    line++;
    bool blank =
        std::all_of(text.begin() + static_cast<long>(begin), text.begin() + static_cast<long>(end),
                    [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    if (!blank) {
      entry e;
      e.line = line;
      bool has_number;
      std::string why;
      e.readable = read_line(store, text, begin, end, e, has_number, why);
      if (!e.readable) e.count = 0;  // a broken line leads nowhere
      if (!why.empty())
        fault(line, (has_number ? "theorem " + std::to_string(e.number) + ": " : std::string()) +
                        "malformed line: " + why);
      if (has_number) {
        if (slot[e.number] >= 0) {
          fault(line, "theorem " + std::to_string(e.number) + " is written again (first on line " +
                          std::to_string(list[slot[e.number]].line) + "); this line is not used");
        } else {
          slot[e.number] = static_cast<int>(list.size());
          list.push_back(e);
        }
      }
    }
    begin = end + 1;
  }

  // Every step from the recorded equations of its premisses.
  auto premiss_entry = [&](long p) -> int { return p >= 0 && p < N_SLOTS ? slot[p] : -1; };
  for (entry &e : list) {
    if (!e.readable) continue;
    if (e.rule == 'A') {
      e.step_holds = true;
      continue;
    }
    const entry *p[3] = {};
    bool usable = true;
    std::string why;
    for (int i = 0; i < e.count && why.empty(); i++) {
      int j = premiss_entry(e.premisses[i]);
      if (j < 0)
        why = "premiss " + shown(e.written[i]) + " is not in the list";
      else if (!list[j].readable)
        usable = false;  // its own malformed line is the fault
      else
        p[i] = &list[j];
    }
    if (why.empty() && usable) why = check_step(store, e, p);
    if (!why.empty())
      fault(e.line, named(store, e) + " does not follow: " + why);
    else
      e.step_holds = usable;
  }

  // Circles, by Tarjan's strongly connected components, walked with a stack
  // of its own; a component comes out after everything it rests on, so the
  // theorems that hold are settled on the way.
  size_t n = list.size();
  std::vector<int> index(n, -1), low(n, 0), component;
  std::vector<bool> on_stack(n, false);
  std::vector<std::pair<int, int>> walk;  // entry, next premiss to follow
  std::vector<int> members;               // of the component just found
  int counter = 0;
  auto edge = [&](int v, int i) { return premiss_entry(list[v].premisses[i]); };
  for (size_t root = 0; root < n; root++) {
    if (index[root] >= 0) continue;
    walk.emplace_back(static_cast<int>(root), 0);
    while (!walk.empty()) {
      auto &[v, i] = walk.back();
      if (i == 0 && index[v] < 0) {
        index[v] = low[v] = counter++;
        component.push_back(v);
        on_stack[v] = true;
      }
      if (i < list[v].count) {
        int w = edge(v, i++);
        if (w < 0) continue;
        if (index[w] < 0) {
          walk.emplace_back(w, 0);
        } else if (on_stack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      int done = v;
      walk.pop_back();
      if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
      if (low[done] != index[done]) continue;
      members.clear();
      for (;;) {
        int w = component.back();
        component.pop_back();
        on_stack[w] = false;
        members.push_back(w);
        if (w == done) break;
      }
      bool self = false;
      for (int k = 0; k < list[done].count; k++) self = self || edge(done, k) == done;
      if (members.size() == 1 && !self) {
        entry &e = list[done];
        e.holds = e.step_holds;
        for (int k = 0; k < e.count; k++) {
          int w = edge(done, k);
          e.holds = e.holds && w >= 0 && list[w].holds;
        }
        continue;
      }
      // A circle: named at its first line, with a path around it.
      int first = *std::min_element(members.begin(), members.end());
      std::vector<bool> inside(n, false);
      for (int w : members) inside[w] = true;
      std::vector<int> from(n, -1), queue{first};
      bool closed = false;
      for (size_t q = 0; q < queue.size() && !closed; q++) {
        int u = queue[q];
        for (int k = 0; k < list[u].count && !closed; k++) {
          int w = edge(u, k);
          if (w < 0 || !inside[w]) continue;
          if (w == first) {
            from[first] = u;
            closed = true;
          } else if (from[w] < 0) {
            from[w] = u;
            queue.push_back(w);
          }
        }
      }
      std::vector<int> path{first};
      for (int u = from[first]; u != first; u = from[u]) path.push_back(u);
      std::string chain = std::to_string(list[first].number);
      for (auto it = path.rbegin(); it != path.rend(); ++it)
        chain += " -> " + std::to_string(list[*it].number);
      fault(list[first].line,
            named(store, list[first]) + " does not follow: it rests on itself: " + chain);
    }
  }

  // The axioms under a set of theorems.
  auto axioms_under = [&](const std::vector<int> &from) {
    std::vector<bool> seen(n, false);
    std::vector<int> todo = from, found;
    for (int v : todo) seen[v] = true;
    while (!todo.empty()) {
      int v = todo.back();
      todo.pop_back();
      if (list[v].rule == 'A' && list[v].readable) found.push_back(list[v].number);
      for (int k = 0; k < list[v].count; k++) {
        int w = edge(v, k);
        if (w >= 0 && !seen[w]) {
          seen[w] = true;
          todo.push_back(w);
        }
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  };

  check_report report;
  std::stable_sort(faults.begin(), faults.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &[l, what] : faults)
    report.out += name + ":" + std::to_string(l) + ": " + what + "\n";
  report.holds = faults.empty();
  for (int t : asked) {
    if (slot[t] < 0) {
      report.out += name + ": theorem " + std::to_string(t) + " is not in the list\n";
      report.holds = false;
      continue;
    }
    std::vector<int> under = axioms_under({slot[t]});
    report.out += name + ": theorem " + std::to_string(t) + " rests on " +
                  plural(static_cast<long>(under.size()), "axiom", "axioms") +
                  (under.empty() ? "\n" : ":\n");
    for (int a : under) {
      const entry &e = list[slot[a]];
      report.out += "d " + std::to_string(a) + ": A = " + prefix_form(store, e.left, SIZE_MAX) +
                    " " + prefix_form(store, e.right, SIZE_MAX) + "\n";
    }
  }
  std::vector<int> derived;
  long axioms = 0, holding = 0;
  for (size_t v = 0; v < n; v++) {
    if (list[v].rule == 'A')
      axioms++;
    else
      derived.push_back(static_cast<int>(v));
    if (list[v].holds) holding++;
  }
  report.out += name + ": " + plural(static_cast<long>(n), "theorem", "theorems") + " checked (" +
                plural(axioms, "axiom", "axioms") + ", " + std::to_string(n - axioms) +
                " derived): ";
  if (faults.empty())
    report.out += "all hold";
  else
    report.out += plural(static_cast<long>(faults.size()), "fault", "faults") + ", " +
                  std::to_string(holding) + " hold";
  report.out += "; the derived rest on " +
                plural(static_cast<long>(axioms_under(derived).size()), "axiom", "axioms") + "\n";
  return report;
}
