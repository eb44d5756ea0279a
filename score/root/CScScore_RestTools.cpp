// Tool edits over the selected bars (rests taken out, tied notes combined) and the copy of the staves'
// playback channels from another score of the family. Each runs inside the caller's transaction and can
// run again, unseen, in a related score.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QPointer>
#include <QVector>

namespace {

// The selected bars, taken before the selection is cleared: the edits delete and make notes, and a selection
// holding them would keep items of deleted objects.
QVector<QPointer<CScBar>> TakeSelectedBars(CScScore* score)
{
    QVector<QPointer<CScBar>> bars;
    CScSelect* select = score->GetSelect();
    if (!select)
        return bars;
    CMPtrArray collected;
    select->CollectBars(&collected);
    for (int i = 0; i < collected.GetSize(); ++i) {
        if (auto* bar = qobject_cast<CScBar*>(static_cast<CScObject*>(collected.GetAt(i))))
            bars.append(bar);
    }
    select->ClearSelection(false);
    return bars;
}

} // namespace

void CScScore::RemoveRestsInSelection()
{
    for (const QPointer<CScBar>& bar : TakeSelectedBars(this)) {
        if (bar && !bar->IsDeleted())
            bar->RemoveRests();
    }
}

void CScScore::CombineTiedNotesInSelection()
{
    const QVector<QPointer<CScBar>> bars = TakeSelectedBars(this);
    if (!bars.isEmpty()) {
        for (const QPointer<CScBar>& bar : bars) {
            if (bar && !bar->IsDeleted())
                bar->CombineTiedNotes();
        }
        return;
    }
    // Nothing selected: the whole score, each staff up to the score's bar count.
    const int barCount = GetBarCount();
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; staff && b < barCount; ++b) {
            if (CScBar* bar = staff->GetBarAt(b))
                bar->CombineTiedNotes();
        }
    }
}

void CScScore::CopyStaffChannelsFrom(CScScore* source)
{
    if (!source || source == this)
        return;
    for (int s = 0; s < source->GetStaffCount(); ++s) {
        CScStaff* from = source->GetStaffAt(s);
        auto* to = from ? qobject_cast<CScStaff*>(FindSameObjectInScore(this, from)) : nullptr;
        if (!to)
            continue;
        // The channel first: a value given before it would also reach the staves of the channel this staff
        // is about to leave, and a staff copied earlier would end with another staff's program.
        to->SetStaffChannelNo(static_cast<unsigned char>(from->GetPlayChannelNo(false)), true);
        if (CScPart* part = from->GetPart())
            to->SetProgramOnChannel(part->GetProgramNo());
        to->SetPanOnChannel(from->GetPan());
        to->SetChannelByte2OnChannel(from->GetChannelByte2());
        to->SetChannelByte3OnChannel(from->GetChannelByte3());
        to->SetVolumeOnChannel(from->GetVolume());
    }
}
