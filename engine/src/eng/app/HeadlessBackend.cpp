/*
 * Runs the engine without a window: sounds go to a recording engine and frames are drawn on an
 * offscreen surface. present() passes a frame to the sink if one is set, while renderTo() draws
 * the running scene anew and saves it as PNG.
 */
#include "eng/app/HeadlessBackend.h"

#include "eng/app/SceneSnapshot.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "eng/base/Log.h"
#include "eng/render/SdlRenderer.h"

namespace eng {

HeadlessBackend::HeadlessBackend(Size frameSize) : _frameSize(frameSize) {
    // Checked before the surface is made, because the casts below cut off fractions: a width of
    // 0.5 would become 0.
    if (_frameSize.width < 1 || _frameSize.height < 1) {
        logWarning("HeadlessBackend: frame %gx%g is too small, using 480x800", _frameSize.width, _frameSize.height);
        _frameSize = Size(480, 800);
    }
    AudioEngine::install(std::make_unique<RecordingAudioEngine>());
    _renderer = SdlRenderer::createOffscreen(static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height));
}

HeadlessBackend::~HeadlessBackend() = default;

Renderer& HeadlessBackend::getRenderer() { return *_renderer; }

void HeadlessBackend::setDrawThreads(int threads) {
    if (_renderer) _renderer->setDrawThreads(threads);
}

void HeadlessBackend::present() {
    if (_frameSink && _renderer) _renderer->readFrame(_frameSink);
}

bool HeadlessBackend::renderTo(const std::string& pngPath) {
    if (!_renderer) {
        logError("HeadlessBackend: no surface to draw \"%s\" on", pngPath.c_str());
        return false;
    }
    return snapshotScene(*_renderer, pngPath);
}

}  // namespace eng
