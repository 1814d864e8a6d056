#pragma once

#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
namespace ui {

// A picture button: normal, pressed while held, disabled when dim. Without a disabled picture a dim
// button draws its normal picture greyed; without a pressed one it draws the normal picture.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    // Picture files by resource path; empty leaves that look unset.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    // The picture drawn now (null when none is loaded).
    Sprite* getCurrentRenderer() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    RefPtr<Sprite> load(const std::string& file);
    RefPtr<Sprite> _normal, _pressed, _disabled;
};

}  // namespace ui
}  // namespace eng
