#include <gtest/gtest.h>

#include "eng/app/Director.h"
#include "eng/base/AutoreleasePool.h"

namespace {

// Tests that create objects outside a frame loop leave them in the pool; the game drains it every
// frame, the test program drains it once at the end so the leak checker sees real leaks only.
class DrainAtExit : public ::testing::Environment {
public:
    void TearDown() override {
        eng::Director::reset();
        eng::AutoreleasePool::getInstance().clear();
    }
};

const auto* const kDrain = ::testing::AddGlobalTestEnvironment(new DrainAtExit());

}  // namespace
