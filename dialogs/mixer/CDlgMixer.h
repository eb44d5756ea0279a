#pragma once

#include <QDialog>
#include <QVector>

class CScScore;
class QGridLayout;
class QLabel;
class QSlider;
class QSpinBox;

// The mixer of the open score's tracks, a tool window beside the main window: one strip per staff with the
// part's name, its volume, pan, program and transposition. A moved control reports the staff's index and the
// new value through the mixer's signals; the window passes them on to what plays. Space plays and stops the
// score like the main window's Space.
class CDlgMixer : public QDialog
{
    Q_OBJECT

public:
    // The score may be null (no strips); the parent is the main window.
    CDlgMixer(CScScore* pScore, QWidget* pParent);

    CScScore* GetScore() const { return m_pScore; }
    // Builds the strips again from the score's staves, e.g. after parts or instruments changed.
    void Refill();
    int GetStripCount() const { return m_strips.size(); }
    // The name shown on a strip; empty outside the strips.
    QString GetStripName(int nStrip) const;
    QSlider* GetVolumeSlider(int nStrip) const;
    QSlider* GetPanSlider(int nStrip) const;
    QSpinBox* GetProgramBox(int nStrip) const;
    QSpinBox* GetTransposeBox(int nStrip) const;

public slots:
    // Another score in the editor frame: the mixer shows its staves.
    void onScoreChanged(CScScore* pScore);

signals:
    void mixerVolumeChanged(int nStaff, int nVolume);
    void mixerInstrumentChanged(int nStaff, int nProgram);
    void mixerPanChanged(int nStaff, int nPan);
    void mixerTransposeChanged(int nStaff, int nTranspose);

private:
    struct Strip
    {
        QLabel* pName = nullptr;
        QSlider* pVolume = nullptr;
        QSlider* pPan = nullptr;
        QSpinBox* pProgram = nullptr;
        QSpinBox* pTranspose = nullptr;
    };
    void ClearStrips();

    CScScore* m_pScore;
    QGridLayout* m_pGrid = nullptr;
    QLabel* m_pEmptyLabel = nullptr;
    QVector<Strip> m_strips;
};
