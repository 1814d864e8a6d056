#pragma once

#include <string>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A textured quad. Its content size is the frame's untrimmed size; a trimmed frame draws its
// rectangle at the frame's offset inside that box. Sizes are in points: a texture of density 2
// shows its pixels at half a point each, so both sets of a picture take the same room. A sprite whose picture or frame is missing
// logs one line naming it and draws nothing, so callers always get a node back.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in pixels of the texture (origin top left).
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Shows the whole texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& path);
    Texture2D* getTexture() const { return _texture.get(); }

    // Shows `rect` (in points) of the current texture (untrimmed: the content size becomes the rect's size).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame last set, null when the sprite shows a texture rectangle of its own.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }

    void setBlendAdditive(bool additive) { _blend = additive ? BlendMode::ADDITIVE : BlendMode::NORMAL; }
    bool isBlendAdditive() const { return _blend == BlendMode::ADDITIVE; }

    // The rectangle the quad covers in node space (the trimmed rect placed at its offset, flips applied).
    Rect getQuadRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Sprite() = default;

private:
    float density() const;
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;  // points
    bool _rectRotated = false;
    Vec2 _unflippedOffset;  // lower-left corner of the quad inside the content box
    bool _flippedX = false, _flippedY = false;
    BlendMode _blend = BlendMode::NORMAL;
};

}  // namespace eng
