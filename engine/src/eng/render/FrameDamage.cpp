#include "eng/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Rows this close together are painted as one span: every span walks all of a frame's triangles.
constexpr int kJoinGap = 16;

// Bit for bit, so the same input is the same even where it is not a number.
bool sameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool sameCorner(const RasterVertex& a, const RasterVertex& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.u, b.u) && sameBits(a.v, b.v) &&
           a.color == b.color;
}

bool samePainting(const PaintedTriangle& a, const PaintedTriangle& b) {
    return a.texture == b.texture && a.blend == b.blend && sameCorner(a.corners[0], b.corners[0]) &&
           sameCorner(a.corners[1], b.corners[1]) && sameCorner(a.corners[2], b.corners[2]);
}

void spansOf(const std::vector<uint8_t>& rows, std::vector<RowBand>& spans) {
    spans.clear();
    const int height = static_cast<int>(rows.size());
    for (int y = 0; y < height; ++y) {
        if (!rows[y]) continue;
        int last = y;
        while (last + 1 < height && rows[last + 1]) ++last;
        if (!spans.empty() && y - spans.back().last <= kJoinGap) {
            spans.back().last = last;
        } else {
            spans.push_back(RowBand{y, last});
        }
        y = last;
    }
}

}  // namespace

void FrameDamage::beginFrame(int height, const Color4B& clear) {
    if (height != _height) {
        _height = height;
        _known = false;
        _dirty.assign(static_cast<size_t>(height), 0);
        _unshown.assign(static_cast<size_t>(height), 0);
    }
    _clear = clear;
    _current.clear();
}

void FrameDamage::add(const PaintedTriangle& triangle) { _current.push_back(triangle); }

void FrameDamage::markAllRows() { std::fill(_dirty.begin(), _dirty.end(), 1); }

void FrameDamage::markRows(const PaintedTriangle& triangle) {
    float top = triangle.corners[0].y, bottom = top;
    for (const RasterVertex& corner : triangle.corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    if (!std::isfinite(top) || !std::isfinite(bottom)) {
        markAllRows();
        return;
    }
    if (bottom < 0 || top > static_cast<float>(_height)) return;
    // A row is painted where its pixel centres lie inside; a row more either side for rounding.
    const int first = static_cast<int>(std::max(std::floor(top) - 1.0f, 0.0f));
    const int last = static_cast<int>(std::min(std::ceil(bottom), static_cast<float>(_height - 1)));
    for (int y = first; y <= last; ++y) _dirty[y] = 1;
}

const std::vector<RowBand>& FrameDamage::endFrame() {
    std::fill(_dirty.begin(), _dirty.end(), 0);
    if (!_known || !(_clear == _lastClear)) {
        markAllRows();
    } else {
        // Triangles before the first change and after the last stay where they were; between, an
        // equal count is compared pair by pair and anything else is damage on both sides.
        size_t prefix = 0;
        const size_t shorter = std::min(_last.size(), _current.size());
        while (prefix < shorter && samePainting(_last[prefix], _current[prefix])) ++prefix;
        size_t suffix = 0;
        while (suffix < shorter - prefix &&
               samePainting(_last[_last.size() - 1 - suffix], _current[_current.size() - 1 - suffix])) {
            ++suffix;
        }
        const size_t lastEnd = _last.size() - suffix, currentEnd = _current.size() - suffix;
        const bool paired = lastEnd == currentEnd;
        for (size_t i = prefix; i < std::max(lastEnd, currentEnd); ++i) {
            if (paired && samePainting(_last[i], _current[i])) continue;
            if (i < lastEnd) markRows(_last[i]);
            if (i < currentEnd) markRows(_current[i]);
        }
    }
    for (size_t y = 0; y < _dirty.size(); ++y) _unshown[y] |= _dirty[y];
    spansOf(_dirty, _spans);
    _known = true;
    _lastClear = _clear;
    _last.swap(_current);
    return _spans;
}

std::vector<RowBand> FrameDamage::takeUnshown() {
    std::vector<RowBand> spans;
    spansOf(_unshown, spans);
    std::fill(_unshown.begin(), _unshown.end(), 0);
    return spans;
}

}  // namespace eng
