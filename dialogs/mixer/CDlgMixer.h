#pragma once

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

class CMixerTrackItem;
class CScScore;
class QLabel;
class QScrollArea;

// The mixer: a tool window beside the main window with one row (CMixerTrackItem) for every staff of a score,
// under a header of column titles. A row acts on its staff's whole part. The mixer keeps the rows consistent
// with each other (one soloed row at a time, Mute boxes locked while a row is soloed, one sound per MIDI
// channel), rebuilds them when the score or its instruments change, and passes the values that playback must
// hear at once on as its own signals, each with the part's MIDI channel. Space plays and stops the score like
// the main window's Space.
class CDlgMixer : public QDialog
{
    Q_OBJECT

public:
    // The score may be null (no rows); the parent is the main window.
    CDlgMixer(CScScore* pScore, QWidget* pParent);
    ~CDlgMixer() override;

    CScScore* GetScore() const { return m_pScore; }
    // Builds every row again from the score's staves. Never from inside a row's own signal: the rows go at once.
    void FillTracks();
    // True while a row's name field has the keyboard focus: Space then types a blank instead of playing.
    bool IsPartNameEditing() const;
    // The column titles in the interface's language.
    void Retranslate();
    // The rows, top to bottom.
    QList<CMixerTrackItem*> GetTrackItems() const;

    // Hides the window and reports the result it held, then holds 0: closing by the user reports 0, and the
    // main window's own close, which sets its code first, reports that code.
    void reject() override;

signals:
    void mixerPlayValueChanged();
    void mixerVolumeChanged(int nChannel, int byVolume);
    void mixerInstrumentChanged(int nChannel, int byInstrument);
    void mixerPanChanged(int nChannel, int byPan);
    void mixerTransposeChanged(int nStaffNo, int nTranspose);
    void mixerVolumeToUpdate();
    void mixerPanToUpdate();

public slots:
    void trackItem_soloChanged(const CMixerTrackItem* trackItem);
    void trackItem_channelChanged(const CMixerTrackItem* trackItem);
    void trackItem_instrumentChanged(const CMixerTrackItem* trackItem);
    // Another score in the editor frame: the mixer shows its staves.
    void onScoreChanged(CScScore* pNewScore);
    // The score's parts or instruments changed (queued): the rows are refreshed, or rebuilt when the number of
    // staves changed.
    void onScoreInstrumentChanged();
    void onTrackItemPlayValueChanged();
    void onTrackItemVolumeChanged(int nChannel, int byVolume);
    void onTrackItemInstrumentChanged(int nChannel, int byInstrument);
    void onTrackItemPanChanged(int nChannel, int byPan);
    void onTrackItemTransposeChanged(int nStaffNo, int nTranspose);
    void RefreshScore();

private:
    void SetupForm();
    void ConnectScore(CScScore* pOldScore);
    void CheckChannelInstruments();

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* m_apHeaders[8] = {};
    QScrollArea* scrollArea_Tracks = nullptr;
    QWidget m_widgetTracks;
    QVBoxLayout m_layoutTracks;
    CScScore* m_pScore;
    QMetaObject::Connection m_instrumentLink;
    QMetaObject::Connection m_destroyedLink;
};
