#pragma once

// The score several benchmarks share: parts of one staff each, made as the new-score command makes it, on A4
// pages, every bar full of chords of one head (quarters or eighths), each bar laid out, every column spaced,
// the systems flowed onto the pages and, if asked, the pages fitted.

#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <memory>

namespace bench {

struct NewScoreShape
{
    int parts = 8;
    int bars = 300;
    // 4 quarters or 8 eighths to a bar of 4/4.
    int notesPerBar = 4;
    // The lowest head of the treble staves; the heads climb through nine steps.
    int trebleLowestStep = 30;
    // The lower half of the parts in the bass clef, their heads from step 21.
    bool lowerHalfInBass = false;
    // Each part with a short name beside its full name.
    bool abbreviatedNames = false;
    bool fitPages = true;
};

inline std::unique_ptr<CScScore> MakeNewScore(const NewScoreShape& shape)
{
    CScScore prepared;
    for (int p = 0; p < shape.parts; ++p) {
        CScPart* part = prepared.GetPartList()->AddPart();
        part->SetPartName(QStringLiteral("Part %1").arg(p + 1));
        if (shape.abbreviatedNames)
            part->SetAbbrevName(QStringLiteral("P%1.").arg(p + 1));
    }
    CScScoreHeadInfo info(nullptr);
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), &info, &size, false, shape.bars);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
    // Duration codes: 2 a half, 3 a quarter, 4 an eighth; a 4/4 bar is 1,920 ticks long.
    unsigned char durationCode = 1;
    for (int n = shape.notesPerBar; n > 1; n /= 2)
        ++durationCode;
    const int noteTicks = 1920 / shape.notesPerBar;
    for (int s = 0; s < shape.parts; ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        const bool bass = shape.lowerHalfInBass && s >= shape.parts / 2;
        for (int b = 0; b < shape.bars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            if (shape.lowerHalfInBass)
                bar->SetClefType(bass ? 2 : 1);
            for (int n = 0; n < shape.notesPerBar; ++n) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(n * noteTicks);
                chord->SetNoteDuration(durationCode, 0);
                bar->AddSubObject(chord);
                const int step = (bass ? 21 : shape.trebleLowestStep) + (b + n + s) % 9;
                auto* head = new CScNoteHead(chord);
                head->SetDiat(static_cast<unsigned char>(step));
                head->SetMIDIKey(
                    static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                head->UpdatePosY(false, false, false);
                chord->InsertNoteHead(head);
            }
            bar->UpdateLayout(0, false);
        }
    }
    for (int i = 0; i < shape.bars; ++i)
        score->GetPartList()->GetGuideBarAt(i)->RecalcSpacing();
    CScPage* page = score->GetPageList()->GetPageAt(0);
    ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
    if (shape.fitPages)
        score->FitPagesFrom(nullptr, true, -1, true, true, true);
    return score;
}

} // namespace bench
