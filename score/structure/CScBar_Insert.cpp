// Placing a note or rest from a template at an x of the bar.
#include "score/structure/CScBar.h"

#include "score/notes/CScBaseNote.h"

CScBaseNote* CScBar::InsertNote(CScBaseNote* templateNote, int x)
{
    if (!templateNote)
        return nullptr;
    auto* note = qobject_cast<CScBaseNote*>(templateNote->Clone(this, nullptr));
    if (!note)
        return nullptr;
    note->SetSuperObject(this);
    // The x is kept and turned into the time of its slice in the column.
    note->SetPosX(x);
    note->SetTimeSliceOffsetX(0);
    AddSubObject(note);
    note->OnInserted(templateNote);
    return note;
}
