// Replay: the prover run on a command file as a call, for the tools built on
// it.  It takes the input, sends what the prover prints into a sink (or
// formats nothing at all), writes no file, reports the overflow of the
// expression table as a value, and records each theorem as it is made.
#ifndef EQPROVER_REPLAY_H_
#define EQPROVER_REPLAY_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "eqprover.h"

// What a replay prints: the standard output's text and the system's reports
// of failed opens, in the order a terminal shows them.  Past `limite` bytes
// the rest is dropped, `tronquee` is set and nothing more is formatted.
struct sortie_texte {
  std::string texte;
  size_t limite = static_cast<size_t>(-1);
  bool tronquee = false;
};

// One write of a theorem slot, in the order of the replay.
struct ecriture {
  int slot;
  char regle;        // 0: the slot emptied (a copy of an empty slot)
  int n_premisses;   // 0 to 3
  int premisses[3];  // the slot numbers the theorem names
  int gauche;        // the two sides: atoms or nodes of `noeuds`
  int droite;
  int copie_de;  // the slot that `>` copied, or -1
  // For each premiss, the index of the write that held its slot when this
  // theorem was made (for a copy: when the copied theorem was made), or -1
  // when the slot was empty: the derivation as it happened, which later
  // writes of the same slots do not change.
  int sources[3];
};

struct relecture {
  bool debordement = false;  // the expression table overflowed; the replay stopped there
  // The record reached the most writes it may hold (a command file that
  // loads itself makes theorems for ever); the replay stopped there.
  bool trop_longue = false;
  bool echecs = false;  // the prover printed a failure message
  std::vector<ecriture> ecritures;
  std::vector<paire> noeuds;  // the expression table at the end
  // The write that holds each slot at the end, -1 for an empty slot.
  std::vector<int> dernier;
};

// Replays the commands read from `f` in a fresh prover, as `eqprover < f`
// runs them after its start-up: `f` is the keyboard, so the end of a loaded
// file comes back to it and its end ends the replay.  What the prover
// prints goes into `sortie`; with nullptr nothing is formatted.  The save
// and the map file are not written (`s -` prints the list like any other
// output).  The wait for a key after a failure reads nothing.
// At most max_ecritures writes are recorded: the next one stops the replay
// as an overflow does, with trop_longue set.
relecture rejouer(FILE *f, sortie_texte *sortie, size_t max_ecritures = static_cast<size_t>(-1));

// The same on the bytes of a command file.  False, with errno set, when the
// scratch stream that holds them cannot be made.
bool rejouer_octets(const std::string &octets, sortie_texte *sortie, relecture &r,
                    size_t max_ecritures = static_cast<size_t>(-1));

// The output of a replay (output.cc): into `vers`, or formatted not at all
// when it is null; retablir_sortie goes back to `sortie` and the standard
// output.
void detourner_sortie(sortie_texte *vers);
void retablir_sortie();

#endif  // EQPROVER_REPLAY_H_
