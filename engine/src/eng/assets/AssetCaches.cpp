/*
 * Empties the shared asset caches in one call. The order is fixed for frames and textures only,
 * since a frame still in its cache would keep its picture in use.
 */
#include "eng/assets/AssetCaches.h"

#include "eng/assets/BMFont.h"
#include "eng/assets/ParticleConfigCache.h"
#include "eng/assets/SpriteFrameCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/skeleton/SkeletonCache.h"

namespace eng {

void clearAssetCaches() {
    // Frames hold their pictures: they go first.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    SkeletonCache::getInstance().clear();
    BMFontCache::getInstance().clear();
    ParticleConfigCache::getInstance().clear();
}

}  // namespace eng
