#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <vector>

class CCustomSliderStyle;
class CClickableLabel;
class CDoubleClickSlider;
class CScBar;
class CScScore;
class CScTempoMsg;
class CScoreDoc;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

// The floating playback panel of the editor ("Playback"): buttons that run the frame's play from the first
// bar, play from the caret, pause (stop) and record; a position slider between the current and the end
// position (minutes and seconds, or bar numbers after a click on either label); a tempo slider of 50 to 150 %
// of the base tempo with its readout; the switches for playing regardless of repeat signs and for the click
// while playing and recording; and the feel box. It plays nothing itself: positions are whole seconds at the
// base tempo over the list of bars as they are played, and it follows the player on two timers (the position
// every 100 ms while playing, the play state every 500 ms).
class CDlgPlayback : public QDialog
{
    Q_OBJECT

public:
    // One bar as played: start and length in ms at the base tempo (-1 without a player), the total of the
    // list, its 1-based place in the list, its column and the column's first visible bar.
    struct BarRecord
    {
        int nStartTime = -1;
        int nLength = -1;
        int nTotalTime = -1;
        int nNumber = -1;
        int nColumn = -1;
        CScBar* pBar = nullptr;
    };

    // The parent is the main window; the feels are the names of the feel box, index = feel kind.
    CDlgPlayback(const QStringList& feels, QWidget* pParent);
    ~CDlgPlayback() override;

    // Binds the panel to a document and its current score (null is ignored), refreshes it from the start.
    void SetDocument(CScoreDoc* pDoc);
    CScScore* GetScore() const;
    CScoreDoc* GetDocument() const;
    // Re-reads the score (not while the bound document plays); resetPosition puts the position slider at 0.
    void RefreshPanel(bool resetPosition);
    // The feel box set without reporting it back.
    void SetFeelIndex(int nIndex);
    int GetFeelIndex() const;
    QComboBox* GetFeelBox() const { return m_pFeelBox; }
    void Retranslate();
    // Hides the panel and reports its result through finished(); -1 (set by the window before deleting it)
    // passes on.
    void reject() override;

    int GetBaseTempo() const { return m_nTempo; }
    int GetPlayTempo() const { return m_nPlayTempo; }
    const std::vector<BarRecord>& GetBarList() const { return m_aBars; }
    // Minutes and seconds of a time in ms ("1:15").
    static QString FormatTime(int ms);

public slots:
    void OnCmd_Play();
    void OnCmd_Pause();
    void OnCmd_Reset();
    void OnCmd_PlayStart();
    void OnCmd_LabelClicked();
    void OnCmd_StartStopRecord();
    void OnCmd_RegardlessRepeat();
    void OnCmd_TempoDoubleClicked();
    void OnCmd_MetronomeWhenPlaying();
    void OnCmd_PlayingSliderPressed();
    void OnCmd_PlayingSliderReleased();
    void OnCmd_MetronomeWheneRecording();
    // The caret moved to bar nNum, counted from 1.
    void OnCmd_SetBarNumber(int nNum);
    void OnCmd_ChangeFirstTempo(int nTempo);
    void OnCmd_FeelBoxChanged(int nValue);
    void OnCmd_TempoSliderMovedOrChanged(int nValue);
    void OnCmd_PlayingSliderMovedOrChanged(int nValue);
    void CheckIsPlaying();
    void CheckPlayingPosition();

signals:
    // A feel picked in the panel, for the main window's feel box.
    void feelChosen(int nIndex);

private:
    void BuildForm();
    void ApplyTexts();
    void ShowNoteImage();
    void BuildBarList();
    int GetTotalTime() const;
    BarRecord FindBarAtTime(int ms) const;
    BarRecord GetBarAt(int index);
    bool IsAtEnd(int ms) const;
    void ShowCurrentTime(int ms);
    void ShowEndTime();
    void ShowTempo();
    void SetControlState(bool bStopped);
    void UpdateRecordButtons();
    void SetPlayingSliderTime(int ms);
    void CheckTempo();
    void AdoptTempo(int tempo);
    void ApplyPlayTempo();
    void JumpToBar(const BarRecord& record, bool bRestart);
    void FillFeelBox();
    bool IsBoundDocPlaying() const;

    // Guarded: the panel outlives the scores and documents it was bound to.
    QPointer<CScScore> m_pScore;
    QPointer<CScoreDoc> m_pDoc;
    CScTempoMsg* m_pFirstTempoMsg = nullptr;
    QTimer* m_pPositionTimer = nullptr;
    QTimer* m_pStateTimer = nullptr;
    int m_nTempo = 120;
    int m_nPlayTempo = 120;
    bool m_bShowTime = true;
    bool m_bSliderBusy = false;
    bool m_bRegardlessRepeat = false;
    std::vector<BarRecord> m_aBars;
    QStringList m_feels;

    CClickableLabel* m_pCurrentTime = nullptr;
    QSlider* m_pSeconds = nullptr;
    CClickableLabel* m_pEndTime = nullptr;
    CDoubleClickSlider* m_pTempoSlider = nullptr;
    QToolButton* m_pResetDefault = nullptr;
    QLabel* m_pTempoLabel = nullptr;
    QLabel* m_pNoteSymbol = nullptr;
    QLabel* m_pTempoValue = nullptr;
    QToolButton* m_pPlayFromFirstBar = nullptr;
    QToolButton* m_pPlay = nullptr;
    QToolButton* m_pPause = nullptr;
    QToolButton* m_pRecord = nullptr;
    QToolButton* m_pRegardlessRepeat = nullptr;
    QToolButton* m_pClickWhenPlaying = nullptr;
    QToolButton* m_pClickWhenRecording = nullptr;
    QComboBox* m_pFeelBox = nullptr;
    CCustomSliderStyle* m_pSecondsStyle = nullptr;
    CCustomSliderStyle* m_pTempoStyle = nullptr;
};
