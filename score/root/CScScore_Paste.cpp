// The score's repeat paste: its own clipboard handler and the places where the next copy goes.
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScBar.h"

CScClipboard* CScScore::GetClipboard()
{
    if (!m_pClipboard)
        m_pClipboard = std::make_unique<CScClipboard>(this);
    return m_pClipboard.get();
}

CScBar* CScScore::GetNextPastedBar() const
{
    return m_pNextPastedBar.data();
}

void CScScore::SetNextPastedBar(CScBar* bar)
{
    m_pNextPastedBar = bar;
}

void CScScore::RepeatPaste()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    CScClipboard* clipboard = GetClipboard();
    if (!m_bRepeatSeriesCopied && !select->IsAnySelected()) {
        // Nothing copied and nothing to copy: the entry on the user's clipboard is repeated; the reader
        // refuses one that is not ours or not whole.
        m_bPastedByRKey = true;
        clipboard->Paste(false);
        m_bPastedByRKey = false;
        return;
    }
    if (!m_bRepeatSeriesCopied) {
        // A single selected note (or head of one) is worked out again after each paste.
        const QVector<CScSelectItem*> items = select->GetItems();
        m_bShouldElaborate = select->IsObjectSelectMode() && items.size() == 1 &&
                             (select->GetFirstSelectedObject(ScKind::kStem, 0) ||
                              select->GetFirstSelectedObject(ScKind::kNoteHead, 0));
        if (select->IsObjectSelectMode()) {
            select->ReduceToChords();
            if (!select->IsAnySelected())
                return;
        }
        m_repeatPayload = clipboard->CopyToBytes();
        m_bRepeatSeriesCopied = true;
        m_bPastedByFirstRKey = true;
        m_pNextPastedBar = nullptr;
    }
    m_bPastedByRKey = true;
    clipboard->PasteBytes(m_repeatPayload, false);
    m_bPastedByRKey = false;
    m_bPastedByFirstRKey = false;
}
