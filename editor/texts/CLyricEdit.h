#pragma once

#include "editor/texts/CMTextEdit.h"
#include "score/texts/CMTE_Property.h"

#include <QPointer>

class QIODevice;
class CMWordArray;
class CScBar;
class CScLyricMsg;
class CScObject;
class CScScore;

// The editor lyrics are typed in: a box over the score view on the line of one verse under one chord (a
// bar, a time in it and a verse). The syllable standing there is loaded and hidden under the box; at a
// place without one the box starts empty. Tab writes the syllable back as one undoable step and moves to
// the next chord or syllable of the verse, Shift+Tab (or Ctrl+Tab) to the previous one; Escape writes it
// back and closes. An emptied syllable is deleted in one step, words typed where none stood make a new
// syllable in one step, and a place left as it was records nothing.
class CLyricEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CLyricEdit(CScScore* score, QWidget* view = nullptr, CMDC* viewDC = nullptr);
    ~CLyricEdit() override;

    // The factory's maker of the lyric slot: attached to the request's bar, time and verse (and syllable),
    // shown over the request's view unless it is only loaded; a syllable only loaded is passed through the
    // editor, written back on closing as the editor writes it (one run, the bar spaced for it).
    static ScInPlaceEditor* Make(const ScEditorRequest& request);
    // The lyric editor that exists, or null: one at a time.
    static CLyricEdit* GetCurrentLyricEdit();

    // Attaches the editor to a place and finds the syllable of the verse there (the given one when it is
    // in the bar); with followSystem, a move into another system carries the verse's line over to it.
    void SetLyricPos(CScBar* bar, short time, unsigned char verse, bool followSystem, CScLyricMsg* syllable);
    // Lays the box over the view (its parent becomes view; dc the view's context, the working view's when
    // null) at its place, loads the syllable and shows the box ready for typing.
    void ShowEdit(CMDC* dc, QWidget* view);
    // The same set-up with the box, its caret and its text left hidden: the syllable is only loaded.
    void PrepareEdit(CMDC* dc, QWidget* view);
    // Moves the box to its place again (the view scrolled or the verse's line moved), keeping what is typed.
    void PlaceBox();
    // The box in device units of the context: 80 units square at 100 %, its left edge at the time's x, its
    // bottom a little under the verse's line so that the typed words stand where the syllable will.
    CMRect CalcEditRect(CMDC* dc);
    void LoadLyric();
    // The score's lyric font, else Verdana 13 black.
    CMTE_Property GetDefaultLyricProperty() const;
    // Writes the run of what was typed to the device: the syllable's face (else Calibri), the editor's
    // size, plain and black, the text (left out when empty); the styling reaches the syllable with "FtUp".
    // Returns the number of runs written, 1.
    int WriteLyricRun(QIODevice* device) const;
    // Writes the words back: changes, deletes or creates the syllable, each in one step; nothing when the
    // place stays as it was. True when the score changed.
    bool ApplyEdit();

    unsigned char GetVerse() const { return m_nVerse; }
    CScBar* GetBar() const;
    short GetTime() const { return m_nTime; }
    CScLyricMsg* GetSyllable() const;
    // From the lyrics strip while it shows, else from the bar's system staff.
    void GetVersePositions(CMWordArray* positions);

    // Write back and step; false, with nothing written, when there is nowhere to step to.
    bool MoveToNextLyric();
    bool MoveToPrevLyric();
    bool MoveToNextVerse();
    bool MoveToPrevVerse();
    void ChangeVerse(int verse, bool followSystem);
    // The strip moved to another verse: what was typed is written back in its own step, then the editor
    // takes the same place in that verse.
    // The lyrics strip works on another verse's line: the editor takes the same place in that verse, its
    // syllable stored and drawn again, and the box is parked out of sight while the line is worked on.
    void SwitchVerse(int verse, bool followSystem);
    bool IsParked() const { return m_bParked; }
    // Writes what the box holds into the attached syllable with no edit step of its own (the strip's verse
    // switch, where the box has just loaded it) and lets the syllable be drawn again.
    void StoreLyric();
    // Shows the text of a run block (the last run's) as plain text, the typing font the runs', and sizes
    // the text to it; without a block an empty text 24 wide.
    void LoadLyricRuns(QIODevice* device);
    // Moves the box so that its text stands at the rectangle's top-left corner (view pixels, as
    // CalcEditRect gives them), keeping its size.
    void MoveTextView(QRect rect);

    // ScInPlaceEditor and the key hook.
    void CloseEdit() override;
    void SetZoom(int percent) override;
    bool OnKeyDown(int key, int modifiers) override;
    bool ClosesOnEscape() const override { return true; }

private:
    bool StepTo(CScObject* target);
    void SetUp(CMDC* dc, QWidget* view);
    // The edit property of what the box holds and the run block to store: steps shared by the write-backs.
    QByteArray TypedRun(CMTE_Property* property) const;
    // The next (previous) chord or syllable of the verse, the one in the box passed over.
    CScObject* FindStop(bool forward) const;
    // To the nearest verse with a line below (1) or above (-1).
    bool StepToVerse(int direction);
    void ShowSyllableAgain();
    void RefreshViews();
    CMDC* ViewDC() const;
    QWidget* View() const;

    QPointer<CScScore> m_pScore;
    QPointer<QWidget> m_pView;
    CMDC* m_pViewDC = nullptr;
    QPointer<CScObject> m_pBar;
    short m_nTime = 0;
    unsigned char m_nVerse = 0;
    QPointer<CScLyricMsg> m_pSyllable;
    // The words loaded at the place, to tell whether anything was typed.
    QString m_strLoaded;
    bool m_bClosed = false;
    bool m_bParked = false;
    bool m_bPassThrough = false;
};
