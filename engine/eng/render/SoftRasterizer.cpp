#include "eng/render/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Corners are snapped to 1/256 pixel; edge tests are then exact integers, so shared edges never
// leave gaps or blend twice.
constexpr int kSubBits = 8;
constexpr int64_t kOne = int64_t{1} << kSubBits;
constexpr int64_t kHalf = kOne / 2;
// Far beyond any screen, and small enough that edge products stay inside 64 bits.
constexpr float kMaxCoordinate = 1 << 20;

inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

struct Point {
    int64_t x, y;
};

// One edge as E(column) = e0 + step * column on the current row; inside where E >= bias.
struct Edge {
    int64_t dx, dy, bias;
    Point from;

    Edge(Point a, Point b) : dx(b.x - a.x), dy(b.y - a.y), bias(dy < 0 || (dy == 0 && dx > 0) ? 0 : 1), from(a) {}

    // Narrows [lo, hi] to the columns of row `py` (a pixel centre, fixed point) on the inner side.
    void clip(int64_t py, int64_t& lo, int64_t& hi) const {
        const int64_t e0 = dx * (py - from.y) - dy * (kHalf - from.x);
        const int64_t step = -dy * kOne;
        if (step > 0) {
            lo = std::max(lo, ceilDiv(bias - e0, step));
        } else if (step < 0) {
            hi = std::min(hi, floorDiv(e0 - bias, -step));
        } else if (e0 < bias) {
            hi = lo - 1;
        }
    }
};

// A value that varies linearly over the triangle: f(x, y) = at0 + ddx * x + ddy * y.
struct Plane {
    float at0 = 0, ddx = 0, ddy = 0;
    float at(float x, float y) const { return at0 + ddx * x + ddy * y; }
};

struct Corners {
    float x[3], y[3];
    float det;

    Plane plane(float fa, float fb, float fc) const {
        Plane p;
        const float e1x = x[1] - x[0], e1y = y[1] - y[0], e2x = x[2] - x[0], e2y = y[2] - y[0];
        p.ddx = ((fb - fa) * e2y - (fc - fa) * e1y) / det;
        p.ddy = ((fc - fa) * e1x - (fb - fa) * e2x) / det;
        p.at0 = fa - p.ddx * x[0] - p.ddy * y[0];
        return p;
    }
};

// Pixels are handled packed: on a little-endian machine RGBA bytes are R in the low byte, A in the top.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "packed pixels assume little-endian RGBA");

constexpr uint32_t kLanes = 0x00ff00ffu;

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// x / 255, rounded, in both 16-bit lanes at once (each lane below 65281).
inline uint32_t lanesDiv255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Source over destination; the result's alpha is a + dstA * (1 - a).
struct BlendNormal {
    static void apply(uint8_t* p, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 0) return;
        if (a == 255) {
            store(p, s);
            return;
        }
        const uint32_t d = load(p), keep = 255 - a;
        const uint32_t rb = lanesDiv255((s & kLanes) * a + (d & kLanes) * keep);
        const uint32_t ga = lanesDiv255((((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((d >> 8) & kLanes) * keep);
        store(p, rb | ga << 8);
    }
};

// Adds the source weighted by its alpha, saturating; the destination keeps its alpha.
struct BlendAdditive {
    static void apply(uint8_t* p, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 0) return;
        const uint32_t d = load(p);
        uint32_t rb = (d & kLanes) + lanesDiv255((s & kLanes) * a);
        uint32_t g = ((d >> 8) & 0xffu) + (lanesDiv255(((s >> 8) & 0xffu) * a) & 0xffu);
        rb |= ((rb & 0x01000100u) >> 8) * 0xffu;
        g |= ((g & 0x100u) >> 8) * 0xffu;
        store(p, (rb & kLanes) | (g & 0xffu) << 8 | (d & 0xff000000u));
    }
};

inline uint32_t mul255(uint32_t x, uint32_t y) { return div255(x * y); }

inline uint32_t modulate(uint32_t t, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return pack(mul255(t & 0xffu, r), mul255((t >> 8) & 0xffu, g), mul255((t >> 16) & 0xffu, b), mul255(t >> 24, a));
}

inline uint32_t toChannel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Walks the rows of the triangle; `span(out, count, x, y)` paints `count` pixels from `out`, the
// first one centred on (x, y).
template <class PaintSpan>
void scan(const PixelBuffer& target, const Point (&p)[3], PaintSpan span) {
    const Edge edges[3] = {Edge(p[0], p[1]), Edge(p[1], p[2]), Edge(p[2], p[0])};
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t firstRow = std::max<int64_t>(0, floorDiv(minY, kOne));
    const int64_t lastRow = std::min<int64_t>(target.height - 1, floorDiv(maxY, kOne));
    const int64_t left = std::max<int64_t>(0, floorDiv(minX, kOne));
    const int64_t right = std::min<int64_t>(target.width - 1, floorDiv(maxX, kOne));
    if (left > right) return;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const int64_t py = row * kOne + kHalf;
        int64_t lo = left, hi = right;
        for (const Edge& edge : edges) edge.clip(py, lo, hi);
        if (lo > hi) continue;
        span(target.pixels + row * target.pitch + lo * 4, static_cast<int>(hi - lo + 1),
             static_cast<float>(lo) + 0.5f, static_cast<float>(row) + 0.5f);
    }
}

// Texel lookups, clamped to the picture. Along a span u and v step in 16.16 fixed point.
struct Sampler {
    TexelBuffer texture;
    Plane u, v;

    struct Cursor {
        int64_t u, v, du, dv;
    };

    static int64_t fixed(float f) { return static_cast<int64_t>(std::clamp(f, -1e9f, 1e9f) * 65536.0f); }

    Cursor start(float x, float y) const { return Cursor{fixed(u.at(x, y)), fixed(v.at(x, y)), fixed(u.ddx), fixed(v.ddx)}; }

    uint32_t at(int64_t fu, int64_t fv) const {
        const int64_t tx = std::clamp<int64_t>(fu >> 16, 0, texture.width - 1);
        const int64_t ty = std::clamp<int64_t>(fv >> 16, 0, texture.height - 1);
        return load(texture.pixels + ty * texture.pitch + tx * 4);
    }
};

template <class Blend>
void paintTextured(const PixelBuffer& target, const Point (&p)[3], const Sampler& sampler) {
    scan(target, p, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler.start(x, y);
        for (int i = 0; i < count; ++i, out += 4, c.u += c.du, c.v += c.dv) Blend::apply(out, sampler.at(c.u, c.v));
    });
}

template <class Blend>
void paintTinted(const PixelBuffer& target, const Point (&p)[3], const Sampler& sampler, const Color4B& k) {
    scan(target, p, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler.start(x, y);
        for (int i = 0; i < count; ++i, out += 4, c.u += c.du, c.v += c.dv) {
            const uint32_t t = sampler.at(c.u, c.v);
            if ((t >> 24) == 0) continue;
            Blend::apply(out, modulate(t, k.r, k.g, k.b, k.a));
        }
    });
}

// Corners of different colours: the tint varies across the triangle too.
template <class Blend>
void paintShaded(const PixelBuffer& target, const Point (&p)[3], const Sampler* sampler, const Plane (&tint)[4]) {
    scan(target, p, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler ? sampler->start(x, y) : Sampler::Cursor{};
        for (int i = 0; i < count; ++i, out += 4, x += 1, c.u += c.du, c.v += c.dv) {
            const uint32_t t = sampler ? sampler->at(c.u, c.v) : 0xffffffffu;
            Blend::apply(out, modulate(t, toChannel(tint[0].at(x, y)), toChannel(tint[1].at(x, y)),
                                       toChannel(tint[2].at(x, y)), toChannel(tint[3].at(x, y))));
        }
    });
}

template <class Blend>
void paintFlat(const PixelBuffer& target, const Point (&p)[3], const Color4B& k) {
    const uint32_t colour = pack(k.r, k.g, k.b, k.a);
    scan(target, p, [&](uint8_t* out, int count, float, float) {
        for (int i = 0; i < count; ++i, out += 4) Blend::apply(out, colour);
    });
}

template <class Blend>
void paint(const PixelBuffer& target, const Point (&p)[3], const Corners& corners, const TexelBuffer* texture,
           const RasterVertex* const (&v)[3]) {
    const bool uniform = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    const Color4B& k = v[0]->color;
    if (!texture && uniform) {
        paintFlat<Blend>(target, p, k);
        return;
    }
    const Sampler sampler{texture ? *texture : TexelBuffer{}, corners.plane(v[0]->u, v[1]->u, v[2]->u),
                          corners.plane(v[0]->v, v[1]->v, v[2]->v)};
    if (!uniform) {
        const Plane tint[4] = {corners.plane(v[0]->color.r, v[1]->color.r, v[2]->color.r),
                               corners.plane(v[0]->color.g, v[1]->color.g, v[2]->color.g),
                               corners.plane(v[0]->color.b, v[1]->color.b, v[2]->color.b),
                               corners.plane(v[0]->color.a, v[1]->color.a, v[2]->color.a)};
        paintShaded<Blend>(target, p, texture ? &sampler : nullptr, tint);
    } else if (k == Color4B(255, 255, 255, 255)) {
        paintTextured<Blend>(target, p, sampler);
    } else {
        paintTinted<Blend>(target, p, sampler, k);
    }
}

bool usable(const RasterVertex& v) {
    return std::isfinite(v.u) && std::isfinite(v.v) && std::fabs(v.x) < kMaxCoordinate &&
           std::fabs(v.y) < kMaxCoordinate;
}

}  // namespace

void SoftRasterizer::clear(const Color4B& color) {
    if (!_target.pixels || _target.width <= 0) return;
    const uint8_t px[4] = {color.r, color.g, color.b, color.a};
    uint8_t* first = _target.pixels;
    for (int x = 0; x < _target.width; ++x) std::memcpy(first + x * 4, px, 4);
    for (int y = 1; y < _target.height; ++y) {
        std::memcpy(_target.pixels + y * _target.pitch, first, static_cast<std::size_t>(_target.width) * 4);
    }
}

void SoftRasterizer::drawTriangle(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b,
                                  const RasterVertex& c, BlendMode blend) {
    if (!_target.pixels || !usable(a) || !usable(b) || !usable(c)) return;
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return;
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    const RasterVertex* v[3] = {&a, &b, &c};
    auto snap = [](const RasterVertex& r) {
        return Point{std::llround(r.x * kOne), std::llround(r.y * kOne)};
    };
    Point p[3] = {snap(a), snap(b), snap(c)};
    const int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    Corners corners;
    for (int k = 0; k < 3; ++k) {
        corners.x[k] = static_cast<float>(p[k].x) / kOne;
        corners.y[k] = static_cast<float>(p[k].y) / kOne;
    }
    corners.det = static_cast<float>(std::llabs(area)) / (kOne * kOne);

    if (blend == BlendMode::ADDITIVE) {
        paint<BlendAdditive>(_target, p, corners, texture, v);
    } else {
        paint<BlendNormal>(_target, p, corners, texture, v);
    }
}

}  // namespace eng
