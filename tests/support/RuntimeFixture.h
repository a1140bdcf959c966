#pragma once
// A fresh Runtime and an empty bus for each test.

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorvo::test
{
class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        runtime = std::make_unique<Runtime>();
    }
    void TearDown() override
    {
        runtime.reset();
        WyEventListener::ClearAll();
    }
    // n frames of dt seconds (default: one fixed step per frame).
    void Step(int n = 1, double dt = 0.02) { runtime->RunFrames(n, dt); }

    std::unique_ptr<Runtime> runtime;
};
} // namespace zorvo::test
