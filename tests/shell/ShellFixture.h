#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ProcessReset.h"
#include "eng/app/Director.h"
#include "app/JavaInterface.h"
#include "course/GameCourse.h"
#include "game/GameControl.h"
#include "support/HeadlessRunFixture.h"

// A fresh headless game, with the back key and the adverts sent to the host.
class ShellFixture : public HeadlessRunFixture {
protected:
    void SetUp() override {
        useFreshSaveDir("shell_runs");
        resetProcessState();
    }

    void TearDown() override {
        run.reset();
        resetProcessState();
    }

    harness::RunOptions baseOptions() const { return headlessOptions(7); }

    void start(harness::RunOptions options) { startRun(std::move(options)); }

    void start() { start(baseOptions()); }

    // The whole run: started, every frame played, then its report and screenshots written.
    void runThrough(harness::RunOptions options) {
        run = std::make_unique<harness::HeadlessRun>(std::move(options));
        std::string error;
        ASSERT_TRUE(run->start(error)) << error;
        run->runToEnd();
        ASSERT_TRUE(run->finish(error)) << error;
    }

    // Press and release, as a phone's back key arrives.
    void pressBack() {
        eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
        d.dispatchKey(eng::KeyCode::KEY_BACK, true);
        d.dispatchKey(eng::KeyCode::KEY_BACK, false);
    }

    std::vector<int> advertIds() const {
        std::vector<int> ids;
        for (const HostCallRecord& r : JavaInterface::getInstance()->records()) {
            if (r.call == javAdvertMethod) ids.push_back(r.id);
        }
        return ids;
    }
};
