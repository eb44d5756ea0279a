#pragma once

#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

// A score with the smallest tree that same-object mapping walks: part list (id 1) -> part "INST" (id 1) ->
// staff "STAI" (id 1) -> bar (id 1) -> three rests with ids 1, 2, 3. Built outside any transaction, so
// nothing is recorded. Part and staff are plain object lists of their kinds.
struct ScoreTree
{
    CScScore* pScore = nullptr;
    CScObjectList* pPart = nullptr;
    CScObjectList* pStaff = nullptr;
    CScBar* pBar = nullptr;
    CScObject* pRests[3] = {nullptr, nullptr, nullptr};
};

inline CScObjectList* AddListOfKind(CScObjectList* owner, int kind, short id)
{
    auto* list = new CScObjectList(owner);
    list->SetObjectKind(kind);
    list->SetObjectID(id);
    owner->AddSubObject(list);
    return list;
}

inline ScoreTree BuildScoreTree(CScScore* score)
{
    ScoreTree tree;
    tree.pScore = score;
    CScPartList* partList = score->GetPartList();
    partList->SetObjectID(1);
    tree.pPart = AddListOfKind(partList, ScKind::kPart, 1);
    tree.pStaff = AddListOfKind(tree.pPart, ScKind::kStaff, 1);
    tree.pBar = new CScBar(tree.pStaff);
    tree.pBar->SetObjectID(1);
    tree.pStaff->AddSubObject(tree.pBar);
    for (int i = 0; i < 3; ++i) {
        CScObject* rest = new CScObject(tree.pBar);
        rest->SetObjectKind(ScKind::kRest);
        rest->SetObjectID(static_cast<short>(i + 1));
        tree.pBar->AddSubObject(rest);
        tree.pRests[i] = rest;
    }
    tree.pBar->SetMaxSubObjectID(3);
    return tree;
}

// Adds a part score with the same tree to the main score's default part-score list.
inline CScPartScore* AddPartScore(CScScore* main)
{
    auto* partScore = new CScPartScore(main->GetDefPartScoreList());
    main->GetDefPartScoreList()->AddSubObject(partScore);
    return partScore;
}

// Every test starts and ends with no transaction open and the object-id manager at its start-up state.
class ProcessStateTest : public ::testing::Test
{
protected:
    void SetUp() override { CScActionProcess::Reset(); }
    void TearDown() override { CScActionProcess::Reset(); }
};
