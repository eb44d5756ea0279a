// Two checks for finding faults in a score: the connection bytes of every staff, printed, and the note heads
// whose hidden accidental the bar implies otherwise than the spelling needs, marked in colour.
#include "score/root/CScScore.h"

#include "foundation/core/CMColorRef.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/services/ScEditorHost.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <cstdio>

namespace {

// One check prints to standard output and leaves the score alone. The other walks the bars of a
// part list's staves, compares two calculations for each head without a visible accidental, and
// reports the number of mismatches in a warning. It changes only the colour of a head, not its
// spelling, and does not take back marks from an earlier run.
constexpr int kMessageTable = 11;
constexpr int kAccidentalCountBefore = 37;
constexpr int kAccidentalCountAfter = 38;
constexpr int kConnectionBytes = 5;

// A colour no engraving uses, so a marked head stands out.
const CMColorRef kAccidentalMark(1, 152, 207);

} // namespace

// The result is that of the last printf alone: the length of the closing line, or a negative value
// if that call failed.
int CScScore::DumpStaffConnections()
{
    int printed = std::printf("----------- <Staff Connection Test!> ------------\r");
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        if (!staff)
            continue;
        printed = std::printf("- <Staff %d> :  ", s);
        for (int i = 0; i < kConnectionBytes; ++i)
            printed = std::printf("  %d  ", static_cast<unsigned>(staff->GetStaffConnection(i)));
        printed = std::printf("\r");
    }
    printed = std::printf("----------- <Staff Connection Test End> ------------\r");
    // The lines end in a carriage return, which does not push out a line-buffered stream as a
    // newline would, hence the flush.
    std::fflush(stdout);
    return printed;
}

// An object that is no part list is not walked, but the warning still appears, with a count of 0.
void CScScore::CheckAccidentals(CScObject* partListObject)
{
    auto* partList = qobject_cast<CScPartList*>(partListObject);
    int marked = 0;
    for (int s = 0; partList && s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        if (!staff || staff->IsDrumStaff())
            continue;
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                for (int h = 0; chord && h < chord->GetNoteHeadCount(); ++h) {
                    CScNoteHead* head = chord->GetNoteHead(h);
                    // A head that shows its accidental, or is forced to, cannot mislead the
                    // reader, so only hidden ones are compared.
                    if (!head || head->IsShowVariety() || head->IsForcedShowVariety())
                        continue;
                    const short implied = head->CalcCurrentVarietyKind(0, false);
                    const short needed = head->CalcVarietyKind(false);
                    // Results of 0 and 1 mark and count the head; 1 and 1 leave it as it is.
                    if (implied == needed)
                        continue;
                    ++marked;
                    head->SetColor(kAccidentalMark, true);
                }
            }
        }
    }
    ScEditorHost::Get()->ShowWarning(LoadTableString(kMessageTable, kAccidentalCountBefore) +
                                     QString::number(marked) +
                                     LoadTableString(kMessageTable, kAccidentalCountAfter));
}
