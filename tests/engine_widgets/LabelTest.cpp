/*
 * Covers bitmap-font text from descriptor to drawn letters: parsing, the cache that loads fonts,
 * and the label that turns a string into placed sprites. The parser tests work on text in memory,
 * the label tests on fixture files. Coordinates run upward from the label's lower left corner and
 * a letter's position is its centre, so expected values add half a glyph to the pen. Characters
 * keep their index in the string even when they draw nothing.
 */
#include "WidgetFixture.h"

#include "eng/scene/Label.h"
#include "eng/scene/Sprite.h"

namespace widgettest {
namespace {

using eng::Label;
using eng::TextHAlignment;

TEST(BMFontParse, ReadsMetricsGlyphsKerningAndPagePath) {
    const std::string text =
        "common lineHeight=20 base=16 pages=1\n"
        "page id=0 file=\"page one.png\"\n"
        "char id=65 x=3 y=4 width=10 height=12 xoffset=1 yoffset=-2 xadvance=12 page=0\n"
        "kerning first=65 second=66 amount=-2\n";
    std::string error;
    // The directory passed in is put before the page name, and the quotes let that name hold a
    // space.
    auto font = eng::parseBMFont(text, "fonts/", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->lineHeight, 20);
    EXPECT_EQ(font->base, 16);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], "fonts/page one.png");
    const eng::BMFontGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.origin.x, 3);
    EXPECT_EQ(a->rect.size.height, 12);
    EXPECT_EQ(a->yOffset, -2);
    EXPECT_EQ(a->xAdvance, 12);
    // A glyph the descriptor lacks gives null, even though a kerning line names it.
    EXPECT_EQ(font->glyph('B'), nullptr);
    // Codes 65 and 66 are A and B. Kerning belongs to an ordered pair: -2 for A then B, while the
    // reverse, which has no line, gives 0.
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    EXPECT_EQ(font->kerning('B', 'A'), 0);
}

// A rejected text must give both a null font and a reason. Page ids have to start at 0, so id=1
// alone is a gap, and a char may not name page 2 when only page 0 is declared.
TEST(BMFontParse, RejectsMalformedDescriptors) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no common line", "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"a.png\"\n"},
        {"no page", "common lineHeight=20\n"},
        {"page without file", "common lineHeight=20\npage id=0\n"},
        {"gap in page ids", "common lineHeight=20\npage id=1 file=\"a.png\"\n"},
        {"char with a word for a number",
         "common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=zero width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        {"char missing xadvance", "common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0\n"},
        {"char on unknown page",
         "common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=2\n"},
        {"negative width",
         "common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=-1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a message left by one cannot satisfy the check of the next.
        std::string error;
        EXPECT_FALSE(eng::parseBMFont(c.text, "", &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

class LabelTest : public WidgetTest {};

TEST_F(LabelTest, BrokenFontFilesLogOnceAndLoadNothing) {
    for (const char* name : {"bad_char.fnt", "no_common.fnt", "bad_page_ref.fnt", "missing.fnt"}) {
        eng::LogBook::getInstance().clear();
        const std::string path = data(name);
        EXPECT_EQ(eng::BMFontCache::getInstance().load(path), nullptr) << name;
        // The second load must give null again without a second log entry, so the cache has to
        // remember failures as well as fonts. Otherwise a broken font used by many labels would
        // flood the log.
        EXPECT_EQ(eng::BMFontCache::getInstance().load(path), nullptr) << name;
        EXPECT_EQ(faultsMentioning(path), 1) << name;
    }
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabelThatStillKeepsItsText) {
    Label* label = Label::createWithBMFont(data("missing.fnt"), "AB");
    // A missing font still yields a node, one with no size, no letters and nothing to draw.
    // Setting a new string stores it and must not bring a second log entry.
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), eng::Size::ZERO);
    EXPECT_EQ(label->getLetter(0), nullptr);
    label->setString("ABC");
    EXPECT_EQ(label->getString(), "ABC");
    scene->addChild(label);
    EXPECT_TRUE(drawFrame().empty());
    EXPECT_EQ(faultsMentioning("missing.fnt"), 1);
}

TEST_F(LabelTest, ContentSizeFollowsAdvancesKerningAndLines) {
    // A advances 12 (glyph 1..11), B 10 with kerning -2 after A, C 10, space 6; line height 20.
    const struct {
        const char* text;
        float width, height;
    } cases[] = {
        {"A", 12, 20},
        {"AB", 20, 20},
        {"BA", 22, 20},
        {"A B", 28, 20},
        {"AB\nC", 20, 40},
        {"AB ", 20, 20},
        {"", 0, 20},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont(data("font.fnt"), c.text);
        EXPECT_EQ(label->getContentSize(), eng::Size(c.width, c.height)) << '"' << c.text << '"';
    }
}

TEST_F(LabelTest, LettersAreIndexedByCharacterIncludingSpacesAndNewlines) {
    Label* label = Label::createWithBMFont(data("font.fnt"), "A B\nC");
    // The space and the newline are counted, so 0 to 4 are valid here; 5 and -1 lie outside and
    // give null.
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getLetter(1), nullptr);  // a space draws nothing
    EXPECT_NE(label->getLetter(2), nullptr);
    EXPECT_EQ(label->getLetter(3), nullptr);  // newline
    EXPECT_NE(label->getLetter(4), nullptr);
    EXPECT_EQ(label->getLetter(5), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    // Letters sit at pen + xoffset, measured down from the top of their line by yoffset.
    EXPECT_FLOAT_EQ(label->getLetter(0)->getPositionX(), 1 + 5);
    // Two lines make 40 points, so the first line's top is at 40. A's yoffset of 2 and half its
    // height of 12 bring its centre to 32.
    EXPECT_FLOAT_EQ(label->getLetter(0)->getPositionY(), 40 - 2 - 6);
    // B's pen stands after A and the space, 12 + 6 = 18, and 4 is half its width.
    EXPECT_FLOAT_EQ(label->getLetter(2)->getPositionX(), 18 + 0 + 4);
    // The second line's top is one line height lower, at 20, and 7 is half of C's height.
    EXPECT_FLOAT_EQ(label->getLetter(4)->getPositionY(), 20 - 0 - 7);
}

TEST_F(LabelTest, AlignmentShiftsShorterLines) {
    // "AB" is 20 wide, "C" 10: the second line's free space is 10.
    const struct {
        TextHAlignment alignment;
        float cShift;
    } cases[] = {{TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 5}, {TextHAlignment::RIGHT, 10}};
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont(data("font.fnt"), "AB\nC", c.alignment);
        // C has index 3, after A, B and the newline. Its centre is 4.5 in from the start of its
        // line, so the three shifts give 4.5, 9.5 and 14.5.
        EXPECT_FLOAT_EQ(label->getLetter(3)->getPositionX(), c.cShift + 4.5f);
        EXPECT_FLOAT_EQ(label->getLetter(0)->getPositionX(), 6);  // the widest line never moves
    }
    Label* label = Label::createWithBMFont(data("font.fnt"), "AB\nC");
    // Changing the alignment of a finished label must move its letters without waiting for a frame
    // to be drawn.
    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_FLOAT_EQ(label->getLetter(3)->getPositionX(), 14.5f);
}

TEST_F(LabelTest, MaxLineWidthWrapsAtSpaces) {
    Label* label = Label::createWithBMFont(data("font.fnt"), "AB AB", TextHAlignment::LEFT, 25);
    // Unwrapped, the text needs 20 + 6 + 20 = 46, so it breaks at the space. The width reported is
    // the limit of 25, not the 20 of the widest line.
    EXPECT_EQ(label->getContentSize(), eng::Size(25, 40));
    // The second word starts the second line.
    EXPECT_FLOAT_EQ(label->getLetter(3)->getPositionX(), 6);
    EXPECT_FLOAT_EQ(label->getLetter(3)->getPositionY(), 20 - 2 - 6);

    // A single word wider than the limit stays whole on its line.
    Label* word = Label::createWithBMFont(data("font.fnt"), "ABAB", TextHAlignment::LEFT, 24);
    EXPECT_EQ(word->getContentSize().height, 20);
    // With no space to break at, the word takes 12 - 2 + 10 twice, 40 points, and runs past the
    // limit.
    EXPECT_GT(word->getContentSize().width, 24);

    // 0 means no limit, which brings back the single line of 46.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), eng::Size(46, 20));
}

TEST_F(LabelTest, WrappedLinesAreEvenedOutSoNoWordIsLeftAlone) {
    // "A A A AB" is 68 wide: a greedy wrap at 60 would leave "AB" alone under "A A A".
    Label* label = Label::createWithBMFont(data("font.fnt"), "A A A AB", TextHAlignment::LEFT, 60);
    // "A A A" takes 48, and a space and "AB" would add 26, too much for 60. Evened out, the lines
    // are 30 and 38 wide: the break moves one word earlier, but the number of lines stays at two.
    EXPECT_EQ(label->getContentSize().height, 40);
    const float firstLine = label->getLetter(0)->getPositionY();
    EXPECT_FLOAT_EQ(label->getLetter(2)->getPositionY(), firstLine);
    // "A A" over "A AB".
    EXPECT_LT(label->getLetter(4)->getPositionY(), firstLine);
    // Index 4 is the third A. Being lower than the first letter and at the same x, it must be the
    // one that starts the second line.
    EXPECT_FLOAT_EQ(label->getLetter(4)->getPositionX(), label->getLetter(0)->getPositionX());
    // Text that fits is not wrapped at all.
    EXPECT_EQ(Label::createWithBMFont(data("font.fnt"), "A A", TextHAlignment::LEFT, 60)->getContentSize().height, 20);
}

TEST_F(LabelTest, CentredLinesLeaveOutTheSpacesTheyStartWith) {
    Label* spaced = Label::createWithBMFont(data("font.fnt"), "AB\n   C", TextHAlignment::CENTER);
    Label* plain = Label::createWithBMFont(data("font.fnt"), "AB\nC", TextHAlignment::CENTER);
    EXPECT_EQ(spaced->getContentSize(), plain->getContentSize());
    // The spaces still take up indexes, so C is letter 6 in one label and 3 in the other.
    EXPECT_FLOAT_EQ(spaced->getLetter(6)->getPositionX(), plain->getLetter(3)->getPositionX());
    EXPECT_FLOAT_EQ(spaced->getLetter(0)->getPositionX(), plain->getLetter(0)->getPositionX());
    // Left alignment keeps them: they are the writer's indent.
    Label* left = Label::createWithBMFont(data("font.fnt"), "AB\n   C", TextHAlignment::LEFT);
    // C's centre lies at 18 + 4.5 = 22.5 here, against 5 + 4.5 = 9.5 when centred.
    EXPECT_GT(left->getLetter(6)->getPositionX(), plain->getLetter(3)->getPositionX());
}

TEST_F(LabelTest, SetStringRelaysOutTheLetters) {
    Label* label = Label::createWithBMFont(data("font.fnt"), "0");
    EXPECT_EQ(label->getContentSize(), eng::Size(11, 20));
    label->setString("00");
    EXPECT_EQ(label->getString(), "00");
    EXPECT_EQ(label->getContentSize(), eng::Size(22, 20));
    EXPECT_EQ(label->getChildrenCount(), 2u);
    // A drawn letter is one child, so a shorter string must also drop the letters it no longer
    // needs.
    label->setString("A");
    EXPECT_EQ(label->getChildrenCount(), 1u);
}

TEST_F(LabelTest, LetterColourAndLabelTintMultiply) {
    Label* label = Label::createWithBMFont(data("font.fnt"), "AB");
    label->setPosition(100, 100);
    scene->addChild(label);
    // The letter's own colour must survive the tint set on the label after it. The two multiply
    // per channel: 255 * 128 / 255 = 128 for red and green, while blue stays 0. The label's
    // opacity of 200 reaches both letters.
    label->getLetter(1)->setColor(eng::Color3B(255, 255, 0));
    label->setColor(eng::Color3B(128, 128, 128));
    label->setOpacity(200);

    const auto& batches = drawFrame();
    // The two letters arrive as separate batches in string order, so index 1 is the coloured B.
    ASSERT_EQ(batches.size(), 2u);
    const eng::Color4B a = batches[0].vertices[0].color;
    const eng::Color4B b = batches[1].vertices[0].color;
    EXPECT_EQ(a, eng::Color4B(128, 128, 128, 200));
    EXPECT_EQ(b, eng::Color4B(128, 128, 0, 200));
    // The label's centre is its position; A's glyph starts one point in.
    EXPECT_FLOAT_EQ(batches[0].bounds().getMinX(), 100 - 10 + 1);
}

}  // namespace
}  // namespace widgettest
