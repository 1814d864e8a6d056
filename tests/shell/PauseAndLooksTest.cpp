#include "ShellFixture.h"

#include <algorithm>

#include "eng/action/Actions.h"
#include "eng/app/Backend.h"
#include "fruit/FunnySprite.h"
#include "eng/scene/Label.h"
#include "eng/scene/Scene.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/Layout.h"
#include "ui/GamePauseLayer.h"
#include "eng/schedule/Scheduler.h"

namespace {

using PauseAndLooks = ShellFixture;

// A thrown object on the layer, flying to the right.
eng::Sprite* throwTestFruit(GameControl* layer, eng::Array* list) {
    eng::Sprite* picture = eng::Sprite::create();
    layer->addChild(picture, 3);
    picture->runAction(eng::MoveBy::create(10.0f, eng::Vec2(600, 0)));
    FunnySprite* object = FunnySprite::create();
    object->setFruit(picture);
    list->addObject(object);
    return picture;
}

// Where a child is drawn among the layer's children: later is on top.
std::size_t drawOrderOf(const eng::Node* parent, const eng::Node* child) {
    const auto& children = parent->getChildren();
    return static_cast<std::size_t>(std::find(children.begin(), children.end(), child) - children.begin());
}

// The pause layer's shade: a colour layer over the whole visible area.
const eng::LayerColor* pauseShade(const GameControl* layer) {
    for (eng::Node* child : layer->_pauseLayer->getChildren()) {
        if (auto* shade = dynamic_cast<eng::LayerColor*>(child)) return shade;
    }
    return nullptr;
}

TEST_F(PauseAndLooks, PauseFreezesAndGreysTheWholeGameAlikeAndResumeThawsIt) {
    start();
    harness::pressModeButton(GAME_MODE_ARCADE);
    GameControl* layer = GameControl::getCurLayer();
    eng::Sprite* fruit = throwTestFruit(layer, layer->_fruitArray);
    eng::Sprite* bomb = throwTestFruit(layer, layer->_bombArray);
    eng::Sprite* piece = eng::Sprite::create();
    layer->addChild(piece);
    layer->_fragmentArray->addObject(piece);
    // Added after the pause layer at its z-order, as the tutorial's dialog and finger are.
    eng::Sprite* lessonFinger = eng::Sprite::create();
    layer->addChild(lessonFinger, layer->_pauseLayer->getLocalZOrder());
    run->runFrames(2);

    layer->pauseGame();
    const float fruitX = fruit->getPositionX();
    run->runFrames(20);
    EXPECT_FLOAT_EQ(fruit->getPositionX(), fruitX);
    EXPECT_TRUE(eng::Director::getInstance().getScheduler()->isTargetPaused(layer));
    // One shade in the pause layer greys everything drawn before it by the same amount; no
    // picture is tinted on its own (it would be greyed twice).
    const eng::LayerColor* shade = pauseShade(layer);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_TRUE(shade->isVisible() && layer->_pauseLayer->isVisible());
    EXPECT_EQ(shade->getContentSize(), eng::Director::getInstance().getVisibleSize());
    const std::size_t shadeAt = drawOrderOf(layer, layer->_pauseLayer);
    for (eng::Node* node : {static_cast<eng::Node*>(fruit), static_cast<eng::Node*>(bomb),
                            static_cast<eng::Node*>(piece), static_cast<eng::Node*>(layer->_background),
                            static_cast<eng::Node*>(lessonFinger), static_cast<eng::Node*>(layer->_scoreLable)}) {
        EXPECT_EQ(node->getColor(), eng::Color3B::WHITE);
        EXPECT_LT(drawOrderOf(layer, node), shadeAt);
    }
    // The main layout's buttons of the pause screen stay bright above it.
    EXPECT_GT(drawOrderOf(layer, layer->_uiLayout), shadeAt);

    layer->resumeGame();
    run->runFrames(20);
    EXPECT_GT(fruit->getPositionX(), fruitX);
    EXPECT_FALSE(layer->_pauseLayer->isVisible());
}

TEST_F(PauseAndLooks, TouchesDoNothingWhilePaused) {
    start();
    harness::pressModeButton(GAME_MODE_ARCADE);
    GameControl* layer = GameControl::getCurLayer();
    layer->pauseGame();
    eng::Director::getInstance().getEventDispatcher().dispatchTouches(eng::TouchPhase::BEGAN, {{1, eng::Vec2(60, 300)}});
    EXPECT_EQ(layer->_leftTouchCount, 0);
    layer->resumeGame();
    // The finger put down meanwhile is on the screen: the resume counts it.
    EXPECT_EQ(layer->_leftTouchCount, 1);
    eng::Director::getInstance().getEventDispatcher().dispatchTouches(eng::TouchPhase::BEGAN, {{2, eng::Vec2(60, 300)}});
    EXPECT_EQ(layer->_leftTouchCount, 2);
}

TEST_F(PauseAndLooks, FullScreenPictureCoversTheVisibleAreaWithOneScale) {
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(720, 1280);
    start(options);
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create();
    picture->setTextureRect(eng::Rect(0, 0, 240, 400));
    GameControl::getCurLayer()->adaptSpriteToScreen(picture.get());
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    EXPECT_EQ(picture->getPosition(), origin + eng::Vec2(225, 400));
    // 800 / 400 down wins over 450 / 240 across; the sides are cropped.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 2.0f);
}

TEST_F(PauseAndLooks, AnAtlasFrameAwayFromTheCornerStillCoversTheWholeVisibleArea) {
    const std::pair<float, float> frames[] = {{720, 1280}, {768, 1024}, {1080, 2340}};
    for (const auto& [width, height] : frames) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        harness::RunOptions options = baseOptions();
        options.frameSize = eng::Size(width, height);
        start(options);
        eng::RefPtr<eng::Sprite> picture = eng::Sprite::create();
        picture->setTextureRect(eng::Rect(2, 2, 360, 600));
        GameControl::getCurLayer()->adaptSpriteToScreen(picture.get());
        const eng::Rect covered = picture->getBoundingBox();
        const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        EXPECT_FLOAT_EQ(picture->getScaleX(), picture->getScaleY());
        EXPECT_LE(covered.getMinX(), origin.x + 0.01f);
        EXPECT_LE(covered.getMinY(), origin.y + 0.01f);
        EXPECT_GE(covered.getMaxX(), origin.x + visible.width - 0.01f);
        EXPECT_GE(covered.getMaxY(), origin.y + visible.height - 0.01f);
        // Cropped evenly: the picture stays centred on the screen.
        EXPECT_NEAR(covered.getMidX(), origin.x + visible.width / 2, 0.01f);
        EXPECT_NEAR(covered.getMidY(), origin.y + visible.height / 2, 0.01f);
        TearDown();
        SetUp();
    }
}

TEST_F(PauseAndLooks, APictureWithoutSizeIsPlacedButNotScaled) {
    start();
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create();
    GameControl::getCurLayer()->adaptSpriteToScreen(picture.get());
    EXPECT_EQ(picture->getPosition(), eng::Vec2(240, 400));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
}

}  // namespace
