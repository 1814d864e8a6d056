/*
 * Checks the particle system from its emitter file to the drawn quads: configuration, the timing
 * of births and deaths, removal when finished, and where particles are placed. Time moves by
 * runFrames(), 60 frames to the second, so the tests turn frame counts into births and ages. Most
 * of them rest on spark.plist, whose 10 particles live 1 s and are emitted for 0.5 s. Births fall
 * close to frame limits, so several checks accept a range of counts.
 */
#include "WidgetFixture.h"

#include <cstdlib>

#include "eng/render/Texture2D.h"
#include "eng/scene/ParticleSystem.h"

namespace widgettest {
namespace {

using eng::ParticleSystem;

class ParticleTest : public WidgetTest {
protected:
    // Passes a failed load on as null without touching the scene, so that a test can assert on it.
    ParticleSystem* make(const char* file) {
        ParticleSystem* system = ParticleSystem::create(data(file));
        if (system) scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleTest, ReadsTheEmitterFile) {
    ParticleSystem* spark = make("spark.plist");
    ASSERT_NE(spark, nullptr);
    const eng::ParticleConfig& c = spark->getConfig();
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.mode, eng::ParticleConfig::Mode::GRAVITY);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(spark->getTexture(), eng::TextureCache::getInstance().getTextureForKey(data("spark.png")));
    ParticleSystem* orbit = make("orbit.plist");
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->getConfig().mode, eng::ParticleConfig::Mode::RADIUS);
    EXPECT_FLOAT_EQ(orbit->getDuration(), -1);
}

TEST_F(ParticleTest, BrokenFilesLogAndGiveNull) {
    for (const char* file : {"missing.plist", "no_lifespan.plist"}) {
        eng::LogBook::getInstance().clear();
        EXPECT_EQ(ParticleSystem::create(data(file)), nullptr) << file;
        EXPECT_EQ(faultsMentioning(file), 1) << file;
    }
}

TEST_F(ParticleTest, EmitsAtMaxOverLifePerSecondUntilItsDurationEnds) {
    // 10 particles living 1 s: one every 0.1 s, for 0.5 s.
    ParticleSystem* spark = make("spark.plist");
    // 15 frames are 0.25 s, enough for the births due at 0.1 and 0.2 s.
    runFrames(15);
    EXPECT_GE(spark->getParticleCount(), 1);
    EXPECT_LE(spark->getParticleCount(), 2);
    EXPECT_TRUE(spark->isActive());
    runFrames(18);  // 0.55 s
    EXPECT_FALSE(spark->isActive());
    const int emitted = spark->getParticleCount();
    EXPECT_GE(emitted, 4);
    EXPECT_LE(emitted, 5);
    // This ends at frame 53, or 0.88 s, when even the first particle has not yet lived its full
    // second.
    runFrames(20);
    EXPECT_EQ(spark->getParticleCount(), emitted);  // none new, none dead yet
    runFrames(60);  // 1.55 s: all have lived their second
    EXPECT_EQ(spark->getParticleCount(), 0);
    EXPECT_EQ(spark->getParent(), scene.get());  // no auto-removal asked for
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedSystemOffItsParent) {
    ParticleSystem* spark = make("spark.plist");
    // Holds a reference of the test's own, because spark is still asked for its parent after the
    // scene has let it go.
    eng::RefPtr<ParticleSystem> watch(spark);
    spark->setAutoRemoveOnFinish(true);
    // At 1 s emission is long over, but particles born late still live. The last of them is gone
    // by 1.5 s, before frame 100.
    runFrames(60);
    EXPECT_EQ(spark->getParent(), scene.get());  // particles still alive
    runFrames(40);
    EXPECT_EQ(spark->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, EndlessSystemKeepsItsPopulationAndStopsOnRequest) {
    ParticleSystem* spark = make("spark.plist");
    eng::RefPtr<ParticleSystem> watch(spark);
    spark->setDuration(-1);
    spark->setAutoRemoveOnFinish(true);
    // After 5 s births and deaths balance at 10 per second times 1 s of life, hence 9 or 10 alive.
    runFrames(300);
    EXPECT_TRUE(spark->isActive());
    EXPECT_GE(spark->getParticleCount(), 9);
    EXPECT_LE(spark->getParticleCount(), 10);
    spark->stopSystem();
    // Stopping ends births only. The living particles run out within 1 s, and 70 frames (1.17 s)
    // cover that and the removal that follows.
    runFrames(70);
    EXPECT_EQ(spark->getParticleCount(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, ResetStartsAgainFromNothing) {
    ParticleSystem* spark = make("spark.plist");
    // 40 frames (0.67 s) outlast the 0.5 s duration, so the reset has to revive an inactive system
    // as well as drop its living particles.
    runFrames(40);
    spark->resetSystem();
    EXPECT_TRUE(spark->isActive());
    EXPECT_EQ(spark->getParticleCount(), 0);
    runFrames(40);
    EXPECT_FALSE(spark->isActive());
    EXPECT_GE(spark->getParticleCount(), 4);
}

TEST_F(ParticleTest, PausedNodeFreezesItsParticles) {
    ParticleSystem* spark = make("spark.plist");
    runFrames(20);
    const int count = spark->getParticleCount();
    spark->pause();
    // In these 3.3 s a running system would have finished emitting and lost all its particles.
    runFrames(200);
    EXPECT_EQ(spark->getParticleCount(), count);
    EXPECT_TRUE(spark->isActive());
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ParticleSystem* spark = make("spark.plist");
    spark->setPosition(100, 100);
    runFrames(8);  // one particle, moving up at 100 points per second
    ASSERT_EQ(spark->getParticleCount(), 1);
    spark->setPosition(300, 100);
    const auto& batches = drawFrame();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].blend, eng::BlendMode::ADDITIVE);
    const eng::Rect r = batches[0].bounds();
    EXPECT_NEAR(r.getMidX(), 100, 1e-3);
    EXPECT_GT(r.getMidY(), 100);
    EXPECT_NEAR(r.size.width, 8, 1e-3);

    // Both settings reach the particle already in flight: at scale 2 its 8 points become 16.
    spark->setBlendAdditive(false);
    spark->setScale(2);
    EXPECT_EQ(drawFrame()[0].blend, eng::BlendMode::NORMAL);
    EXPECT_NEAR(drawFrame()[0].bounds().size.width, 16, 1e-3);
}

TEST_F(ParticleTest, GravityBendsTheFlight) {
    ParticleSystem* spark = make("spark.plist");
    spark->setGravity(eng::Vec2(0, -1000));
    // With the emitter at y 0, a particle 0.23 s old has climbed 23 and fallen 500 * 0.23 * 0.23 =
    // 26, so its centre is below 0. The limit of -4 allows for half its 8 points.
    runFrames(20);
    const auto& batches = drawFrame();
    ASSERT_EQ(batches.size(), 1u);
    // Launched upwards at 100/s, pulled down hard: the oldest particle is below its birth point.
    EXPECT_LT(batches[0].bounds().getMinY(), -4);
}

TEST_F(ParticleTest, ReplacedTextureIsDrawn) {
    ParticleSystem* spark = make("spark.plist");
    eng::Texture2D* other = eng::TextureCache::getInstance().addImage(data("bar.png"));
    spark->setTexture(other);
    runFrames(10);
    EXPECT_EQ(drawFrame().at(0).texture, other);
}

TEST_F(ParticleTest, OwnRandomnessLeavesTheGameSequenceAlone) {
    srand48(42);
    const long expected = lrand48();
    // Seeding again puts the sequence back at its start, so the lrand48() further down repeats the
    // first number only if nothing in between drew from it.
    srand48(42);
    eng::ParticleConfig config = make("spark.plist")->getConfig();
    // The spread in angle and life gives the seeds something to decide; without it, equal
    // particles would prove little.
    config.angleVar = 180;
    config.lifeVar = 0.5f;
    config.duration = -1;
    ParticleSystem* a = ParticleSystem::createWithConfig(config);
    ParticleSystem* b = ParticleSystem::createWithConfig(config);
    a->setSeed(7);
    b->setSeed(7);
    scene->addChild(a);
    scene->addChild(b);
    runFrames(30);
    EXPECT_EQ(lrand48(), expected);

    // Same seed, same particles.
    const auto& batches = drawFrame();
    // The spark made just for its configuration is in the scene too and draws first, so a and b
    // are batches 1 and 2.
    ASSERT_EQ(batches.size(), 3u);
    ASSERT_EQ(batches[1].vertices.size(), batches[2].vertices.size());
    for (std::size_t i = 0; i < batches[1].vertices.size(); ++i)
        EXPECT_EQ(batches[1].vertices[i].position, batches[2].vertices[i].position);
}

TEST_F(ParticleTest, RadiusModeCirclesAtItsRadius) {
    ParticleSystem* orbit = make("orbit.plist");
    orbit->setPosition(200, 200);
    runFrames(12);
    const auto& batches = drawFrame();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    // Four vertices make one particle, and the first and last of them are opposite corners, so
    // their mean is its centre.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        eng::Vec2 centre = (v[i].position + v[i + 3].position) / 2;
        EXPECT_NEAR(centre.distance(eng::Vec2(200, 200)), 50, 1e-2);
    }
}

}  // namespace
}  // namespace widgettest
