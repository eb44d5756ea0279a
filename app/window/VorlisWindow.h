#pragma once

#include "app/form/CFormTranslators.h"
#include "app/form/MainWindowForm.h"
#include "dialogs/prefs/CShortcutStore.h"
#include "recognition/run/COCRMusic.h"

#include <QByteArray>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QSignalMapper>
#include <QUrl>
#include <initializer_list>
#include <memory>
#include <vector>

class CCustomComboBox;
class CDlgOCRProgress;
class CFilesList;
class CImageSourceView;
class CImgToScore;
class ImageCaptureWatcher;
class OcrRunDialogHost;
class Scanner;
class CDlgMixer;
class CFrameView;
class CMainWindowServices;
class WindowScanLayoutHost;
class CPropertyFloatWindow;
class CScObject;
class CScStaff;
class CScScore;
class CScoreView;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

// The application's main window: the form with the editor frame, the file list, the source image and the
// palettes; the scan project; one signal mapper per palette; the tempo tool bar; the two layouts (scan and
// notation) and the interface language. Constructing it also starts what the whole program relies on: the
// recognition model and classifier, the sound and score services, the MIDI output, the shortcuts and the
// upward services of the lower libraries.
class VorlisWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kMapperCount = 19;
    static constexpr int kRecentCount = 5;

    explicit VorlisWindow(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VorlisWindow() override;

    // The main window; null before its construction has set up the form and after its destruction.
    static VorlisWindow* GetMainWindow();
    // The application style sheet: the dark theme of every window and dialog.
    static QString GetStyleSheet();
    // The interface language: 0 English, 1 German; -1 before the window applied one.
    static int GetInterfaceLanguage();
    // Back to -1 with the window's catalogues gone, so that the next window applies its language in full.
    static void ResetInterfaceLanguage();
    // Nothing to save (true) or unsaved changes (false).
    static bool IsSaved();
    static void setChanged();
    // A successful open or save: nothing left to save.
    static void SetSaved(bool bSaved);
    // Where the next window reads the recognition model from; empty (the default) is the resource folder's.
    static void SetModelPath(const QString& path);

    CFrameView* GetFrameView() const;
    Ui_VorlisScanClass& GetUI() { return m_ui; }
    COCRMusic& GetScanProject() { return m_ocrMusic; }
    // True when the recognition model and the classifier are ready; otherwise recognition is switched off.
    bool IsRecognitionAvailable() const { return m_bRecognitionAvailable; }
    // The mapper whose mapped(int) reaches the slot (e.g. "OnCmd_Clef(int)"); null for an unknown slot.
    QSignalMapper* GetSignalMapper(const char* pszSlot);
    QLineEdit* GetTempoField() const { return m_pTempoField; }
    CCustomComboBox* GetTempoBox() const { return m_pTempoBox; }
    CCustomComboBox* GetFeelBox() const { return m_pFeelBox; }
    QLabel* GetTempoLabel() const { return m_pTempoLabel; }
    QByteArray GetLayoutState(bool bNotation) const { return bNotation ? m_notationLayoutState : m_scanLayoutState; }

    void SetProjectPath(const QString& path) { m_strProjectPath = path; }
    const QString& GetProjectPath() const { return m_strProjectPath; }

    // ---- Saving the document (VorlisWindow_Documents.cpp) ----------------------------------------------
    // Saves the document as a scan project (.ctvo) or a notation project (.ctnf); asks for a name when there
    // is none or bSaveAs. A refused write keeps the path, the changed state and the file on disk as they were.
    void SaveProject(bool bSaveAs, bool bScanProject);
    // The chosen path in native separators, or empty when cancelled. Without a proposal the name comes from
    // the first page source, else the score's title, else "Untitled", in folder.
    static QString AskProjectFileName(QWidget* pParent, const QString& folder, const QString& proposed,
                                      bool bScanProject);
    bool WriteProjectFile(const QString& path);
    static void ShowSaveError(const QString& path);
    static void RememberScanProjectFolder(const QString& path);
    // The documents folder's application subfolder, created when missing.
    static QString GetDefaultProjectFolder();
    void UpdateWindowTitle();
    void UpdateFeelBox();
    void InitTempoBox();
    void ShowCloseButton(bool bVisible);
    void BalanceScoreSplitter();

    // Layouts: 1 notation, 2 scan. The only way the program changes the application mode.
    void SetAppMode(int nMode);
    void SwitchLayout(bool bNotation);
    // The File menu's entries of a layout: the scan layout's pages and scan projects, the notation layout's
    // new score and score projects.
    void ShowLayoutFileEntries(bool bNotation);
    // With no document open: the File menu's ways to start one, the layout's own, the imports and a new
    // score.
    void OfferWaysToStartADocument();
    void LoadWindowSettings(bool bAtStart);
    // The file list, source image and scan label beside the score.
    void ShowScanPane(bool bShow);
    void ReapplyPageViewMode();
    void FitScoreViewToPane();
    // The zoom box shows the score view's zoom.
    void ShowViewZoom();
    // ---- View commands (VorlisWindow_ViewCommands.cpp)
    // 30 while the layout command has put the source pane above the score pane, else 0; the score view's
    // zoom and drag scrolling shift by it.
    static int GetLayoutOffset();
    // After a notation project is read: every page without a recognised size takes the largest size of its
    // kind (portrait or landscape) among the pages, and its page image is scaled by the same factor.
    void UnifyPageSizes();

private:
    // True while the next layout command stacks the panes; the window starts with them side by side.
    bool m_bStackPanesNext = true;

public:
    // ---- end of the view commands block

    // The actions whose shortcuts the user may change, in the shortcut editor's order.
    void GetShortcutActions(QList<QAction*>& actions);
    void UpdateMenuTexts();
    void UpdateToolBarIcons();
    void RetranslateCloseButton();
    void RefreshSourceImageView();
    void CheckVoicePaneAction(int nVoice);
    void CheckBarNumberAction(bool bChecked);
    void UpdateRecentFileActions();
    void UpdateRecentProjectActions();
    void UpdateRecentScoreProjectActions();

    // The scan project: empties it (and the editor frame's document); opens an archive unless it is open.
    void ResetScanProject(CFrameView* pFrame);
    bool CanOpenScanProject() const { return true; }
    bool OpenScanProject(const QString& path);

    // ---- Opening, closing, recent lists, backups, files from outside (VorlisWindow_Open.cpp,
    // VorlisWindow_Close.cpp, VorlisWindow_Recent.cpp, VorlisWindow_AutoSave.cpp, VorlisWindow_Outside.cpp)
    // One file-list entry per run of pages from one source; the layout becomes the scan layout.
    // bAskTempo: a score without a playable first tempo gets one (off only after an import).
    bool OpenNotationProject(const QString& path, bool bAskTempo);
    // Reads the archive into the scan project; refused for the file the project already holds.
    bool OpenProjectFile(const QString& path);
    // Nothing left to save when true; a refused save, a cancel or a document without a file keep it (false).
    bool AskCloseProject(bool bNewDocument);
    // The save question of AskCloseProject without the closing: true when the document may be let go.
    bool MayLetGoOfProject(bool bNewDocument);
    // Yes, No, Cancel, or 0 when there was nothing to save.
    int AskSaveProject(bool bClosing);
    bool ConfirmExit();
    bool MayReplaceDocument();
    enum RecentList { kRecentFiles, kRecentScanProjects, kRecentScoreProjects };
    static void AddRecentProject(const QString& path);
    static void AddRecentScoreProject(const QString& path);
    // Every occurrence of the path leaves its list, and every window's menu of that list follows.
    static void RemoveRecentFile(const QString& path);
    static void RemoveRecentProject(const QString& path);
    static void RemoveRecentScoreProject(const QString& path);
    // The name a recent menu shows for an entry: its file name without the folders.
    static QString StrippedName(const QString& fullFileName);
    // True when the file exists; otherwise offers to take it off its list.
    bool CheckRecentFileExists(const QString& path, RecentList list);
    // What choosing an entry of a recent menu does.
    void OpenRecentEntry(RecentList list, const QString& path);
    // The work is written at most this long after a change (ms).
    static constexpr int kAutoSaveIntervalMs = 300000;
    // "~" before the project file's name, in its folder; for a document without a file, a name of its kind in
    // the per-user data folder.
    QString GetBackupPath() const;
    void deleteAutoSavedBackupFile();
    void OfferAutoSavedProject();
    void OpenFileFromSecondInstance(const QString& path);
    enum OutsideFile { kIgnoredFile, kScanProjectFile, kNotationProjectFile, kPageSourceFile };
    // What a file from outside is by its suffix; a drop also takes any case of "pdf".
    static OutsideFile ClassifyOutsideFile(const QString& path, bool bDropped);
    // A project file ends the drop, opened or not; page sources are added and recognised.
    void OpenDroppedUrls(const QList<QUrl>& urls);

    // The score shown, exported through its kind's writer. The PDF is written here after a save dialog (true
    // when written); the other kinds are the frame's, which asks and reports on its own (true when it had the
    // score). False when there is no score.
    enum ScoreExport
    {
        kPdfExport,
        kMusicXmlExport,
        kMidiExport,
        kMp3Export,
        kCombinedExport
    };
    bool RunScoreExport(ScoreExport kind);

    // ---- Import, notation programs and audio (VorlisWindow_Import.cpp, VorlisWindow_NotationProgram.cpp)
    // The empty notation project in the resource folder that every MusicXML import starts from.
    static QString GetEmptyTemplatePath();
    static QString GetSavedMusicXMLPath();
    static void SetSavedMusicXMLPath(const QString& path);
    // The folder the notation project open dialog starts in.
    static void SetSavedVRCPath(const QString& folder);
    // Reads the file into a fresh copy of the empty project; on any failure the document is closed with a
    // warning. True when the score was read.
    bool ImportMusicXMLFile(const QString& path);
    // The notation project an import reads into: a copy in the temporary folder that the next import
    // deletes, so it counts as having no name of the user's.
    static bool IsImportWorkingCopy(const QString& path);
    // Program codes of the notation programs; the last two are the user's own program and none at all.
    static constexpr int kOtherNotationProgram = 6;
    static constexpr int kNoNotationProgram = 7;
    // The first desktop entry in the folder, in reverse name order, whose name is the prefix (any case)
    // followed by anything but a letter; empty when there is none.
    static QString FindApplication(const QString& folder, const QString& prefix);
    void DetectNotationPrograms();
    void LoadFavoriteNotationEditor();
    QString GetNotationProgramPath(int nCode) const;
    int GetFavoriteNotationEditor() const { return m_nFavoriteNotationEditor; }
    void SetFavoriteNotationEditor(int nCode) { m_nFavoriteNotationEditor = nCode; }
    // The stored SoundFont when it is a file, else the system's General MIDI one.
    static QString GetSoundFontPath();
    static void SetSoundFontPath(const QString& path);
    // The user's templates folder (ends with "/"), created when missing.
    static QString GetTemplatesPath();
    // The new-score dialog over the templates; true when its score is shown as a new, unsaved document.
    bool NewScoreFromTemplate();
    bool GetNewDocumentResult() const { return m_bNewDocumentResult; }
    // A document is open: it has file-list entries, or a score without page images (an import, a new
    // score). Every question about unsaved work asks on this, so that such a score is never lost unasked.
    bool HasDocument() const;
    // The PDF-to-MusicXML converter: in the program's folder, else on PATH; empty when it is not installed.
    static QString FindPdfConverter();
    // Runs the converter on the PDF and imports its MusicXML output; true when the score was imported.
    bool ConvertPdfToMusicXml(const QString& pdf);
    // The tool windows' places (visible, position, size; five records) and their reopening after a cancel.
    QByteArray SaveDialogsState() const;
    void RestoreDialogsState(const QByteArray& state);
    QWidget* GetPreferencesDialog() const { return m_pPreferences; }

public slots:
    void cmd_firstTempoBarChanged(int nTempo);

    // ---- Note, rest and accidental entry, ties, texts and lyrics, voices, respelling and beams
    // (VorlisWindow_NoteEntry.cpp, VorlisWindow_TextCommands.cpp, VorlisWindow_VoiceCommands.cpp) ----------
    // The note being placed or edited in place takes the value index (a second click of its value ends note
    // input); without one a new chord of one head is placed.
    void EnterNoteValue(unsigned char value);
    // Accidental kind 0 (none), 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat on the note being
    // edited, else on the selection (a head's own accidental chosen again goes), else a free accidental is
    // placed. Kind 0 removes.
    void ApplyAccidental(int kind);
    void ApplyAccidentalParenthesis(int kind);
    // The chord brackets of the selected chords from the bracket button of the id (1026 braces, 1027 square).
    void SetChordBracketsOfSelection(int id);
    // True when a chord is selected, or else the object being edited hangs from a chord.
    bool IsChordTargeted();
    // Keeps the two bracket buttons in step with the chord under attention (the interface timer's tick).
    void OnNoteSelected();

private:
    // After an open: the score is shown transposed and hidden objects are shown, whatever it stored.
    void ShowOpenedScoreAsWritten();
    QVector<QString> m_notationPrograms;
    int m_nFavoriteNotationEditor = kNoNotationProgram;
    bool m_bNewDocumentResult = false;
    QPointer<QWidget> m_pPreferences;

public slots:
    void cmd_OpenOMC();
    void cmd_OpenVRC();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

public:
    void AttachOpenedScore();
    void ShowNotationProject();
    // From the scan layout into the notation layout as a notation project is opened: the score's notes start
    // behind their bars' clef, key and time, so that the window shows what the saved project will show.
    void EnterNotationLayout();

    // ---- Scan workspace (VorlisWindow_Scan.cpp) --------------------------------------------------------
    CFilesList* GetFilesList() const { return m_ui.listWidget; }
    CImageSourceView* GetImageSourceView() const { return m_ui.widget_source; }
    // Shows or hides the file list, the source pane and their labels for the application mode.
    void UpdateScanPanes(bool bShow);
    void RefreshScanPanes();
    // The page at an overall index in the source pane; with bShowScorePage the score view goes to the score
    // page recognised from it (bQuiet: without telling the window).
    void ShowSourcePage(int nIndex, const QString& path, int nResolution, bool bShowScorePage, bool bQuiet);
    void PlaceOverlayBars(bool bWide);
    QWidget* GetSeparatorBar(int i) const { return i >= 0 && i < 4 ? m_apSeparatorBars[i] : nullptr; }
    void UpdateInstrumentBox();
    // After an undo or redo: the mixer and the instrument box follow a part count that changed.
    void FollowPartCount(int nPartsBefore);
    void FollowFirstTempo();
    void FollowOpenMarkDialogs();
    // The score becomes the first of the book and the document's current score (a whole-score undo).
    void ReplaceScore(CScObject* pBook, CScObject* pScore);
    // Page record n goes, with the score page recognised from it; the recognised-page count drops when the
    // page was recognised.
    void RemoveScanPage(int nIndex);
    // An empty scan workspace: no score, no pages, no entries, nothing recognised.
    void ClearDocument();
    void ResetScanWorkspace();
    void CloseScanDocument();

    // ---- Recognition run (VorlisWindow_Recognition.cpp) -----------------------------------------------
    // Starts a run over the pages from the recognised-page count on; nFiles only feeds the progress dialog.
    void StartRecognition(int nFiles);
    // Stops the run, if any, waits for its end and takes its result, so that pages added next come after the
    // run's pages; a question the worker waits on gets its stop answer first.
    void StopRecognitionAndWait();
    bool IsRecognitionRunning() const { return m_pOcrWorker != nullptr; }
    CImgToScore* GetRecognitionWorker() const { return m_pOcrWorker; }
    CDlgOCRProgress* GetProgressDialog() const;
    // The worker's body: the run itself, on the worker thread.
    void cmd_ImageConvert(CImgToScore* pWorker);
    int GetGroupsBeforeRun() const { return m_nGroupsBeforeRun; }
    void SetGroupsBeforeRun(int nGroups) { m_nGroupsBeforeRun = nGroups; }
    // The listed pages that have their page in the scan project's score: they come first in the list, and
    // the pages after them were not read yet (a run stopped before them).
    int GetReadPageCount() const;
    // Gives the first bar its tempo mark: an existing one outside 20..350 is set to 120, a missing one is
    // added with 120.
    void EnsureFirstTempoMark();

    // ---- Page sources (VorlisWindow_PageSources.cpp) ----------------------------------------------------
    void AddImageFiles(const QStringList& files);
    QMap<QString, QStringList> RunImageEditor(const QStringList& files, const QString& resultFolder);
    bool AddFileGroup(const QStringList& pages, const QString& sourcePath);
    bool AddScannedFile(const QString& path);
    int GetScoreTempo();
    // True: the pages are not to be added (the user cancelled).
    bool AskAddToExistingDocument();
    void SetCurrentFile(const QString& path);
    QString GetCurrentFile() const { return m_strCurrentFile; }
    // The image editor's mode: 1 while the phone app adds its page, else 0.
    static int GetImageEditorMode();
    // The command line (the program's path first): the first scan project opens; otherwise the image and
    // PDF files are added, one entry each in file-name order (a later file of the same name wins), and
    // recognised.
    void OpenCommandLine(const QStringList& arguments);

public slots:
    // The command line's image and PDF files, added and recognised in file-name order.
    void initialize();
    void cmd_ImageConverted();
    void cmd_ImageConvertCanceled();
    void onScansReady(const QStringList& files);
    void showWindowNoSpace();
    // The recognition read staff names that match no instrument: the user may choose instruments for those
    // staves now. The worker waits for this slot to return.
    void cmd_notifyOCRChangeInstrument(std::vector<CScStaff*>* pStaves);
    // For tests only: nothing in the program turns the instrument question on.
    void SetInstrumentQuestion(bool bOn) { m_bInstrumentQuestion = bOn; }

    QAction* GetExitAction() const { return m_pExitAction; }
    QAction* GetProgramLogAction() const { return m_pProgramLogAction; }
    QTimer* GetAutoSaveTimer() const { return m_pAutoSaveTimer; }

public slots:
    // A new score in the frame: the score area's page and bar counts follow it, and its caret bar number.
    void onScoreChanged(CScScore* pScore);
    // The view scrolled: the title, the pages shown and the zoom box follow it.
    void onScoreViewChanged(CScoreView* pScoreView);
    // The "*" in front of the title follows the saved flag.
    void ChangeTitleIfWereChanges();
    // The parts of the score changed: in the notation layout the instrument box lists their names.
    void InstrumentsChanged();
    void OnCmd_LanguageKind(int nLanguageKind, bool bRecordHistory);
    void OnCmd_LanguageKind(int nLanguageKind);
    void on_actionScore_triggered();
    void cmd_Exit();
    void OnCmd_menuAboutShow();
    void on_actionClef_Window_triggered(bool bChecked);
    void on_actionNote_Window_triggered(bool bChecked);
    void on_actionNote_Attach_Window_triggered(bool bChecked);
    void on_actionDynamic_Window_triggered(bool bChecked);
    void on_actionMeasLine_Window_triggered(bool bChecked);
    void on_actionText_Window_triggered(bool bChecked);
    void closeAllDialogs(int nRes);
    // The playback window alone, reporting nRes.
    void ClosePlaybackDialog(int nRes);
    void closeAllDialogs();

    // Commands whose work the later parts of the program build; the wiring reaches them already.
    void cmd_actionNewScore();
    void cmd_Scan();
    void cmd_App();
    void cmd_actionImportMusicXML();
    void cmd_actionImportPDFToMusicXML();
    void cmd_AddGraphics();
    void cmd_SaveOMC();
    void cmd_SaveOMCAs();
    void cmd_OpenProject();
    void cmd_SaveVRC();
    void cmd_SaveVRCAs();
    void cmd_SaveMidi();
    void cmd_SaveMP3();
    void cmd_SaveXML();
    void cmd_SaveFile();
    void cmd_ExportAsPDF();
    void OnCmd_Print();
    // The staff-line kind change: the editor carries a change of five lines to the bar the user clicks, where
    // it brings five lines back from its x to the end of that bar.
    void OnCmd_StaffLine();
    void OnCmd_PrintFolding();
    void cmd_CloseProject();
    // What every way of emptying the window leaves: the fresh window's title, buttons, layout and File menu.
    void SettleEmptiedWindow();
    void OnCmd_actionQuickStart();
    void OnCmd_actionAppend_Score();
    void OnCmd_actionManage_Parts();
    void OnCmd_actionEdit_Header_and_Footer();
    void OnCmd_actionSave_as_template();
    void OnCmd_menuViewAboutShow();
    void OnCmd_actionRehearsalMarkNumberingMode();
    void cmd_About_Cantivo();
    void cmd_Online_Help();
    void cmd_CheckForUpdates();
    void cmd_ImportGraphicsFromScanner();
    void cmd_actionJumpMeas();
    void cmd_actionJumpPage();
    void cmd_ChangePageSize();
    void OnCmd_actionChangeTimeSign();
    void cmd_SetEndingMsgSign();
    void cmd_SetCodaMsgSign();
    void cmd_AddTempoMsg();
    void cmd_ChangeTuplet();
    void OnCmd_Stemdirection();
    void cmd_SetPreference();
    void cmd_OcrLyricLanguage();
    void cmd_EditShortcuts();
    void cmd_ExportToNotationEditor();
    void cmd_Mixer();
    void cmd_actionMixer();
    void cmd_actionCopy();
    void cmd_actionCut();
    void cmd_actionPaste();
    void cmd_Select_All();
    void cmd_ScorePlay();
    // A score started on a device nobody hears (the built-in synthesizer without an audio output) says so,
    // once a window, in a notice that does not stop the play.
    void NoticeSilentPlayback();
    void cmd_ScoreStop();
    void cmd_ScoreRewind();
    void cmd_ScoreRecord();
    void cmd_ChangeLayout();
    void cmd_actionTransposing_Score();
    void cmd_actionZoomIn();
    void cmd_actionZoomOut();
    void cmd_actionPropertiesMenu();
    void cmd_actionPlayback();
    void cmd_actionScanAssistant();
    void cmd_actionFullScreen();
    void cmd_actionSelectAllTexts();
    void cmd_actionSelectCommonTexts();
    void cmd_actionSelectLyricTexts();
    void cmd_actionSelectExpressionTexts();
    void cmd_actionSelectChords();
    void cmd_ShowHiddenElements();
    void cmd_SelectNotes();
    void cmd_SelectRests();
    void cmd_SelectHiddenElements();
    void cmd_ShowStaffName();
    void cmd_ShowFretboards();
    void cmd_ShowLyricAnchors();
    void cmd_ShowSystemStaffHighlight();
    void cmd_SelectOrEdit();
    void cmd_Drag();
    void cmd_UpAction();
    void cmd_DownAction();
    void OnCmd_actionChange_Tempo();
    void OnCmd_actionInsert_Bars();
    void OnCmd_actionInsert_a_Bar();
    void OnCmd_actionDelte_Bars();
    void OnCmd_actionDelete_Selected_Bars();
    void OnCmd_actionHide_Staff();
    void OnCmd_actionBar_Properties();
    void OnCmd_actionShow_or_Hide_Staff();
    void OnCmd_actionInsert_Ossia();
    void OnCmd_actionDelete_Ossia();
    void OnCmd_actionChange_Key();
    void OnCmd_actionShow_Bar_Number();
    void OnCmd_actionHide_Bar_Number();
    void OnCmd_actionStaff_Properties();
    void cmd_StaffConnectDisconnect();
    // The scan assistant's steps open it with true: it then stands at the screen's lower left.
    void cmd_SystemEditor(bool bOpenFromAssistant = false);
    void cmd_SystemManager();
    // After an open or a recognition: a notice when staves of different instruments share an abbreviation,
    // then, when asked, the system manager to fix them in.
    void CheckDuplicateAbbreviations(bool bOpenManager);
    void cmd_DeletePage();
    void cmd_InsertPage();
    void cmd_SeperateNote();
    void OnCmd_actionSetting_Bar_Number();
    void OnCmd_actionAuto_Set_Bar_Width_When_Editing();
    void OnCmd_actionAuto_Set_the_Number_of_Bars_per_System_When_Editing();
    void OnCmd_actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing();
    void OnCmd_actionSystem_Break();
    void OnCmd_actionPage_Break();
    // The user's spacing over the selected bars (else the caret's) back to the default.
    void OnCmd_actionReset_Space_above_Systems();
    void OnCmd_actionReset_Space_above_Staves();
    void OnCmd_actionReset_System_Widths();
    void OnCmd_actionIncrease_the_Number_of_Bars_per_System();
    void OnCmd_actionDecrease_the_Number_of_Bars_per_Systems();
    void OnCmd_actionChange_the_Number_of_Bars_per_System();
    void OnCmd_actionIncrease_the_Number_of_Systems_per_Page();
    void OnCmd_actionDecrease_the_Number_of_Systems_per_Page();
    void OnCmd_actionChange_the_Number_of_Systems_per_Page();
    void OnCmd_CresendoMsg();
    void OnCmd_DeCresendoMsg();
    void OnCmd_MeasureSplitBar();
    void OnCmd_LongRest();
    void OnCmd_EnableSharedNotes(bool);
    void OnCmd_SharedForVoice();
    void OnCmd_AssignVoiceToSharedNote();
    void OnCmd_Tuplet();
    void OnCmd_Grace();
    void OnCmd_Tie();
    void OnCmd_Slur();
    void OnCmd_Text_Title();
    void OnCmd_Text_SubTitle();
    void OnCmd_Text_Common();
    void OnCmd_Expression();
    void OnCmd_ChordSymbol();
    void cmd_SplitterMain_Moved(int, int);
    void cmd_SplitterScoreview_Moved(int, int);
    void OnCmd_ToEnharmonic();
    void OnCmd_SharpToFlat();
    void OnCmd_FlatToSharp();
    void OnCmd_BeamDiv();
    void OnCmd_BeamGroup();
    void OnCmd_BeamBeat();
    void OnCmd_Eraser();
    void OnCmd_SplitFromChord();
    void OnCmd_Lyric();
    void OnCmd_Title();
    void OnCmd_SubTitle();
    void OnCmd_Composer();
    void OnCmd_ToggleLyricType();
    void OnCmd_FindInLyrics();
    void OnCmd_RehearsalMark();
    void pageSelected(int);
    void barNumberChanged(int);
    void setFitHeight();
    void setFitWidth();
    void setSinglePageVertically();
    void setActualSzeSinglePageVertically();
    void setTwoPagesVertically();
    void setSpreadsHorisontally();
    void setSpreadsVertically();
    void setShowRulers();
    void setFullScreen();
    // Back to the maximised or normal window that full screen was entered from.
    void LeaveFullScreen();
    void setNewZoom(int);
    void setVisibleOnlyOneTrack(QString&);
    void setVisibleOnlyOneVoice(int);
    void on_actionSoundWhenEditing();
    void on_actionTrackPlayingPosition();
    void on_actionGoToOriginalPositionWhenPause();
    void on_actionRepeat();
    void on_actionAllNotesOff();
    void cmd_selectCurrentBar();
    void cmd_moveSelectedNoteUp();
    void cmd_moveSelectedNoteDown();
    void cmd_selectLeftNote();
    void cmd_selectRightNote();
    void cmd_playStopScore();
    void cmd_switchToSelectMode();
    void cmd_delete();
    void cmd_dottedNote();
    void cmd_deleteNoteAccidental();
    void cmd_hideNote();
    void cmd_showNote();
    void cmd_color();
    void cmd_debugImagesViewer();
    void cmd_Show_Original();
    void cmd_DisplayUnknownMusicSymbols();
    void cmd_editChordSymbol();
    void cmd_selectedTextToChordSymbol();
    void cmd_moveNotesUpToOneOctave();
    void cmd_moveNotesDownToOneOctave();
    void cmd_rescanAllPages();
    // Recognises the listed pages that no run has read yet and adds them to the score.
    void cmd_recognizeRemainingPages();
    void cmd_testAction1();
    void cmd_testAction2();
    void cmd_StartTraining();
    void cmd_StartClassifyRCE();
    void OnCmd_Clef(int);
    void OnCmd_Dynamic(int);
    void OnCmd_Arpeggio1(int);
    void OnCmd_Bar(int);
    void OnCmd_MeasTool_Repeat(int);
    // Starts the placement of a bar reprise sign: 1460 one bar, 1461 two bars; other ids do nothing.
    void OnCmd_Repeat(int);
    void OnCmd_Symbol(int);
    void OnCmd_Normal(int);
    void OnCmd_Note(int);
    void OnCmd_Rest(int);
    void OnCmd_Accid_Kind(int);
    void OnCmd_Accid_Parenth(int);
    void OnCmd_MoveToVoice(int);
    void OnCmd_Dot(int);
    void OnCmd_BeamSub(int);
    void OnCmd_BeamTremolo(int);
    void OnCmd_VoicePane(int);
    void OnCmd_RecognitionLanguageKind(int);
    void cmd_chordShowAction(int);
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionChange_Instrument_triggered();
    void on_actionTopNote_triggered();
    void on_actionSecondNote_triggered();
    void on_actionThirdNote_triggered();
    void on_actionBottomNote_triggered();
    void on_actionBarNumber_triggered();
    void on_actionScan_2_triggered();
    void openRecentFile();
    void openRecentProject();
    void openRecentScoreProject();
    void tempoEditingFinished();
    void cmd_tempoBoxChanged(int);
    void cmd_feelBoxChanged(int);
    void OnTimerAutoSaveBackupFile();
    void scanComplete(const QUrl&);
    void scanError(const QString&);
    void cmd_AutomaticallyCheckForUpdates();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void initConnections();
    void InitRecentMenus();
    void CreateCloseButton();
    void PlaceSourceArrows();
    void HidePalettesExcept(QWidget* pPalette);
    void BuildTempoToolBar();
    void ApplyStartSettings();
    void ApplyRecognitionLanguages();
    void ApplyLayoutAutomation();
    // Page view mode 0 to 4 of the frame's score view; the zoom box follows the zoom the mode gives.
    void ChangePageViewMode(int nMode);

    Ui_VorlisScanClass m_ui;
    CFormTranslators m_translators;
    CShortcutStore m_shortcuts;
    std::unique_ptr<CMainWindowServices> m_pServices;
    // The file list and the source pane reach the scan project and the page operations through it.
    std::unique_ptr<WindowScanLayoutHost> m_pScanLayoutHost;
    QString m_strProjectPath;
    QString m_strCurrentFile;
    COCRMusic m_ocrMusic;
    QSignalMapper m_mappers[kMapperCount];
    QWidget* m_apSeparatorBars[4] = {};
    QToolButton* m_pCloseButton = nullptr;
    QToolButton* m_pShowOriginalButton = nullptr;
    QAction* m_pShowOriginalAction = nullptr;
    QAction* m_pProgramLogAction = nullptr;
    QAction* m_pExitAction = nullptr;
    QLabel* m_pTempoLabel = nullptr;
    QLineEdit* m_pTempoField = nullptr;
    CCustomComboBox* m_pTempoBox = nullptr;
    CCustomComboBox* m_pFeelBox = nullptr;
    QPointer<CPropertyFloatWindow> m_pPropertiesWindow;
    std::unique_ptr<CDlgMixer> m_pMixer;
    int m_nUiTimerId = 0;
    QByteArray m_scanLayoutState;
    QByteArray m_notationLayoutState;
    QAction* m_pSeparatorBeforeAddGraphic = nullptr;
    QAction* m_pSeparatorBeforeSave = nullptr;
    QAction* m_pRecentSeparator = nullptr;
    // Between the scans and the scores where "Recent Projects" lists both (the start screen).
    QAction* m_pRecentKindsSeparator = nullptr;
    QTimer* m_pAutoSaveTimer = nullptr;
    QAction* m_apRecentFileActions[kRecentCount] = {};
    QAction* m_apRecentProjectActions[kRecentCount] = {};
    QAction* m_apRecentScoreProjectActions[kRecentCount] = {};
    bool m_bRecognitionAvailable = false;

    // The scan workspace and its recognition run.
    void InitScanWorkspace();
    // The recognition run's questions and messages go to the window from the first reset of the scan project.
    void RegisterOcrRunHost();
    void EndScanWorkspace();
    // Takes the run's result into the editor frame and tidies the file list (the end of a run).
    void TakeRecognisedScore();
    // A stop left the document without a score page: the pages stay listed and unread, for File > Recognize
    // Remaining Pages, and the first of them is shown in the Original pane.
    void KeepPagesUnread();
    // Stops the worker and waits for it, leaving the end of the run to its finished() (the progress dialog's
    // own stop, whose signal must not see the dialog go).
    void WaitForRecognitionEnd();
    CImgToScore* m_pOcrWorker = nullptr;
    OcrRunDialogHost* m_pOcrRunHost = nullptr; // a child of the window
    QPointer<CDlgOCRProgress> m_pProgressDialog;
    QPointer<ImageCaptureWatcher> m_pCaptureWatcher;
    Scanner* m_pScanner = nullptr;
    int m_nGroupsBeforeRun = 0;
    bool m_bFreshDocument = true;
    // The frame let go of the scan project's score for the run, which appends to it.
    bool m_bScoreDetachedForRun = false;
    // The pages the scan project's score had when the run started: a run that ends with no more read none.
    int m_nScorePagesBeforeRun = 0;
    // Whether a recognition asks the user about staff names that led to no instrument. Off when the window is
    // built and at every recognition start; no command turns it on, so the recognised parts stay as they are.
    bool m_bInstrumentQuestion = false;

    // ---- Palette, bar and layout, keyboard, view-event and template commands (VorlisWindow_Palette.cpp,
    // VorlisWindow_LayoutCommands.cpp, VorlisWindow_Keyboard.cpp, VorlisWindow_Events.cpp,
    // VorlisWindow_Templates.cpp). The palette buttons are checkable; these remember which one is pressed.
public:
    // A different action than the remembered one releases the remembered one and is remembered (null too).
    void SetCheckedSymbolAction(QAction* pAction);
    void SetCheckedHairpinAction(QAction* pAction);
    void SetCheckedAccidentalAction(QAction* pAction);
    void SetCheckedDotAction(QAction* pAction);
    QAction* GetCheckedSymbolAction() const { return m_pSymbolAction; }
    // The symbol, accidental, note-value and hairpin groups uncheck their remembered action and forget it.
    void ReleaseCheckedToolActions();
    QAction* GetCheckedHairpinAction() const { return m_pHairpinAction; }
    // Starts placing a new object of the class in the working score and answers it; with bEnd the placement
    // just begun is ended at once and the tools are released (null).
    CScObject* BeginSymbolPlacement(const QMetaObject* pClass, bool bEnd);
    // The drawing tool of a graphic symbol class (VorlisWindow_Graphics.cpp): its prototype, with a line
    // width of 2 and a solid pen, in the working score; bStop ends the tool at once (null). Null without a
    // score.
    CScObject* StartDrawingTool(const QMetaObject* pClass, bool bStop);
    // Copies of the line-spanner prototype at the note under entry, else at the selection's targets, in one
    // undo step; true when one was inserted. The prototype stays the caller's.
    bool ApplySpannerToSelection(CScObject* pPrototype, bool bRestsCount);
    CScObject* ManageDynamic_OnCmd(short nKind);
    CScObject* ManageRepeat_OnCmd(short nKind);
    // The most visible staves of one system of the current score; 0 without one.
    int GetMaxVisibleStaffCount() const;
    // Keeps the menu bar out of sight in full screen unless the pointer is in its band.
    void UpdateMenuBarAutoHide();
    void UpdateFullScreenBars();
    bool IsAnyToolWindowVisible() const;

public slots:
    void OnCmd_OctavaSignMsg(int nCommandId);
    // The key-change dialog, one at a time; bBottomLeft puts it at the bottom left of the screen.
    void OnCmd_actionChange_Key(bool bBottomLeft);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The score of the working view (else of the frame's view); null without one.
    CScScore* GetWorkingScore() const;
    // The actions of the drawing tools and of Group and Ungroup, children of the window.
    void CreateGraphicActions();
    // The music-symbol tool's question: a glyph of the music font, picked in a dialog over the window; the
    // empty text when cancelled.
    QString AskMusicGlyph();
    // One step of a hairpin button: crescendo or decrescendo.
    void RunHairpinCommand(QAction* pButton, bool bInversed);
    // Left or right from the selected stems to the neighbouring stem of the voice.
    void StepSelectionToNote(bool bRight);
    void RunChordNoteSelection(int nCode);
    void SetLayoutAutomation(QAction* pAction, const char* pszKey, void (CFrameView::*pfnSet)(bool));
    QPointer<QAction> m_pSymbolAction;
    QPointer<QAction> m_pHairpinAction;
    QPointer<QAction> m_pAccidentalAction;
    QPointer<QAction> m_pDotAction;
    int m_nMenuBarHeight = -1;
    QList<QMenu*> m_menuBarMenus;
    bool m_bPropertiesHiddenByMinimising = false;
    bool m_bMaximisedBeforeFullScreen = true;
    QPointer<QDialog> m_pChangeKeyDialog;
    // ---- end of the palette, layout, keyboard, event and template block
    // ---- Editing commands and the key filter (VorlisWindow_Editing.cpp, VorlisWindow_KeyFilter.cpp)
public:
    // Every event of the application passes here first (the window filters the application object).
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // The manual page of the interface language in the system browser (F1).
    void OpenManual();
    // The text of a key press as the full-screen table compares it: modifiers, then the key.
    static void GetKeyText(class QKeyEvent* pEvent, QString& text);
    // True when one of the action's shortcuts, as the shortcut editor shows it (key names in the interface
    // language), is the key text.
    static bool HasShortcutText(QAction* pAction, const QString& text);
    // Runs the first command of the full-screen key table whose action has a shortcut of that text; true when
    // one ran.
    bool DispatchKeyText(const QString& text);
    // A file the desktop hands over opens by its suffix; false when nothing was opened.
    bool OpenHandedOverFile(const QString& path);
    // The move buttons and the two pane labels at the source pane's edges, for the splitter's orientation.
    void PlaceSourcePaneControls();
    // Alt and the wheel over the score or the source pane: past the end of the score view's scroll the scan
    // layout turns to the neighbouring page; otherwise the wheel scrolls the score as a plain one.
    bool OnAltWheel(QObject* pWatched, QWheelEvent* pEvent);

private:
    // One entry of the full-screen key table, by its action's name; the single place the table's commands
    // are run from.
    bool RunKeyTableEntry(const char* pszAction);
    bool HasInPlaceTextEditor() const;
    // A move button's picture while the pointer is over it and after.
    void ShowMoveButtonHover(QObject* pWatched, bool bInside);
    // ---- end of the editing and key filter block

    // Playback (VorlisWindow_Playback.cpp): the transport and file actions follow whether a document plays;
    // the window's tick calls it, so the end of a play turns them back.
    void SetControlPlayState(bool playing);
    void SyncControlPlayState();
    bool m_bControlsPlaying = false;
    bool m_bSilentPlaybackNoticed = false;

    // ---- Tempo tool bar and SoundFont choice (VorlisWindow_Tempo.cpp).
public:
    // Selects the tempo-name entry for the number in the tempo field (the largest listed number not above
    // it), without running the box's command; a number outside 20..350 leaves the box alone.
    void SyncTempoBox();
    // The tempo field shows the working score's tempo, and the box its name.
    void UpdateTempoBox();
    // Sets the feel box as the user would, so the feel text of the score follows.
    void SetFeelBoxIndex(int nIndex);
    // True when a SoundFont file is at hand; else says so and lets the user choose one.
    static bool CheckSoundFont();
    static void SelectSoundFont();
    // The tempo a window starts with, before any score gives it one.
    static constexpr int kFreshTempo = 120;

private:
    // Puts the tempo field, the tempo box and the feel box back to what a window just started shows.
    void ResetTempoControls();
    // ---- end of the tempo tool bar block

    // ---- Start-up (VorlisWindow_StartUp.cpp): the Help menu's about box, the update checks, the start panels
    // over the empty score area and the scan assistant. InitStartUp wires them; the program calls it once
    // the window is built.
public:
    void InitStartUp();
    // Shows the scan-or-score panel while asked to and there is none, brings a hidden one back when it may
    // show again, or removes the panel. The state tick asks while the scan layout's file list is empty.
    void ShowStartScreen(bool bShow);
    class CDlgStart* GetStartScreen() const;
    class CDlgScanAssistant* GetScanAssistant() const;
    // True when the older installation was removed; there is none to remove on Linux.
    bool RemoveOldInstallation();
    class CIntroductoryWindow* GetIntroductoryWindow() const;
    // What the first start has to say comes one window at a time, each once the one before was answered: the
    // backup a crash left, then the command line's files (whose recognition asks its preferences first), then
    // "Need help?" once no dialog, question or recognition waits for the user. The splash's close runs it.
    void RunStartSequence();
    // How often the introduction window looks again whether the user is still busy (ms).
    static constexpr int kIntroductionRetryMs = 500;
    // True while a dialog, a question or a recognition run is in front of the user.
    bool IsUserBusy() const;
public slots:
    // "Need help?" a little after start, unless the user asked not to see it again.
    void showIntroductoryWindow();
    // "Need help?" once the user is no longer busy (see IsUserBusy).
    void ShowIntroductoryWindowWhenIdle();
    void onStartScreenFinished(int nResult);
    void onStartScreenClosed();
    void onScanAssistantDialogFinished(int nRes);
    void cmd_EnterAssistantStep(int nStepId);
    void cmd_OpenAssistantStepDialog(int nStepId);
    void cmd_CloseAssistantStepDialog(int nStepId);
private:
    void TickStartScreen();
    void ConnectStartScreen(class CDlgStart* pPanel);
    // A tool bar and its action switched on for a step, and off again when it is left.
    void ShowStepPalette(QAction* pAction, QToolBar* pToolBar, bool bShow);
    // Shows or hides the tool bars of one palette, and fits the pages to the score area left to them.
    void ShowPaletteBars(std::initializer_list<QToolBar*> bars, bool bShow);
    // Each palette switch pressed while its palette shows, and released while it is hidden.
    void SyncPaletteSwitches();
    QPointer<class CDlgStart> m_pStartScreen;
    QPointer<class CDlgScanAssistant> m_pScanAssistant;
    QObject* m_pStartUpWatcher = nullptr;
    bool m_bReshowStartScreen = false;

    // ---- Tool windows and the dialogs the window opens (VorlisWindow_ToolWindows.cpp): the property window,
    // the mixer, the playback panel and the original-image viewer, each one at a time; page size, go to.
public:
    // The main window's property window, or null.
    static CPropertyFloatWindow* GetPropertyWindow();
    // Rebuilds the mixer's strips when it is open (parts or instruments changed).
    void UpdateMixerDialog();
    CDlgMixer* GetMixer() const { return m_pMixer.get(); }
    class CDlgPlayback* GetPlaybackDialog() const;
    class CDlgImageViewer* GetImageViewer() const;
    // Every page of the score to the paper (millimetres) at the score's staff-size factor, in model units, as
    // one undo step; false without a score or pages.
    static bool SetPagesToPaper(CScScore* pScore, double dWidthMM, double dHeightMM);
    // Opens again the property window, the playback panel and the mixer whose actions are checked (after a
    // recognition, an open, a new score).
    void displayDialogs();
    void PlaceAtBottomLeft(QWidget* pPanel, QWidget* pOther);
    // True while the shortcut editor runs: the window's key handling leaves the keys to it.
    bool IsEditingShortcuts() const { return m_bEditingShortcuts; }
    QDialog* GetChangeTimeDialog() const;
public slots:
    // A tool window finished: any result but -1 (the program closed it) unchecks its action and remembers it
    // closed.
    void onPropertyDialogFinished(int nRes);
    void onMixerScreenFinished(int nRes);
    void onPlaybackDialogFinished(int nRes);
    // Binds the playback panel to the frame's document (connecting its score's caret and first tempo), or
    // refreshes it when it is bound to that document already.
    void BindPlaybackDialog(class CScoreDoc* pDoc);
private:
    // Closes and deletes the window with the result, and clears the pointer.
    template <class Dialog>
    void _deleteDialog(QPointer<Dialog>& pDialog, int nRes);
    void _deleteDialog(std::unique_ptr<CDlgMixer>& pMixer, int nRes);
    QPointer<class CDlgPlayback> m_pPlaybackDialog;
    QPointer<class CDlgImageViewer> m_pImageViewer;
    bool m_bEditingShortcuts = false;
    // The time-signature dialog of either layout, one at a time.
    QPointer<QDialog> m_pChangeTimeDialog;
    // ---- end of the tool window block

    // Shared only so that the window's own unit need not know the class to delete it.
    std::shared_ptr<class CIntroductoryWindow> m_pIntroductoryWindow;

    // ---- The state refresh (VorlisWindow_UiState.cpp): one pass on every tick of the interface timer sets
    // the commands' enabled, checked and visible states from the document.
public:
    void RefreshUiState();
    // Whether the select tool is the active tool, as the last pass left it.
    static bool IsSelectToolActive();
    // The select mode the Select button toggles and Escape switches on: while it is on, a press on empty paper
    // keeps the arrow instead of the closed hand.
    static bool IsSelectMode();
    static void SetSelectMode(bool bOn);
    // The names of the images a recognition refused for their resolution; the next pass without a run asks
    // whether to add them again.
    void SetLowResolutionNotice(const QString& files);
    void ShowLowResolutionNotice();
private:
    void RefreshCommandStates();
    void FollowTheScoreInTheFileMenu();
    void EnablePagesOnlyCommands();
    void WatchClipboard();
    bool m_bRefreshing = false;
    bool m_bClipboardWatched = false;
    bool m_bClipboardOffersScore = false;
    QString m_strLowResolutionFiles;

    // ---- Dialogs of the window (VorlisWindow_ToolDialogs.cpp): tuplet, staff names, system manager and editor.
public:
    // The tuplet dialog on the frame's score, for that tuplet (null: the selection); an accepted dialog
    // refreshes the view and marks the project changed.
    void EditTuplet(CScObject* pTuplet);
    class CDlgSystemManager* GetSystemManager() const;
    class CDlgSystemEditor* GetSystemEditor() const;
private:
    // Each deletes itself when closed.
    QPointer<class CDlgSystemManager> m_pSystemManager;
    QPointer<class CDlgSystemEditor> m_pSystemEditor;
    // What the system editor's undo records swap the score through; a plain object, so that it owns no score.
    std::unique_ptr<class CScObject> m_pScoreSwapBook;
    // ---- end of the modal edit dialog block
};
