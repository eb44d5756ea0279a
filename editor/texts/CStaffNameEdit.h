#pragma once

#include "editor/texts/CMTextEdit.h"

#include <QPointer>

class CScObject;
class CScScore;
class CScStaffNameMsg;

// The in-place entry of a staff name: a text box over the view that shows the name's lines one paragraph
// each (Return starts the next line), aligned as the name is. Closing it writes the typed lines and the
// alignment into the name as one undoable step and lays the staff names out again; unchanged, nothing is
// recorded. Opened on the name a system staff shows
// (its alias), it edits the staff's name that the alias stands for.
class CStaffNameEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CStaffNameEdit(const ScEditorRequest& request);

    // The factory's maker of the staff-name slot.
    static ScInPlaceEditor* Make(const ScEditorRequest& request);
    // The name's lines up to its last one that is not empty, joined by line feeds.
    static QString LinesOf(const CScStaffNameMsg* name);

    void CloseEdit() override;

private:
    QPointer<CScScore> m_pScore;
    QPointer<CScStaffNameMsg> m_pName;
    QString m_strOriginal;
    int m_nOriginalAlign = 0;
    bool m_bClosed = false;
};
