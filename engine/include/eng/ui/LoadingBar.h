#pragma once

#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Texture2D;
namespace ui {

// A bar picture shown up to a percentage of its width: LEFT fills from the left edge, RIGHT from
// the right edge. The content size stays the whole picture's.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0);
    bool init() override;

    void loadTexture(const std::string& file);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    LoadingBar() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    RefPtr<Texture2D> _texture;
    float _percent = 0;
    Direction _direction = Direction::LEFT;
};

}  // namespace ui
}  // namespace eng
