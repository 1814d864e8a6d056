#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/scene/Node.h"

namespace eng {

struct BMFont;
class Sprite;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// Text in a bitmap font, one sprite per letter so single letters can be tinted. The content size
// is the laid-out text's; colour and opacity cascade to the letters. A font that cannot be loaded
// logs one line and the label shows nothing.
class Label : public Node {
public:
    // maxLineWidth 0: no wrapping. imageOffset shifts where glyphs are read from their page.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    bool init() override;
    TextureCoverage textureCoverage() const override;

    void setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    // Wraps at spaces so that no line is wider, except a single word that is wider on its own.
    void setMaxLineWidth(float width);

    // Characters in the text (newlines and spaces included).
    int getStringLength() const { return static_cast<int>(_letters.size()); }
    // The sprite of the character at `index`; null out of range and for characters that draw nothing.
    Sprite* getLetter(int index) const;
    bool hasFont() const { return _font != nullptr; }
    // The font's line height in its own units (0 without a font).
    float getLineHeight() const;

protected:
    Label() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    void relayout();

    std::shared_ptr<const BMFont> _font;
    std::vector<RefPtr<Texture2D>> _pages;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    float _maxLineWidth = 0;
    Vec2 _imageOffset;
    std::vector<Sprite*> _letters;  // per character; the sprites are children
};

}  // namespace eng
