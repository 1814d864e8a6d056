#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/app/Backend.h"

namespace eng {

class SdlRenderer;

// No window and no sound device: one frame a turn, run back to back and drawn on an off-screen
// surface only when asked (renderTo, or every frame with setDrawEachFrame); sounds go to the
// recording audio engine.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size frameSize = Size(480, 800));
    ~HeadlessBackend() override;

    Size getFrameSize() const override { return _frameSize; }
    void setTitle(const std::string&) override {}
    Renderer& getRenderer() override;
    const char* rendererName() const override { return "software"; }

    void pollInput() override {}
    int framesDue() override { return 1; }
    bool showsFrames() const override { return _drawEachFrame && _renderer; }
    void present() override;
    bool renderTo(const std::string& pngPath) override;

    bool shouldQuit() const override { return _quit; }
    void requestQuit() override { _quit = true; }

    void setDrawEachFrame(bool on) { _drawEachFrame = on; }
    // Frames are painted in that many bands at once (1: on this thread alone); same pixels.
    void setDrawThreads(int threads);
    // Told every frame drawn by setDrawEachFrame, as RGBA rows.
    void setFrameSink(std::function<void(const uint8_t* pixels, int pitch)> sink) { _frameSink = std::move(sink); }

private:
    Size _frameSize;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _drawEachFrame = false;
    std::function<void(const uint8_t*, int)> _frameSink;
    bool _quit = false;
};

}  // namespace eng
