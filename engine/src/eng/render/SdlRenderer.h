#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/render/WindowRenderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace eng {

class BandWorkers;
struct RowBand;
class FrameDamage;
class WindowPresenter;

// The one drawing backend: our own rasterizer over an RGBA surface, off-screen or shown in a window.
class SdlRenderer : public WindowRenderer {
public:
    // Off-screen: needs no video device. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // For a window: frames drawn as large as the view's frame fits into the window, keeping its
    // shape, and shown between black bars. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor, const FrameMapping& mapping) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    bool saveFrame(const std::string& pngPath) override;

    // Shows the rows that changed since the last time, or all of them after showAllNextTime.
    void present() override;
    void showAllNextTime() override;
    // Repaints only the rows a frame changes against the one before; the pixels are those of a
    // full repaint. A window's renderer does this from the start; it paints on one thread.
    void setKeepDamage(bool on);
    int getOutputWidth() const { return _width; }
    int getOutputHeight() const { return _height; }
    // Frames are painted at endFrame, band by band, on that many threads at once. The pixels
    // are the same for any count.
    void setDrawThreads(int threads);
    void readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) override;
    const char* name() const override { return "software"; }

private:
    explicit SdlRenderer(SDL_Surface* target);
    void fitWindow(SDL_Window* window, const Size& frameSize);
    void drawOnTarget(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend);
    void paintBand(const RowBand& rows);
    void paintRows(const RowBand& rows);

    SDL_Surface* _target;  // owned
    int _width, _height;
    std::unique_ptr<WindowPresenter> _presenter;  // null off-screen
    AffineTransform _worldToPixel;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;  // the frame's triangles, painted at endFrame
    std::unique_ptr<BandWorkers> _workers;
    std::unique_ptr<FrameDamage> _damage;  // null: every frame painted whole
    Color4B _clearColor;
};

}  // namespace eng
