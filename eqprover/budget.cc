// The engine's budget: nested calls and calls per command, past which the
// command's work is given up.
#include "eqprover.h"

int abandon;

namespace {

int profondeur;      // engine calls in progress for the current command
long appels_moteur;  // engine calls made by the current command

}  // namespace

void budget_reset() {
  abandon = 0;
  profondeur = 0;
  appels_moteur = 0;
}

bool entrer() {
  if (abandon) return false;
  if (profondeur >= MAX_PROFONDEUR) {
    signaler("Erreur: recursion trop profonde (%d appels imbriques), commande abandonnee\n",
             MAX_PROFONDEUR);
    abandon = 1;
    return false;
  }
  if (++appels_moteur > MAX_APPELS_MOTEUR) {
    signaler("Erreur: plus de %ld etapes de preuve, commande abandonnee\n", MAX_APPELS_MOTEUR);
    abandon = 1;
    return false;
  }
  profondeur++;
  return true;
}

void sortir() {
  profondeur--;
}
