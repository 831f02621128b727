// The engine's guards: an operation that comes back to its own operands with
// nothing made in between (a cycle, which never ends), and the nesting of
// engine calls, which the stack bounds.  Past either the command's work is
// given up.
//
// The cycle test: every call in progress is kept with its operation, its
// operands and what the tables held when it began (the node count and the
// next theorem slot, with whether that slot is filled; both only grow, and
// every node or theorem made moves one of them).  An operation entered again
// inside itself with the same operands while the tables are the same would
// run the same steps again, and so on for ever: the engine is a function of
// its operands and the tables.  The calls in progress are chained by the
// hash of their key, the newest first; a call leaves in the reverse order of
// its entry, so it is always the head of its chain.
#include "eqprover.h"

int abandon;

namespace {

struct appel_en_cours {
  const char *op;
  int args[N_OPERANDES];
  int noeuds_faits;
  int theoremes_faits;
  int suivant;  // the older call of the same chain, or -1
  unsigned seau;
};

constexpr int N_SEAUX = 1 << 12;

appel_en_cours en_cours[MAX_PROFONDEUR];
int seaux[N_SEAUX];
int profondeur;  // engine calls in progress for the current command

int theoremes_faits() {
  return 2 * ptr_th + (theoremes[ptr_th].regle != 0);
}

unsigned cle(const appel_en_cours &a) {
  unsigned h = static_cast<unsigned>(reinterpret_cast<uintptr_t>(a.op));
  for (int v : a.args) h = h * 0x9E3779B1u + static_cast<unsigned>(v);
  return (h ^ (h >> 15)) + melange(a.noeuds_faits, a.theoremes_faits);
}

bool meme_appel(const appel_en_cours &a, const appel_en_cours &b) {
  if (a.op != b.op || a.noeuds_faits != b.noeuds_faits || a.theoremes_faits != b.theoremes_faits)
    return false;
  for (int i = 0; i < N_OPERANDES; i++)
    if (a.args[i] != b.args[i]) return false;
  return true;
}

}  // namespace

void budget_reset() {
  abandon = 0;
  profondeur = 0;
  for (int &s : seaux) s = -1;
}

bool entrer(const char *op, const int (&args)[N_OPERANDES]) {
  if (abandon) return false;
  if (profondeur >= MAX_PROFONDEUR || profondeur >= limite_imbrication) {
    signaler("Erreur: recursion trop profonde (%d appels imbriques), commande abandonnee\n",
             profondeur);
    abandon = 1;
    return false;
  }
  appel_en_cours &a = en_cours[profondeur];
  a.op = op;
  for (int i = 0; i < N_OPERANDES; i++) a.args[i] = args[i];
  a.noeuds_faits = libre;
  a.theoremes_faits = theoremes_faits();
  a.seau = cle(a) & (N_SEAUX - 1);
  for (int i = seaux[a.seau]; i >= 0; i = en_cours[i].suivant) {
    if (meme_appel(en_cours[i], a)) {
      signaler(
          "Erreur: cycle sans fin (%s repris sur les memes operandes sans rien produire), "
          "commande abandonnee\n",
          op);
      abandon = 1;
      return false;
    }
  }
  a.suivant = seaux[a.seau];
  seaux[a.seau] = profondeur;
  profondeur++;
  return true;
}

void sortir() {
  profondeur--;
  seaux[en_cours[profondeur].seau] = en_cours[profondeur].suivant;
}
