/*
 * Lays out a string in a bitmap font and keeps one child sprite for each glyph that has pixels.
 * Every setter that changes the look ends in relayout, which throws the old letters away and
 * builds new ones. There the text is decoded to code points, placed on lines with a pen position,
 * wrapped and evened out, measured, and at last turned into sprites. `chars`, `placed` and
 * `_letters` share one index, so a character keeps its number through all the steps.
 */
#include "eng/scene/Label.h"

#include <algorithm>

#include "eng/assets/BMFont.h"
#include "eng/assets/TextureCache.h"
#include "eng/render/Texture2D.h"
#include "eng/scene/Sprite.h"

namespace eng {

namespace {

// Halvings of the search for the narrowest even wrap; a sixteenth of a point at 1000 points.
constexpr int kBalanceSteps = 14;

// UTF-8 to code points; a malformed byte stands for itself.
std::vector<unsigned> decodeUtf8(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask below keeps its payload bits. E2
        // 82 AC has two to follow: 2, then 0x82, then 0x20AC.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the text counts as malformed.
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            // Just the one byte is used up, so decoding picks up again at the very next one.
            ++i;
        } else {
            out.push_back(cp);
            i += extra + 1;
        }
    }
    return out;
}

}  // namespace

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* label = createAutoreleased<Label>();
    // These are set directly, without the setters, so that the layout runs once, when the font is
    // loaded.
    label->_alignment = alignment;
    label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    label->_text = text;
    label->setBMFontFilePath(fntFile, imageOffset);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The letters are children, so colour and opacity reach them by cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    _font = BMFontCache::getInstance().load(fntFile);
    _imageOffset = imageOffset;
    // Pages must be in place before relayout, which looks them up by the glyph's page number.
    _pages.clear();
    if (_font)
        for (const std::string& page : _font->pages) _pages.emplace_back(TextureCache::getInstance().addImage(page));
    relayout();
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    _alignment = alignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.0f, width);
    relayout();
}

Sprite* Label::getLetter(int index) const {
    // The index counts code points, spaces and line breaks included; a character without a sprite
    // gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= _letters.size()) return nullptr;
    return _letters[index];
}

float Label::getLineHeight() const {
    return _font ? _font->lineHeight : 0.0f;
}

TextureCoverage Label::textureCoverage() const {
    if (!_font) return {};
    return {_font->density, _font->density, true};
}

void Label::relayout() {
    // Just the letters are removed; other children of the label stay.
    for (Sprite* letter : _letters)
        if (letter) removeChild(letter, true);
    _letters.clear();
    const std::vector<unsigned> chars = decodeUtf8(_text);
    // One entry per character even without a font, so that a valid index gives null and not
    // another letter.
    _letters.assign(chars.size(), nullptr);
    if (!_font) {
        setContentSize(Size::ZERO);
        return;
    }

    const BMFont& font = *_font;
    struct Placed {
        int line = 0;
        float x = 0;
    };
    std::vector<Placed> placed(chars.size());
    auto advance = [&](std::size_t i) {
        const BMFontGlyph* g = font.glyph(chars[i]);
        return g ? g->xAdvance : 0.0f;
    };
    auto kern = [&](std::size_t i) { return i == 0 ? 0.0f : font.kerning(chars[i - 1], chars[i]); };

    // Places every character for lines at most `limit` wide (0: no limit); returns the line count.
    auto wrap = [&](float limit) {
        int line = 0;
        float pen = 0;
        long lastSpace = -1;
        bool lineStart = true;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] == '\n') {
                // The line break itself gets a place at the end of the line it closes.
                placed[i] = {line, pen};
                ++line;
                pen = 0;
                lastSpace = -1;
                lineStart = true;
                continue;
            }
            // The first character of a line has no neighbour to be kerned against.
            float k = lineStart ? 0.0f : kern(i);
            placed[i] = {line, pen + k};
            pen += k + advance(i);
            lineStart = false;
            if (chars[i] == ' ') {
                // A space is not carried over, so spaces at a line's end may reach past the limit.
                lastSpace = static_cast<long>(i);
            } else if (limit > 0 && pen > limit && lastSpace >= 0) {
                // Carry the word that overflowed to a line of its own.
                ++line;
                pen = 0;
                // Replaces everything after the last space, from pen 0 on the new line up to the
                // character that overflowed.
                for (std::size_t j = static_cast<std::size_t>(lastSpace) + 1; j <= i; ++j) {
                    float kj = j == static_cast<std::size_t>(lastSpace) + 1 ? 0.0f : kern(j);
                    placed[j] = {line, pen + kj};
                    pen += kj + advance(j);
                }
                // With no space left to break at, a word wider than the limit stays whole and runs
                // over it.
                lastSpace = -1;
            }
        }
        return line + 1;
    };
    int lineCount = wrap(_maxLineWidth);
    // wrap(0) overwrites `placed`. When both counts agree no word was carried over, so the two
    // layouts are the same and nothing needs restoring.
    if (_maxLineWidth > 0 && lineCount > wrap(0)) {
        // Wrapped lines are evened out: the narrowest limit that needs no more lines, so that no
        // word is left alone on a line of its own.
        float low = 0, high = _maxLineWidth;
        for (int step = 0; step < kBalanceSteps; ++step) {
            // `high` is always a limit that keeps to lineCount lines, while `low` is 0 or one that
            // needs more. From 200 the first try is 100; if that takes an extra line, the next is
            // 150.
            const float mid = (low + high) / 2;
            (wrap(mid) > lineCount ? low : high) = mid;
        }
        // The last try may have been a limit that failed, so the places are worked out again for
        // the one that holds.
        lineCount = wrap(high);
    }

    // Centred lines are centred on their ink, without the spaces they start with.
    std::vector<float> lineLeft(lineCount, 0.0f);
    std::vector<bool> lineInked(lineCount, false);
    std::vector<float> lineWidth(lineCount, 0.0f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const BMFontGlyph* g = font.glyph(chars[i]);
        if (!g || chars[i] == ' ' || chars[i] == '\n') continue;
        const int at = placed[i].line;
        if (!lineInked[at] && _alignment == TextHAlignment::CENTER) lineLeft[at] = placed[i].x;
        lineInked[at] = true;
        // A glyph may be drawn wider than it advances, so the further edge counts. Its rect is in
        // texels and is divided by the density to give points.
        float right = placed[i].x + std::max(g->xAdvance, g->xOffset + g->rect.size.width / font.density);
        lineWidth[at] = std::max(lineWidth[at], right - lineLeft[at]);
    }
    float width = *std::max_element(lineWidth.begin(), lineWidth.end());
    // With a limit set the box is at least that wide, so alignment works against the limit and not
    // against the longest line.
    if (_maxLineWidth > 0) width = std::max(width, _maxLineWidth);
    const float height = font.lineHeight * static_cast<float>(lineCount);
    setContentSize(Size(width, height));

    for (std::size_t i = 0; i < chars.size(); ++i) {
        const BMFontGlyph* g = font.glyph(chars[i]);
        // A glyph without pixels has moved the pen already and needs no sprite.
        if (!g || g->rect.size.width <= 0 || g->rect.size.height <= 0) continue;
        Texture2D* page = _pages[g->page].get();
        if (!page) continue;
        float shift = 0;
        float free = width - lineWidth[placed[i].line];
        // In a width of 200, a line of 120 whose ink starts at 10 shifts by 40 - 10 = 30, so its
        // ink begins at 40.
        if (_alignment == TextHAlignment::CENTER) shift = free / 2 - lineLeft[placed[i].line];
        if (_alignment == TextHAlignment::RIGHT) shift = free;
        Rect rect = g->rect;
        rect.origin += _imageOffset;
        Sprite* letter = Sprite::createWithTexture(page, rect);
        const Size size = letter->getContentSize();
        const float top = height - font.lineHeight * static_cast<float>(placed[i].line);
        letter->setPosition(shift + placed[i].x + g->xOffset + size.width / 2, top - g->yOffset - size.height / 2);
        addChild(letter);
        _letters[i] = letter;
    }
}

}  // namespace eng
