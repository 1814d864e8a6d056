/*
 * Draws through SDL's accelerated renderer into a texture, _frame, rather than straight to a
 * window, so a frame can be read back or saved as well as shown. beginFrame sizes, targets and
 * clears that texture and sets the transform from world to pixels, so it must come before
 * drawTriangles. Pictures are copied to the card on first use and cached by serial, stamped with
 * the frame that last drew them. endFrame flushes and now and then drops stale copies; present
 * puts the finished texture in the window.
 */
#include "eng/render/GpuRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "eng/app/Letterbox.h"
#include "eng/base/Log.h"
#include "eng/render/SurfacePng.h"
#include "eng/render/TextureImpl.h"

namespace eng {

// Buffers reused from one draw call to the next, so they keep their capacity instead of being
// allocated each time.
struct GpuRenderer::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

// Where a pixel centre falls exactly on a texel edge, as under a scale of one half, the software
// rasteriser's exact arithmetic takes the texel after the edge, while the card's rounding goes
// either way. Texel lookups are nudged this far (in texels) past such edges: below the eight bits
// of sub-texel precision cards are held to, it decides ties the same way and few others.
constexpr float kTexelNudge = 1.0f / 128;

// A picture not drawn for this many frames is dropped from the card; one that was freed never is again.
constexpr unsigned kForgetAfterFrames = 600;

// Returns null, with the reason logged, unless SDL gives a renderer that is accelerated and can
// draw to a texture. The window stays the caller's to destroy either way.
SDL_Renderer* acceleratedRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        logWarning("GpuRenderer: no accelerated renderer: %s", SDL_GetError());
        return nullptr;
    }
    // Zeroed so that name is null, and printed as "?", if the query itself fails.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
        (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
        logWarning("GpuRenderer: the renderer \"%s\" is not accelerated or cannot draw to a texture",
                   info.name ? info.name : "?");
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    logInfo("GpuRenderer: drawing through SDL's \"%s\" renderer", info.name);
    return renderer;
}

// Every mode other than ADDITIVE is drawn as ordinary alpha blending.
SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

// Takes over the renderer in every case, but the window only when ownsWindow is set; the
// destructor follows the same split.
GpuRenderer::GpuRenderer(SDL_Window* window, bool ownsWindow, SDL_Renderer* renderer)
    : _window(window), _ownsWindow(ownsWindow), _renderer(renderer), _scratch(std::make_unique<Scratch>()) {}

GpuRenderer::~GpuRenderer() {
    // Textures belong to the renderer and the renderer to the window, so they are released in that
    // order, with the video subsystem last.
    for (auto& [serial, upload] : _uploads) {
        if (upload.texture) SDL_DestroyTexture(upload.texture);
    }
    if (_frame) SDL_DestroyTexture(_frame);
    SDL_DestroyRenderer(_renderer);
    if (_ownsWindow) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<GpuRenderer> GpuRenderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* renderer = acceleratedRenderer(window);
    if (!renderer) return nullptr;
    std::unique_ptr<GpuRenderer> made(new GpuRenderer(window, false, renderer));
    // Turns on present and lets beginFrame follow the window's size.
    made->_shown = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // At least one pixel each way, as a texture cannot be empty. On failure made releases the
    // renderer, while the window is left alone.
    if (!made->resizeFrame(std::max(1, w), std::max(1, h))) return nullptr;
    return made;
}

std::unique_ptr<GpuRenderer> GpuRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("GpuRenderer: bad off-screen size %dx%d", width, height);
        return nullptr;
    }
    // Held until the renderer goes: SDL counts the subsystem's users.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWarning("GpuRenderer: no video: %s", SDL_GetError());
        return nullptr;
    }
    // The window is there just to get a renderer; its 16 by 16 size does not matter, because
    // drawing goes to a frame texture of the requested size.
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? acceleratedRenderer(window) : nullptr;
    if (!renderer) {
        // No renderer object exists yet to clean up, so the window and the subsystem are released
        // by hand. After this point the destructor does it.
        if (window) SDL_DestroyWindow(window);
        else logWarning("GpuRenderer: cannot make a hidden window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GpuRenderer> made(new GpuRenderer(window, true, renderer));
    if (!made->resizeFrame(width, height)) return nullptr;
    return made;
}

bool GpuRenderer::resizeFrame(int width, int height) {
    if (_frame && width == _width && height == _height) return true;
    // The new texture is made before the old one is destroyed, so on failure the previous frame
    // and its size stay usable. Contents are not carried over.
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frame) {
        logError("GpuRenderer: cannot make a %dx%d frame: %s", width, height, SDL_GetError());
        return false;
    }
    // Shown pixel for pixel, alpha and all, as the software frames are.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = frame;
    _width = width;
    _height = height;
    return true;
}

void GpuRenderer::beginFrame(const Color4B& clearColor, const FrameMapping& mapping) {
    // Just a frame shown in a window follows the window's size; an off-screen one keeps the size
    // it was created with.
    if (_shown && mapping.frameSize.width > 0 && mapping.frameSize.height > 0) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        const Letterbox box(mapping.frameSize, Size(static_cast<float>(w), static_cast<float>(h)));
        resizeFrame(std::max(1, static_cast<int>(std::lround(box.getPictureSize().width))),
                    std::max(1, static_cast<int>(std::lround(box.getPictureSize().height))));
    }
    // Worked out after the resize, since it depends on the final width and height.
    _worldToPixel = mapping.toOutput(_width, _height);
    ++_frameCount;
    SDL_SetRenderTarget(_renderer, _frame);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
}

// Returns the card's copy of a picture, making it on first use, or null if there are no pixels or
// the copy fails. Pixels are copied once, so later changes to the surface do not show while the
// entry lives.
SDL_Texture* GpuRenderer::uploaded(const Texture2D& texture) {
    const Texture2D::Impl& impl = texture.impl();
    // Keyed by serial rather than by address, because a freed texture's address can be reused for
    // another picture. A missing entry is created here with no texture.
    Upload& upload = _uploads[impl.serial];
    upload.lastFrame = _frameCount;
    if (upload.texture || !impl.surface) return upload.texture;
    SDL_Surface* pixels = impl.surface;
    upload.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    // SDL copies the bytes as they are, so the surface must already be laid out as RGBA32.
    if (!upload.texture || SDL_UpdateTexture(upload.texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
        logError("GpuRenderer: cannot copy the %dx%d picture \"%s\" to the card: %s", pixels->w, pixels->h,
                 texture.getPath().c_str(), SDL_GetError());
        if (upload.texture) SDL_DestroyTexture(upload.texture);
        // Left null so that the next draw of this picture tries again.
        upload.texture = nullptr;
        return nullptr;
    }
    SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeNearest);
    return upload.texture;
}

void GpuRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
    SDL_Texture* onCard = nullptr;
    if (texture) {
        onCard = uploaded(*texture);
        // A picture that cannot be put on the card is not drawn at all, rather than drawn as flat
        // colour.
        if (!onCard) return;
    }
    // Texture coordinates run from 0 to 1, so the nudge is divided by the picture's size: for 256
    // pixels it is 1 / 32768.
    const float nudgeU = texture ? kTexelNudge / static_cast<float>(texture->getPixelsWide()) : 0;
    const float nudgeV = texture ? kTexelNudge / static_cast<float>(texture->getPixelsHigh()) : 0;
    std::vector<SDL_Vertex>& out = _scratch->vertices;
    std::vector<int>& corners = _scratch->indices;
    out.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = _worldToPixel.apply(v.position);
        // Capped at 1 because the nudge would push a corner on the far edge outside the picture,
        // and SDL would refuse the call.
        out[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                            SDL_FPoint{std::min(1.0f, v.texCoord.x + nudgeU), std::min(1.0f, v.texCoord.y + nudgeV)}};
    }
    // SDL refuses a whole call for one bad corner or texel outside the picture; the software path
    // skips only that triangle.
    corners.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int* t = indices + i;
        if (std::all_of(t, t + 3, [vertexCount](int k) { return k >= 0 && k < vertexCount; })) {
            corners.insert(corners.end(), t, t + 3);
        }
    }
    // An empty vector may give a null pointer, which SDL reads as a request to draw the vertices
    // in order.
    if (corners.empty()) return;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // It is set for each draw because the same texture may be drawn with another mode next time.
    if (onCard) {
        SDL_SetTextureBlendMode(onCard, sdlBlend(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(blend));
    }
    if (SDL_RenderGeometry(_renderer, onCard, out.data(), vertexCount, corners.data(),
                           static_cast<int>(corners.size())) != 0) {
        logDebug("GpuRenderer: triangles refused: %s", SDL_GetError());
    }
}

void GpuRenderer::forgetUnused() {
    for (auto it = _uploads.begin(); it != _uploads.end();) {
        // Checked once every 600 frames, so a copy goes 601 to 1200 frames after its last use. At
        // frame 1200, one last drawn at 590 is dropped, while one drawn at 600 stays until 1800.
        if (_frameCount - it->second.lastFrame > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _uploads.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuRenderer::endFrame() {
    // SDL may hold draw commands back in a queue; this sends them on.
    SDL_RenderFlush(_renderer);
    if (_frameCount % kForgetAfterFrames == 0) forgetUnused();
}

void GpuRenderer::readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) {
    // Four bytes a pixel with no padding between rows: a frame of 100 by 50 has a pitch of 400 and
    // takes 20000 bytes.
    const int pitch = _width * 4;
    _readBack.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(_height));
    // SDL reads from the current target, which is the window after a present.
    SDL_SetRenderTarget(_renderer, _frame);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _readBack.data(), pitch) != 0) {
        logError("GpuRenderer: cannot read the frame back: %s", SDL_GetError());
        // The reader is called even then, with zeros instead of old pixels. The buffer is reused
        // by the next call, so the reader must not keep the pointer.
        std::fill(_readBack.begin(), _readBack.end(), 0);
    }
    reader(_readBack.data(), pitch);
}

bool GpuRenderer::saveFrame(const std::string& pngPath) {
    bool saved = false;
    readFrame([&](const uint8_t* pixels, int pitch) {
        // The surface borrows the read-back buffer without copying it, so it is used and freed
        // inside the callback; freeing it leaves the pixels alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), _width, _height, 32,
                                                                  pitch, SDL_PIXELFORMAT_RGBA32);
        saved = saveSurfacePng(surface, pngPath, "GpuRenderer");
        SDL_FreeSurface(surface);
    });
    return saved;
}

void GpuRenderer::present() {
    if (!_shown) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // From here the window is the target, until beginFrame or readFrame sets the frame again.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // Centres the frame between black bars: 1440 pixels in a 1920 wide window start at 240. If the
    // window has shrunk since beginFrame, the offset is negative and the edges are cut off evenly.
    const SDL_Rect where{(w - _width) / 2, (h - _height) / 2, _width, _height};
    SDL_RenderCopy(_renderer, _frame, nullptr, &where);
    SDL_RenderPresent(_renderer);
}

}  // namespace eng
