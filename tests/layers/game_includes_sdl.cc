// Must not build: the game sees no SDL, only the engine.
#include <SDL.h>
