/*
 * Draws textured or plain triangles given in world points, either into a surface in memory with
 * SoftRasterizer or into a window through SDL. Whether _target is set decides the path everywhere.
 * A frame runs from beginFrame, which refreshes the mapping and clears, through drawTriangles to
 * endFrame, and is then shown or saved. With band workers the triangles only queue up until
 * endFrame, so the surface is incomplete before that.
 */
#include "eng/render/SdlRenderer.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/base/Log.h"
#include "eng/render/BandWorkers.h"
#include "eng/render/SoftRasterizer.h"
#include "eng/render/TextureImpl.h"

namespace eng {

// The texels point into the picture's own surface and are not a copy, so the picture must live
// until the queue has been painted.
struct QueuedTriangle {
    bool textured;
    TexelBuffer texels;
    RasterVertex corners[3];
    BlendMode blend;
};

// Both lists are cleared but not freed between uses, so later draws reuse their memory.
struct SdlRenderer::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<QueuedTriangle> triangles;
};

namespace {

SDL_BlendMode toSdl(BlendMode blend) { return blend == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Uploads a picture the first time this renderer draws it and keeps the copy with the picture, one
// for each renderer. A failed upload is not remembered, so the next draw tries again.
SDL_Texture* gpuCopy(SDL_Renderer* renderer, const Texture2D& texture) {
    Texture2D::Impl& impl = texture.impl();
    auto it = impl.gpuCopies.find(renderer);
    if (it != impl.gpuCopies.end()) return it->second;
    if (!impl.surface) return nullptr;
    SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer, impl.surface);
    if (!copy) {
        logError("SdlRenderer: cannot upload picture \"%s\": %s", texture.getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    impl.gpuCopies.emplace(renderer, copy);
    return copy;
}

Vertex centroid(const Vertex& a, const Vertex& b, const Vertex& c) {
    // The sum is done in int and cannot overflow a byte: 255, 255 and 0 give 510 / 3 = 170.
    auto mean = [](uint8_t x, uint8_t y, uint8_t z) { return static_cast<uint8_t>((x + y + z) / 3); };
    Vertex v;
    v.position = (a.position + b.position + c.position) / 3;
    v.texCoord = (a.texCoord + b.texCoord + c.texCoord) / 3;
    v.color = Color4B(mean(a.color.r, b.color.r, c.color.r), mean(a.color.g, b.color.g, c.color.g),
                      mean(a.color.b, b.color.b, c.color.b), mean(a.color.a, b.color.a, c.color.a));
    return v;
}

// Reads three indices from `corner`, so the caller must know that all three exist.
bool validTriangle(const int* corner, int vertexCount) {
    for (int k = 0; k < 3; ++k) {
        if (corner[k] < 0 || corner[k] >= vertexCount) return false;
    }
    return true;
}

PixelBuffer pixelsOf(SDL_Surface* surface) {
    return PixelBuffer{static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

TexelBuffer texelsOf(const SDL_Surface* surface) {
    if (!surface) return TexelBuffer{};
    return TexelBuffer{static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

}  // namespace

// Takes ownership of both the renderer and the target. A null target means that SDL draws to a
// window.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, int width, int height)
    : _renderer(renderer), _target(target), _width(width), _height(height), _scratch(std::make_unique<Scratch>()) {
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    updateMapping();
}

// Call it between frames: endFrame paints the queue only while there are workers, and beginFrame
// empties it. Resetting first ends the old threads. The height caps the count so that no band is
// left without a row; 8 threads on 4 rows become 4.
void SdlRenderer::setDrawThreads(int threads) {
    _bands.reset();
    if (_target && threads > 1) _bands = std::make_unique<BandWorkers>(std::min(threads, _height));
}

SdlRenderer::~SdlRenderer() {
    // Destroying the renderer also frees its textures, so the copies that pictures hold for it are
    // dealt with first. The surface goes last because the software renderer draws into it.
    forgetTexturesOf(_renderer);
    SDL_DestroyRenderer(_renderer);
    if (_target) SDL_FreeSurface(_target);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("SdlRenderer: bad off-screen size %dx%d", width, height);
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order, the layout in which the rasterizer
    // writes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("SdlRenderer: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError("SdlRenderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, width, height));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        logWarning("SdlRenderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logError("SdlRenderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, width, height));
}

void SdlRenderer::updateMapping() {
    if (!_target) SDL_GetRendererOutputSize(_renderer, &_width, &_height);
    const GLView* view = Director::getInstance().getOpenGLView();
    if (!view || view->getFrameSize().width <= 0 || view->getFrameSize().height <= 0) {
        // Without a usable view one point is one pixel and y is flipped: at height 600, y = 0
        // lands on 600 and y = 600 on 0.
        _worldToPixel = AffineTransform{1, 0, 0, -1, 0, static_cast<float>(_height)};
        return;
    }
    // The view maps world points to frame pixels; the output may have more pixels than the frame.
    const float sx = _width / view->getFrameSize().width;
    const float sy = _height / view->getFrameSize().height;
    // Three points are enough to recover the whole mapping: the origin gives the offset, and the
    // steps to (1, 0) and (0, 1) give the columns. If the origin lands on x = 10 and (1, 0) on x =
    // 12, with an output twice as wide as the frame, the first entry is (12 - 10) * 2 = 4.
    const Vec2 o = view->worldToPixel(Vec2(0, 0));
    const Vec2 x = view->worldToPixel(Vec2(1, 0));
    const Vec2 y = view->worldToPixel(Vec2(0, 1));
    _worldToPixel = AffineTransform{(x.x - o.x) * sx, (x.y - o.y) * sy, (y.x - o.x) * sx,
                                    (y.y - o.y) * sy, o.x * sx,         o.y * sy};
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    updateMapping();
    _trianglesDrawn = 0;
    _scratch->triangles.clear();
    if (_target) {
        SoftRasterizer(pixelsOf(_target)).clear(clearColor);
        return;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
    if (_target) {
        drawOnTarget(texture, vertices, vertexCount, indices, indexCount, blend);
    } else {
        drawThroughSdl(texture, vertices, vertexCount, indices, indexCount, blend);
    }
}

void SdlRenderer::drawOnTarget(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) {
    TexelBuffer texels;
    if (texture) {
        texels = texelsOf(texture->impl().surface);
        // A picture without pixels draws nothing; going on would paint its triangles as plain
        // colour.
        if (!texels.pixels) return;
    }
    const float texW = static_cast<float>(texels.width), texH = static_cast<float>(texels.height);
    auto rasterVertex = [&](const Vertex& v) {
        const Vec2 p = _worldToPixel.apply(v.position);
        // Texture coordinates are fractions of the picture while the rasterizer wants texels: 0.5
        // across a picture 64 wide becomes 32.
        return RasterVertex{p.x, p.y, v.color, v.texCoord.x * texW, v.texCoord.y * texH};
    };
    SoftRasterizer rasterizer(pixelsOf(_target));
    // One or two indices left over at the end are ignored, so 7 indices give two triangles. A
    // triangle with an index out of range is skipped and the rest are still drawn.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!validTriangle(indices + i, vertexCount)) continue;
        const RasterVertex a = rasterVertex(vertices[indices[i]]), b = rasterVertex(vertices[indices[i + 1]]),
                           c = rasterVertex(vertices[indices[i + 2]]);
        if (_bands) {
            _scratch->triangles.push_back(QueuedTriangle{texture != nullptr, texels, {a, b, c}, blend});
        } else {
            rasterizer.drawTriangle(texture ? &texels : nullptr, a, b, c, blend);
        }
        ++_trianglesDrawn;
    }
}

void SdlRenderer::paintQueuedInBands() {
    std::vector<QueuedTriangle>& queued = _scratch->triangles;
    if (queued.empty()) return;
    const int bands = _bands->bands();
    // Each band walks the whole queue in drawing order, so overlapping triangles blend as they
    // would on one thread.
    _bands->run([&](int band) {
        // Both rows are inclusive and neighbouring bands meet without overlap: 10 rows in 3 bands
        // give 0-2, 3-5 and 6-9. No two threads write the same row, so the pixels need no lock.
        const RowBand rows{_height * band / bands, _height * (band + 1) / bands - 1};
        SoftRasterizer rasterizer(pixelsOf(_target), rows);
        for (const QueuedTriangle& t : queued) {
            rasterizer.drawTriangle(t.textured ? &t.texels : nullptr, t.corners[0], t.corners[1], t.corners[2], t.blend);
        }
    });
    queued.clear();
}

void SdlRenderer::drawThroughSdl(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount, BlendMode blend) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = gpuCopy(_renderer, *texture);
        if (!sdlTexture) return;
        // The copy is shared by all draws of this picture and keeps its last blend mode, so the
        // mode is set on each call.
        SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    }
    // SDL's software path takes two textured triangles that make a rectangle for a rectangle copy
    // and then draws turned or mirrored pictures wrong; split at the centre they are never a pair.
    const bool split = _software && sdlTexture;
    std::vector<SDL_Vertex>& out = _scratch->vertices;
    out.clear();
    // A split turns each triangle into three: 6 indices, two triangles, become 18 vertices.
    out.reserve(static_cast<std::size_t>(split ? indexCount * 3 : indexCount));
    auto sdlVertex = [this](const Vertex& v) {
        const Vec2 p = _worldToPixel.apply(v.position);
        return SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                          SDL_FPoint{v.texCoord.x, v.texCoord.y}};
    };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!validTriangle(indices + i, vertexCount)) continue;
        const Vertex* corner[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
        if (!split) {
            for (const Vertex* v : corner) out.push_back(sdlVertex(*v));
            continue;
        }
        const Vertex centre = centroid(*corner[0], *corner[1], *corner[2]);
        // Each edge makes a small triangle with the centre, and the remainder closes the last one
        // from corner 2 back to corner 0. Together they cover exactly the original.
        for (int k = 0; k < 3; ++k) {
            out.push_back(sdlVertex(*corner[k]));
            out.push_back(sdlVertex(*corner[(k + 1) % 3]));
            out.push_back(sdlVertex(centre));
        }
    }
    if (out.empty()) return;
    if (SDL_RenderGeometry(_renderer, sdlTexture, out.data(), static_cast<int>(out.size()), nullptr, 0) != 0) {
        logError("SdlRenderer: drawing failed: %s", SDL_GetError());
        return;
    }
    // Counts what SDL was given, so a split triangle counts as three.
    _trianglesDrawn += static_cast<unsigned>(out.size() / 3);
}

void SdlRenderer::endFrame() {
    if (_bands) paintQueuedInBands();
    // SDL may batch draw calls; flushing carries them out now.
    SDL_RenderFlush(_renderer);
}

void SdlRenderer::readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) const {
    // Rows are `pitch` bytes apart, which may be more than width * 4. For a window the reader is
    // not called at all.
    if (_target) reader(static_cast<const uint8_t*>(_target->pixels), _target->pitch);
}

void SdlRenderer::present() {
    if (!_target) SDL_RenderPresent(_renderer);
}

// Call it after endFrame, and for a window before present, since the back buffer's content is not
// dependable once it has been shown.
bool SdlRenderer::saveFrame(const std::string& pngPath) {
    SDL_Surface* frame = _target;
    if (!frame) {
        frame = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!frame || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0) {
            logError("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
            if (frame) SDL_FreeSurface(frame);
            return false;
        }
    }
    // Buffered bytes reach the file only when it is closed, so a full disk shows up there.
    SDL_RWops* out = SDL_RWFromFile(pngPath.c_str(), "wb");
    // The 0 keeps the stream open after writing, so that the close below can be checked
    // separately.
    bool saved = out && IMG_SavePNG_RW(frame, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0) saved = false;
    if (!saved) logError("SdlRenderer: cannot write \"%s\": %s", pngPath.c_str(), IMG_GetError());
    // Only the temporary copy read back from a window is freed; the target stays in use for
    // further frames.
    if (frame != _target) SDL_FreeSurface(frame);
    return saved;
}

}  // namespace eng
