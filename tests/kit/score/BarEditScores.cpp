/*
 * Builds a score in memory for tests: two parts over 24 bars, laid out on two pages, with quarter
 * notes, a long rest, a repeat bar line and a hairpin. The parts and the page layout come first,
 * because the later steps look up staves, bars and guide bars in them.
 */
#include "kit/score/BarEditScores.h"

#include "kit/score/ScoreBuilder.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

namespace kit {

namespace {

// Must match the layout below: two pages of two systems with 6 bars each make 24.
constexpr int kBars = 24;
constexpr int kRestStart = 14;
constexpr int kRestBars = 4;

void AddQuarter(CScBar* bar, int time, int step)
{
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(time);
    chord->SetNoteDuration(3, 0);
    chord->SetVoice(1);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(static_cast<unsigned char>(step));
    // The key is calculated from the same step as the head's position, so the two agree.
    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    chord->UpdateStemLayout();
}

} // namespace

std::unique_ptr<CScScore> MakeTwoPageScore()
{
    auto score = std::make_unique<CScScore>();
    BuildParts(score.get(), {1, 1}, kBars);
    CScPartList* partList = score->GetPartList();
    CScPart* clarinet = partList->GetPartAt(1);
    clarinet->SetPartTranspose(-2);
    clarinet->SetPartDiat(-1);
    for (int p = 0; p < 2; ++p) {
        CScPage* page = AppendPage(score.get());
        AppendSystem(page, 6);
        AppendSystem(page, 6);
    }
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; b < kBars; ++b) {
            // Bars 14 to 17, counted from 0, stay without notes because MakeLongRest turns them
            // into one rest below.
            if (b >= kRestStart && b < kRestStart + kRestBars)
                continue;
            // Quarters start at 0, 480, 960 and 1440. The steps stay within 28 to 34: bar 5 gets
            // 33, 34, 28, 29.
            for (int q = 0; q < 4; ++q)
                AddQuarter(staff->GetBarAt(b), q * 480, 28 + (b + q) % 7);
        }
        staff->GetBarAt(kBars - 1)->SetEndBarLineKind(4);
    }
    // Guide bar 11 is the last of the first page, which holds bars 0 to 11.
    partList->GetGuideBarAt(11)->SetRepeatBarLine(0x02);
    partList->GetGuideBarAt(11)->SetLayoutMarkKind(2);
    partList->MakeLongRest(partList->GetGuideBarAt(kRestStart), kRestBars, false, false);
    CScBar* start = partList->GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->SetEndAtPosX(600);
    hairpin->CreateAliases(false);
    return score;
}

} // namespace kit
