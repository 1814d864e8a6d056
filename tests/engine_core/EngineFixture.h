/*
 * Gives engine tests a running scene on a newly reset director, which they advance by hand one
 * step at a time, and a node whose destructor raises a flag the test owns.
 */
#pragma once

#include <gtest/gtest.h>

#include "eng/app/Director.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "eng/base/Ref.h"
#include "eng/scene/Scene.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh director with a running scene for every test, and a quiet log.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        eng::Director::reset();
        scene = eng::Scene::create();
        director().runWithScene(scene.get());
    }

    // The fixture's own reference to the scene goes first, then the director's state; the pool is
    // cleared last to release what still waits there.
    void TearDown() override {
        scene.reset();
        eng::Director::reset();
        eng::AutoreleasePool::getInstance().clear();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director().step();
    }

    eng::RefPtr<eng::Scene> scene;
};

// A node that reports its own destruction.
class TrackedNode : public eng::Node {
public:
    // The flag must outlive the node, because the destructor writes through this pointer; null
    // turns the reporting off.
    static TrackedNode* create(bool* destroyed) {
        auto* node = new TrackedNode();
        node->_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~TrackedNode() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    bool* _destroyed = nullptr;
};

}  // namespace enginetest
