// Routines: named lines of one-character instructions that push, move and
// print theorem numbers and apply rules to the theorem stack.
#include <cstring>

#include "eqprover.h"

s_routine routines[N_ROUTINES];
int n_routines;

namespace {

constexpr signed char FIN = 0x01;
constexpr signed char NON_DEFINIE = -1;  // 0xFF

// Calls carried out in one run of a line; a routine that calls itself stops
// here instead of running for ever.
constexpr long MAX_APPELS = 10000;

// Reads the rest of the current line of `entree`, without its newline, into
// texte; what lies beyond the stored length is dropped with a message.
void lire_ligne(char *texte) {
  int n = 0, c;
  bool coupee = false;
  while ((c = getc(entree)) != EOF && c != '\n') {
    if (n < LIGNE_MAX)
      texte[n++] = static_cast<char>(c);
    else
      coupee = true;
  }
  texte[n] = 0;
  if (coupee) signaler("Erreur: ligne de routine tronquee a %d caracteres\n", LIGNE_MAX);
}

unsigned code(signed char c) {
  return static_cast<uint16_t>(static_cast<int16_t>(c));
}

// A routine name, in a definition or a call: the characters that suivant()
// gives up to '>' or fin; the first 7 are kept.  Gives the one that ended it.
template <typename Suivant>
int lire_nom_routine(char (&nom)[8], Suivant suivant, int fin) {
  int n = 0, c;
  while ((c = suivant()) != fin && c != '>')
    if (n < 7) nom[n++] = static_cast<char>(c);
  nom[n] = 0;
  return c;
}

}  // namespace

void routine_reset() {
  for (auto &r : routines) r = s_routine{};
  n_routines = 1;
}

int num_routine(const char *nom) {
  for (int i = 0; i < n_routines; i++)
    if (strncmp(nom, routines[i].nom, 7) == 0) return i;
  if (n_routines >= N_ROUTINES) {
    signaler("Erreur: debordement de la table des routines\n");
    return -1;
  }
  s_routine &r = routines[n_routines];
  size_t n = strnlen(nom, 7);
  memcpy(r.nom, nom, n);
  memset(r.nom + n, 0, sizeof r.nom - n);  // NUL up to the eighth byte
  r.instr[0].op = NON_DEFINIE;
  return n_routines++;
}

void coder(s_instr *obj, const char *source) {
  int k = 0;
  const char *p = source;
  while (*p) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    char op = *p++;
    obj[k].op = op;
    if (op == 'T') {
      int v;
      const char *q = lire_entier(p, &v);
      if (!q) {
        signaler("Erreur: numero de theoreme attendu apres T, instruction ignoree\n");
        continue;
      }
      p = q;
      if (v < 0 || v > 127) {
        signaler("Erreur: T %d hors de 0 a 127, instruction ignoree\n", v);
        continue;
      }
      obj[k].ar = static_cast<signed char>(v);
    } else if (op == 'r') {
      obj[k].ar = *p;
      if (*p) p++;
    } else if (op == '<') {
      char nom[8];
      // the '>' stays unread: it is compiled as the next instruction
      auto suivant = [&p] { return *p && *p != '>' ? *p++ : *p; };
      if (lire_nom_routine(nom, suivant, '\0') != '>') {
        signaler("Erreur: appel <%s sans '>', instruction ignoree\n", nom);
        break;
      }
      obj[k].ar = static_cast<signed char>(num_routine(nom));
    }
    if (k >= N_INSTR - 2) {
      // The 55th instruction fills the routine.  Stored whole (nothing but
      // blanks after it) the routine runs as written, which is no failure;
      // instructions dropped are one.
      while (*p == ' ' || *p == '\t') p++;
      if (*p)
        signaler("Erreur: debordement routine\n");
      else
        informer("Erreur: debordement routine\n");
      k++;
      break;
    }
    k++;
  }
  obj[k].op = FIN;
}

void interp(int nr) {
  long appels = 0;
  for (;;) {
    s_routine &r = routines[nr];
    int suivante = -1;
    for (int ip = 0; ip < N_INSTR - 1 && suivante < 0; ip++) {
      const s_instr &in = r.instr[ip];
      switch (in.op) {
        case FIN: return;
        case NON_DEFINIE: signaler("Routine <%s> non definie\n", r.nom); return;
        case '<':
          if (in.ar < 0 || in.ar >= n_routines) {
            signaler("Erreur: appel d'une routine sans entree dans la routine <%s>\n", r.nom);
            return;
          }
          if (++appels > MAX_APPELS) {
            signaler("Erreur: plus de %ld appels de routines, execution arretee\n", MAX_APPELS);
            return;
          }
          suivante = in.ar;  // a call ends the caller: it is a jump
          break;
        case '@':
          if (bas > N_PILE - 1)
            signaler("Erreur: pile vide\n");
          else
            print_theorem(pile[bas]);
          break;
        case 'D': i_dep(); break;
        case 'R': i_rep(); break;
        case 'T': i_emp(in.ar); break;
        case 'X': i_ech(); break;
        case '[': i_des(); break;
        case ']': i_mon(); break;
        case 'r': i_apr(in.ar); break;
        default:
          signaler("Instruction %c (0x%02X) non definie dans la routine <%s>\n", in.op, code(in.op),
                   r.nom);
          return;
      }
    }
    if (suivante < 0) return;  // 55 instructions and no end mark
    nr = suivante;
  }
}

void i_apr(char r) {
  int n = arite(r);
  if (n < 0) {
    signaler("Erreur: regle '%c' 0x%02X non definie\n", r, code(r));
    return;
  }
  if (bas + n > N_PILE) {
    signaler("Erreur dans regle %c: pile vide \n", r);
    return;
  }
  if (n == 0 && haut + 1 >= bas) {
    signaler("Erreur: debordement de pile\n");
    return;
  }
  if (new_th() < 0) return;
  int p[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n; i++) p[i] = pile[bas + i - 1];
  dem(ptr_th, r, p);
  bas += n - 1;
  pile[bas] = ptr_th;
}

void c_routine() {
  char nom[8];
  lire_nom_routine(
      nom, [] { return getc(entree); }, EOF);  // the '>' is consumed
  int nr = num_routine(nom);
  char texte[LIGNE_MAX + 1];
  lire_ligne(texte);
  if (nr >= 0) coder(routines[nr].instr, texte);
}

void c_immediate() {
  char texte[LIGNE_MAX + 1];
  lire_ligne(texte);
  coder(routines[0].instr, texte);
  interp(0);
}
