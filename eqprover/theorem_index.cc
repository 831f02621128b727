// Side index of the theorem table: the filled slots by the classes of their
// two sides, so that the search by sides is one lookup.
//
// Each key holds its slots in a list in increasing order; the first is the
// lowest-numbered theorem with those sides.  Keys are never deleted; when too
// many have been used the index is rebuilt from the table.  Only the table's
// own writes (theorems.cc) keep it.
#include "eqprover.h"

namespace {

constexpr int N_CLES = 8192;
constexpr int MAX_CLES = 6000;

struct cle {
  int16_t g, d;         // the classes of the two sides
  int16_t tete, queue;  // first and last slot, -1 when none
  bool prise;
};

cle cles[N_CLES];
int n_cles;
int16_t suivant[N_THEOREMES];
int16_t cle_de[N_THEOREMES];

int cellule_cle(int g, int d, bool creer) {
  unsigned h = melange(g, d) & (N_CLES - 1);
  while (cles[h].prise && (cles[h].g != g || cles[h].d != d)) h = (h + 1) & (N_CLES - 1);
  if (!cles[h].prise) {
    if (!creer) return -1;
    cles[h] = {static_cast<int16_t>(g), static_cast<int16_t>(d), -1, -1, true};
    n_cles++;
  }
  return static_cast<int>(h);
}

void reconstruire() {
  index_vider();
  for (int t = 0; t < N_THEOREMES; t++)
    if (theoremes[t].regle != 0) index_ajouter(t);
}

}  // namespace

void index_vider() {
  for (auto &c : cles) c.prise = false;
  n_cles = 0;
}

void index_ajouter(int t) {
  if (n_cles >= MAX_CLES) {
    reconstruire();  // puts t in place with the others
    return;
  }
  int k = cellule_cle(classe_expr(gauche_de(t)), classe_expr(droite_de(t)), true);
  cle &c = cles[k];
  cle_de[t] = static_cast<int16_t>(k);
  if (c.tete < 0 || t < c.tete) {
    suivant[t] = c.tete;
    c.tete = static_cast<int16_t>(t);
    if (c.queue < 0) c.queue = static_cast<int16_t>(t);
  } else if (t > c.queue) {
    suivant[t] = -1;
    suivant[c.queue] = static_cast<int16_t>(t);
    c.queue = static_cast<int16_t>(t);
  } else {
    int p = c.tete;
    while (suivant[p] >= 0 && suivant[p] < t) p = suivant[p];
    suivant[t] = suivant[p];
    suivant[p] = static_cast<int16_t>(t);
  }
}

void index_retirer(int t) {
  cle &c = cles[cle_de[t]];
  if (c.tete == t) {
    c.tete = suivant[t];
    if (c.tete < 0) c.queue = -1;
    return;
  }
  int p = c.tete;
  while (suivant[p] != t) p = suivant[p];
  suivant[p] = suivant[t];
  if (c.queue == t) c.queue = static_cast<int16_t>(p);
}

int index_premier(int x, int y) {
  int k = cellule_cle(classe_expr(x), classe_expr(y), false);
  return k < 0 ? -1 : cles[k].tete;
}
