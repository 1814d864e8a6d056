#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class BandWorkers;

// The one drawing backend: an SDL renderer over a window, or our own rasterizer over an RGBA surface.
// World points map to pixels through the director's view (y flipped, the visible area fills the output).
class SdlRenderer : public Renderer {
public:
    // Off-screen: needs no video device. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // For a window: accelerated when possible, software otherwise. Null (logged) on failure.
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
    // Off-screen: frames are painted at endFrame in that many horizontal bands at once, or, with 1,
    // as they are drawn. The pixels are the same either way.
    void setDrawThreads(int threads);
    // Off-screen: hands the finished frame's RGBA rows to `reader`; nothing for a window.
    void readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) const;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, int width, int height);
    void updateMapping();
    // Off-screen frames are drawn straight into the surface; SDL's software triangles are too slow.
    void drawOnTarget(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend);
    void paintQueuedInBands();
    void drawThroughSdl(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount, BlendMode blend);

    SDL_Renderer* _renderer;
    SDL_Surface* _target;  // owned; null for a window
    int _width, _height;
    bool _software = false;
    AffineTransform _worldToPixel;
    unsigned _trianglesDrawn = 0;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;  // SDL vertices of the current batch, triangles waiting for the bands
    std::unique_ptr<BandWorkers> _bands;
};

}  // namespace eng
