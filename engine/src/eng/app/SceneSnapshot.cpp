#include "eng/app/SceneSnapshot.h"

#include "eng/app/Director.h"
#include "eng/render/Renderer.h"

namespace eng {

bool snapshotScene(Renderer& renderer, const std::string& pngPath) {
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    director.drawScene();
    return renderer.saveFrame(pngPath);
}

}  // namespace eng
