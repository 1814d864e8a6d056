// Must build: the engine sees itself.
#include "eng/base/Log.h"
#include "eng/scene/Node.h"
