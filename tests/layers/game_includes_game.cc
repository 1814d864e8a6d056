// Must build: the game sees itself and the engine.
#include "eng/base/Log.h"
#include "fruit/FruitTally.h"
