// The score's share of selecting: the object a symbol hands over on a press, the context menu and the paste
// states that every press clears.
#include "score/root/CScScore.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"

namespace {

constexpr int kEditActionNames = 4;
constexpr int kSelectionChangeName = 0;

} // namespace

void CScScore::ResetPastedState()
{
    m_bPastedByRKey = false;
    m_bPastedByFirstRKey = false;
    m_bPastedByMiddleButton = false;
    m_bPastedAtNewPlace = false;
    m_bShouldElaborate = false;
    m_bRepeatSeriesCopied = false;
}

bool CScScore::AddContextMenuItems(QMenu* menu)
{
    return m_pSelect ? m_pSelect->AddContextMenuItems(menu) : false;
}

void CScScore::SelectObject(CScObject* object)
{
    CScSelect* select = GetSelect();
    if (!object || !select)
        return;
    object->SetFlag(kFlagEditStarted, true, false);
    object->Invalidate();
    CScObject* parent = object->GetSuperObject();
    const bool insideSelectedNote = parent &&
                                    (parent->IsKindOf(ScKind::kStem) || parent->IsKindOf(ScKind::kRest)) &&
                                    select->IsObjectSelected(parent);
    if (select->GetSelectedCount() > 1 || insideSelectedNote) {
        // One undoable step: what was selected goes, the object alone stays.
        CMString name = object->GetKindName() + LoadTableString(kEditActionNames, kSelectionChangeName);
        const bool opened = CScActionProcess::StartProcess(CScSelect::SelectActionCode(), this, &name, false);
        select->ClearSelection(false);
        select->AddSelectObject(object, false);
        if (opened)
            CScActionProcess::EndProcess(true, select, this, true);
    }
    // The gesture works on a copy. The object is not drawn while it is edit-started: its area, invalidated
    // above, is painted again by the view as soon as the move that selected it returns.
    select->CreatePrototype(object);
}
