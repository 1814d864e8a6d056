#pragma once

#include <vector>

#include "eng/math/Math.h"

namespace harness {

// Rows of equal tiles flowing down from y = 0 (y up, so everything placed lies below 0). Sections
// start on a fresh row under a heading; a group of tiles always shares one row.
class SheetGrid {
public:
    SheetGrid(float width, float margin, float gap);

    // Starts a section of `cell`-sized tiles; returns the rectangle of its heading line.
    eng::Rect beginSection(const eng::Size& cell, float headingHeight);
    // `count` tiles on one row, left to right; wraps first when they would run past the right
    // margin. A group wider than a row is spread over several.
    std::vector<eng::Rect> placeGroup(int count);
    // How far down the lowest tile or heading reaches.
    float usedHeight() const { return _bottom; }

private:
    void newRow();

    float _width, _margin, _gap;
    eng::Size _cell;
    float _rowTop = 0;  // distance from the top to the current row
    float _x = 0;       // next free x on the current row
    float _bottom = 0;
};

}  // namespace harness
