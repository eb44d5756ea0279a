#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScScore;
class QScrollBar;

// The editor frame: the widget of the main window's score scroll area, which holds the score views of the
// open document. The main window's form creates it without a parent and hands it to the scroll area.
class CFrameView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    // The parent may be null: the scroll area that takes the frame becomes its parent.
    explicit CFrameView(QWidget* pParent = nullptr);

    // --- What the main window asks of the frame so far (the score view itself lives here later). ---
    // The scroll bars of the scroll area that holds the frame; null while the frame sits in none.
    QScrollBar* GetHorizontalScrollBar() const;
    QScrollBar* GetVerticalScrollBar() const;
    // Layout automation while editing: the bar widths, bars per system and systems per page follow the notes.
    void SetAutoBarWidth(bool bOn) { m_bAutoBarWidth = bOn; }
    void SetAutoBarsPerSystem(bool bOn) { m_bAutoBarsPerSystem = bOn; }
    void SetAutoSystemsPerPage(bool bOn) { m_bAutoSystemsPerPage = bOn; }
    bool GetAutoBarWidth() const { return m_bAutoBarWidth; }
    bool GetAutoBarsPerSystem() const { return m_bAutoBarsPerSystem; }
    bool GetAutoSystemsPerPage() const { return m_bAutoSystemsPerPage; }
    // The score of the open document; null without one. Not owned.
    CScScore* GetCurrentScore() const { return m_pCurrentScore; }
    void SetCurrentScore(CScScore* pScore) { m_pCurrentScore = pScore; }

private:
    bool m_bAutoBarWidth = false;
    bool m_bAutoBarsPerSystem = false;
    bool m_bAutoSystemsPerPage = false;
    CScScore* m_pCurrentScore = nullptr;
};
