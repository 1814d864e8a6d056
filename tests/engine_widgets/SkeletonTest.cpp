/*
 * Checks skeletal animation from its files to the drawn pictures: the atlas and JSON parsers,
 * playback on tracks, listeners, mixing, bounds, skins and colours. Parser tests hand over text
 * directly; the others create the hero from files, put it in the scene, start animations on track
 * 0 and advance them with runFrames(), 60 frames to the second. Results are read from the body
 * bone, the track's current entry, listener counters or the recorded batches. Frame counts are
 * matched to key times in hero.json, so the two must change together.
 */
#include "WidgetFixture.h"

#include "eng/assets/TextureCache.h"
#include "eng/render/Texture2D.h"
#include "eng/skeleton/Atlas.h"
#include "eng/skeleton/SkeletonAnimation.h"

namespace widgettest {
namespace {

using eng::SkeletonAnimation;
using eng::TrackEntry;

TEST(AtlasParse, ReadsPagesAndRegions) {
    // The second page and its region leave out lines that the first ones have, such as format,
    // filter, orig and index, so the parser must accept the short form too.
    const std::string text =
        "\npage.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "arm\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n  orig: 10, 20\n  offset: 0, 0\n  index: -1\n"
        "\nsecond.png\nsize: 16,16\nleg\n  rotate: false\n  xy: 0, 0\n  size: 5, 6\n";
    std::string error;
    auto atlas = eng::parseAtlas(text, "hero/", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0].file, "hero/page.png");
    EXPECT_EQ(atlas->pages[0].width, 64);
    const eng::AtlasRegion* arm = atlas->find("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->rect.origin, eng::Vec2(2, 4));
    // The size stays as written, 10 by 20, even though the region is marked as rotated.
    EXPECT_EQ(arm->rect.size, eng::Size(10, 20));
    ASSERT_NE(atlas->find("leg"), nullptr);
    // Pages are numbered from 0 in file order, and find() looks through the regions of all of
    // them.
    EXPECT_EQ(atlas->find("leg")->page, 1);
    EXPECT_EQ(atlas->find("hand"), nullptr);
}

class SkeletonTest : public WidgetTest {
protected:
    // The scale goes into the loading of the skeleton itself and is separate from the node's
    // setScale(). A failed load is returned as null and not added to the scene.
    SkeletonAnimation* makeHero(float scale = 1) {
        SkeletonAnimation* hero = SkeletonAnimation::createWithJsonFile(data("hero.json"), data("hero.atlas"), scale);
        if (hero) scene->addChild(hero);
        return hero;
    }
    // Both helpers count on hero.json keeping the body at index 1, after the root; another bone
    // order there would make the tests read the wrong bone.
    static float bodyRotation(SkeletonAnimation* s) { return s->getSkeleton().bones()[1].rotation; }
    static float bodyX(SkeletonAnimation* s) { return s->getSkeleton().bones()[1].x; }
};

TEST_F(SkeletonTest, BrokenFilesLogAndGiveNull) {
    // The third column is text that the one log line must contain: the name of the file at fault
    // or, for the unknown bone, the name that could not be resolved.
    const struct {
        const char* json;
        const char* atlas;
        const char* logged;
    } cases[] = {
        {"missing.json", "hero.atlas", "missing.json"},
        {"hero.json", "missing.atlas", "missing.atlas"},
        {"hero_truncated.json", "hero.atlas", "hero_truncated.json"},
        {"hero_unknown_bone.json", "hero.atlas", "nobody"},
        {"hero.json", "bad.atlas", "bad.atlas"},
    };
    for (const auto& c : cases) {
        eng::LogBook::getInstance().clear();
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(data(c.json), data(c.atlas), 1), nullptr) << c.json;
        EXPECT_EQ(logLinesWith(c.logged), 1) << c.json << " / " << c.atlas;
    }
}

// Each document is valid JSON with a single structural fault, so these rows test the checks made
// after parsing. Both a null result and a filled error text are required.
TEST(SkeletonParse, RejectsStructuralFaults) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"no bones", R"({"bones": []})"},
        {"parent unknown", R"({"bones": [{"name": "a", "parent": "b"}]})"},
        {"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})"},
        {"bad slot colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})"},
        {"number as text", R"({"bones": [{"name": "a", "x": "ten"}]})"},
        {"skin on unknown slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})"},
        {"negative key time",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1, "angle": 0}]}}}}})"},
        {"unknown timeline",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"shear": [{"time": 0}]}}}}})"},
        {"root not an object", R"([1, 2])"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(eng::parseSkeletonJson(c.json, 1, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Deeper than the JSON parser's stack limit, which it reports by throwing.
    std::string error;
    EXPECT_EQ(eng::parseSkeletonJson(std::string(5000, '[') + std::string(5000, ']'), 1, &error), nullptr);
    // The exception has to be caught inside parseSkeletonJson() and turned into an ordinary error
    // text; if it escaped, the test would fail at the call itself.
    EXPECT_NE(error.find("bad JSON"), std::string::npos) << error;
}

TEST_F(SkeletonTest, KeyAtHalfASecondIsReachedAfterThirtyFrames) {
    SkeletonAnimation* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->setAnimation(0, "turn", true), nullptr);
    runFrames(30);
    EXPECT_NEAR(bodyRotation(hero), 45, 0.01);
    // 0.75 s lies midway between the keys of 45 degrees at 0.5 s and 90 at 1 s, which gives 67.5.
    runFrames(15);
    EXPECT_NEAR(bodyRotation(hero), 67.5, 0.01);
}

TEST_F(SkeletonTest, TimeScaleAndPauseControlTheClock) {
    SkeletonAnimation* hero = makeHero();
    hero->setAnimation(0, "turn", true);
    // At half speed 30 frames move the animation on by 0.25 s, half of the way to 45 degrees.
    hero->setTimeScale(0.5f);
    runFrames(30);
    EXPECT_NEAR(bodyRotation(hero), 22.5, 0.01);
    hero->pause();
    runFrames(30);
    EXPECT_NEAR(bodyRotation(hero), 22.5, 0.01);
    // Playback goes on from 0.25 s. The half second spent paused is not caught up, or the bone
    // would be past 45.
    hero->resume();
    runFrames(30);
    EXPECT_NEAR(bodyRotation(hero), 45, 0.01);
}

TEST_F(SkeletonTest, SteppedKeysHoldUntilTheNextKey) {
    SkeletonAnimation* hero = makeHero();
    hero->setAnimation(0, "hop", false);
    // Interpolated keys would already show a height between 15 and 35 here.
    runFrames(12);  // 0.2 s: still on the first key
    EXPECT_NEAR(hero->getSkeleton().bones()[1].y, 15, 1e-4);
    runFrames(4);  // 0.267 s: past the 0.25 s key
    EXPECT_NEAR(hero->getSkeleton().bones()[1].y, 35, 1e-4);
}

TEST_F(SkeletonTest, NonLoopingAnimationEndsHoldsItsLastFrameAndReportsOnce) {
    SkeletonAnimation* hero = makeHero();
    int ends = 0, completes = 0;
    TrackEntry* entry = hero->setAnimation(0, "slide", false);
    hero->setTrackEndListener(entry, [&](int track) {
        EXPECT_EQ(track, 0);
        ++ends;
    });
    hero->setCompleteListener([&](int, int) { ++completes; });
    runFrames(20);
    EXPECT_EQ(hero->getCurrent(0), entry);
    EXPECT_EQ(ends, 0);
    // 32 frames (0.53 s) pass the end of the 0.5 s animation. The track is emptied, yet the bone
    // keeps its last x of 10 instead of returning to its starting place.
    runFrames(12);
    EXPECT_EQ(hero->getCurrent(0), nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(bodyX(hero), 10, 1e-4);
    runFrames(10);
    EXPECT_NEAR(bodyX(hero), 10, 1e-4);
    EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonTest, LoopingAnimationStaysAndCompletesEveryLoop) {
    SkeletonAnimation* hero = makeHero();
    std::vector<int> loops;
    int ends = 0;
    hero->setEndListener([&](int) { ++ends; });
    hero->setCompleteListener([&](int, int loopCount) { loops.push_back(loopCount); });
    hero->setAnimation(0, "slide", true);
    // Loops complete at 0.5 and 1 s, so the listener sees counts 1 and 2. Completing a loop does
    // not end the entry, which is why no end is reported.
    runFrames(70);  // 1.17 s of a 0.5 s loop
    ASSERT_NE(hero->getCurrent(0), nullptr);
    EXPECT_EQ(hero->getCurrent(0)->getAnimationName(), "slide");
    EXPECT_EQ(loops, (std::vector<int>{1, 2}));
    EXPECT_EQ(ends, 0);
}

TEST_F(SkeletonTest, QueuedAnimationTakesOverWhenTheFirstEnds) {
    SkeletonAnimation* hero = makeHero();
    std::vector<std::string> ended;
    TrackEntry* slide = hero->setAnimation(0, "slide", false);
    hero->setTrackEndListener(slide, [&](int) { ended.push_back("slide"); });
    // With a delay of 0 the queued entry waits for the one before it to end.
    TrackEntry* turn = hero->addAnimation(0, "turn", true, 0);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(hero->getCurrent(0), slide);
    // Checking at frames 29 and 32 keeps clear of the exact end at frame 30, where rounding would
    // decide the outcome.
    runFrames(29);
    EXPECT_EQ(hero->getCurrent(0), slide);
    runFrames(3);
    EXPECT_EQ(hero->getCurrent(0), turn);
    EXPECT_EQ(ended, (std::vector<std::string>{"slide"}));
    runFrames(200);
    EXPECT_EQ(hero->getCurrent(0), turn);
}

TEST_F(SkeletonTest, ReplacingAnAnimationReportsTheEndOfTheOldOne) {
    SkeletonAnimation* hero = makeHero();
    int ends = 0;
    TrackEntry* turn = hero->setAnimation(0, "turn", true);
    hero->setTrackEndListener(turn, [&](int) { ++ends; });
    runFrames(5);
    hero->setAnimation(0, "slide", true);
    // The end is reported from within setAnimation(), before another frame runs.
    EXPECT_EQ(ends, 1);
    // This ends slide, which has no listener of its own. The listener on turn belongs to that
    // entry, not to the track, so it must not fire a second time.
    hero->clearTracks();
    EXPECT_EQ(hero->getCurrent(0), nullptr);
    EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonTest, MixFadesFromTheOldAnimationToTheNew) {
    SkeletonAnimation* hero = makeHero();
    // The mix is set for the pair turn to slide and lasts 0.5 s, or 30 frames.
    hero->setMix("turn", "slide", 0.5f);
    hero->setAnimation(0, "turn", true);
    runFrames(30);
    TrackEntry* slide = hero->setAnimation(0, "slide", true);
    EXPECT_TRUE(slide->isMixing());
    runFrames(15);  // halfway through the mix
    // turn keeps playing underneath (0.75 s: 67.5 degrees); slide (x 5 at 0.25 s) counts half.
    EXPECT_NEAR(bodyRotation(hero), 67.5, 0.01);
    EXPECT_NEAR(bodyX(hero), 2.5, 1e-3);
    // 31 frames in all outlast the mix. Once turn has dropped out nothing drives the rotation, so
    // it falls back to 0.
    runFrames(16);
    EXPECT_FALSE(slide->isMixing());
    EXPECT_NEAR(bodyRotation(hero), 0, 1e-3);

    // Without a mix the new animation replaces the old at once.
    hero->setAnimation(0, "turn", true);
    runFrames(30);
    hero->setAnimation(0, "hop", true);
    runFrames(1);
    EXPECT_NEAR(bodyRotation(hero), 0, 1e-3);
}

TEST_F(SkeletonTest, UnknownAnimationOrSkinLogsAndChangesNothing) {
    SkeletonAnimation* hero = makeHero();
    TrackEntry* turn = hero->setAnimation(0, "turn", true);
    EXPECT_EQ(hero->setAnimation(0, "dance", true), nullptr);
    eng::log("--");  // two identical lines in a row would be counted as one
    EXPECT_EQ(hero->addAnimation(0, "dance", true), nullptr);
    // A refused name must leave the running entry in place, not stop it.
    EXPECT_EQ(hero->getCurrent(0), turn);
    EXPECT_EQ(logLinesWith("dance"), 2);
    EXPECT_FALSE(hero->setSkin("gold"));
    EXPECT_EQ(logLinesWith("gold"), 1);
}

TEST_F(SkeletonTest, BoundingBoxCoversThePoseInParentSpace) {
    // Box 40 x 60 with the root at its bottom middle; the body picture 20 x 30 sits on the root.
    SkeletonAnimation* hero = makeHero();
    // The position is the centre of the 40 x 60 box, so the root lies at (100, 170) and the
    // picture covers x 90 to 110 and y 170 to 200. Content size is the fixed box, while
    // getBoundingBox() follows the pictures.
    hero->setPosition(100, 200);
    EXPECT_EQ(hero->getContentSize(), eng::Size(40, 60));
    eng::Rect box = hero->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 90, 1e-3);
    EXPECT_NEAR(box.getMinY(), 170, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 30, 1e-3);

    // Scaling spreads from the box centre: the root drops to 200 - 60 = 140 and the picture's left
    // edge moves to 100 - 20 = 80.
    hero->setScale(2);
    box = hero->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80, 1e-3);
    EXPECT_NEAR(box.getMinY(), 140, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);

    // Turned a quarter round (at 1 s the turn animation's last key), the picture lies on its side.
    hero->setScale(1);
    hero->setAnimation(0, "turn", false);
    // One frame more than 1 s makes sure the last key is reached; as the animation does not loop,
    // the pose is then held. The picture turns about its own middle, 15 above the root, so its
    // sides swap while its centre stays.
    runFrames(61);
    box = hero->getBoundingBox();
    EXPECT_NEAR(box.size.width, 30, 1e-2);
    EXPECT_NEAR(box.size.height, 20, 1e-2);
    EXPECT_NEAR(box.getMidY(), 170 + 15, 1e-2);
}

TEST_F(SkeletonTest, CreationScaleScalesTheSkeleton) {
    SkeletonAnimation* hero = makeHero(0.5f);
    EXPECT_EQ(hero->getContentSize(), eng::Size(20, 30));
    EXPECT_NEAR(hero->getBoundingBox().size.height, 15, 1e-3);
}

TEST_F(SkeletonTest, SkinSwitchDrawsTheOtherRegion) {
    SkeletonAnimation* hero = makeHero();
    // Draws a frame and returns the left edge of the picture in texture coordinates. With nothing
    // drawn it gives -1, which matches no expected value and avoids reading a batch that is not
    // there.
    auto drawnU = [&] {
        const auto& batches = drawFrame();
        EXPECT_EQ(batches.size(), 1u);
        return batches.empty() ? -1.0f : batches[0].minU();
    };
    EXPECT_NEAR(drawnU(), 0, 1e-4);  // "body" at x 0 of the 64-pixel page
    EXPECT_TRUE(hero->setSkin("1"));
    EXPECT_NEAR(drawnU(), 20.0f / 64, 1e-4);  // "body_dead" at x 20
    // The recorder still holds the frame drawn last. Both skins lie on the same page, so only the
    // coordinates change and not the texture.
    EXPECT_EQ(recorder.batches[0].texture, eng::TextureCache::getInstance().getTextureForKey(data("hero.png")));
}

TEST_F(SkeletonTest, SlotColourAndNodeTintMultiplyAndAttachmentKeysHide) {
    SkeletonAnimation* hero = makeHero();
    hero->setColor(eng::Color3B(100, 200, 255));
    hero->setAnimation(0, "fade", false);
    // The slot leaves red and green to the node's tint, and its alpha gives 0.75 * 255 = 191.25,
    // hence the tolerance of 1.
    runFrames(15);  // a quarter through: slot alpha 0.75
    const auto& batches = drawFrame();
    ASSERT_EQ(batches.size(), 1u);
    const eng::Color4B c = batches[0].vertices[0].color;
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.g, 200);
    EXPECT_NEAR(c.a, 191, 1);
    // 35 frames are 0.58 s, past the attachment key. An empty slot gives no batch at all, not a
    // transparent one.
    runFrames(20);  // the attachment key at 0.5 s empties the slot
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(SkeletonTest, EndListenerMayReplaceTheAnimation) {
    SkeletonAnimation* hero = makeHero();
    TrackEntry* slide = hero->setAnimation(0, "slide", false);
    // The listener runs while the track is being advanced and changes that same track. The new
    // entry must survive what remains of that update and the frames after it.
    hero->setTrackEndListener(slide, [&](int) { hero->setAnimation(0, "turn", true); });
    runFrames(40);
    ASSERT_NE(hero->getCurrent(0), nullptr);
    EXPECT_EQ(hero->getCurrent(0)->getAnimationName(), "turn");
}

}  // namespace
}  // namespace widgettest
