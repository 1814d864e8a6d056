#include "eng/app/FrameLoop.h"

#include "eng/app/Backend.h"
#include "eng/app/Director.h"

namespace eng {

int FrameLoop::turn() {
    _backend.pollInput();
    if (_backend.shouldQuit()) return 0;
    const int frames = _backend.framesDue();
    Director& director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        if (_beforeFrame) _beforeFrame();
        director.step();
        // Of the frames due only the last is shown, so only it is painted. The game runs the same
        // either way: nothing it does depends on drawing.
        if (i + 1 == frames && _backend.showsFrames()) {
            director.drawScene(_backend.getRenderer());
            _backend.present();
        }
        if (_afterFrame) _afterFrame();
    }
    return frames;
}

}  // namespace eng
