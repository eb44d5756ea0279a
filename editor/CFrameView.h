#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CCornerView;
class CHRulerView;
class CLyricsCtrlView;
class CScObject;
class CScPartScore;
class CScScore;
class CScoreDoc;
class CScoreView;
class CVRulerView;
class QScrollArea;
class QScrollBar;
class QToolButton;

// The score that the editor frame's next new document takes instead of a default one; that document owns it
// from then on and the pointer goes back to null. Until then the score belongs to the pointer.
extern CScScore* g_pNewDocScore;

// The editor frame: the widget of the main window's score scroll area. It holds one score document, the score
// view that shows it, the two rulers with the corner box between them, and the lyrics strip over the view.
// The frame reaches the scroll area (and its bars) as its parent widget's parent widget and sizes itself to
// what the view shows; the main window's form creates it without a parent and hands it to the scroll area.
//
// Grid: row 0 the corner box and the horizontal ruler, row 1 the vertical ruler and the score view.
class CFrameView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    static constexpr int kRulerThickness = 25;

    // The parent may be null: the scroll area that takes the frame becomes its parent.
    explicit CFrameView(QWidget* pParent = nullptr);
    ~CFrameView() override;

    CScoreDoc* GetScoreDoc() const { return m_pDoc; }
    CScoreView* GetScoreView() const { return m_pView; }
    CHRulerView* GetHRulerView() const { return m_pHRuler; }
    CVRulerView* GetVRulerView() const { return m_pVRuler; }
    CCornerView* GetCornerView() const { return m_pCorner; }
    // The button in the corner box that switches the rulers' unit; it names the unit they show.
    QToolButton* GetRulerUnitButton() const { return m_pRulerUnit; }
    CLyricsCtrlView* GetLyricsStrip() const { return m_pLyricsStrip; }
    // The main window's score scroll area, null while the frame is not in one.
    QScrollArea* GetScrollArea() const;
    // The scroll bars of the scroll area that holds the frame; null while the frame sits in none.
    QScrollBar* GetHorizontalScrollBar() const;
    QScrollBar* GetVerticalScrollBar() const;
    // The document's current score, null without one.
    CScScore* GetCurrentScore() const;
    // Pages of the view's score; 0 without one.
    int GetPageCount() const;

    // Replaces the document by a new one around the score (a recognition's or an opened project's). With
    // owned the document deletes the score; a score that a scan project keeps stays the project's. Emits
    // scoreChanged. True when a document exists.
    bool AttachDocument(CScObject* score, bool owned = false);
    // Replaces the document by one around the waiting prepared score (g_pNewDocScore), else around a new
    // default score of 50 bars; owned either way.
    bool NewDocument();
    void DeleteDocument();

    // Layout automation while editing: the bar widths, bars per system and systems per page follow the notes.
    // The switches are the general preferences that every re-flow reads.
    void SetAutoBarWidth(bool bOn);
    void SetAutoBarsPerSystem(bool bOn);
    void SetAutoSystemsPerPage(bool bOn);
    bool GetAutoBarWidth() const;
    bool GetAutoBarsPerSystem() const;
    bool GetAutoSystemsPerPage() const;

    bool GetRulerShowInfo() const { return m_bRulersShown; }
    void SetRulerShowInfo(bool shown);
    // Ruler unit: 0 inches, anything else centimetres.
    int GetRulerKind() const { return m_nRulerKind; }
    void SetRulerKind(int kind);

    // Sizes the frame for a view content of w x h pixels (the rulers come on top).
    void SetMinimumForContent(int w, int h);
    // The frame fills the scroll area's viewport.
    void FitToViewport();

    // True when the user chose to go on correcting bars with wrong note counts; false when there is nothing
    // to report or the user chose to proceed.
    static bool CheckIncompleteMeasures(QWidget* parent, CScScore* score);
    // After a recognition: pages whose right margin is under 10 mm grow by 10 mm, and the systems of pages
    // whose first system starts within 10 mm of the top move down by 10 mm (20 mm with doubleShift). Answers
    // the number of pages.
    int AdjustRecognizedPages(bool doubleShift);
    // True when the current score has, or now gets, a first tempo mark that plays at 20 to 350.
    bool EnsureFirstTempo();

    // ---- File, export and import commands (CFrameView_FileCommands.cpp, CFrameView_Export.cpp,
    // CFrameView_NoteList.cpp). "name" is the main window's current file name.
    // Ends the placing of a symbol: the view's selection tool again.
    void SelectArrowTool();
    // Older project files: the save creates the chosen file empty, the open reads nothing.
    void SaveOmcFile();
    void OpenOmcFile();
    // The combined save: MusicXML, MIDI or the note list by the chosen name's extension.
    void ExportFile(bool unattended, QString& name);
    void ExportMusicXml(QString& name);
    void ExportMidi(QString& name);
    // Reads a MusicXML file into the score behind a progress notice; the flag takes the reader's answer.
    void ImportMusicXml(const QString& path, CScScore* score, bool* result);
    // The default name of the MusicXML and MIDI exports: the remembered folder (else the current one) and the
    // first page label without its extension, or the folder alone without a label.
    static QString DefaultExportName(const QString& rememberedFolder, const QString& firstLabel,
                                     const QString& extension);
    // What names an export of the score: the first page label, else (a score written from nothing has no
    // pages read) the score's title with the characters no file name takes left out; empty without either.
    static QString ExportLabelOf(const QString& firstLabel, CScScore* score);
    // Stores the folder of the chosen path under the setting, unless it has none.
    static void RememberExportFolder(const QString& settingsKey, const QString& chosenPath);
    // Writes the shown score as a Standard MIDI File; the old file stays when the write fails.
    bool WriteMidiFile(const QString& path);
    // Audio of the shown score, rendered offline through a synthesizer of its own with the SoundFont of the
    // settings (CFrameView_Audio.cpp). Both stop any playback first; a failed export keeps the old file.
    void ExportMp3(QString& name);
    void ExportWav();
    // The current file name without its folder and extensions, as the audio exports name their files.
    static QString AudioBaseName(const QString& currentFileName);
    // Hands the score to another notation program: writes it as MusicXML into the export folder and starts
    // the program (an executable, or a desktop entry whose Exec line names it) on that file without waiting.
    // An empty fileName becomes a fresh braced UUID. False when the file or the start failed.
    bool ExportToNotationEditor(const QString& applicationPath, QString& fileName);
    // The folder the hand-over writes into: the application-data location and "/TempFiles/".
    static QString NotationEditorExportFolder();
    // The program and its arguments for a file: a desktop entry's Exec line with its field codes filled, or
    // the executable with the file as its one argument. Empty program when the entry cannot be used.
    static QStringList NotationEditorCommand(const QString& applicationPath, const QString& filePath);
    // The note list: one row per note head, rest and marked symbol with its box in page-image pixels.
    // imageSizes holds the width and height of each page's image (0 x 0 or missing: model units). False
    // when the file cannot be written; an existing file is then left as it was.
    static bool ExportNoteList(const QString& path, CScScore* score, const QVector<QSize>& imageSizes = {});
    static QString GetNoteTypeName(int noteType);
    static QString GetNoteStepName(class CScBar* bar, class CScNoteHead* head, int clefType);
    static QString GetNoteOctave(class CScBar* bar, class CScNoteHead* head, int clefType);
    static QString GetDiatonicStepName(int step);
    static QString GetSharpStepName(int pitchClass);
    static QString GetFlatStepName(int pitchClass);

public slots:
    bool OnCmd_Save();
    bool OnCmd_SaveAs();
    void OnCmd_Preview() {}

signals:
    void scoreChanged(CScScore* pNewScore);

public slots:
    void OnCmd_ZoomIn();
    void OnCmd_ZoomOut();
    // "VMD0" to "VMD4".
    void OnCmd_PageViewMode(const QString& code);
    // The pages in a row fitted to the view's height, or in a column fitted to its width.
    void OnCmd_FitHeight();
    void OnCmd_FitWidth();
    // ---- The frame's buttons (CFrameView_Buttons.cpp). The ruler switches keep the general preferences in
    // step, so the next start shows the rulers as they were left.
    void OnCmd_ShowHideRuler();
    void OnCmd_RulerUnit();
    // Outside the notation and scan layouts nothing: otherwise the rulers and their unit as the preferences
    // hold them. The frame is built before a layout is chosen, when this has nothing to do, and the window
    // does not call it later: the layouts show the rulers themselves (closing the scan view and closing a
    // project switch them on), and the unit starts in inches until the corner button switches it.
    void ApplyRulerPreferences();
    void OnCmd_PrevMeasBtn();
    void OnCmd_NextMeasBtn();
    // Closes every open in-place editor of the view's score.
    void OnCmd_VoiceBtn();
    // Only before a layout is chosen: editing on in the view and in the preferences, the rulers shown, the
    // edit tool window asked for when its preference wants it.
    void OnCmd_EditBtn();
    // The part score of the current staff's part, made when missing (no undo step), for a second window.
    void SwitchPartScore();
    // The program has no second score window: these change nothing.
    void ShowFriendWindow(CScScore* activePartScore);
    void SwitchFriendWindow();
    // Playback of the shown score (CFrameView_Play.cpp): from the bar of the selection or the caret (in an
    // ossia, from the first bar of the first page on that has a system), from the start, and the stop of
    // whichever document plays.
    void OnCmd_Play();
    void OnCmd_PlayFromStart();
    void OnCmd_Stop();
    void OnCmd_PlayStartStop();

    // ---- Recording, playback switches and the mixer (CFrameView_Play.cpp), bar and page layout
    // (CFrameView_Layout.cpp), go to bar or page (CFrameView_GoTo.cpp), page jumps, view modes, the input
    // voice and part scores (CFrameView_ViewCommands.cpp). Command identifiers are four-character codes
    // (MakeActionCode).
    void OnCmd_Rewind();
    void OnCmd_Record();
    void OnCmd_TestPlay();
    void OnCmd_PlayMetronome();
    void OnCmd_RecordMetronome();
    // A metronome preference toggled while a document plays takes effect in the running play.
    static void UpdatePlayingMetronome();
    // '_RV1' to '_RV7': the score's reverb mode, one undo step.
    void OnCmd_ReverbMode(int commandId);
    // Only while nothing plays: the transposition of the part that holds the score-wide staff (no undo step).
    void OnMixerTransposeChange(int staffNo, int transpose);
    void SetSoundWhenEditing(bool on);
    void SetTrackPlayingPosition(bool on);
    void SetJumpToStartWhenPaused(bool on);
    void SetRepeatPlay(bool on);
    void AllNotesOff();

    void InsertBarAfterCaret();
    void DeleteSelectedBars();
    void IncreaseBarsPerSystem();
    void DecreaseBarsPerSystem();
    void IncreaseSystemsPerPage();
    void DecreaseSystemsPerPage();
    void SystemBreak();
    void PageBreak();
    // '_LSS' system break, '_LPS' page break, anything else takes the break away.
    void SetLayoutBreak(int commandId);
    // The user's spacing over the selected bars (else the caret's) goes back to the default, one undo step:
    // mode 0 the space above systems, 1 the space above their staves, 2 the system widths (each system then
    // starts after its staff names).
    void ResetSystemSpacing(int mode);
    // The selected staves (else the caret's) in the selected systems (else the caret's) are hidden.
    void HideStaff();
    void ShowOrHideStaffs();
    // With bar numbers switched on in the view settings, the bar-number objects are made again (one step).
    void ShowBarNumbers();
    // Every highlight mark and its text go, in one undo step.
    void DeleteHighlights();
    void InsertPage();
    void DeletePage();

    void JumpToBar();
    void JumpToPage();
    void OnCmd_JumpMeasBtn() { JumpToBar(); }
    void OnCmd_PageBtn() { JumpToPage(); }

    // 'VMD0' to 'VMD4'; any other identifier asks for mode 255.
    void OnCmd_ChangeViewMode(int commandId);
    void OnCmd_JmpFirstPage();
    void OnCmd_JmpPrevPage();
    void OnCmd_JmpNextPage();
    void OnCmd_JmpLastPage();
    void OnCmd_VoicePane(int voice) { SetViewVoice(static_cast<unsigned char>(voice)); }
    // 0 shows all voices and enters notes in voice 1.
    void SetViewVoice(unsigned char voice);
    void OnCmd_ShowPartScore(int partIndex);
    void OnCmd_ShowOriginalScore();
    // -1 the main score, else the part score of that part (notation layout only).
    void ShowOnlyOnePart(int partIndex);
    // Each inverts one display preference.
    void ToggleMIDIMessageVisible();
    void TogglePageLimitVisible();
    void ToggleEmptyBarRestVisible();
    void ToggleCtrlPointVisible();
    void TogglePageNumVisible();
    void ToggleMeasNumVisible();
    void ToggleStaffNameVisible();
    void ToggleErrorVisible();

private:
    // Pages left empty go, bar numbers are made again, the view re-arranges and the project counts as changed.
    void FinishLayoutEdit(CScScore* score);
    void ChangeSystemsPerPage(int step);
    void RunScoreDialog(int dialog);
    CScScore* GetMainScore() const;
    bool CanJumpPages(CScScore** score) const;
    void ShowFirstOrLastPage(bool last);
    int NeighbourPageTarget(bool next) const;
    void ShowDocumentScore(CScScore* score);
    // The part score of a part of the main score, made without an undo step when missing.
    CScPartScore* MakePartScore(CScScore* main, int partIndex);
    void ShowRulers(bool shown);

public slots:
    // ---- end of the recording, layout, go-to and view block


    // Edit commands on the current score (CFrameView_EditCommands.cpp); each change is one undo step.
    void Undo();
    void Redo();
    void Copy();
    void Cut();
    void Paste();
    // Deletes the selection, else the note or rest before the caret.
    void OnCmd_Clear();
    // Deletes the selection only.
    void OnCmd_Delete();
    // The first selected object, when it is a chord symbol, edited in the chord dialog.
    void OnCmd_ChordSymbolEdit();
    void SelectAll();
    // Narrows the selection by a filter code (kind: what "FSim" keeps); the name is entry nameEntry of the
    // action names.
    void FilterSelection(int code, int kind, int nameEntry);
    void OnCmd_SelectNotes();
    void OnCmd_SelectRests();
    void OnCmd_SelectTopNote();
    void OnCmd_SelectSecondNote();
    void OnCmd_SelectThirdNote();
    void OnCmd_SelectBottomNote();
    // Transposed or concert pitch; a part score keeps the main score's.
    void ToggleTransposedScore();
    // Note and chord commands (CFrameView_NoteCommands.cpp). Identifiers are four-character constants;
    // one a command does not know takes the command's default.
    void OnCmd_MoveVoice(int commandId);
    void OnCmd_BeamSub(int commandId);
    void OnCmd_BeamTremolo(int commandId);
    void OnCmd_TremoloSetLong(int commandId);
    void OnCmd_StemUp();
    void OnCmd_StemDown();
    void OnCmd_StemAuto();
    void OnCmd_SlurUp();
    void OnCmd_SlurDown();
    void OnCmd_Tie();
    void OnCmd_MoveOneOctave(int commandId);
    void OnCmd_Tool_Explode();
    void OnCmd_SplitFromChord();
    void OnCmd_ToEnharmonic();
    void OnCmd_SharpToFlat();
    void OnCmd_FlatToSharp();
    void OnCmd_BeamDiv();
    void OnCmd_BeamBeat();
    void OnCmd_Grace();
    void OnCmd_Swing();
    void OnCmd_VoiceUp();
    void OnCmd_VoiceDown();
    void OnCmd_IncludeAtUpStaff();
    void OnCmd_IncludeAtDownStaff();
    void OnCmd_NoteToChord();
    void OnCmd_BeamGroup();
    // Slurs on or off the selected runs; one selected chord or head gets a slur to the next chord of its voice.
    void OnCmd_Slur();
    void MakeOneSlur();
    void OnCmd_Tool_CombineTiedNote();
    void OnCmd_Tool_RemoveRests();
    // A chord tone added to every selected chord: by an interval above ('_TN1'...'_TN9') or below ('_TD2'...
    // '_TD9'), or at a scale degree above ('_TH1' Do ... '_TH7' Si). The new heads become the selection.
    void OnCmd_TransposeChordDiatonic(int commandId);
    void OnCmd_TransposeChordDoReMi(int commandId);
    // Step 1...9 and direction 1 above, 2 below; step 0 and direction 1 for an identifier not of the family.
    static void GetTransposeChordInfo(int commandId, unsigned char* step, unsigned char* direction);

    // ---- Frame operations no menu command calls (CFrameView_UserSymbols.cpp).
    // The selection's note marks cleared in the current voice, one undo step.
    void ApplyVoiceCommand();
    // Hidden objects shown greyed, or not drawn at all.
    void ToggleHiddenObjects();
    // Unlocks at once; locks only once the user agrees, after the selection and the edit target are cleared.
    void ToggleScoreLock();
    // A part score built again from its main score, in place of the shown one (no undo step: the history of
    // the main score is emptied first).
    void ResetPartScore();
    // Copies of the selected objects become one more symbol of the user's library, placed from 0,0 of their
    // page's top left; the library file is written back whole. False when nothing was added.
    void AddToUserSymbols();
    bool AddToUserSymbolLibrary(const QString& libraryPath);
    // The question the lock asks, naming the device the score plays on.
    static QString ScoreLockQuestion(unsigned char deviceId);

    // ---- User symbols, the alternate paste and ossias (CFrameView_SymbolCommands.cpp); the mixer's channel
    // changes (CFrameView_Mixer.cpp).
    // The selected user symbols taken apart, or the selected objects grouped into a new one (one step).
    void GroupSymbols();
    // Paste from the windowing system's selection in place of the clipboard.
    void PasteAlternate();
    // An ossia over the selected range (else the current bar), unless that bar lies in an ossia itself.
    void InsertOssia();
    // The ossia that holds the current staff goes, in one step.
    void DeleteOssia();
    // Only while a document plays: the channel's volume, instrument (a program) or pan changes at once.
    void OnMixerVolumeChange(int channel, int volume);
    void OnMixerInstrumentChange(int channel, int instrument);
    void OnMixerPanChange(int channel, int pan);
protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetDocument(CScoreDoc* doc);
    void ConnectScrollBars();

    CScoreDoc* m_pDoc = nullptr;
    CScoreView* m_pView = nullptr;
    CHRulerView* m_pHRuler = nullptr;
    CVRulerView* m_pVRuler = nullptr;
    CCornerView* m_pCorner = nullptr;
    QToolButton* m_pRulerUnit = nullptr;
    CLyricsCtrlView* m_pLyricsStrip = nullptr;
    bool m_bRulersShown = true;
    int m_nRulerKind = 0;
    QScrollArea* m_pConnectedArea = nullptr;
};
