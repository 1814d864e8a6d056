#include "eng/render/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Turned spans are painted eight pixels at a time where the processor has AVX2, chosen when the
// program runs; SSE2 stays the baseline and both give the same bytes.
#if defined(__x86_64__) && defined(__GNUC__)
#define ENG_RASTER_AVX2 1
#include <immintrin.h>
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

struct Point {
    int64_t x, y;
};

RasterEdge edgeOf(Point a, Point b) {
    RasterEdge e;
    e.dx = b.x - a.x;
    e.dy = b.y - a.y;
    e.bias = e.dy < 0 || (e.dy == 0 && e.dx > 0) ? 0 : 1;
    e.fromX = a.x;
    e.fromY = a.y;
    return e;
}

// One edge's bound on the columns of each row, walked down the rows in exact integers. On a row
// centred at py the edge function is E(column) = e0 + step * column, inside where E >= bias; the
// bound is (e0 - bias) / step, rounded inwards. e0 grows by the same amount every row, so its
// quotient and remainder do too, and only the first row needs a division.
class EdgeWalk {
public:
    EdgeWalk(const RasterEdge& e, int64_t row) {
        const int64_t py = row * kOne + kHalf;
        _step = -e.dy * kOne;
        _rise = e.dx * kOne;
        _m = e.dx * (py - e.fromY) - e.dy * (kHalf - e.fromX) - e.bias;
        if (_step == 0) return;
        _s = _step > 0 ? _step : -_step;
        _q = floorDiv(_m, _s);
        _r = _m - _q * _s;
        _dq = floorDiv(_rise, _s);
        _dr = _rise - _dq * _s;
    }

    // Narrows [lo, hi] to the columns of the current row on the inner side.
    void clip(int64_t& lo, int64_t& hi) const {
        if (_step > 0) {
            lo = std::max(lo, -_q);
        } else if (_step < 0) {
            hi = std::min(hi, _q);
        } else if (_m < 0) {
            hi = lo - 1;
        }
    }

    void nextRow() {
        if (_step == 0) {
            _m += _rise;
            return;
        }
        _q += _dq;
        _r += _dr;
        if (_r >= _s) {
            _r -= _s;
            ++_q;
        }
    }

private:
    int64_t _step = 0, _rise = 0, _m = 0;
    int64_t _s = 1, _q = 0, _r = 0, _dq = 0, _dr = 0;
};

inline float valueAt(const RasterPlane& p, float x, float y) { return p.at0 + p.ddx * x + p.ddy * y; }

struct Corners {
    float x[3], y[3];
    float det;

    RasterPlane plane(float fa, float fb, float fc) const {
        RasterPlane p;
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

// Spans are painted in runs of up to kRun pixels, four pixels at a time with SSE2: the source
// texels go straight into a register, are tinted there and blended. Every step is the same exact
// integer arithmetic as the one-pixel functions above (which also paint the tail), so either way
// gives the same bytes. A clear source pixel blends to the destination unchanged and an opaque
// one to itself, so no pixel needs a branch.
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

// Four pixels multiplied by one colour (its channels in `tint`'s lanes), as modulate() does.
inline __m128i tintFour(__m128i t, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), tint));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), tint));
    return _mm_packus_epi16(lo, hi);
}
#endif

// The source `s` blended onto four pixels at `out`, or one source onto one pixel.
struct NormalRun {
#if defined(__SSE2__)
    static void four(uint8_t* out, __m128i s) {
        // Backgrounds are opaque and sprites mostly clear or opaque: those need no arithmetic.
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)));
        if (opaque == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) return;
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i lo = normalLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = normalLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    }
#endif
    static void one(uint8_t* out, uint32_t s) { BlendNormal::apply(out, s); }
};

struct AdditiveRun {
#if defined(__SSE2__)
    static void four(uint8_t* out, __m128i s) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128())) == 0xffff) return;
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i add = _mm_packus_epi16(additiveLanes(_mm_unpacklo_epi8(s, zero)),
                                             additiveLanes(_mm_unpackhi_epi8(s, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_adds_epu8(d, add));
    }
#endif
    static void one(uint8_t* out, uint32_t s) { BlendAdditive::apply(out, s); }
};

template <class Blend> struct RunOf;
template <> struct RunOf<BlendNormal> { using type = NormalRun; };
template <> struct RunOf<BlendAdditive> { using type = AdditiveRun; };

// Sources give the pixels of a run one after another: one(), or four at once from fourFrom().
// Pixels from memory:
struct Stored {
    const uint32_t* next;
    uint32_t one() { return *next++; }
};

// One colour throughout:
struct Constant {
    uint32_t colour;
    uint32_t one() const { return colour; }
};

#if defined(__SSE2__)
template <class Source>
inline __m128i fourFrom(Source& source) {
    const uint32_t a = source.one(), b = source.one(), c = source.one(), d = source.one();
    return _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b), static_cast<int>(a));
}

inline __m128i fourFrom(Stored& source) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.next));
    source.next += 4;
    return s;
}

inline __m128i fourFrom(Constant& source) { return _mm_set1_epi32(static_cast<int>(source.colour)); }
#endif

#if defined(ENG_RASTER_AVX2)
#define ENG_AVX2 __attribute__((target("avx2")))

ENG_AVX2 inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// As normalLanes(), in sixteen lanes.
ENG_AVX2 inline __m256i normalLanes16(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i opaque = _mm256_or_si256(s, _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(opaque, a), _mm256_mullo_epi16(d, keep)));
}

// Eight texels at a time down a turned line, fetched by one gather, and blended as NormalRun
// blends four: the same arithmetic in twice as many lanes. Returns how many pixels it painted
// (a multiple of eight); the caller paints the rest.
template <bool Tinted>
ENG_AVX2 int turnedEightsAvx2(uint8_t* out, const uint8_t* pixels, int64_t pitch, int64_t u, int64_t v, int64_t du,
                              int64_t dv, int count, const Color4B& k) {
    const __m256i tint = _mm256_set_epi16(k.a, k.b, k.g, k.r, k.a, k.b, k.g, k.r, k.a, k.b, k.g, k.r, k.a, k.b, k.g, k.r);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i lu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i lv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i rowBytes = _mm256_set1_epi32(static_cast<int>(pitch));
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(lv, 16), rowBytes),
                                            _mm256_slli_epi32(_mm256_srli_epi32(lu, 16), 2));
        __m256i s = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), at, 1);
        if (Tinted) {
            s = _mm256_packus_epi16(div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), tint)),
                                    div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), tint)));
        }
        lu = _mm256_add_epi32(lu, stepU);
        lv = _mm256_add_epi32(lv, stepV);
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        __m256i* to = reinterpret_cast<__m256i*>(out + i * 4);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, full)) == -1) {
            _mm256_storeu_si256(to, s);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        const __m256i d = _mm256_loadu_si256(to);
        const __m256i lo = normalLanes16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = normalLanes16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(to, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

#endif

bool wideLanesAllowed = true;

bool wideLanes() {
#if defined(ENG_RASTER_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideLanesAllowed;
#else
    return false;
#endif
}

// Blends the next `count` pixels of `source` onto `out`, tinted by `k` when Tinted. `spare` pixels
// after them on the same row may be read and written back unchanged: a last group of fewer than
// four is then blended as four, filled up with clear texels, which leave their pixels as they are.
template <class Blend, bool Tinted, class Source>
void blendRun(uint8_t* out, Source& source, int count, const Color4B& k, int spare = 0) {
    using Run = typename RunOf<Blend>::type;
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_set_epi16(k.a, k.b, k.g, k.r, k.a, k.b, k.g, k.r);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = fourFrom(source);
        Run::four(out + i * 4, Tinted ? tintFour(s, tint) : s);
    }
    if (i < count && count - i + spare >= 4) {
        uint32_t last[4] = {0, 0, 0, 0};
        for (int k4 = 0; i + k4 < count; ++k4) last[k4] = source.one();
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        Run::four(out + i * 4, Tinted ? tintFour(s, tint) : s);
        return;
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = source.one();
        Run::one(out + i * 4, Tinted ? modulate(s, k.r, k.g, k.b, k.a) : s);
    }
}

// Walks the rows of the triangle inside the band; `span(out, count, x, y)` paints `count` pixels
// from `out`, the first one centred on (x, y). Rows do not depend on each other, so a triangle
// cut into bands paints the same pixels as a whole one.
template <class PaintSpan>
void scan(const PixelBuffer& target, const RowBand& band, const RasterTriangle& t, PaintSpan span) {
    const int64_t firstRow = std::max({0, band.first, t.firstRow});
    const int64_t lastRow = std::min({target.height - 1, band.last, t.lastRow});
    const int64_t left = std::max(0, t.left);
    const int64_t right = std::min(target.width - 1, t.right);
    if (left > right || firstRow > lastRow) return;
    EdgeWalk edges[3] = {EdgeWalk(t.edges[0], firstRow), EdgeWalk(t.edges[1], firstRow), EdgeWalk(t.edges[2], firstRow)};
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        int64_t lo = left, hi = right;
        for (EdgeWalk& edge : edges) {
            edge.clip(lo, hi);
            edge.nextRow();
        }
        if (lo > hi) continue;
        span(target.pixels + row * target.pitch + lo * 4, static_cast<int>(hi - lo + 1),
             static_cast<float>(lo) + 0.5f, static_cast<float>(row) + 0.5f);
    }
}
// Texel lookups, clamped to the picture. Along a span u and v step in 16.16 fixed point.
struct Sampler {
    struct Cursor {
        int64_t u, v, du, dv;
    };

    static int64_t fixed(float f) { return static_cast<int64_t>(std::clamp(f, -1e9f, 1e9f) * 65536.0f); }

    Sampler(const TexelBuffer& picture, const RasterPlane& pu, const RasterPlane& pv)
        : texture(picture), u(pu), v(pv), du(fixed(pu.ddx)), dv(fixed(pv.ddx)) {}

    TexelBuffer texture;
    RasterPlane u, v;
    int64_t du, dv;  // the steps along a row, the same on every row

    Cursor start(float x, float y) const { return Cursor{fixed(valueAt(u, x, y)), fixed(valueAt(v, x, y)), du, dv}; }

    int64_t column(int64_t fu) const { return std::clamp<int64_t>(fu >> 16, 0, texture.width - 1); }
    int64_t row(int64_t fv) const { return std::clamp<int64_t>(fv >> 16, 0, texture.height - 1); }

    uint32_t at(int64_t fu, int64_t fv) const { return load(texture.pixels + row(fv) * texture.pitch + column(fu) * 4); }

    // Each source below keeps its own copy of the cursor, which can then stay in registers while
    // pixels are stored. Texels down a turned line, all inside the picture:
    struct Turned {
        const uint8_t* pixels;
        int64_t pitch;
        Cursor c;
        uint32_t one() {
            const uint32_t t = load(pixels + (c.v >> 16) * pitch + (c.u >> 16) * 4);
            c.u += c.du;
            c.v += c.dv;
            return t;
        }
    };
    // Texels down any line, each clamped to the picture:
    struct Clamped {
        const Sampler& sampler;
        Cursor c;
        uint32_t one() {
            const uint32_t t = sampler.at(c.u, c.v);
            c.u += c.du;
            c.v += c.dv;
            return t;
        }
    };
    // Texels along one row of the picture, each clamped to it:
    struct RowClamped {
        const Sampler& sampler;
        const uint8_t* line;
        Cursor c;
        uint32_t one() {
            const uint32_t t = load(line + sampler.column(c.u) * 4);
            c.u += c.du;
            return t;
        }
    };
    // Texels along one row of the picture, all inside it:
    struct Row {
        const uint32_t* texels;
        Cursor c;
        uint32_t one() {
            const uint32_t t = texels[c.u >> 16];
            c.u += c.du;
            return t;
        }
    };

    // Calls paint(source) with a source of the next `count` texels of the cursor, which moves on
    // past them.
    template <class Paint>
    void run(Cursor& c, int count, Paint paint) const {
        // u and v move in straight lines: when both ends are inside the picture, every texel is.
        const int64_t lastU = c.u + c.du * (count - 1), lastV = c.v + c.dv * (count - 1);
        const bool inside = std::min(c.u, lastU) >= 0 && (std::max(c.u, lastU) >> 16) < texture.width;
        const Cursor from = c;
        c.u += c.du * count;
        c.v += c.dv * count;
        if (from.dv != 0) {
            if (inside && std::min(from.v, lastV) >= 0 && (std::max(from.v, lastV) >> 16) < texture.height) {
                Turned source{texture.pixels, texture.pitch, from};
                paint(source);
            } else {
                Clamped source{*this, from};
                paint(source);
            }
            return;
        }
        // Upright pictures: the whole span reads one texel row.
        const uint8_t* line = texture.pixels + row(from.v) * texture.pitch;
        if (!inside) {
            RowClamped source{*this, line, from};
            paint(source);
        } else if (from.du == int64_t{1} << 16) {
            Stored source{reinterpret_cast<const uint32_t*>(line) + (from.u >> 16)};
            paint(source);
        } else {
            Row source{reinterpret_cast<const uint32_t*>(line), from};
            paint(source);
        }
    }
};

template <class Blend, bool Tinted>
void paintTextured(const PixelBuffer& target, const RowBand& band, const RasterTriangle& t) {
    const Sampler sampler(t.texture, t.u, t.v);
    // A turned span needs mostly the texel lines the rows above it fetched; the lines it needs
    // anew come from far in the memory, so they are asked for three rows ahead, every eight pixels.
    constexpr int kRowsAhead = 3, kFetchEvery = 8;
    const int64_t aheadU = Sampler::fixed(t.u.ddy * kRowsAhead), aheadV = Sampler::fixed(t.v.ddy * kRowsAhead);
    scan(target, band, t, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = sampler.start(x, y);
        if (c.dv != 0) {
            int64_t pu = c.u + aheadU, pv = c.v + aheadV;
            for (int i = 0; i < count; i += kFetchEvery, pu += c.du * kFetchEvery, pv += c.dv * kFetchEvery) {
                __builtin_prefetch(t.texture.pixels + sampler.row(pv) * t.texture.pitch + sampler.column(pu) * 4);
            }
        }
        const int rowLeft = target.width - static_cast<int>(x);  // pixels from the span's first to the row's end
        for (int done = 0; done < count; done += kRun) {
            const int n = std::min(kRun, count - done);
            sampler.run(c, n, [&](auto& source) {
                int painted = 0;
#if defined(ENG_RASTER_AVX2)
                if constexpr (std::is_same_v<std::decay_t<decltype(source)>, Sampler::Turned> &&
                              std::is_same_v<Blend, BlendNormal>) {
                    if (wideLanes()) {
                        Sampler::Cursor& at = source.c;
                        painted = turnedEightsAvx2<Tinted>(out + done * 4, source.pixels, source.pitch, at.u, at.v,
                                                           at.du, at.dv, n, t.color);
                        at.u += at.du * painted;
                        at.v += at.dv * painted;
                    }
                }
#endif
                blendRun<Blend, Tinted>(out + (done + painted) * 4, source, n - painted, t.color, rowLeft - done - n);
            });
        }
    });
}

// Corners of different colours: the tint varies across the triangle too.
template <class Blend>
void paintShaded(const PixelBuffer& target, const RowBand& band, const RasterTriangle& t) {
    const Sampler sampler(t.texture, t.u, t.v);
    const RasterPlane(&tint)[4] = t.tint;
    scan(target, band, t, [&](uint8_t* out, int count, float x, float y) {
        Sampler::Cursor c = t.textured ? sampler.start(x, y) : Sampler::Cursor{};
        uint32_t run[kRun];
        for (int done = 0; done < count; done += kRun) {
            const int n = std::min(kRun, count - done);
            for (int i = 0; i < n; ++i, x += 1, c.u += c.du, c.v += c.dv) {
                const uint32_t texel = t.textured ? sampler.at(c.u, c.v) : 0xffffffffu;
                run[i] = modulate(texel, toChannel(valueAt(tint[0], x, y)), toChannel(valueAt(tint[1], x, y)),
                                  toChannel(valueAt(tint[2], x, y)), toChannel(valueAt(tint[3], x, y)));
            }
            Stored source{run};
            blendRun<Blend, false>(out + done * 4, source, n, t.color);
        }
    });
}

template <class Blend>
struct Fill {
    static void run(uint8_t* out, int count, Constant source) { blendRun<Blend, false>(out, source, count, Color4B()); }
};

// Shades laid over the whole screen: the colour's share of the sum is worked out once, and only
// the destination is multiplied per pixel.
template <>
struct Fill<BlendNormal> {
    static void run(uint8_t* out, int count, Constant source) {
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source.colour)), zero);
        const __m128i a = alphaOf(s);
        const __m128i share = _mm_mullo_epi16(_mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0)), a);
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
        for (; i + 4 <= count; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(out + i * 4);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i lo = div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
            const __m128i hi = div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < count; ++i) BlendNormal::apply(out + i * 4, source.colour);
    }
};

template <class Blend>
void paintFlat(const PixelBuffer& target, const RowBand& band, const RasterTriangle& t) {
    const Constant source{pack(t.color.r, t.color.g, t.color.b, t.color.a)};
    scan(target, band, t, [&](uint8_t* out, int count, float, float) { Fill<Blend>::run(out, count, source); });
}

template <class Blend>
void paint(const PixelBuffer& target, const RowBand& band, const RasterTriangle& t) {
    switch (t.fill) {
        case RasterTriangle::Fill::FLAT: paintFlat<Blend>(target, band, t); break;
        case RasterTriangle::Fill::TEXTURED: paintTextured<Blend, false>(target, band, t); break;
        case RasterTriangle::Fill::TINTED: paintTextured<Blend, true>(target, band, t); break;
        case RasterTriangle::Fill::SHADED: paintShaded<Blend>(target, band, t); break;
    }
}

bool usable(const RasterVertex& v) {
    return std::isfinite(v.u) && std::isfinite(v.v) && std::fabs(v.x) < kMaxCoordinate &&
           std::fabs(v.y) < kMaxCoordinate;
}

}  // namespace

void SoftRasterizer::clear(const Color4B& color) {
    if (!_target.pixels || _target.width <= 0) return;
    const int first = std::max(0, _band.first), last = std::min(_target.height - 1, _band.last);
    if (first > last) return;
    const uint8_t px[4] = {color.r, color.g, color.b, color.a};
    uint8_t* firstRow = _target.pixels + first * _target.pitch;
    for (int x = 0; x < _target.width; ++x) std::memcpy(firstRow + x * 4, px, 4);
    for (int y = first + 1; y <= last; ++y) {
        std::memcpy(_target.pixels + y * _target.pitch, firstRow, static_cast<std::size_t>(_target.width) * 4);
    }
}

void SoftRasterizer::drawTriangle(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b,
                                  const RasterVertex& c, BlendMode blend) {
    RasterTriangle t;
    if (prepare(texture, a, b, c, blend, t)) paint(t);
}

bool SoftRasterizer::prepare(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b,
                             const RasterVertex& c, BlendMode blend, RasterTriangle& out) {
    if (!usable(a) || !usable(b) || !usable(c)) return false;
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return false;
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return false;
    const RasterVertex* v[3] = {&a, &b, &c};
    auto snap = [](const RasterVertex& r) {
        return Point{std::llround(r.x * kOne), std::llround(r.y * kOne)};
    };
    Point p[3] = {snap(a), snap(b), snap(c)};
    const int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return false;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    out.edges[0] = edgeOf(p[0], p[1]);
    out.edges[1] = edgeOf(p[1], p[2]);
    out.edges[2] = edgeOf(p[2], p[0]);
    // Corners lie within kMaxCoordinate pixels, so every bound fits an int.
    out.firstRow = static_cast<int>(floorDiv(std::min({p[0].y, p[1].y, p[2].y}), kOne));
    out.lastRow = static_cast<int>(floorDiv(std::max({p[0].y, p[1].y, p[2].y}), kOne));
    out.left = static_cast<int>(floorDiv(std::min({p[0].x, p[1].x, p[2].x}), kOne));
    out.right = static_cast<int>(floorDiv(std::max({p[0].x, p[1].x, p[2].x}), kOne));
    out.blend = blend;
    out.color = v[0]->color;
    out.textured = texture != nullptr;
    out.texture = texture ? *texture : TexelBuffer{};

    const bool uniform = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    if (!texture && uniform) {
        out.fill = RasterTriangle::Fill::FLAT;
        return true;
    }
    Corners corners;
    for (int k = 0; k < 3; ++k) {
        corners.x[k] = static_cast<float>(p[k].x) / kOne;
        corners.y[k] = static_cast<float>(p[k].y) / kOne;
    }
    corners.det = static_cast<float>(std::llabs(area)) / (kOne * kOne);
    out.u = corners.plane(v[0]->u, v[1]->u, v[2]->u);
    out.v = corners.plane(v[0]->v, v[1]->v, v[2]->v);
    if (!uniform) {
        out.fill = RasterTriangle::Fill::SHADED;
        out.tint[0] = corners.plane(v[0]->color.r, v[1]->color.r, v[2]->color.r);
        out.tint[1] = corners.plane(v[0]->color.g, v[1]->color.g, v[2]->color.g);
        out.tint[2] = corners.plane(v[0]->color.b, v[1]->color.b, v[2]->color.b);
        out.tint[3] = corners.plane(v[0]->color.a, v[1]->color.a, v[2]->color.a);
    } else {
        out.fill = out.color == Color4B(255, 255, 255, 255) ? RasterTriangle::Fill::TEXTURED : RasterTriangle::Fill::TINTED;
    }
    return true;
}

void SoftRasterizer::allowWideLanes(bool allowed) { wideLanesAllowed = allowed; }

bool SoftRasterizer::usesWideLanes() { return wideLanes(); }

void SoftRasterizer::paint(const RasterTriangle& triangle) {
    if (!_target.pixels) return;
    if (triangle.blend == BlendMode::ADDITIVE) {
        eng::paint<BlendAdditive>(_target, _band, triangle);
    } else {
        eng::paint<BlendNormal>(_target, _band, triangle);
    }
}

}  // namespace eng
