/*
 * Places tiles in rows from the top down. Distances are kept as positive depths and negated only
 * in the returned rectangles, whose origin is the lower left corner. beginSection must come before
 * placeGroup, as it sets the cell size and row.
 */
#include "harness/SheetGrid.h"

#include <algorithm>

namespace harness {

SheetGrid::SheetGrid(float width, float margin, float gap) : _width(width), _margin(margin), _gap(gap), _x(margin) {}

eng::Rect SheetGrid::beginSection(const eng::Size& cell, float headingHeight) {
    const float top = _bottom + (_bottom > 0 ? _gap : _margin);
    _cell = cell;
    _rowTop = top + headingHeight;
    _x = _margin;
    _bottom = _rowTop;
    return eng::Rect(_margin, -_rowTop, _width - 2 * _margin, headingHeight);
}

void SheetGrid::newRow() {
    _rowTop = _bottom + _gap / 2;
    _x = _margin;
}

std::vector<eng::Rect> SheetGrid::placeGroup(int count) {
    std::vector<eng::Rect> cells;
    if (count <= 0) return cells;
    const float groupWidth = static_cast<float>(count) * _cell.width;
    const bool rowStarted = _x > _margin;
    // A group that starts a row never wraps here, which would only leave an empty row.
    if (rowStarted && _x + groupWidth > _width - _margin) newRow();
    for (int i = 0; i < count; ++i) {
        // With width 100, margin 10 and cells 30 wide, tiles go at 10 and 40; a third would end at
        // 100, past 90, so it wraps.
        if (_x > _margin && _x + _cell.width > _width - _margin) newRow();
        cells.emplace_back(_x, -(_rowTop + _cell.height), _cell.width, _cell.height);
        _x += _cell.width;
        _bottom = std::max(_bottom, _rowTop + _cell.height);
    }
    _x += _gap;
    return cells;
}

}  // namespace harness
