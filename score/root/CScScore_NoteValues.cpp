// Note and rest values, beams and text kinds applied to the selection through the names the main window's
// commands use; each runs inside the caller's edit transaction.
#include "score/root/NoteValueActions.h"

#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CTextsCorrector.h"

void CScScore::ApplyNoteValueToSelection(unsigned char value)
{
    if (GetSelect())
        SetSelectionToChords(value);
}

void CScScore::ApplyRestValueToSelection(unsigned char value)
{
    if (GetSelect())
        SetSelectionToRests(value);
}

void CScScore::ConvertTextObject(CScObject* object, unsigned char textKind, bool keepFont)
{
    if (!object)
        return;
    CTextsCorrector corrector(object, this);
    corrector.ConvertSelection(object->GetObjectKind(), textKind, keepFont);
}

void CompleteNoteValueAction(CScScore* score, int code, void* data)
{
    if (!score || !data || !score->GetSelect())
        return;
    const unsigned char value = *static_cast<const unsigned char*>(data);
    if (code == MakeActionCode("RVSe"))
        score->ApplyRestValueToSelection(value);
    else
        score->ApplyNoteValueToSelection(value);
    score->GetSelect()->DeletePrototype();
    score->GetSelect()->ClearSelection(false);
}
