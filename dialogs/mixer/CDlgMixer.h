#pragma once

#include <QDialog>

class CScScore;

// The mixer of the open score's tracks, a tool window beside the main window. So far it is the window and its
// Space key, which plays and stops the score like the main window's Space.
class CDlgMixer : public QDialog
{
    Q_OBJECT

public:
    // The score may be null; the parent is the main window.
    CDlgMixer(CScScore* pScore, QWidget* pParent);

    CScScore* GetScore() const { return m_pScore; }

private:
    CScScore* m_pScore;
};
