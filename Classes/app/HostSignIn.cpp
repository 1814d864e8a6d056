/*
 * Carries sign-in reports from whatever thread hostGameCall runs on to the main thread, where
 * deliver passes them to the handler or keeps them for setSignStateHandler.
 */
#include "app/HostSignIn.h"

#include <optional>

#include "eng/app/Director.h"
#include "eng/schedule/Scheduler.h"

namespace {

struct SignState {
    SignStateHandler handler;
    std::optional<bool> pending;  // reported before a handler existed
    bool signedIn = false;
};

// Touched on the main thread only.
SignState& state() {
    static SignState s;
    return s;
}

void deliver(bool signedIn) {
    SignState& s = state();
    s.signedIn = signedIn;
    if (s.handler) {
        s.handler(signedIn);
    } else {
        // A later report overwrites an earlier one, so a new handler hears only the latest.
        s.pending = signedIn;
    }
}

}  // namespace

void hostGameCall(int /*first*/, int reportedState) {
    const bool signedIn = reportedState == 0;
    eng::Director::getInstance().getScheduler()->performFunctionInMainThread([signedIn] { deliver(signedIn); });
}

void setSignStateHandler(SignStateHandler handler) {
    SignState& s = state();
    s.handler = std::move(handler);
    if (s.handler && s.pending) {
        bool signedIn = *s.pending;
        // Cleared so that a handler installed later is not given the same report again.
        s.pending.reset();
        s.handler(signedIn);
    }
}

bool hostReportedSignedIn() {
    return state().signedIn;
}
