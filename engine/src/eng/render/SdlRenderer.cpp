/*
 * Queues a frame's triangles and paints them on the CPU into one RGBA surface when the frame ends.
 * beginFrame settles the surface size and the world-to-pixel mapping, drawTriangles turns vertices
 * into prepared triangles, and endFrame paints either the rows the damage tracker names or the
 * whole height, split into bands that may be shared among workers. A window's renderer then copies
 * the surface to the window in present. The calls must come in that order, since the queue is
 * emptied at both ends of a frame.
 */
#include "eng/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "eng/app/Letterbox.h"
#include "eng/base/Log.h"
#include "eng/render/BandWorkers.h"
#include "eng/render/FrameDamage.h"
#include "eng/render/SoftRasterizer.h"
#include "eng/render/SurfacePng.h"
#include "eng/render/TextureImpl.h"
#include "eng/render/WindowPresenter.h"

namespace eng {

// The two lists run in step: rows[i] belongs to triangles[i], so an entry is added to both or to
// neither.
struct SdlRenderer::Scratch {
    std::vector<RasterTriangle> triangles;
    std::vector<RowBand> rows;  // each triangle's rows, read by every band
};

namespace {

// Frames are painted a band of rows at a time, every triangle into one band before the next, so
// the band's pixels stay in the cache while all the triangles covering it are painted.
constexpr int kBandRows = 16;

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

SdlRenderer::SdlRenderer(SDL_Surface* target)
    : _target(target),
      _width(target->w),
      _height(target->h),
      _worldToPixel(FrameMapping().toOutput(_width, _height)),
      _scratch(std::make_unique<Scratch>()) {}

// One thread or fewer leaves no workers, and paintRows then loops over the bands itself. The cap
// uses the height at the time of the call, and a later resize does not revise it.
void SdlRenderer::setDrawThreads(int threads) {
    _workers.reset();
    if (threads > 1) _workers = std::make_unique<BandWorkers>(std::min(threads, _height));
}

void SdlRenderer::setKeepDamage(bool on) {
    if (!on) {
        _damage.reset();
    } else if (!_damage) {
        _damage = std::make_unique<FrameDamage>();
    }
}

SdlRenderer::~SdlRenderer() { SDL_FreeSurface(_target); }

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("SdlRenderer: bad off-screen size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("SdlRenderer: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(surface));
}

// Frames are drawn by our own rasterizer at the size they are shown, letterboxed, and copied to
// the window's surface: no GPU is needed, a software GL would cost far more, and the window
// shows the pixels a screenshot holds.
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // The window's size is only a first guess; fitWindow corrects it at the first beginFrame, once
    // the frame's shape is known.
    std::unique_ptr<SdlRenderer> renderer = createOffscreen(w, h);
    if (!renderer) return nullptr;
    renderer->_presenter = std::make_unique<WindowPresenter>(window);
    // Most of a frame on a menu stands still; its rows need neither painting nor copying again.
    renderer->setKeepDamage(true);
    return renderer;
}

// The drawing surface follows the window: the frame as large as it fits.
void SdlRenderer::fitWindow(SDL_Window* window, const Size& frameSize) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown || frameSize.width <= 0 || frameSize.height <= 0) return;
    const Letterbox box(frameSize, Size(static_cast<float>(shown->w), static_cast<float>(shown->h)));
    const int w = std::max(1, static_cast<int>(std::lround(box.getPictureSize().width)));
    const int h = std::max(1, static_cast<int>(std::lround(box.getPictureSize().height)));
    if (w == _width && h == _height) return;
    std::unique_ptr<SdlRenderer> resized = createOffscreen(w, h);
    if (!resized) return;
    // After the swap the temporary renderer holds the old surface and frees it on leaving. If the
    // new surface could not be made, the old one and its size stay in use.
    std::swap(_target, resized->_target);
    _width = w;
    _height = h;
    if (_damage) _damage->invalidate();
}

void SdlRenderer::beginFrame(const Color4B& clearColor, const FrameMapping& mapping) {
    // Fitting comes first because it may change _width and _height, which the mapping and the
    // damage tracker below are given.
    if (_presenter) fitWindow(_presenter->window(), mapping.frameSize);
    _worldToPixel = mapping.toOutput(_width, _height);
    _scratch->triangles.clear();
    _scratch->rows.clear();
    _clearColor = clearColor;
    if (_damage) _damage->beginFrame(_height, clearColor);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
    drawOnTarget(texture, vertices, vertexCount, indices, indexCount, blend);
}

void SdlRenderer::drawOnTarget(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) {
    TexelBuffer texels;
    if (texture) {
        // Queued triangles keep a pointer to these texels, not a copy, so the texture's surface
        // must stay alive and unchanged until endFrame has painted.
        texels = texelsOf(texture->impl().surface);
        if (!texels.pixels) return;
    }
    const float texW = static_cast<float>(texels.width), texH = static_cast<float>(texels.height);
    auto rasterVertex = [&](const Vertex& v) {
        const Vec2 p = _worldToPixel.apply(v.position);
        return RasterVertex{p.x, p.y, v.color, v.texCoord.x * texW, v.texCoord.y * texH};
    };
    std::vector<RasterTriangle>& queued = _scratch->triangles;
    // One or two indices left over at the end are ignored, and a triangle with an index out of
    // range is skipped without dropping the rest.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!validTriangle(indices + i, vertexCount)) continue;
        const RasterVertex a = rasterVertex(vertices[indices[i]]), b = rasterVertex(vertices[indices[i + 1]]),
                           c = rasterVertex(vertices[indices[i + 2]]);
        // Recorded after mapping to pixels and before prepare, so the tracker also gets triangles
        // that prepare turns down. Serial 0 stands for no texture.
        if (_damage) _damage->add(PaintedTriangle{texture ? texture->impl().serial : 0, {a, b, c}, blend});
        queued.emplace_back();
        // prepare fills the new slot in place; when it refuses, for instance for zero area, the
        // slot is removed again to keep both lists in step.
        if (SoftRasterizer::prepare(texture ? &texels : nullptr, a, b, c, blend, queued.back())) {
            _scratch->rows.push_back(RowBand{queued.back().firstRow, queued.back().lastRow});
        } else {
            queued.pop_back();
        }
    }
}

// Clears the band, then paints in the order queued, which blending depends on. It writes only its
// own rows and just reads the queue, so different bands can be painted at once.
void SdlRenderer::paintBand(const RowBand& rows) {
    SoftRasterizer rasterizer(pixelsOf(_target), rows);
    rasterizer.clear(_clearColor);
    const std::vector<RowBand>& reach = _scratch->rows;
    for (std::size_t i = 0; i < reach.size(); ++i) {
        if (reach[i].last >= rows.first && reach[i].first <= rows.last) rasterizer.paint(_scratch->triangles[i]);
    }
}

void SdlRenderer::paintRows(const RowBand& rows) {
    // Both ends are inclusive, so this rounds up: rows 0 to 99 give (99 + 16) / 16 = 7 bands, the
    // last covering only 96 to 99.
    const int bands = (rows.last - rows.first + kBandRows) / kBandRows;
    const auto paint = [this, &rows](int band) {
        const int first = rows.first + band * kBandRows;
        paintBand(RowBand{first, std::min(rows.last, first + kBandRows - 1)});
    };
    if (_workers) {
        _workers->run(bands, paint);
    } else {
        for (int band = 0; band < bands; ++band) paint(band);
    }
}

void SdlRenderer::endFrame() {
    if (_damage) {
        for (const RowBand& rows : _damage->endFrame()) paintRows(rows);
    } else {
        paintRows(RowBand{0, _height - 1});
    }
    _scratch->triangles.clear();
    _scratch->rows.clear();
}

// The reader gets the live surface rather than a copy, so the pointer should not be kept: a later
// frame repaints it, and a resize frees it. Rows are `pitch` bytes apart.
void SdlRenderer::readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) {
    reader(static_cast<const uint8_t*>(_target->pixels), _target->pitch);
}

void SdlRenderer::present() {
    if (!_presenter) return;
    if (_damage) {
        _presenter->show(_target, _damage->takeUnshown());
    } else {
        // Without a tracker nothing tells which rows changed, so the whole picture is requested
        // before show gets its empty list.
        _presenter->showAllNextTime();
        _presenter->show(_target, {});
    }
}

void SdlRenderer::showAllNextTime() {
    if (_presenter) _presenter->showAllNextTime();
}

bool SdlRenderer::saveFrame(const std::string& pngPath) { return saveSurfacePng(_target, pngPath, "SdlRenderer"); }

}  // namespace eng
