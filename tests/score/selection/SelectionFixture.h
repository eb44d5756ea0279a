#pragma once

#include "../structure/StructureFixture.h"

#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

// Two parts (two and three staves: staves 0 to 4), twelve bars: page 1 shows bars 0-3 and 4-7 in two systems,
// page 2 bars 8-11. One part score of the first part is open beside the main score. Selection changes are
// made the way the view makes them, each in its own transaction.
class SelectionTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        CreateStringTableRegistry();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {2, 3}, 12);
        pages[0] = AppendPage(&score);
        AppendSystem(pages[0], 4);
        AppendSystem(pages[0], 4);
        pages[1] = AppendPage(&score);
        AppendSystem(pages[1], 4);
        // Side by side on the drawing plane.
        pages[1]->SetPosX(pages[0]->GetWidth() + 200);
        staves = AllStaves(&score);

        part = new CScPartScore(score.GetDefPartScoreList());
        score.GetDefPartScoreList()->AddSubObject(part);
        BuildParts(part, {2}, 12);
        AppendSystem(AppendPage(part), 12);
        // The ids the object-id upkeep would give, so the part score's part pairs with the main score's.
        for (CScScore* each : {static_cast<CScScore*>(&score), static_cast<CScScore*>(part)}) {
            CScPartList* parts = each->GetPartList();
            for (int p = 0; p < parts->GetSubObjectCount(); ++p) {
                auto* onePart = qobject_cast<CScPart*>(parts->GetSubObjectAt(p));
                onePart->SetObjectID(static_cast<short>(p + 1));
                for (int s = 0; s < onePart->GetStaffCount(); ++s) {
                    onePart->GetStaffAt(s)->SetObjectID(static_cast<short>(s + 1));
                    for (int b = 0; b < 12; ++b)
                        onePart->GetStaffAt(s)->GetBarAt(b)->SetObjectID(static_cast<short>(b + 1));
                }
            }
        }
        for (int i = 0; i < 12; ++i) {
            for (CScStaff* staff : AllStaves(&score))
                staff->GetBarAt(i)->SetClefType(1);
            for (CScStaff* staff : AllStaves(part))
                staff->GetBarAt(i)->SetClefType(1);
        }
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }

    CScSelect* Select() { return score.GetSelect(); }
    CScBar* Bar(int staff, int number) { return staves[staff]->GetBarAt(number); }
    int Steps() { return score.GetActionManager()->GetActionCount(); }

    // A chord of one head per step; the part score gets the same chord (same ids), as the note input would.
    CScStem* AddChord(CScBar* bar, int time, const QVector<int>& steps)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chord->UpdateStemLayout();
        return chord;
    }

    // Each range item as (staff number, first bar, last bar).
    QVector<QVector<int>> Ranges(CScSelect* select)
    {
        QVector<QVector<int>> ranges;
        for (CScSelectRangeItem* range : select->GetRangeItems())
            ranges.append({range->GetStaff() ? range->GetStaff()->GetStaffNo() : -1, range->GetStartBarNo(),
                           range->GetEndBarNo()});
        return ranges;
    }
    // The objects of the object items, in order.
    QVector<CScObject*> Objects(CScSelect* select)
    {
        QVector<CScObject*> objects;
        for (CScSelectItem* item : select->GetItems()) {
            if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item))
                objects.append(objectItem->GetSelectObject());
        }
        return objects;
    }

    CScScore score;
    CScPage* pages[2] = {nullptr, nullptr};
    QVector<CScStaff*> staves;
    CScPartScore* part = nullptr;
};
