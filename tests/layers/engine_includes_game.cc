// Must not build: the engine cannot see the game.
#include "game/GameControl.h"
