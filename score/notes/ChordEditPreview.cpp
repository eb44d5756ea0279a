// What the preview of a note being edited sounds on: the staff's program and channel.

#include "score/notes/ChordEditPreview.h"

#include "score/core/KindCode.h"
#include "score/effects/CScPlayEvent.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/staves/CScStaff.h"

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

void FreePreviewChannelEvents(QVector<void*>* list)
{
    if (!list)
        return;
    for (void* event : *list)
        delete static_cast<CScPlayEvent*>(event);
    list->clear();
}
