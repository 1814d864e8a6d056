#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/render/WindowRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

// Draws each frame's triangles through SDL's accelerated renderer (OpenGL on the desktop, WebGL in
// a browser) into a texture the frame's size, with the blending and nearest-texel lookups of the
// software rasteriser. Pictures are copied to the card when first drawn.
class GpuRenderer : public WindowRenderer {
public:
    // Shows frames in the window, as large as the frame fits, between black bars. Null (logged) when
    // the window has no accelerated renderer.
    static std::unique_ptr<GpuRenderer> createForWindow(SDL_Window* window);
    // Draws `width` x `height` frames that are only read back, in a hidden window of its own. Null
    // (logged) when there is no accelerated renderer.
    static std::unique_ptr<GpuRenderer> createOffscreen(int width, int height);
    ~GpuRenderer() override;
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    void beginFrame(const Color4B& clearColor, const FrameMapping& mapping) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    bool saveFrame(const std::string& pngPath) override;
    void present() override;
    void showAllNextTime() override {}  // every present shows the whole frame
    void readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) override;
    const char* name() const override { return "gpu"; }

private:
    GpuRenderer(SDL_Window* window, bool ownsWindow, SDL_Renderer* renderer);
    bool resizeFrame(int width, int height);
    SDL_Texture* uploaded(const Texture2D& texture);
    void forgetUnused();

    struct Upload {
        SDL_Texture* texture = nullptr;  // owned; null when the picture could not be copied
        unsigned lastFrame = 0;
    };
    SDL_Window* _window;
    bool _ownsWindow;
    bool _shown = false;  // a window's frames are shown, an off-screen one's only read
    SDL_Renderer* _renderer;  // owned
    SDL_Texture* _frame = nullptr;  // owned: the frame is drawn here
    int _width = 0, _height = 0;
    AffineTransform _worldToPixel;
    std::vector<uint8_t> _readBack;
    std::unordered_map<uint64_t, Upload> _uploads;  // by texture serial
    unsigned _frameCount = 0;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
};

}  // namespace eng
