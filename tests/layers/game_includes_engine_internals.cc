// Must not build: the rasteriser is the engine's own business.
#include "eng/render/SoftRasterizer.h"
