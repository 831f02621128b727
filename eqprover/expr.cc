// Expression store: the node table, the readers of the notation, and the
// structural operations (occurrence, equality, substitution, bracket
// abstraction).  The printers are in output.cc.
//
// Two static indexes sit beside the node table.  `partage` maps the two
// parts of a node to the first node that has them, which is what the
// sharing search of `ap` looks for.  `classe` gives every node the first
// node of the same structure (its class), computed from the classes of its
// parts, so that structural equality is one comparison even when the nodes
// were built with sharing off.
#include <cstdlib>

#include "eqprover.h"

paire paires[N_PAIRES];
int libre;

namespace {

constexpr int N_INDEX = 4096;  // a power of two above N_PAIRES

struct entree_index {
  int16_t f, a;  // the key
  int16_t n;     // the node, or -1 for an empty cell
};

entree_index partage[N_INDEX];
entree_index classes[N_INDEX];
int16_t classe[N_PAIRES];

// The cell that holds key (f, a), or the empty cell where it belongs.
entree_index *cellule(entree_index *table, int f, int a) {
  unsigned h = melange(f, a) & (N_INDEX - 1);
  while (table[h].n >= 0 && (table[h].f != f || table[h].a != a)) h = (h + 1) & (N_INDEX - 1);
  return &table[h];
}

// Marks for one walk of `occ`: a node marked with the current walk number is
// known not to contain what the walk looks for.
int16_t marque[N_PAIRES];
int16_t passe;

// The walkers below recurse into the parts of a node.  Both parts of a node
// are older than the node itself, so no walk goes deeper than the number of
// nodes, N_PAIRES.
int occ1(int x, int r) {
  if (x == r) return 1;
  if (r < 0 || marque[r] == passe) return 0;
  if (occ1(x, paires[r].f) || occ1(x, paires[r].a)) return 1;
  marque[r] = passe;
  return 0;
}

// Reading: nesting deeper than limite_imbrication levels is refused, to keep the
// readers' recursion within the stack made for it.  Some deeper forms would
// fit in the node table (that many "%f" before "-ab" need one node); they
// are read and dropped all the same.

int lire_car() {
  return getc(entree);
}

// Skips one whole expression without building it, iteratively.
void sauter_expr() {
  long reste = 1;
  while (reste > 0) {
    int c = lire_car();
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\0': break;
      case '-': reste++; break;
      case '\\': lire_car(); break;
      case '<':
      case '>': {
        int n;
        lire_nombre(entree, &n);
        reste--;
        break;
      }
      case '%': {
        int d = lire_car();
        if (d != 'f' && d != 'a') {
          signaler("Erreur syntaxique\n");
        }
        break;
      }
      default: reste--;
    }
  }
}

// The side of theorem n named by "<n" or ">n" in an expression.
int cote_lu(int droit) {
  int n;
  int lu = lire_nombre(entree, &n);
  if (lu <= 0) {
    signaler("Erreur: numero de theoreme attendu apres '%c'\n", droit ? '>' : '<');
    return I;
  }
  int t = n <= 0 ? ref_pile(n) : n;
  if (t < 0) return I;  // below the bottom of the stack, reported by ref_pile
  if (!valide(t)) {
    signaler("Erreur: pas de theoreme %d dans l'expression\n", n);
    return I;
  }
  return droit ? droite_de(t) : gauche_de(t);
}

int lire_expr(int profondeur) {
  if (profondeur > limite_imbrication) {
    signaler("Erreur: expression trop profonde, lue comme I\n");
    sauter_expr();
    return I;
  }
  for (;;) {
    int c = lire_car();
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\0': continue;
      case '-': {
        int f = lire_expr(profondeur + 1);
        int a = lire_expr(profondeur + 1);
        return ap(f, a);
      }
      case '\\': {
        int v = atome_lu(lire_car());
        int r = lire_expr(profondeur + 1);
        return abstract(v, r);
      }
      case '<': return cote_lu(0);
      case '>': return cote_lu(1);
      case '%': {
        int d = lire_car();
        if (d == 'f' || d == 'a') {
          int x = lire_expr(profondeur + 1);
          if (x < 0) {
            signaler("Erreur: %%%c d'un atome, qui n'a pas de parties\n", d);
            return x;
          }
          return d == 'f' ? paires[x].f : paires[x].a;
        }
        signaler("Erreur syntaxique\n");
        continue;  // the next expression stands for the whole form
      }
      default: return atome_lu(c);
    }
  }
}

// Results: 1 an equation read; 0 a syntax error, the input read on as far
// as the notation goes (both equations of "!" and "?" are read); -1 a syntax
// error that ends the reading: the equation began with a newline, left in
// the input so that theorem entry drops only that line, or the nesting went
// past its bound.  No node is built from the parts of a failed equation.
int lire_eq(int *x, int *y, int profondeur) {
  if (profondeur > limite_imbrication) {
    signaler("Erreur: equation trop profonde\n");
    return -1;
  }
  int c;
  do c = lire_car();
  while (c == ' ' || c == '\t');
  switch (c) {
    case '=':
      *x = lire_expr(0);
      *y = lire_expr(0);
      return 1;
    case '!':
    case '?': {
      int a, b, cc, d;
      int r = lire_eq(&a, &b, profondeur + 1);
      if (r < 0) return -1;
      int r2 = lire_eq(&cc, &d, profondeur + 1);
      if (r2 < 0) return -1;
      if (r == 0 || r2 == 0) return 0;
      int tete = c == '!' ? COND : COND2;
      *x = ap(ap(ap(tete, a), b), cc);
      *y = ap(ap(ap(tete, a), b), d);
      return 1;
    }
    case '\\':
    case '^': {
      int v = atome_lu(lire_car());
      int a, b;
      int r = lire_eq(&a, &b, profondeur + 1);
      if (r <= 0) return r;
      if (c == '\\') {
        *x = abstract(v, a);
        *y = abstract(v, b);
      } else {
        *x = ap(ap(LAMBDA, v), a);
        *y = ap(ap(LAMBDA, v), b);
      }
      return 1;
    }
    default:
      signaler("Erreur syntaxique: '%c'\n", c);
      if (c != '\n') return 0;
      ungetc(c, entree);  // the line ends here for the caller too
      return -1;
  }
}

// Bracket abstraction.  While sharing is on, `memo_abs` remembers the result
// for each node within one call, since a second walk of a shared node would
// rebuild exactly the same nodes.  While the steps are traced every call is
// printed, so the memo is off.
int16_t memo_abs[N_PAIRES];
int16_t passe_abs[N_PAIRES];
int16_t passe_abs_n;
bool memo_abs_on;

int abstract1(int x, int r) {
  if (flags & 0x0001)
    imprimer("{abstract 0x%X 0x%X}", static_cast<unsigned>(static_cast<uint16_t>(x)),
             static_cast<unsigned>(static_cast<uint16_t>(r)));
  if (r == x) return I;
  if (!occ(x, r)) return ap(K, r);
  if (memo_abs_on && passe_abs[r] == passe_abs_n) return memo_abs[r];
  int f = paires[r].f, a = paires[r].a;
  int res;
  if (a == x && !occ(x, f)) {
    res = f;
  } else {
    int c = abstract1(x, a);
    int d = abstract1(x, f);
    res = ap(ap(S, d), c);
  }
  if (memo_abs_on) {
    passe_abs[r] = passe_abs_n;
    memo_abs[r] = static_cast<int16_t>(res);
  }
  return res;
}

int16_t memo_sub[N_PAIRES];
int16_t passe_sub[N_PAIRES];
int16_t passe_sub_n;

int subst1(int x, int y, int a, bool memo) {
  if (y == x) return a;
  if (y < 0) return y;
  int yf = paires[y].f;
  if (yf >= 0 && paires[yf].f == LAMBDA && paires[yf].a == x) return y;
  if (memo && passe_sub[y] == passe_sub_n) return memo_sub[y];
  int a2 = subst1(x, paires[y].a, a, memo);
  int f2 = subst1(x, yf, a, memo);
  int res = ap(f2, a2);
  if (memo) {
    passe_sub[y] = passe_sub_n;
    memo_sub[y] = static_cast<int16_t>(res);
  }
  return res;
}

}  // namespace

unsigned melange(int f, int a) {
  unsigned h = static_cast<uint16_t>(f) * 40503u ^ static_cast<uint16_t>(a) * 2654435761u;
  return h ^ (h >> 13);
}

void passe_suivante(int16_t &n, int16_t *passes) {
  if (++n == INT16_MAX) {
    for (int i = 0; i < N_PAIRES; i++) passes[i] = 0;
    n = 1;
  }
}

void expr_reset() {
  libre = 0;
  for (auto &e : partage) e.n = -1;
  for (auto &e : classes) e.n = -1;
  passe = 0;
  for (auto &m : marque) m = 0;
  passe_abs_n = passe_sub_n = 0;
  for (int i = 0; i < N_PAIRES; i++) passe_abs[i] = passe_sub[i] = 0;
}

int atome_lu(int c) {
  // The character taken as a signed byte, widened with its sign, bit 15 set.
  int8_t b = static_cast<int8_t>(static_cast<uint8_t>(c & 0xFF));
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int16_t>(b)) | 0x8000);
}

int ap(int f, int a) {
  entree_index *p = cellule(partage, f, a);
  if ((flags & 0x0010) && p->n >= 0) return p->n;
  if (libre >= N_PAIRES) {
    signaler("Debordement de la table des expressions\n");
    print_theorems();
    if (relecture_deborde()) return I;  // a replay reports it and ends there
    fflush(nullptr);
    exit(255);
  }
  int n = libre++;
  paires[n].f = static_cast<int16_t>(f);
  paires[n].a = static_cast<int16_t>(a);
  if (p->n < 0) *p = {static_cast<int16_t>(f), static_cast<int16_t>(a), static_cast<int16_t>(n)};
  entree_index *c = cellule(classes, classe_expr(f), classe_expr(a));
  if (c->n < 0)
    *c = {static_cast<int16_t>(classe_expr(f)), static_cast<int16_t>(classe_expr(a)),
          static_cast<int16_t>(n)};
  classe[n] = c->n;
  return n;
}

int readexpr() {
  return lire_expr(0);
}

int readeq(int *x, int *y) {
  return lire_eq(x, y, 0) > 0;
}

int occ(int x, int r) {
  passe_suivante(passe, marque);
  return occ1(x, r);
}

int equal(int x, int y) {
  return classe_expr(x) == classe_expr(y);
}

int subst(int x, int y, int a) {
  bool memo = flags & 0x0010;
  if (memo) passe_suivante(passe_sub_n, passe_sub);
  return subst1(x, y, a, memo);
}

int abstract(int x, int r) {
  passe_suivante(passe_abs_n, passe_abs);
  memo_abs_on = (flags & 0x0010) && !(flags & 0x0001);
  return abstract1(x, r);
}

int classe_expr(int x) {
  return x < 0 ? x : classe[x];
}
