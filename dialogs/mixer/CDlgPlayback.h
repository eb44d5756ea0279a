#pragma once

#include <QDialog>
#include <QStringList>

class CScScore;
class QComboBox;
class QLabel;

// The playback panel, a tool window beside the main window: the caret bar of the score being played, its first
// tempo and the feel of the play. Picking a feel reports its index (feelChosen), which the main window takes
// into its own feel box. Space plays and stops the score like the main window's Space.
class CDlgPlayback : public QDialog
{
    Q_OBJECT

public:
    // The parent is the main window; the feels are the names the feel box lists, index = feel kind.
    CDlgPlayback(const QStringList& feels, QWidget* pParent);

    // The score the panel follows (a document's current score); null shows no bar and no tempo.
    void SetScore(CScScore* pScore);
    CScScore* GetScore() const { return m_pScore; }
    // The feel box set without reporting it back.
    void SetFeelIndex(int nIndex);
    int GetFeelIndex() const;
    QComboBox* GetFeelBox() const { return m_pFeelBox; }
    QString GetBarText() const;
    QString GetTempoText() const;

public slots:
    // Bar numbers count from 1.
    void OnCmd_SetBarNumber(int nBar);
    void OnCmd_ChangeFirstTempo(int nTempo);

signals:
    void feelChosen(int nIndex);

private:
    CScScore* m_pScore = nullptr;
    QLabel* m_pBarLabel = nullptr;
    QLabel* m_pTempoLabel = nullptr;
    QComboBox* m_pFeelBox = nullptr;
};
