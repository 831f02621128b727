// Replay: a command file run in a fresh prover as a call, its output in a
// sink or formatted not at all, no file written, the overflow of the
// expression table reported as a value, and every theorem recorded as it is
// made.
#include "replay.h"

#include <cerrno>

namespace {

// The replay running, null outside one.
relecture *courante;
bool deborde;
size_t max_ecritures;
int copie_en_attente = -1;  // the slot a copy by `>` is about to read

// The replay stops at the next command, formatting and recording nothing
// more; the engine gives the current command up.
void arreter() {
  if (!deborde) {
    deborde = true;
    detourner_sortie(nullptr);  // what the prover printed up to here stays
  }
  abandon = 1;
}

}  // namespace

bool relecture_en_cours() {
  return courante != nullptr;
}

void noter_copie(int source) {
  copie_en_attente = source;
}

void noter_theoreme(int t, const s_theoreme &th) {
  int source = copie_en_attente;
  copie_en_attente = -1;
  if (!courante || deborde) return;
  relecture &r = *courante;
  if (r.ecritures.size() >= max_ecritures) {
    r.trop_longue = true;
    arreter();
    return;
  }
  ecriture e{};
  e.slot = t;
  e.regle = th.regle;
  e.n_premisses = th.regle == 0        ? 0
                  : th.n_premisses < 0 ? 0
                  : th.n_premisses > 3 ? 3
                                       : th.n_premisses;
  e.gauche = th.gauche;
  e.droite = th.droite;
  e.copie_de = source;
  for (int i = 0; i < 3; i++) {
    e.premisses[i] = i < e.n_premisses ? th.premisses[i + 1] : -1;
    e.sources[i] = -1;
  }
  if (source >= 0) {
    // A copy is the copied theorem under another number: its derivation is
    // the one that theorem had.
    int o = dans_table(source) ? r.dernier[source] : -1;
    if (o >= 0)
      for (int i = 0; i < 3; i++) e.sources[i] = r.ecritures[o].sources[i];
  } else {
    for (int i = 0; i < e.n_premisses; i++)
      if (dans_table(e.premisses[i])) e.sources[i] = r.dernier[e.premisses[i]];
  }
  r.dernier[t] = th.regle == 0 ? -1 : static_cast<int>(r.ecritures.size());
  r.ecritures.push_back(e);
}

bool relecture_deborde() {
  if (!courante) return false;
  if (!deborde) courante->debordement = true;
  arreter();
  return true;
}

bool relecture_arretee() {
  return courante && deborde;
}

relecture rejouer(FILE *f, sortie_texte *sortie, size_t max) {
  relecture r;
  max_ecritures = max;
  r.dernier.assign(N_THEOREMES, -1);
  courante = &r;
  deborde = false;
  copie_en_attente = -1;
  FILE *garde = clavier;
  clavier = f;
  init();
  detourner_sortie(sortie);
  test1();
  retour_clavier();
  vider_sortie();
  retablir_sortie();
  clavier = garde;
  entree = clavier;
  courante = nullptr;
  r.echecs = run_en_echec();
  r.noeuds.assign(paires, paires + libre);
  return r;
}

bool rejouer_octets(const std::string &octets, sortie_texte *sortie, relecture &r,
                    size_t max) {
  FILE *f = std::tmpfile();
  if (!f) return false;
  if (fwrite(octets.data(), 1, octets.size(), f) != octets.size() || fflush(f) != 0) {
    int e = errno;
    fclose(f);
    errno = e;
    return false;
  }
  rewind(f);
  r = rejouer(f, sortie, max);
  fclose(f);
  return true;
}
