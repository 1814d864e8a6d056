#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "eng/assets/FileUtils.h"
#include "eng/base/Containers.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "fruit/FunnySprite.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/Label.h"
#include "eng/scene/Sprite.h"
#include "support/WarriorLayerFixture.h"
#include "ui/UIManagerAndMenu.h"
#include "warrior/CatSpriteManager.h"

// A first-run game layer on which the play button has started the tutorial. Fingers go through the
// engine's dispatcher and frames through the director, so the game's own handlers see them.
class CourseTest : public WarriorLayerTest {
protected:
    static constexpr float kLeftX = 60;
    static constexpr float kRightX = 420;
    // Generous frame budgets for waiting on the game; a wait that runs out fails the test.
    static constexpr int kFramesToWait = 60 * 20;

    void SetUp() override {
        // One folder per test: ctest runs the tests in parallel processes.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path saves = std::filesystem::path(MELONADE_BINARY_DIR) / "course_saves" /
                                            info->test_suite_name() / info->name();
        std::filesystem::create_directories(saves);
        eng::FileUtils::getInstance().setWritablePath(saves.string() + "/");
        forgetTutorial();
        startLayer();
        // The modes read their keys from the game's configuration at every start.
        layer->loadGameStaticData();
        layer->setStaticData();
        GameControl::_isFirstRun = true;
        UIManagerAndMenu::getInstance()->playGameEvent(layer);
        step();
    }

    void TearDown() override {
        forgetTutorial();
        GameControl::_isFirstRun = false;
        WarriorLayerTest::TearDown();
    }

    static void forgetTutorial() {
        GameCourse::releaseInstance();
        GameCourse::isCourseOver = false;
    }

    GameCourse* course() const { return GameCourse::getInstance(layer); }
    uint32_t courseStep() const { return GameCourse::getRunningStep(); }

    void touch(eng::TouchPhase phase, int id, float x) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{id, eng::Vec2(x, 300)}});
    }
    void tap(int id, float x) {
        touch(eng::TouchPhase::BEGAN, id, x);
        touch(eng::TouchPhase::ENDED, id, x);
    }
    static float sideX(WarriorIndex warrior) { return warrior == WARRIOR_WUSHI ? kLeftX : kRightX; }

    // Runs frames until `done` holds; false when the budget ran out first.
    bool runUntil(const std::function<bool()>& done, int budget = kFramesToWait) {
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Leaves the current step for `target` as if the step before it had just timed out.
    void jumpTo(uint32_t target) {
        if (course()->getPromptFinger()) course()->removePromptFinger();
        course()->setCourseStep(target - 1);
        course()->finishTimedMessage();
        ASSERT_EQ(courseStep(), target);
    }

    std::string dialogText() const {
        const eng::Label* label = GameCourse::getInstance(layer)->getDialogLable();
        return label && label->getParent() ? label->getString() : std::string();
    }

    bool hasChild(int tag) const { return layer->getChildByTag(tag) != nullptr; }

    bool fingerOnScreen() const {
        const eng::Sprite* finger = GameCourse::getInstance(layer)->getPromptFinger();
        return finger && finger->getParent() == layer && finger->getNumberOfRunningActions() > 0;
    }

    FunnySprite* firstOf(eng::Array* list) const { return list->count() ? list->at<FunnySprite>(0) : nullptr; }

    eng::Rect mouthRect(WarriorIndex warrior) const {
        return CatSpriteManager::getInstance()->getMouthRect(layer, warrior);
    }
    CatSpriteState catState(WarriorIndex warrior) const { return layer->_catState[warrior]; }
};
