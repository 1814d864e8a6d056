/*
 * Paints the running scene as it stands, then has the same renderer save the picture.
 */
#include "eng/app/SceneSnapshot.h"

#include "eng/app/Director.h"
#include "eng/render/Renderer.h"

namespace eng {

bool snapshotScene(Renderer& renderer, const std::string& pngPath) {
    Director::getInstance().drawScene(renderer);
    return renderer.saveFrame(pngPath);
}

}  // namespace eng
