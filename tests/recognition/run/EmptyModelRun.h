#pragma once

// A run with the real engine and the real builder on an empty score: the engine holds a model with no
// templates, and a temporary folder takes the pages the test writes.

#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"

#include <gtest/gtest.h>

#include <vector>

class EmptyModelRunTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        std::vector<uint8_t> model;
        ASSERT_TRUE(ModelWriter().Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    }
    void TearDown() override
    {
        FreeOcrModel();
        kit::ScoreTest::TearDown();
    }
    kit::TempFolder folder;
};
