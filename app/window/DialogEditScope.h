#pragma once

#include "score/core/CScActionManager.h"

#include <QPointer>

class CScScore;

// For a dialog that changes the score while it is open (each of its buttons one edit): whatever it changed
// is kept as one undo step when the user closes it with OK, and taken back, with the window's unsaved mark
// as it was, when the user cancels. Made before the dialog runs, closed once after.
class DialogEditScope
{
public:
    explicit DialogEditScope(CScScore* pScore);
    DialogEditScope(const DialogEditScope&) = delete;
    DialogEditScope& operator=(const DialogEditScope&) = delete;

    // True when the dialog's changes were kept and the score differs from the one the scope met.
    bool Close(bool bAccepted);

private:
    QPointer<CScScore> m_pScore;
    CScActionManager::Checkpoint m_checkpoint;
    bool m_bSavedBefore = false;
};
