/*
 * Draws one frame of the director's scene through the given renderer, then has that renderer save
 * it.
 */
#include "app/SceneSnapshot.h"

#include "app/Director.h"
#include "render/Renderer.h"

namespace eng {

bool snapshotScene(Renderer& renderer, const std::string& pngPath) {
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    director.drawScene();
    return renderer.saveFrame(pngPath);
}

}  // namespace eng
