/*
 * Checks that art stored at twice the resolution leaves layout unchanged, and that the engine
 * reports how far its art is magnified on screen. The fixture installs a view of 2 screen pixels
 * per design point, so at scale 1 the 2x art has a magnification of 1 and the 1x art one of 2.
 * Where 2x art is wanted, a test picks the density before it creates its nodes, since the choice
 * acts on assets loaded after it.
 */
#include "WidgetFixture.h"

#include <memory>

#include "eng/app/GLView.h"
#include "eng/render/Texture2D.h"
#include "eng/scene/Label.h"
#include "eng/scene/Magnification.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/TextBMFont.h"

namespace widgettest {
namespace {

// A view of 2 pixels per design point, and the 2x set of the fixtures chosen or not.
class DensityTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto view = std::make_unique<eng::GLView>("density", eng::Size(960, 1600));
        // The height decides the scale here: 1600 / 800 = 2 pixels a point, which leaves a design
        // width of 960 / 2 = 480. The expected magnifications below rest on this 2.
        view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
        director().setOpenGLView(std::move(view));
    }
    void TearDown() override {
        // The density is held by a singleton that outlives the test, so 1x is put back, or the
        // next test would load 2x art.
        useDensity(1);
        WidgetTest::TearDown();
    }
    static void useDensity(int density) {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setDensityFolders({{2, "2x/"}});
        files.setDensity(density);
        // Both sets answer to the same asset names, so what was loaded under the old density has
        // to go before the new one can show.
        eng::clearAssetCaches();
    }
};

// Plain values copied out of a label, so the 1x result can still be compared after useDensity has
// emptied the caches.
struct Laid {
    eng::Size size;
    std::vector<eng::Rect> letters;
    float density = 0;
};

Laid layOut(const std::string& text) {
    Laid out;
    eng::Label* label = eng::Label::createWithBMFont("widgets/font.fnt", text, eng::TextHAlignment::CENTER, 40);
    out.size = label->getContentSize();
    for (int i = 0; i < label->getStringLength(); ++i) {
        const eng::Sprite* letter = label->getLetter(i);
        // Spaces have no sprite and are left out, so letters holds drawn glyphs only: 6 for the 8
        // characters of "AB C0 AB".
        if (!letter) continue;
        out.letters.push_back(letter->getBoundingBox());
        // The last drawn letter decides; text without one leaves 0, which matches neither density.
        out.density = letter->getTexture()->getDensity();
    }
    return out;
}

TEST_F(DensityTest, TwoTimesFontLaysTextOutAsItsOneTimesTwin) {
    const std::string text = "AB C0 AB";  // kerning, a space, wrapping at 40 points, centred lines
    const Laid base = layOut(text);
    useDensity(2);
    const Laid dense = layOut(text);
    // Shows that two different sets were loaded; two 1x layouts would agree as well and prove
    // nothing.
    EXPECT_EQ(base.density, 1.0f);
    EXPECT_EQ(dense.density, 2.0f);
    EXPECT_EQ(dense.size, base.size);
    ASSERT_EQ(dense.letters.size(), base.letters.size());
    // Keeps the loop below from passing without a single comparison.
    ASSERT_FALSE(base.letters.empty());
    for (std::size_t i = 0; i < base.letters.size(); ++i) {
        EXPECT_EQ(dense.letters[i].origin, base.letters[i].origin) << i;
        EXPECT_EQ(dense.letters[i].size, base.letters[i].size) << i;
    }
}

TEST_F(DensityTest, MagnificationIsScreenPixelsPerTexturePixel) {
    struct Case {
        const char* name;
        int density;
        float scaleX, scaleY, rotation;
        float expected;
    };
    // Expected is the larger axis scale times 2 pixels a point, divided by the density: max(2,
    // 0.5) * 2 / 2 = 2 for "stretched one way", max(0.5, 1.25) * 2 / 1 = 2.5 for the last.
    // Rotation plays no part.
    const Case cases[] = {
        {"1x at 2 pixels a point", 1, 1, 1, 0, 2.0f},   {"2x at 2 pixels a point", 2, 1, 1, 0, 1.0f},
        {"2x grown by half", 2, 1.5f, 1.5f, 0, 1.5f},   {"turned, the same", 2, 1.5f, 1.5f, 37, 1.5f},
        {"stretched one way", 2, 2, 0.5f, 0, 2.0f},     {"stretched and turned", 1, 0.5f, 1.25f, 90, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDensity(c.density);
        eng::Sprite* sprite = eng::Sprite::create("widgets/font.png");
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.rotation);
        // The sprite hangs under a parent to show that scale from higher up the tree counts too:
        // doubling the parent must double the result.
        eng::Node* parent = eng::Node::create();
        parent->setScale(1);
        parent->addChild(sprite);
        scene->addChild(parent);
        EXPECT_NEAR(eng::drawnMagnification(*sprite), c.expected, 1e-4);
        parent->setScale(2);
        EXPECT_NEAR(eng::drawnMagnification(*sprite), 2 * c.expected, 1e-4);
        // A group without a texture of its own is drawn at what it holds.
        EXPECT_NEAR(eng::drawnMagnification(*parent), 2 * c.expected, 1e-4);
        scene->removeChild(parent);
    }
    // With neither a texture nor children there is nothing to measure, and the answer is 0.
    EXPECT_EQ(eng::drawnMagnification(*eng::Node::create()), 0.0f);
}

TEST_F(DensityTest, TheSceneCountsTextApartFromPicturesAndOnlyWhatIsShown) {
    useDensity(2);
    eng::Sprite* picture = eng::Sprite::create("widgets/font.png");
    picture->setPosition(240, 400);
    // At density 2 the 2 pixels a point cancel out, so the scales set here are the figures
    // expected below: 1.25 for the picture and 0.5 for the text.
    picture->setScale(1.25f);
    scene->addChild(picture);
    eng::Label* label = eng::Label::createWithBMFont("widgets/font.fnt", "AB");
    label->setPosition(240, 300);
    label->setScale(0.5f);
    scene->addChild(label);
    // Each of these would count as the largest, were it shown.
    eng::Sprite* hidden = eng::Sprite::create("widgets/font.png");
    hidden->setScale(4);
    hidden->setPosition(240, 400);
    hidden->setVisible(false);
    scene->addChild(hidden);
    eng::Sprite* clear = eng::Sprite::create("widgets/font.png");
    clear->setScale(4);
    clear->setPosition(240, 400);
    clear->setOpacity(0);
    scene->addChild(clear);
    eng::Sprite* away = eng::Sprite::create("widgets/font.png");
    away->setScale(4);
    away->setPosition(-400, 400);
    scene->addChild(away);

    const eng::SceneMagnification shown = eng::largestMagnifications(*scene);
    EXPECT_NEAR(shown.picture, 1.25f, 1e-4);
    EXPECT_NEAR(shown.text, 0.5f, 1e-4);
    EXPECT_EQ(shown.pictureDensity, 2.0f);
}

// Widgets draw pictures and labels of their own that are not children: they count as what they draw.
TEST_F(DensityTest, WidgetsCountAsThePictureOrTextTheyDraw) {
    useDensity(2);
    struct Case {
        const char* name;
        eng::Node* widget;
        float picture, text;
    };
    // Built after useDensity(2), because creating the widgets loads their art. 1.75 * 2 / 2 = 1.75
    // is due in the column of the kind drawn, and 0 in the other.
    const Case cases[] = {
        {"image", eng::ui::ImageView::create("widgets/font.png"), 1.75f, 0},
        {"button", eng::ui::Button::create("widgets/font.png"), 1.75f, 0},
        {"text widget", eng::ui::TextBMFont::create("AB", "widgets/font.fnt"), 0, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->setPosition(240, 400);
        c.widget->setScale(1.75f);
        scene->addChild(c.widget);
        const eng::SceneMagnification shown = eng::largestMagnifications(*scene);
        EXPECT_NEAR(shown.picture, c.picture, 1e-4);
        EXPECT_NEAR(shown.text, c.text, 1e-4);
        EXPECT_NEAR(eng::drawnMagnification(*c.widget), 1.75f, 1e-4);
        // Taken out so that the next widget is measured alone; a leftover image would give the
        // text widget a picture figure of 1.75.
        scene->removeChild(c.widget);
    }
}

}  // namespace
}  // namespace widgettest
