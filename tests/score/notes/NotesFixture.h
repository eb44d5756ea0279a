#pragma once

#include "../structure/StructureFixture.h"

#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

// A score of one part with two staves (treble above, bass below) and four bars shown in one system, so that
// every bar has a column and a system staff. The application mode starts as the notation layout; each test
// leaves the process-wide state as it found it.
class NotesTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {2}, 4);
        AppendSystem(AppendPage(&score), 4);
        QVector<CScStaff*> staves = AllStaves(&score);
        upper = staves[0];
        lower = staves[1];
        for (int i = 0; i < 4; ++i) {
            upper->GetBarAt(i)->SetClefType(1);
            lower->GetBarAt(i)->SetClefType(2);
        }
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }

    CScBar* Bar(int index, CScStaff* staff = nullptr) { return (staff ? staff : upper)->GetBarAt(index); }
    int LineSpace() { return Bar(0)->GetSuperSystemStaff()->GetStaffHeightPt(); }

    // A chord of the note type at the time with one head per written step (keys spelled from the steps with
    // no accidental), laid out as the bar would.
    CScStem* AddChord(CScBar* bar, int time, unsigned char type, const QVector<int>& steps,
                      unsigned char dots = 0)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, dots);
        bar->AddSubObject(chord);
        for (int step : steps)
            AddHead(chord, step, CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0));
        chord->UpdateStemLayout();
        return chord;
    }
    CScNoteHead* AddHead(CScStem* chord, int step, int key)
    {
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(key));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        return head;
    }

    // The middle of a head as the view hands a tool its press: model units from the origin of the page the
    // head is shown on (the bar's place on the pages less the page's, then the chord's and the head's own).
    static QPoint PagePointOf(CScNoteHead* head)
    {
        CScBar* bar = head->GetSuperBar();
        auto* page = qobject_cast<CScPage*>(bar->GetSuperSystemStaff()->GetSuperObjectOfKind(ScKind::kPage));
        const CMPoint at = bar->GetPositionOnPages() - page->GetAbsolutePos() +
                           head->GetSuperStem()->GetOffsetPoint() + head->GetOffsetPoint() +
                           CMPoint(head->CalcHeadSize() / 2, 0);
        return QPoint(at.x(), at.y());
    }

    CScScore score;
    CScStaff* upper = nullptr;
    CScStaff* lower = nullptr;
};
