// Theorem table: slots and their writes, the primitive rules in their
// derive (`d_`) and make (`t_`) forms, the search by sides and the printed
// form of a theorem.
#include <initializer_list>

#include "eqprover.h"

namespace {

// The table and its two counters, written here alone; the rest of the
// program reads them through the const views below.
s_theoreme table[N_THEOREMES];
// Stays on the slot last given out until new_th finds it filled, so right after a successful make
// operation it still names the theorem just made.
int prochain_libre;
int dernier_axiome;

}  // namespace

const s_theoreme (&theoremes)[N_THEOREMES] = table;
// A reference, not a copy: i_apr reads ptr_th after new_th and must see the slot that call settled
// on.
const int &ptr_th = prochain_libre;
const int &derth = dernier_axiome;
int ax_1, ax_2;

namespace {

// A premiss must name a filled slot; otherwise premisse_invalide reports it
// and the caller leaves its target as it was.
bool premisse(int t) {
  if (valide(t)) return true;
  premisse_invalide(t);
  return false;
}

// The sides arrive already computed, so a rule may write over one of its own premisses: d_sym(5,
// 5) swaps the sides of theorem 5. A target outside the table is skipped without a message.
void ecrire(int t, char regle, int n, int p1, int p2, int p3, int g, int d) {
  if (!dans_table(t)) return;
  s_theoreme th = table[t];  // premisses above n keep what they held
  th.regle = regle;
  th.n_premisses = static_cast<signed char>(n);
  const int p[4] = {0, p1, p2, p3};
  for (int i = 1; i <= n; i++) th.premisses[i] = static_cast<int16_t>(p[i]);
  th.gauche = static_cast<int16_t>(g);
  th.droite = static_cast<int16_t>(d);
  poser(t, th);
}

}  // namespace

int premisse_invalide(int t) {
  break_debug();
  signaler("*** Theoreme %d invalide\n", t);
  attendre_touche();
  return -1;
}

// The order matters: index_retirer finds the old list through cle_de[t], which index_ajouter
// overwrites, and index_ajouter reads the new sides back from the table, so it must follow the
// copy. There is no range check here; t must already lie in the table.
void poser(int t, const s_theoreme &th) {
  noter_theoreme(t, th);
  if (table[t].regle != 0) index_retirer(t);
  table[t] = th;
  if (th.regle != 0) index_ajouter(t);
}

void theorem_reset() {
  // The slots are cleared without going through poser, so the index has to be emptied separately.
  for (auto &t : table) t = s_theoreme{};
  index_vider();
  prochain_libre = PREMIER_LIBRE;
  // With -1 here the first t_axiom takes slot 0.
  dernier_axiome = -1;
  ax_1 = ax_2 = 0;
}

bool dans_table(int t) {
  return t >= 0 && t < N_THEOREMES;
}

bool valide(int t) {
  // The range test comes first to keep the read in bounds. The '?' of a failed transitivity is
  // nonzero, so such a slot counts as filled.
  return dans_table(t) && theoremes[t].regle != 0;
}

namespace {

// An empty slot's sides name no built expression unless node 0 exists.
int cote(int v) {
  return v < libre ? v : I;
}

}  // namespace

int gauche_de(int t) {
  return cote(theoremes[t].gauche);
}
int droite_de(int t) {
  return cote(theoremes[t].droite);
}

bool trivial(int t) {
  return dans_table(t) && equal(gauche_de(t), droite_de(t));
}

void d_axiom(int t, int a, int b) {
  ecrire(t, 'A', 0, 0, 0, 0, a, b);
}

void d_sym(int t, int t1) {
  if (!premisse(t1)) return;
  ecrire(t, 's', 1, t1, 0, 0, droite_de(t1), gauche_de(t1));
}

// From a = b and b = c this makes a = c and returns 1. A return of 0 covers two cases: a refused
// premiss leaves slot t untouched, while middle sides that differ overwrite it.
int d_trans(int t, int t1, int t2) {
  if (!premisse(t1) || !premisse(t2)) return 0;
  compteur();
  if (equal(droite_de(t1), gauche_de(t2))) {
    ecrire(t, 't', 2, t1, t2, 0, gauche_de(t1), droite_de(t2));
    return 1;
  }
  echec();
  ecrire_d(t);
  ecrire_s(": transitivite inapplicable\n");
  for (int p : {t1, t2}) {
    ecrire_c('\t');
    ecrire_d(p);
    ecrire_s(": ");
    ecrire_pfrexpr(gauche_de(p));
    ecrire_s(" = ");
    ecrire_pfrexpr(droite_de(p));
    ecrire_c('\n');
  }
  vider_sortie();
  attendre_touche();
  // Written last because t may be t1 or t2, whose sides are printed above.
  ecrire(t, '?', 0, 0, 0, 0, I, I);
  return 0;
}

void d_ap(int t, int t1, int t2) {
  if (!premisse(t1) || !premisse(t2)) return;
  int g = ap(gauche_de(t1), gauche_de(t2));
  int d = ap(droite_de(t1), droite_de(t2));
  ecrire(t, 'a', 2, t1, t2, 0, g, d);
}

void d_I(int t, int t1) {
  if (!premisse(t1)) return;
  ecrire(t, 'I', 1, t1, 0, 0, ap(I, gauche_de(t1)), droite_de(t1));
}

void d_K(int t, int t1, int t2) {
  if (!premisse(t1) || !premisse(t2)) return;
  // From x = x' and y = y' comes Kxy = x'. The right side of the second premiss is dropped, yet
  // that premiss must still be a filled slot.
  int g = ap(ap(K, gauche_de(t1)), gauche_de(t2));
  ecrire(t, 'K', 2, t1, t2, 0, g, droite_de(t1));
}

void d_S(int t, int t1, int t2, int t3) {
  if (!premisse(t1) || !premisse(t2) || !premisse(t3)) return;
  int g = ap(ap(ap(S, gauche_de(t1)), gauche_de(t2)), gauche_de(t3));
  // From a = a', b = b' and c = c' comes Sabc = a'c'(b'c'): the left side keeps the parts as
  // given, and c' is used twice.
  int df = ap(droite_de(t2), droite_de(t3));
  int bf = ap(droite_de(t1), droite_de(t3));
  ecrire(t, 'S', 3, t1, t2, t3, g, ap(bf, df));
}

void d_subst(int t, int t1, int t2, int t3) {
  if (!premisse(t1) || !premisse(t2) || !premisse(t3)) return;
  int g = ap(ap(ap(LAMBDA, gauche_de(t1)), gauche_de(t2)), gauche_de(t3));
  int d = subst(droite_de(t1), droite_de(t2), droite_de(t3));
  ecrire(t, '^', 3, t1, t2, t3, g, d);
}

void d_1(int t, int t1) {
  if (!premisse(t1)) return;
  // The premiss serves to name a term by its left side; its right side is ignored. Atoms are
  // negative numbers, and a pair gets the trivial I = I, so the slot is filled either way.
  int a = gauche_de(t1);
  if (a < 0)
    ecrire(t, '1', 1, t1, 0, 0, ap(UN, a), I);
  else
    ecrire(t, '1', 1, t1, 0, 0, I, I);
}

void d_N(int t, int t1, int t2) {
  if (!premisse(t1) || !premisse(t2)) return;
  int a = gauche_de(t1), c = gauche_de(t2);
  // When occ(a, c) holds, the slot gets I = I, the same fallback as in d_1.
  if (!occ(a, c))
    ecrire(t, 'N', 2, t1, t2, 0, ap(ap(NOCC, a), c), I);
  else
    ecrire(t, 'N', 2, t1, t2, 0, I, I);
}

int t_axiom(int a, int b) {
  // Axioms follow their own counter and do not go through new_th. A refusal leaves that counter
  // unchanged.
  if (dernier_axiome + 1 >= N_THEOREMES) return -1;
  dernier_axiome++;
  d_axiom(dernier_axiome, a, b);
  return dernier_axiome;
}

namespace {

// The make operations: the next free slot, derived into by the rule; -1
// when the table is full.  The number is returned even when the premisses
// were refused.
int t_dem(char regle, int p1, int p2 = 0, int p3 = 0) {
  // new_th reserves nothing; the slot is taken once dem writes it. After refused premisses it is
  // still empty, and the next make operation can get the same number.
  int t = new_th();
  int p[4] = {0, p1, p2, p3};
  if (t >= 0) dem(t, regle, p);
  return t;
}

}  // namespace

int t_sym(int t1) {
  return t_dem('s', t1);
}
int t_trans1(int t1, int t2) {
  return t_dem('t', t1, t2);
}
int t_ap1(int t1, int t2) {
  return t_dem('a', t1, t2);
}
int t_I(int t1) {
  return t_dem('I', t1);
}
int t_K(int t1, int t2) {
  return t_dem('K', t1, t2);
}
int t_S(int t1, int t2, int t3) {
  return t_dem('S', t1, t2, t3);
}
int t_subst(int t1, int t2, int t3) {
  return t_dem('^', t1, t2, t3);
}
int t_1(int t1) {
  return t_dem('1', t1);
}
int t_N(int t1, int t2) {
  return t_dem('N', t1, t2);
}

int new_th() {
  if (abandon) return -1;  // the command's work is given up: no slot is taken
  while (table[prochain_libre].regle != 0) {
    // Stopping at the last slot keeps the counter a valid index even when the table is full.
    if (prochain_libre >= N_THEOREMES - 1) {
      signaler("Erreur: debordement table des theoremes\n");
      print_theorems();
      return -1;
    }
    prochain_libre++;
  }
  return prochain_libre;
}

int chercher(int x, int y) {
  if (flags & 0x1000) {
    indent();
    imprimer("chercher: x = %d = ", x);
    pfrexpr(x);
    imprimer(" y = %d = ", y);
    pfrexpr(y);
    imprimer("\n");
  }
  int i = index_premier(x, y);  // the lowest-numbered match
  // The index gives the lowest match, so if that one is at or above ptr_th there is none below it.
  if (i < 0 || i >= ptr_th) return -1;
  TRACE("i", i);
  return i;
}

// i_apr takes this many entries from the stack, so the count must agree with the entries of p that
// dem reads for the same letter.
int arite(char regle) {
  switch (regle) {
    case '1':
    case 'I':
    case 's': return 1;
    case 'A': return 0;
    case 'K':
    case 'N':
    case 'a':
    case 't': return 2;
    case 'S':
    case '^': return 3;
    default: return -1;
  }
}

// p is read from index 1. The result of d_trans is dropped, so a mismatch shows in the slot's '?'
// and not in a return value.
void dem(int t, char regle, int *p) {
  switch (regle) {
    case '1': d_1(t, p[1]); break;
    case 'I': d_I(t, p[1]); break;
    case 'K': d_K(t, p[1], p[2]); break;
    case 'N': d_N(t, p[1], p[2]); break;
    case 'S': d_S(t, p[1], p[2], p[3]); break;
    case '^': d_subst(t, p[1], p[2], p[3]); break;
    case 'a': d_ap(t, p[1], p[2]); break;
    case 's': d_sym(t, p[1]); break;
    case 't': d_trans(t, p[1], p[2]); break;
    default: signaler("Regle inconnue %c\n", regle);
  }
}

void compteur() {
  if (flags & 0x0100) imprimer("\r %d \t %d ", ptr_th, libre);
}

int print_theorem(int t) {
  if (!dans_table(t)) {
    ecrire_s("*** Aucun theoreme ");
    ecrire_d(t);
    ecrire_s("\n");
    vider_sortie();
    return t;
  }
  const s_theoreme &th = theoremes[t];
  ecrire_s("d ");
  ecrire_d(t);
  ecrire_s(": ");
  // Other codes are printed in hexadecimal: an empty slot 7 gives "d 7: 0x00 -> (vide)."
  if (th.regle >= 0x20) {  // 0x20 to 0x7F
    ecrire_c(th.regle);
    ecrire_c(' ');
  } else {
    char code[16];
    snprintf(code, sizeof code, "0x%02X ", static_cast<unsigned>(static_cast<uint16_t>(th.regle)));
    ecrire_s(code);
  }
  if (th.regle == 0) {
    ecrire_s("-> (vide).\n");
    vider_sortie();
    return t;
  }
  // An axiom has no premisses, so its sides stand before the arrow instead: "d 3: A = l r -> l =
  // r."
  if (th.regle == 'A') {
    ecrire_s("= ");
    ecrire_pfrexpr(gauche_de(t));
    ecrire_c(' ');
    ecrire_pfrexpr(droite_de(t));
    ecrire_c(' ');
  }
  for (int i = 1; i <= th.n_premisses && i <= 3; i++) {
    ecrire_d(th.premisses[i]);
    ecrire_c(' ');
  }
  ecrire_s("-> ");
  if (th.regle != 'A') {
    ecrire_pfrexpr(gauche_de(t));
    ecrire_s(" = ");
    ecrire_pfrexpr(droite_de(t));
    ecrire_s(" ; ");
  }
  ecrire_printexpr(gauche_de(t));
  ecrire_s(" = ");
  ecrire_printexpr(droite_de(t));
  ecrire_s(".\n");
  vider_sortie();
  return t;
}

void print_theorems() {
  // The walk covers the whole table, not just up to ptr_th, because a derive operation can fill a
  // slot beyond it.
  for (int t = 0; t < N_THEOREMES; t++)
    if (theoremes[t].regle != 0) print_theorem(t);
}
