#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "score/playback/CScScoreLock.h"

#include <memory>

class CMDC;
class CMRect;
class CScObject;
class CScPage;
class CScScore;
class CScoreView;
class CScScoreToMidi;
class QIODevice;

// The editor's document: the book of one score (the main score, whose part scores live inside it), the score
// the view shows (the main score or one of its part scores), the file it was last saved to and its title.
// The frame makes one around every score it attaches and deletes it, which stops its playback, when the next
// one comes.
//
// The document saves the raw book stream (the score chunk), never the project archive: the main window saves
// projects through the archive writer.
class CScoreDoc : public QObject
{
    Q_OBJECT

public:
    // owned: the document deletes the score with itself. A score that a scan project keeps stays the
    // project's.
    CScoreDoc(CScScore* score, bool owned);
    ~CScoreDoc() override;

    // The main score of the book, null without one.
    CScScore* GetScore() const { return m_pScore; }
    // The score the view shows: a part score while one is shown, else the main score.
    CScScore* GetCurrentScore() const;
    void SetCurrentScore(CScScore* score);
    bool IsPartScoreShown() const;

    void SetScoreView(CScoreView* view);
    CScoreView* GetScoreView() const;

    QString GetFullPathFileName() const { return m_pathName; }
    QString GetDocTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    // Unsaved changes of the book (the main score answers for its part scores).
    bool IsModified() const;

    // Writes the book to path through a "~$" file beside it that replaces the target in one rename. On
    // success the path and title follow the file and the book counts as saved. On failure the old file is
    // left as it was, no "~$" file remains, the user is told that the file cannot be saved and error (when
    // given) holds the text shown.
    // No time-stamped copy of the document is written anywhere in the program, so the document keeps no
    // name of one to remove when it goes.
    bool SaveAs(const QString& path, QString* error = nullptr);
    // Before a save: the open in-place editors close with what they hold, and a play of this document stops.
    void PrepareSave();
    // SaveAs to the present path, once that file and a "~$" file beside it can be written; without a path
    // the user is asked for a name (false when cancelled). A refused file or folder is shown to the user as a
    // warning, whose text error (when given) gets.
    bool Save(QString* error = nullptr);
    // Asks the user for the name to save under, proposing path (the title when empty), into path. False when
    // cancelled (error empty), or when the chosen file cannot be written or created: then the user is
    // warned and error gets the warning's text.
    bool AskSaveFileName(QString& path, QString* error = nullptr);
    // Before the document goes: asks whether to save unsaved changes of the book. True when the caller may
    // go on (saved, or the user declined); false when cancelled or the save failed. While a part score is
    // shown the question covers the main score and its part scores, whose changes would go with the book.
    bool SaveModified();
    // The text of the save question.
    QString SaveQuestionText() const;
    bool IsSavedOnce() const { return m_bSavedOnce; }
    void SetSavedOnce(bool on) { m_bSavedOnce = on; }
    // The temporary name a save of path writes first.
    static QString TemporaryPathFor(const QString& path);
    // True when a file may be made at path: the folder exists and is writable and the name is usable. The test
    // leaves nothing behind.
    static bool IsWritablePath(const QString& path);

    // Draws the shown score's visible pages into dc as the score draws itself for the view: the page shadows
    // of the view's page arrangement mode, then the pages with their backgrounds, contents and frames. When a
    // clip rectangle (drawing plane) is given, only the pages and objects that meet it are drawn; the score
    // holds it only for this drawing.
    void DrawScore(CMDC* dc, int pageViewMode = 0, const CMRect* clip = nullptr);

    // The page the rulers and the play caret follow: the page of the playing bar while playing, else the page
    // of the current bar, else the score's current page.
    CScPage* GetShownPage() const;
    // The page of the playing bar on the first staff, null unless this document plays.
    CScPage* GetPlayingPage() const;

    // The one document that plays or records, null when none.
    static CScoreDoc* GetPlayingDoc();
    static void SetPlayingDoc(CScoreDoc* doc);
    bool IsPlayingDoc() const { return GetPlayingDoc() == this; }
    bool IsRecording() const { return m_bRecording && IsPlayingDoc(); }
    void SetRecording(bool on) { m_bRecording = on; }
    // Playing position, kept by the timer from the player's status: the bar column played, -1 when none, and
    // the time inside it (ticks) of the onset last sounded. A new bar starts at its time 0.
    int GetPlayBarIndex() const { return m_nPlayBar; }
    void SetPlayBar(int bar)
    {
        m_nPlayBar = bar;
        m_nPlayTime = 0;
    }
    int GetPlayTime() const { return m_nPlayTime; }
    void SetPlayTime(int ticksInBar) { m_nPlayTime = ticksInBar; }
    // The playing position as a zero-width rectangle over the playing bar's whole system, at the x of the
    // playing time (model units, absolute); null when there is no playing bar.
    QRect GetPlayCaretRect() const;
    // Playback control: the document's renderer plays the shown score from a bar on (a new play stops any
    // other document's); the timer follows the player.
    // The frame's play commands check the synthesizer first; the mixer's channel changes go from the frame
    // straight to the playing renderer.
    void StartPlay(int fromBar);
    // Before a play command: in the notation layout the player checks its synthesizer, and without a score or
    // a player there is no play; in any other layout there is nothing to prepare.
    bool PreparePlay();
    // The staff the renderer leaves silent and counts in for: the recorded one while recording, else -1.
    int RecordedStaff() const;
    // The same from a play position (a place in the play order, where a repeated bar comes twice).
    void StartPlayAtPosition(int position);
    // Stops playing; a recording ends in its conversion into notation (FinishRecording), a play leaves the
    // caret on the bar where it began or where it stopped (PlaceCaretAfterPlay).
    void StopPlay();
    // Real-time recording from a bar into a staff (score-wide number): the recording is made, playback
    // starts where the bar is first heard, and that play position opens the recorded range.
    void StartRecording(int fromBar, int staffNo);
    // After the stop of a recording: takes what the inputs still hold, closes them, removes the markers,
    // and in one edit transaction clears the recorded bars (their rests, and the notes of the written voice
    // after the first bar) and writes the recording there; the project counts as changed. The recording is
    // released in every case.
    void FinishRecording();
    // Plays the score again from its start once the play reached its end. The player keeps its tempo
    // percentage and transposition over a stop, so nothing needs restoring around the new start.
    void RestartPlay();
    int GetPlayStartCount() const { return m_nPlayStarts; }
    CScScoreToMidi* GetScoreToMidi() const { return m_pScoreToMidi.get(); }
    // Writes the shown score as a Standard MIDI File, repeats unrolled; a play of this document stops first.
    void ExportMidiFile(QIODevice* out);
    // The lock the book's edits and the renderer's worker share (attached to the main score while the
    // document lives).
    CScScoreLock* GetScoreLock() { return &m_scoreLock; }

private:
    // After a play: the caret goes back to the play's first bar when the preference to go back to the
    // original position is on or the view does not follow the play, else to the bar last played.
    void PlaceCaretAfterPlay(int lastBar);
    // Before a play starts: open in-place editors close with what they hold, a selection other than a bar
    // range goes, the view leaves note input, and a recording hides the empty-bar rests.
    void PrepareScoreForPlay();
    // The empty-bar rests come back as the user had them before the recording hid them.
    void RestoreRestsAfterRecording();

    CScScore* m_pScore = nullptr;
    bool m_bOwned = false;
    QPointer<CScScore> m_pCurrentScore;
    QPointer<CScoreView> m_pView;
    QString m_pathName;
    QString m_title;
    int m_nPlayBar = -1;
    int m_nPlayStartBar = 0;
    int m_nPlayStarts = 0;
    bool m_bRecording = false;
    bool m_bSavedOnce = true;
    bool m_bRepeating = false;
    CScScoreLock m_scoreLock;
    std::unique_ptr<CScScoreToMidi> m_pScoreToMidi;
    int m_nPlayTime = 0;
};
