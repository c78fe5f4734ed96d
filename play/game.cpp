#include "play/game.h"

// Placeholder until the turns exist.
void playGame(GameState&, Console&) {}
