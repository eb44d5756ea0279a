/*
 * Carries a key signature edited on a working copy into the score. ApplyKeyChange turns the key
 * index into accidentals, finds the copy's bar, staff and score, lets CoveredBarCount decide how
 * far the change reaches and passes that count to the score. The checks come before the first
 * write, so a false return leaves the copy as it was. NaturalModeOfBar only reads and takes no
 * part in that path.
 */
#include "dialogs/symbols/KeySignEditing.h"

#include "dialogs/symbols/CKeySignChooser.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace keysignediting {

namespace {
// Above this many staff-bars a key change is recorded for undo even while recording is off.
constexpr int kRecordedStaffBars = 100;

// Whether the bar draws a key signature of its own, by the rule its head is drawn with: at a system's
// start and wherever the key changes, a change to no accidentals (its cancelling naturals) included.
bool ShowsKeySign(CScBar* bar)
{
    return bar->ShowsKeySignAtHead(bar->GetBarIndexInSystem() == 0);
}
} // namespace

int NaturalModeOfBar(CScBar* bar, int fallback)
{
    if (!bar)
        return fallback;
    // Zero means the bar has no mode of its own; only then is the score's setting looked at.
    if (const int own = bar->GetViewAttrField16(); own != 0)
        return own;
    CScScore* score = bar->GetScore();
    CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    if (!view)
        return fallback;
    switch (view->GetShowNatural()) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return fallback;
    }
}

int CoveredBarCount(CScBar* bar, int rangeEnd)
{
    if (!bar)
        return 0;
    const int kind = bar->GetKeyAcciKind();
    const int count = bar->GetKeyAcciCount();
    int covered = 1;
    for (CScBar* next = bar->GetNextBar(); next; next = next->GetNextBar()) {
        const bool otherKey = next->GetKeyAcciKind() != kind || next->GetKeyAcciCount() != count;
        // Three conditions must meet to stop the run. With bars numbered from 5 and rangeEnd 8,
        // another key shown at bar 7 is passed over, while one at bar 9 ends the loop with covered
        // at 4.
        if (ShowsKeySign(next) && next->GetBarNo() > rangeEnd && otherKey)
            break;
        ++covered;
    }
    return covered;
}

bool ApplyKeyChange(CScKeySignMsg* working, const KeyChange& change)
{
    int kind = 0;
    int count = 0;
    if (!working || !CKeySignChooser::KeyOfIndex(change.nKeyIndex, &kind, &count))
        return false;
    auto* bar = qobject_cast<CScBar*>(working->GetSuperObjectOfKind(ScKind::kBar));
    auto* staff = qobject_cast<CScStaff*>(working->GetSuperObjectOfKind(ScKind::kStaff));
    CScScore* score = working->GetScore();
    if (!bar || !staff || !score)
        return false;
    working->SetAcciKind(kind);
    working->SetAcciCount(count);
    // Counted before the apply, because later bars are compared with the key this bar still has.
    const int barCount = CoveredBarCount(bar, change.nRangeEnd);
    auto* partList = qobject_cast<CScPartList*>(working->GetSuperObjectOfKind(ScKind::kPartList));
    const int staffBars = (partList ? partList->GetStaffCount() : 1) * staff->GetBarCount();
    // Four staves of 30 bars make 120 and get the manager; four of 25 make exactly 100 and do not.
    // A null pointer then skips both the forced recording and the modified mark below.
    CScActionManager* actions = staffBars > kRecordedStaffBars ? score->GetActionManager() : nullptr;
    const bool wasRecording = actions ? actions->GetActionRecordable() : true;
    if (actions)
        actions->SetActionRecordable(true);
    score->ApplyKeySignChange(bar, working, barCount, change.bAllStaves, change.bTransposeNotes,
                              change.nDirection, change.bTransposeChords, true, change.nNaturalMode);
    if (actions) {
        score->SetModified(true);
        // Puts back the state read earlier, so that forcing this one step does not leave recording
        // switched on.
        actions->SetActionRecordable(wasRecording);
    }
    ScEditorHost::Get()->SetProjectChanged();
    return true;
}

} // namespace keysignediting
