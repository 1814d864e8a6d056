/*
 * Shows a whole texture, a region of one or a sprite frame as a single quad. Changes of image end
 * in the three-argument setTextureRect, which stores the region and derives the content size and
 * trim offset that draw later uses. _texture and _frame must be set before that call, because the
 * density and the offset are read from them. Pixel lengths are divided by the density to get node
 * units, and multiplied back when texture coordinates are needed.
 */
#include "eng/scene/Sprite.h"

#include <utility>

#include "eng/assets/SpriteFrameCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/Log.h"
#include "eng/render/Texture2D.h"
#include "eng/render/TexturedQuad.h"
#include "eng/scene/SpriteFrame.h"

namespace eng {

namespace {
Rect scaled(const Rect& r, float factor) {
    return Rect(r.origin.x * factor, r.origin.y * factor, r.size.width * factor, r.size.height * factor);
}
}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

// The load result is not passed on: without a texture the caller still gets a sprite, which draws
// nothing.
Sprite* Sprite::create(const std::string& path) {
    auto* sprite = create();
    sprite->initWithFile(path);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = create();
    sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = create();
    sprite->initWithSpriteFrameName(name);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    setTexture(path);
    return _texture != nullptr;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated) {
    _texture = texture;
    // Dropped before setTextureRect, which would otherwise add the old frame's offset to this
    // region.
    _frame.reset();
    // At density 2 a region 200 pixels wide becomes 100 units wide.
    const Rect rect = scaled(rectInPixels, 1 / density());
    setTextureRect(rect, rotated, rect.size);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    setSpriteFrame(name);
    return _frame != nullptr;
}

// Null is allowed and leaves an empty sprite of zero size.
void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _frame.reset();
    Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::getInstance().addImage(path)); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    const Vec2 offset = _frame ? _frame->getOffset() / density() : Vec2::ZERO;
    // Lower left corner of the trimmed region inside the untrimmed box. A 60 by 80 region in a 100
    // by 100 box with offset (5, -2) lands at (20 + 5, 10 - 2) = (25, 8).
    _unflippedOffset = Vec2((untrimmedSize.width - rect.size.width) / 2 + offset.x,
                            (untrimmedSize.height - rect.size.height) / 2 + offset.y);
}

// A null frame leaves the current image as it was.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Sprite: no sprite frame to show");
        return;
    }
    // Takes a reference before the old frame is let go, so passing the frame already shown stays
    // valid.
    RefPtr<SpriteFrame> keep(frame);
    _texture = frame->getTexture();
    _frame = std::move(keep);
    const float d = density();
    setTextureRect(scaled(frame->getRect(), 1 / d), frame->isRotated(),
                   Size(frame->getOriginalSize().width / d, frame->getOriginalSize().height / d));
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logError("Sprite: no sprite frame named \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// 1 without a texture, so the divisions by it still hold.
float Sprite::density() const { return _texture ? _texture->getDensity() : 1.0f; }

TextureCoverage Sprite::textureCoverage() const {
    if (!_texture) return {};
    return {density(), density()};
}

Rect Sprite::getQuadRect() const {
    Vec2 origin = _unflippedOffset;
    // Flipping moves the trimmed margin to the other side: width 100, region 60 and offset 25 give
    // 100 - 25 - 60 = 15.
    if (_flippedX) origin.x = _contentSize.width - origin.x - _rect.size.width;
    if (_flippedY) origin.y = _contentSize.height - origin.y - _rect.size.height;
    return Rect(origin.x, origin.y, _rect.size.width, _rect.size.height);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    Vec2 uv[4];
    // The coordinates follow the order of the corners below: lower left, lower right, upper left,
    // upper right. A horizontal flip therefore swaps within each row, and a vertical one swaps the
    // rows.
    regionTexels(scaled(_rect, density()), _rectRotated, uv);
    if (_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    const Rect quad = getQuadRect();
    const Vec2 corners[4] = {Vec2(quad.getMinX(), quad.getMinY()), Vec2(quad.getMaxX(), quad.getMinY()),
                             Vec2(quad.getMinX(), quad.getMaxY()), Vec2(quad.getMaxX(), quad.getMaxY())};
    const Color4B color(state.color.r, state.color.g, state.color.b, state.opacity);
    drawTexturedQuad(renderer, _texture.get(), nodeToWorld, corners, uv, color, _blend);
}

}  // namespace eng
