// The sound of a chord while it is edited, and what a head's preview shares with it.

#include "score/notes/ChordEditPreview.h"

#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/staves/CScStaff.h"

namespace {
constexpr int kPreviewDurationMs = 500;
}

// Program and channel a note of the staff sounds on; false when the preview must stay silent.
bool GetEditPreviewSound(CScObject* note, short* program, unsigned char* channel)
{
    if (!ScPreferenceStates::Get()->GetState_EditingNotePlay())
        return false;
    *program = 0;
    *channel = 0;
    auto* staff = qobject_cast<CScStaff*>(note->GetSuperObjectOfKind(ScKind::kStaff));
    if (staff) {
        if (CScPart* part = staff->GetPart())
            *program = part->GetProgramNo();
        *channel = staff->GetStaffChannelNo();
        const unsigned char type = staff->GetStaffType();
        if (type == 1 || type == 2)
            *channel = CScStaff::kDrumChannel;
    }
    return true;
}

void CScStem::PlayNotesWhenEditing()
{
    short program = 0;
    unsigned char channel = 0;
    if (!GetEditPreviewSound(this, &program, &channel))
        return;
    QVector<unsigned char> keys;
    QVector<unsigned char> velocities;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        keys.append(static_cast<unsigned char>(head->GetPlayMIDIKey()));
        velocities.append(head->GetVelocity());
    }
    if (keys.isEmpty())
        return;
    ScNotePreview* preview = ScNotePreview::Get();
    preview->PlaybackNotify();
    QVector<void*> messages;
    preview->PlayNotes(program, keys.constData(), velocities.constData(), keys.size(), kPreviewDurationMs,
                       channel, &messages);
}
