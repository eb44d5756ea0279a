#pragma once

#include "score/core/CScObject.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/VRObjectClassTable.h"

#include <gtest/gtest.h>

// Every test of the object core starts from the standard registry and the start-up state of the process-wide
// switches, and leaves nothing behind.
class ScoreCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
        CScObjectIDManager::Reset();
        CScObject::SetCurrentEditObject(nullptr);
    }
    void TearDown() override
    {
        VRObjectClassTable::FreeTable();
        CScObjectIDManager::Reset();
        CScObject::SetCurrentEditObject(nullptr);
    }
};
