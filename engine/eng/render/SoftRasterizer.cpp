#include "eng/render/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Spans are painted in two passes over runs of up to kRun pixels: the source colours are gathered
// into a small buffer, then the buffer is tinted and blended in one straight loop, four pixels at
// a time with SSE2. Every step is the same exact integer arithmetic as the one-pixel functions
// above (which also paint the tail), so either way gives the same bytes. A clear source pixel
// blends to the destination unchanged and an opaque one to itself, so no pixel needs a branch.
constexpr int kRun = 64;

#if defined(__SSE2__)
// x / 255, rounded, in eight 16-bit lanes (each below 65281).
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i alphaOf(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i normalLanes(__m128i s, __m128i d) {
    const __m128i a = alphaOf(s);
    // The source's alpha lane counts as 255: the result's alpha is a + dstA * (1 - a).
    const __m128i opaque = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(opaque, a), _mm_mullo_epi16(d, keep)));
}

inline __m128i additiveLanes(__m128i s) {
    const __m128i a = alphaOf(s);
    const __m128i colour = _mm_and_si128(s, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
    return div255x8(_mm_mullo_epi16(colour, a));
}
#endif

// Four pixels with the source in `src` blended onto four at `out`; false when SSE2 is missing.
struct NormalRun {
    static bool four(uint8_t* out, const uint32_t* src) {
#if defined(__SSE2__)
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        // Backgrounds are opaque and sprites mostly clear or opaque: those need no arithmetic.
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)));
        if (opaque == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
            return true;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) return true;
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i lo = normalLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = normalLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
        return true;
#else
        (void)out;
        (void)src;
        return false;
#endif
    }
    static void one(uint8_t* out, uint32_t s) { BlendNormal::apply(out, s); }
};

struct AdditiveRun {
    static bool four(uint8_t* out, const uint32_t* src) {
#if defined(__SSE2__)
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128())) == 0xffff) return true;
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i add = _mm_packus_epi16(additiveLanes(_mm_unpacklo_epi8(s, zero)),
                                             additiveLanes(_mm_unpackhi_epi8(s, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_adds_epu8(d, add));
        return true;
#else
        (void)out;
        (void)src;
        return false;
#endif
    }
    static void one(uint8_t* out, uint32_t s) { BlendAdditive::apply(out, s); }
};

template <class Blend> struct RunOf;
template <> struct RunOf<BlendNormal> { using type = NormalRun; };
template <> struct RunOf<BlendAdditive> { using type = AdditiveRun; };

template <class Blend>
void blendRun(uint8_t* out, const uint32_t* src, int count) {
    using Run = typename RunOf<Blend>::type;
    int i = 0;
    for (; i + 4 <= count && Run::four(out + i * 4, src + i); i += 4) {
    }
    for (; i < count; ++i) Run::one(out + i * 4, src[i]);
}

// Multiplies each source pixel by one colour, as modulate() does.
void tintRun(uint32_t* src, int count, const Color4B& k) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(k.a, k.b, k.g, k.r, k.a, k.b, k.g, k.r);
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(src + i);
        const __m128i t = _mm_loadu_si128(at);
        const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), tint));
        const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), tint));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) src[i] = modulate(src[i], k.r, k.g, k.b, k.a);
}

// Walks the rows of the triangle inside [firstRow, lastRow] of the band; `span(out, count, x, y)`
// paints `count` pixels from `out`, the first one centred on (x, y). Rows do not depend on each
// other, so a triangle cut into bands paints the same pixels as a whole one.
template <class PaintSpan>
void scan(const PixelBuffer& target, const RowBand& band, const Point (&p)[3], PaintSpan span) {
    const Edge edges[3] = {Edge(p[0], p[1]), Edge(p[1], p[2]), Edge(p[2], p[0])};
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t firstRow = std::max<int64_t>({0, band.first, floorDiv(minY, kOne)});
    const int64_t lastRow = std::min<int64_t>({target.height - 1, band.last, floorDiv(maxY, kOne)});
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

    int64_t column(int64_t fu) const { return std::clamp<int64_t>(fu >> 16, 0, texture.width - 1); }
    int64_t row(int64_t fv) const { return std::clamp<int64_t>(fv >> 16, 0, texture.height - 1); }

    uint32_t at(int64_t fu, int64_t fv) const { return load(texture.pixels + row(fv) * texture.pitch + column(fu) * 4); }

    // The next `count` texels of the cursor, which moves on past them: in `buffer`, or, when they
    // lie side by side in the picture, where they are.
    const uint32_t* gather(Cursor& c, uint32_t* buffer, int count) const {
        // u and v move in straight lines: when both ends are inside the picture, every texel is.
        const int64_t lastU = c.u + c.du * (count - 1), lastV = c.v + c.dv * (count - 1);
        const bool inside = std::min(c.u, lastU) >= 0 && (std::max(c.u, lastU) >> 16) < texture.width;
        if (c.dv != 0) {
            if (inside && std::min(c.v, lastV) >= 0 && (std::max(c.v, lastV) >> 16) < texture.height) {
                for (int i = 0; i < count; ++i, c.u += c.du, c.v += c.dv) {
                    buffer[i] = load(texture.pixels + (c.v >> 16) * texture.pitch + (c.u >> 16) * 4);
                }
            } else {
                for (int i = 0; i < count; ++i, c.u += c.du, c.v += c.dv) buffer[i] = at(c.u, c.v);
            }
            return buffer;
        }
        // Upright pictures: the whole span reads one texel row.
        const uint8_t* line = texture.pixels + row(c.v) * texture.pitch;
        if (!inside) {
            for (int i = 0; i < count; ++i, c.u += c.du) buffer[i] = load(line + column(c.u) * 4);
            return buffer;
        }
        if (c.du == int64_t{1} << 16) {
            const uint32_t* direct = reinterpret_cast<const uint32_t*>(line) + (c.u >> 16);
            c.u += c.du * count;
            return direct;
        }
        const uint32_t* texels = reinterpret_cast<const uint32_t*>(line);
        for (int i = 0; i < count; ++i, c.u += c.du) buffer[i] = texels[c.u >> 16];
        return buffer;
    }
};

template <class Blend>
void paintTextured(const PixelBuffer& target, const RowBand& band, const Point (&p)[3], const Sampler& sampler,
                   const Color4B* tint) {
    scan(target, band, p, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler.start(x, y);
        uint32_t run[kRun];
        for (int done = 0; done < count; done += kRun) {
            const int n = std::min(kRun, count - done);
            const uint32_t* texels = sampler.gather(c, run, n);
            if (tint) {
                if (texels != run) std::memcpy(run, texels, static_cast<std::size_t>(n) * 4);
                tintRun(run, n, *tint);
                texels = run;
            }
            blendRun<Blend>(out + done * 4, texels, n);
        }
    });
}

// Corners of different colours: the tint varies across the triangle too.
template <class Blend>
void paintShaded(const PixelBuffer& target, const RowBand& band, const Point (&p)[3], const Sampler* sampler,
                 const Plane (&tint)[4]) {
    scan(target, band, p, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler ? sampler->start(x, y) : Sampler::Cursor{};
        uint32_t run[kRun];
        for (int done = 0; done < count; done += kRun) {
            const int n = std::min(kRun, count - done);
            for (int i = 0; i < n; ++i, x += 1, c.u += c.du, c.v += c.dv) {
                const uint32_t t = sampler ? sampler->at(c.u, c.v) : 0xffffffffu;
                run[i] = modulate(t, toChannel(tint[0].at(x, y)), toChannel(tint[1].at(x, y)),
                                  toChannel(tint[2].at(x, y)), toChannel(tint[3].at(x, y)));
            }
            blendRun<Blend>(out + done * 4, run, n);
        }
    });
}

template <class Blend>
void paintFlat(const PixelBuffer& target, const RowBand& band, const Point (&p)[3], const Color4B& k) {
    uint32_t run[kRun];
    std::fill(run, run + kRun, pack(k.r, k.g, k.b, k.a));
    scan(target, band, p, [&](uint8_t* out, int count, float, float) {
        for (int done = 0; done < count; done += kRun) blendRun<Blend>(out + done * 4, run, std::min(kRun, count - done));
    });
}

template <class Blend>
void paint(const PixelBuffer& target, const RowBand& band, const Point (&p)[3], const Corners& corners,
           const TexelBuffer* texture, const RasterVertex* const (&v)[3]) {
    const bool uniform = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    const Color4B& k = v[0]->color;
    if (!texture && uniform) {
        paintFlat<Blend>(target, band, p, k);
        return;
    }
    const Sampler sampler{texture ? *texture : TexelBuffer{}, corners.plane(v[0]->u, v[1]->u, v[2]->u),
                          corners.plane(v[0]->v, v[1]->v, v[2]->v)};
    if (!uniform) {
        const Plane tint[4] = {corners.plane(v[0]->color.r, v[1]->color.r, v[2]->color.r),
                               corners.plane(v[0]->color.g, v[1]->color.g, v[2]->color.g),
                               corners.plane(v[0]->color.b, v[1]->color.b, v[2]->color.b),
                               corners.plane(v[0]->color.a, v[1]->color.a, v[2]->color.a)};
        paintShaded<Blend>(target, band, p, texture ? &sampler : nullptr, tint);
    } else {
        const bool white = k == Color4B(255, 255, 255, 255);
        paintTextured<Blend>(target, band, p, sampler, white ? nullptr : &k);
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
        paint<BlendAdditive>(_target, _band, p, corners, texture, v);
    } else {
        paint<BlendNormal>(_target, _band, p, corners, texture, v);
    }
}

}  // namespace eng
