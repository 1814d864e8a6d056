#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/render/Renderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace eng {

class BandWorkers;

// The one drawing backend: our own rasterizer over an RGBA surface, off-screen or shown in a window.
// World points map to pixels through the director's view (y flipped, the visible area fills the output).
class SdlRenderer : public Renderer {
public:
    // Off-screen: needs no video device. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // For a window: frames drawn as large as the view's frame fits into the window, keeping its
    // shape, and shown between black bars. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    bool saveFrame(const std::string& pngPath) override;

    // Shows the finished frame in the window (nothing off-screen).
    void present();
    int getOutputWidth() const { return _width; }
    int getOutputHeight() const { return _height; }
    // Triangles drawn since beginFrame (after clipping).
    unsigned getTrianglesDrawn() const { return _trianglesDrawn; }
    // Frames are painted at endFrame, band by band, on that many threads at once. The pixels
    // are the same for any count.
    void setDrawThreads(int threads);
    // Hands the finished frame's RGBA rows to `reader`.
    void readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) const;

private:
    explicit SdlRenderer(SDL_Surface* target);
    void updateMapping();
    void fitWindow();
    void drawOnTarget(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend);
    void paintBand(int band);

    SDL_Surface* _target;  // owned
    int _width, _height;
    SDL_Window* _window = nullptr;  // not owned; where present shows the frame
    AffineTransform _worldToPixel;
    unsigned _trianglesDrawn = 0;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;  // the frame's triangles, painted at endFrame
    std::unique_ptr<BandWorkers> _workers;
};

}  // namespace eng
