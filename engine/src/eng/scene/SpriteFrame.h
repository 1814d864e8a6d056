#pragma once

#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {

class Texture2D;

// A region of a texture: `rect` in pixels (origin top left, the unrotated size), `rotated` when the
// region is stored turned 90 degrees clockwise, `offset` the trimmed centre minus the untrimmed centre
// (y up) and `originalSize` the untrimmed size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace eng
