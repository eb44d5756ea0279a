#pragma once

#include <QMenu>
#include <QWidget>

class CScPart;
class CScScore;
class CScStaff;
class QAction;
class QCheckBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QToolButton;

// One row of the mixer, made for one staff but acting on the staff's whole part: every value it writes goes
// to all staves of the part, so the two rows of a piano move the same two staves. Volume, pan, Mute, Solo,
// channel and name are written straight into the score, without an undo step; the instrument is one undo
// step; the transposition is only reported (the editor frame writes it). Every change is reported by a
// signal that the mixer turns into its own.
//
// A staff's play mode is 0 (plays), 1 (muted) or 2 (solo); its mute flag remembers the Mute choice while the
// staff is soloed.
class CMixerTrackItem : public QWidget
{
    Q_OBJECT

public:
    // The second argument is not used: the mixer's layout adopts the row.
    CMixerTrackItem(CScStaff* pStaff, QWidget* pParent);
    ~CMixerTrackItem() override;

    // The channel the part's first staff plays on, 0-based; -1 without staves.
    int GetChannel() const;
    // The score-wide number of the part's first staff; -1 without staves.
    int GetStaffNo() const;
    int GetProgramNo() const;
    bool IsSolo() const;
    void SetMuteEnabled(bool bEnabled);
    // Unticks Solo, writing the solo-off state into the staves but reporting nothing.
    void ClearSoloSilently();
    bool IsPartNameFocused() const;
    // Shows the part's state again (after an instrument change elsewhere) without firing any handler.
    void RefreshFromScore();
    CScPart* GetPart() const { return m_pPart; }
    // The staff the row was made for.
    CScStaff* GetStaff() const { return m_pStaff; }
    // Marks every page of the score for repainting and repaints the editor frame; either may be missing.
    static void RepaintScore(CScScore* pScore);

signals:
    void soloChanged(const CMixerTrackItem* trackItem);
    void channelChanged(const CMixerTrackItem* trackItem);
    void instrumentChanged(const CMixerTrackItem* trackItem);
    void trackItemPlayValueChanged();
    void trackItemVolumeChanged(int nChannel, int byVolume);
    void trackItemInstrumentChanged(int nChannel, int byInstrument);
    void trackItemPanChanged(int nChannel, int byPan);
    void trackItemTransposeChanged(int nStaffNo, int nTranspose);
    void trackItemPartNameChanged();

public slots:
    void lineEdit_PartName_editingFinished();
    void horizontalSlider_Volume_valueChanged(int nValue);
    void horizontalSlider_Pan_valueChanged(int nValue);
    void checkBox_Mute_stateChanged(int nState);
    void checkBox_Solo_stateChanged(int nState);
    void spinBox_Channel_valueChanged(int nNewVal);
    void spinBox_Transpose_valueChanged(int nNewVal);
    void instrumentSubMenu_triggered(QAction* action);
    // After another row moved: this row shows its part's values again. Nothing is written, nothing fires.
    void horizontalSlider_Volume_update();
    void horizontalSlider_Pan_update();

private:
    struct PartState
    {
        int nVolume = 0;
        int nPan = -64;
        bool bMute = false;
        bool bSolo = false;
        int nChannel = 0; // 1-based, as shown
        int nTranspose = 0;
        QString strName;
    };
    PartState ReadPartState() const;
    void SetupForm();
    void InitControls();
    void UpdateControls();
    void ApplySolo(int nState);
    void BuildInstrumentMenu();
    void SelectCurrentInstrument();
    static QAction* FindInstrumentAction(QWidget* pMenu, const QString& name);
    static void SetActionTicked(QAction* pAction, bool bTicked);
    // The first staff of the part, or null.
    CScStaff* FirstStaff() const;

    CScPart* m_pPart;
    CScStaff* m_pStaff;
    QMenu m_menuInstrument;
    QAction* m_pCheckedAction = nullptr;
    bool m_bSilent = false;

    QLineEdit* lineEdit_PartName = nullptr;
    QSlider* horizontalSlider_Volume = nullptr;
    QCheckBox* checkBox_Mute = nullptr;
    QCheckBox* checkBox_Solo = nullptr;
    QSpinBox* spinBox_Channel = nullptr;
    QToolButton* toolButton_Instrument = nullptr;
    QSlider* horizontalSlider_Pan = nullptr;
    QSpinBox* spinBox_Transpose = nullptr;
};
