/*
 * Renders sprites cut from an atlas and checks single pixels of the finished frame, so packing,
 * rotation, trimming, flipping and density are judged by what reaches the screen. The
 * parameterized tests run one table of frame names, box sizes and colour probes against the 1x
 * atlas and again against the 2x one. The remaining tests cover the frame cache's bookkeeping, its
 * failure results, and sprites that change or lack a picture. The frame cache and file settings
 * are singletons, so a test loads the atlas before asking for frames by name and puts changed
 * density settings back.
 */
#include "RenderFixture.h"
#include "eng/assets/FileUtils.h"
#include "eng/render/Texture2D.h"
#include "eng/scene/Sprite.h"
#include "eng/scene/SpriteFrame.h"

namespace {

struct FrameCase {
    const char* frame;
    eng::Size contentSize;
    std::vector<std::pair<eng::Vec2, Pixel>> probes;  // world point -> colour (alpha ignored)
};

// GoogleTest finds this overload by argument lookup and prints the frame's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.frame;
}

// RenderTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class SpriteFrameRenderTest : public RenderTest, public ::testing::WithParamInterface<FrameCase> {};

// kNone is the black of a spot where nothing was drawn.
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kNone{0, 0, 0, 255};

// Every frame shows the same 40x20 picture: red left half, green right half.
TEST_P(SpriteFrameRenderTest, FrameDrawsItsPicture) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(GetParam().frame);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), GetParam().contentSize);
    auto frame = render();
    // The sprite is centred on (240,400), so a 40x20 picture covers x 220 to 260 and y 390 to 410:
    // 225 falls in the left half, 255 in the right half and 265 just outside.
    for (const auto& probe : GetParam().probes) {
        const Pixel got = frame->atWorld(probe.first.x, probe.first.y);
        EXPECT_TRUE(near(got, probe.second.r, probe.second.g, probe.second.b))
            << "at (" << probe.first.x << "," << probe.first.y << ") got " << got;
    }
}


// The 2x atlas holds the same frames at twice the pixels (their right halves blue): each frame takes
// the room its 1x twin takes, so a layout is the same whichever set a screen gets.
TEST_P(SpriteFrameRenderTest, TwoTimesFrameTakesTheRoomOfItsOneTimesTwin) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The density has to be set before the atlas loads, because the load is what picks the 2x
    // files.
    files.setDensityFolders({{2, "2x/"}});
    files.setDensity(2);
    const bool loaded = eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist");
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(GetParam().frame);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    auto frame = render();
    // The settings go back before the first ASSERT, which returns from the test on failure and
    // would otherwise leave the 2x folder in force for later tests.
    files.setDensityFolders({});
    files.setDensity(1);
    ASSERT_TRUE(loaded);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getDensity(), 2.0f);
    EXPECT_EQ(sprite->getContentSize(), GetParam().contentSize);
    for (const auto& probe : GetParam().probes) {
        // Only kGreen has a green value of 255, so this swaps just the right-half probes to blue
        // and proves the 2x picture was the one drawn.
        const Pixel want = probe.second.g == 255 ? kBlue : probe.second;
        const Pixel got = frame->atWorld(probe.first.x, probe.first.y);
        EXPECT_TRUE(near(got, want.r, want.g, want.b)) << "at (" << probe.first.x << "," << probe.first.y << ") got " << got;
    }
}

// The extra probe for rotated.png at (240,415) lies above the upright picture, which ends at y
// 410. Drawn without being turned back, a 20x40 picture would reach y 420 and cover it.
INSTANTIATE_TEST_SUITE_P(
    Atlas, SpriteFrameRenderTest,
    ::testing::Values(
        FrameCase{"plain.png", eng::Size(40, 20), {{{225, 400}, kRed}, {{255, 400}, kGreen}, {{265, 400}, kNone}}},
        FrameCase{"rotated.png", eng::Size(40, 20), {{{225, 400}, kRed}, {{255, 400}, kGreen}, {{240, 415}, kNone}}},
        // 60x40 box around (240,400); the trimmed 40x20 picture sits in its top-left corner.
        FrameCase{"trimmed.png",
                  eng::Size(60, 40),
                  {{{215, 410}, kRed}, {{245, 410}, kGreen}, {{260, 390}, kNone}, {{220, 390}, kNone}}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
        // GoogleTest allows no dots in test names, so "plain.png" becomes "plain".
        std::string name = info.param.frame;
        return name.substr(0, name.find('.'));
    });

TEST_F(RenderTest, TrimmedFrameFlippedMirrorsInsideItsBox) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setPosition(240, 400);
    // The box spans x 210 to 270 and the unflipped picture 210 to 250. Mirroring about x 240 moves
    // it to 230 to 270, so 235 is green, 265 is red and 215, red before, is empty.
    sprite->setFlippedX(true);
    scene->addChild(sprite);
    auto frame = render();
    // Mirrored: the picture now fills the top-right corner, green on the left.
    EXPECT_TRUE(near(frame->atWorld(235, 410), 0, 255, 0)) << frame->atWorld(235, 410);
    EXPECT_TRUE(near(frame->atWorld(265, 410), 255, 0, 0)) << frame->atWorld(265, 410);
    EXPECT_TRUE(near(frame->atWorld(215, 410), 0, 0, 0)) << frame->atWorld(215, 410);
}

TEST_F(RenderTest, SpriteFrameCacheLoadsKeepsAndRemovesFrames) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("atlas.plist"));

    eng::SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->isRotated());
    // The offset runs from the box's centre to the picture's, with y up: a 40x20 picture in the
    // top-left of a 60x40 box is centred 10 left and 10 up.
    EXPECT_EQ(trimmed->getOffset(), eng::Vec2(-10, 10));
    EXPECT_EQ(trimmed->getOriginalSize(), eng::Size(60, 40));
    EXPECT_EQ(trimmed->getTexture()->getPixelsWide(), 64);

    // A frame with a malformed rect is skipped with a line naming it; the others load.
    EXPECT_EQ(cache.getSpriteFrameByName("broken.png"), nullptr);
    // Counted after the lookup above, so loading and looking up together may log only one line
    // with this name.
    EXPECT_EQ(faultsMentioning("broken.png"), 1);

    // A frame another source has replaced survives removing the file.
    cache.addSpriteFrame(eng::SpriteFrame::create(trimmed->getTexture(), eng::Rect(0, 0, 4, 4)), "plain.png");
    cache.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("trimmed.png"), nullptr);
    ASSERT_NE(cache.getSpriteFrameByName("plain.png"), nullptr);
    // The 4x4 size tells the replacement from the atlas's own 40x20 frame.
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png")->getRect().size, eng::Size(4, 4));
}

TEST_F(RenderTest, SpriteFrameCacheRejectsBrokenFiles) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    // Three ways to fail: a picture that can't be found, a malformed list and a file that doesn't
    // exist. None may register frames or count as loaded.
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing_picture.plist"));
    EXPECT_EQ(faultsMentioning("nowhere.png"), 1);
    EXPECT_EQ(cache.getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile("malformed.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("no_such.plist"));
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("malformed.plist"));
}

TEST_F(RenderTest, MissingFrameLogsOneLineAndDrawsNothing) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("nope.png");
    // An unknown name still yields a sprite, so callers can position and add it without a null
    // check.
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    EXPECT_EQ(faultsMentioning("nope.png"), 1);
    auto frame = render();
    EXPECT_TRUE(near(frame->atWorld(240, 400), 0, 0, 0));
}

TEST_F(RenderTest, SetSpriteFrameSwitchesPictureAndSize) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    sprite->setSpriteFrame("plain.png");
    EXPECT_EQ(sprite->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(sprite->getTextureRect().size, eng::Size(40, 20));
    auto frame = render();
    EXPECT_TRUE(near(frame->atWorld(225, 400), 255, 0, 0));
    EXPECT_TRUE(near(frame->atWorld(240, 415), 0, 0, 0));  // the quadrants' taller box is gone
}

TEST_F(RenderTest, TextureRectShowsPartOfPicture) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage("quadrants.png");
    ASSERT_NE(texture, nullptr);
    // The bottom-right quadrant only (texture rects are in pixels from the top left).
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, eng::Rect(20, 20, 20, 20));
    sprite->setPosition(240, 400);
    // Scaling leaves the content size at 20x20 but draws the quadrant over x 220 to 260 and y 380
    // to 420. The two probes sit in opposite quarters of that area, so both are white only if a
    // single quadrant fills it.
    sprite->setScale(2);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(20, 20));
    auto frame = render();
    EXPECT_TRUE(near(frame->atWorld(230, 410), 255, 255, 255));
    EXPECT_TRUE(near(frame->atWorld(250, 390), 255, 255, 255));
}

}  // namespace
