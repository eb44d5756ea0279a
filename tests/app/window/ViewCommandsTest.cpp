// The View menu's commands of the main window, driven through the form's actions on a score in the editor
// frame: pane arrangement, one part or voice shown, the transposed view, the menu's check marks, fretboards,
// lyric anchors and staff highlights, and the numbering of rehearsal marks.
#include "WindowFixture.h"
#include "app/widgets/CCustomComboBox.h"

#include "dialogs/recognition/CDlgImageViewer.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Each test starts from a window whose frame shows a score that the fixture owns, triggers an
// action or calls a window method, and then reads the result back from the score, the widgets, the
// undo position or the static saved flag. The frame works on a plain pointer to the score, so the
// document has to leave the frame before the score is freed. Menu texts and check marks are
// refreshed when the View menu is about to show, so tests that read them announce the menu again
// after each change. Because the saved flag is static, tests set it to a known value before the
// command they measure.
constexpr unsigned int kFlagAutomaticNumber = 1u << 16;

// A flute and a clarinet in B flat over four bars, in the notation layout's frame, with nothing to save.
class ViewCommandsTest : public windowtest::WindowTest
{
protected:
    // Preferences go back to their defaults before the window is built, so nothing an earlier test
    // chose is in force while it is constructed. The saved flag is set last, so that a later
    // IsSaved() speaks about the test's own command and not about the mode switch or the
    // attaching.
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().resize(1400, 900);
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Clarinet")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        VorlisWindow::SetSaved(true);
    }
    // The document leaves the frame before the base class takes the window down; the score itself
    // is freed later, with the fixture object. DeleteDocument() may already have been called by
    // the test, as some do to work without a score. The check on m_pWindow covers a SetUp() that
    // ended before there was a window.
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    // Gives the main score, the part score chosen from it, or null once the document is deleted
    // from the frame.
    CScScore* Shown() { return Window().GetFrameView()->GetCurrentScore(); }
    // Reads the main score's undo list, whichever score the frame shows. Tests compare the
    // position before and after a command to prove that it made exactly one step.
    int UndoPosition() { return m_pScore->GetActionManager()->GetPosition(); }
    // Bars of the guide staff are counted from 0, so the four bars of this score are columns 0 to
    // 3. Rehearsal marks hang here, not in the bar of a particular staff.
    CScGuideBar* Column(int nIndex)
    {
        return m_pScore->GetPartList()->GetGuideStaff()->GetGuideBarAt(nIndex);
    }

    // The mark is flagged for automatic numbering but gets no text here: the caller runs
    // UpdateRehearsalMarks() on the guide staff once all marks are in place, and only then can the
    // texts be relied on.
    CScRehearsalMark* AddAutomaticMark(int nColumn)
    {
        auto* pMark = new CScRehearsalMark(Column(nColumn));
        pMark->SetFlag(kFlagAutomaticNumber, true, false);
        Column(nColumn)->AddSubObject(pMark);
        return pMark;
    }

    // Puts the symbol in the given bar of the first staff, counted from 0. kFlag9 is the flag that
    // the fretboard command sets and the View menu reads; tests read it back with GetFlag9().
    CScChordSymbolMsg* AddChordSymbol(int nBar, bool bFretboard)
    {
        CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(nBar);
        auto* pSymbol = new CScChordSymbolMsg(pBar);
        pSymbol->SetFlag(CScChordSymbolMsg::kFlag9, bFretboard, false);
        pBar->AddSubObject(pSymbol);
        return pSymbol;
    }

    // Emits the signal instead of popping the menu up, which would need a user to close it. The
    // connected handler brings the actions up to date, so call this again after each change whose
    // effect on the menu is to be read.
    void OpenViewMenu() { emit Ui().menuView_2->aboutToShow(); }

    // Owns the score throughout the test. DeleteDocument() on the frame does not destroy it, so it
    // can still be read after the frame has been emptied.
    std::unique_ptr<CScScore> m_pScore;
};

} // namespace

TEST_F(ViewCommandsTest, TheLayoutCommandStacksThePanesAndTheSecondPutsThemBackSideBySide)
{
    // One row for each press of the same command: the first stacks the panes, the second undoes
    // that. The rows depend on the order, since the command switches from whatever arrangement it
    // finds.
    const struct
    {
        Qt::Orientation orientation;
        int nOffset;
        bool bMoveButtonsShown;
    } steps[] = {{Qt::Vertical, 30, true}, {Qt::Horizontal, 0, false}};
    ASSERT_EQ(Ui().splitter_scoreview->orientation(), Qt::Horizontal);
    ASSERT_EQ(VorlisWindow::GetLayoutOffset(), 0);
    for (const auto& step : steps) {
        // Another view mode is set before each press, so finding mode 1 afterwards shows that the
        // command itself put it back. The saved flag is renewed too, to keep this preparation out
        // of the last check.
        Window().GetFrameView()->GetScoreView()->SetPageViewMode(3, false);
        VorlisWindow::SetSaved(true);
        Ui().actionLayout->trigger();
        EXPECT_EQ(Ui().splitter_scoreview->orientation(), step.orientation);
        EXPECT_EQ(VorlisWindow::GetLayoutOffset(), step.nOffset);
        // isHidden() tells whether the button itself was hidden, while isVisible() would also be
        // false whenever a parent is not on screen.
        EXPECT_EQ(!Ui().pushButton_MoveUp->isHidden(), step.bMoveButtonsShown);
        EXPECT_EQ(!Ui().pushButton_MoveDown->isHidden(), step.bMoveButtonsShown);
        EXPECT_EQ(Window().GetFrameView()->GetScoreView()->GetViewMode(), 1);
        // The arrangement is the window's: the project stays as saved.
        EXPECT_TRUE(VorlisWindow::IsSaved());
    }
}

TEST_F(ViewCommandsTest, OnePartIsShownByItsNameAndAnyOtherNameShowsTheWholeScore)
{
    QString clarinet = QStringLiteral("Clarinet");
    Window().setVisibleOnlyOneTrack(clarinet);
    ASSERT_TRUE(Shown()->IsPartScore());
    // Parts are counted from 0, so the clarinet is part 1. The cast brings both pointers to the
    // same type for the comparison.
    EXPECT_EQ(Shown(), static_cast<CScScore*>(m_pScore->GetDefPartScoreOfPart(1)));
    // From a part score the names are still those of the main score's parts.
    QString flute = QStringLiteral("Flute");
    Window().setVisibleOnlyOneTrack(flute);
    EXPECT_EQ(Shown(), static_cast<CScScore*>(m_pScore->GetDefPartScoreOfPart(0)));

    // The empty name is no request; an unknown one ("Original Score") goes back to the whole score.
    QString empty;
    Window().setVisibleOnlyOneTrack(empty);
    EXPECT_EQ(Shown(), static_cast<CScScore*>(m_pScore->GetDefPartScoreOfPart(0)));
    QString original = QStringLiteral("Original Score");
    Window().setVisibleOnlyOneTrack(original);
    EXPECT_EQ(Shown(), m_pScore.get());
}

TEST_F(ViewCommandsTest, APartNamedOnTwoLinesIsChosenFromTheStatusBarsListOnOneRow)
{
    m_pScore->GetPartList()->GetPartAt(1)->SetPartName(CMString(QStringLiteral("Clarinet\nin B")));
    // The name was changed directly on the part, so the list has to be rebuilt before it is
    // searched.
    Window().UpdateInstrumentBox();
    QComboBox* pBox = Ui().scrollArea->GetInstrumentBox();
    const int entry = pBox->findText(QStringLiteral("Clarinet in B"));
    // Part entries start at row 2, so part 1 stands at 2 + 1 = 3. The row is checked before use
    // because findText() gives -1 for a missing text.
    ASSERT_EQ(entry, 3);
    pBox->setCurrentIndex(entry);
    EXPECT_EQ(Shown(), static_cast<CScScore*>(m_pScore->GetDefPartScoreOfPart(1)));
    pBox->setCurrentIndex(0);
    EXPECT_EQ(Shown(), m_pScore.get());
}

TEST_F(ViewCommandsTest, EachOfTwoPartsOfOneNameIsChosenFromTheStatusBarsListByItsOwnEntry)
{
    m_pScore->GetPartList()->GetPartAt(1)->SetPartName(CMString(QStringLiteral("Flute")));
    Window().UpdateInstrumentBox();
    QComboBox* pBox = Ui().scrollArea->GetInstrumentBox();
    ASSERT_EQ(pBox->count(), 4);
    // The second entry first: the first would be shown for any entry of the name.
    for (int part : {1, 0, 1}) {
        SCOPED_TRACE(part);
        // The number in the text counts from 1 and the part index from 0: part 1 is "Flute (2)" at
        // row 3, part 0 is "Flute (1)" at row 2. A combo box reports only a changed row, and the
        // order 1, 0, 1 changes it at every step.
        const int entry = pBox->findText(QStringLiteral("Flute (%1)").arg(part + 1));
        ASSERT_EQ(entry, 2 + part);
        pBox->setCurrentIndex(entry);
        EXPECT_EQ(Shown(), static_cast<CScScore*>(m_pScore->GetDefPartScoreOfPart(part)));
    }
    pBox->setCurrentIndex(0);
    EXPECT_EQ(Shown(), m_pScore.get());
}

TEST_F(ViewCommandsTest, OnePartIsNotShownInTheScanLayout)
{
    Window().SetAppMode(ApplicationMode::kScan);
    // The same name shows the flute's part in the notation layout, so the unchanged score here
    // comes from the mode alone.
    QString flute = QStringLiteral("Flute");
    Window().setVisibleOnlyOneTrack(flute);
    EXPECT_EQ(Shown(), m_pScore.get());
}

TEST_F(ViewCommandsTest, TheVoiceFilterShowsOneVoiceOrAll)
{
    // Each value differs from the one before it, so a signal that was not acted on would leave the
    // former voice and fail the check.
    for (int nVoice : {3, 0, 8}) {
        emit Ui().scrollArea->setActiveVoice(nVoice);
        EXPECT_EQ(m_pScore->GetHeadVoice()->GetCurrentVoice(), nVoice);
    }
}

// The check mark decides the pitch shown: checking shows the written pitch of the clarinet, unchecking the
// concert pitch, each once, however often the action reports the same state.
TEST_F(ViewCommandsTest, TheTransposedViewFollowsTheCheckMarkAndConvertsOnlyOnAChange)
{
    CScPart* pClarinet = m_pScore->GetPartList()->GetPartAt(1);
    // The part sounds two semitones, one scale step, below what is written. A concert key of 2
    // sharps (D major) is therefore written a whole tone higher, with 4 sharps (E major).
    pClarinet->SetPartTranspose(-2);
    pClarinet->SetPartDiat(-1);
    // Concert pitch is chosen before the keys are set, so the 2 sharps given to every staff are
    // the sounding key and the first checked step has something to convert.
    m_pScore->GetHeadView()->SetViewTransScore(false);
    for (int i = 0; i < m_pScore->GetStaffCount(); ++i)
        m_pScore->GetStaffAt(i)->GetBarAt(0)->SetKeySign(1, 2);
    const auto clarinetSharps = [&] { return int(m_pScore->GetStaffAt(1)->GetBarAt(0)->GetKeyAcciCount()); };
    // Every state comes twice in a row. Were the second call to convert again, the clarinet would
    // go on from 4 sharps to 6, or from 2 down to 0.
    const struct
    {
        bool bChecked;
        bool bTransposed;
        int nSharps;
    } steps[] = {{true, true, 4}, {true, true, 4}, {false, false, 2}, {false, false, 2}};
    for (const auto& step : steps) {
        // setChecked() does not emit triggered(), so the command is called by hand. With trigger()
        // the check mark would flip first, and the same state could not be reported twice.
        Ui().actionTransposing_Score->setChecked(step.bChecked);
        Window().cmd_actionTransposing_Score();
        EXPECT_EQ(m_pScore->GetHeadView()->IsViewTransScore(), step.bTransposed);
        EXPECT_EQ(clarinetSharps(), step.nSharps);
        EXPECT_EQ(int(m_pScore->GetStaffAt(0)->GetBarAt(0)->GetKeyAcciCount()), 2)
            << "the flute sounds as written";
    }
}

TEST_F(ViewCommandsTest, TheViewMenuChecksFretboardsOnlyWhenEveryChordSymbolShowsOne)
{
    // The action starts checked, so the unchecked state that follows must come from the menu's
    // refresh. A score with no chord symbols counts as not showing fretboards.
    Ui().actionShow_Fretboards->setChecked(true);
    OpenViewMenu();
    EXPECT_FALSE(Ui().actionShow_Fretboards->isChecked()) << "no chord symbols";

    CScChordSymbolMsg* pFirst = AddChordSymbol(0, true);
    AddChordSymbol(2, true);
    OpenViewMenu();
    EXPECT_TRUE(Ui().actionShow_Fretboards->isChecked());
    // Clearing one of the two symbols is enough to take the check mark away, although the other
    // still has its fretboard.
    pFirst->SetFlag(CScChordSymbolMsg::kFlag9, false, false);
    OpenViewMenu();
    EXPECT_FALSE(Ui().actionShow_Fretboards->isChecked());
}

TEST_F(ViewCommandsTest, TheViewMenuNamesTheOtherNumberingAndTracksTheImageViewer)
{
    OpenViewMenu();
    // The text names the mode a press would switch to, not the one in use: a score that uses
    // numbers offers letters.
    EXPECT_EQ(Ui().actionRehearsalMarkNumberingMode->text(), QStringLiteral("Use Letters for Marks"));
    EXPECT_TRUE(Ui().menuRehearsalMarks->isEnabled());
    m_pScore->SetRehearsalMarkUseLetters(true);
    OpenViewMenu();
    EXPECT_EQ(Ui().actionRehearsalMarkNumberingMode->text(), QStringLiteral("Use Numbers for Marks"));
    EXPECT_FALSE(Ui().actionShow_original->isChecked());

    // The check mark follows the viewer's visibility, not its existence: after hide() the object
    // is still there and the action is unchecked.
    auto* pViewer = new CDlgImageViewer(&Window());
    pViewer->show();
    OpenViewMenu();
    EXPECT_TRUE(Ui().actionShow_original->isChecked());
    pViewer->hide();
    OpenViewMenu();
    EXPECT_FALSE(Ui().actionShow_original->isChecked());
    delete pViewer;

    // The fixture's score still has letters switched on, but with no document in the frame the
    // menu falls back to its default text and disables the submenu.
    Window().GetFrameView()->DeleteDocument();
    OpenViewMenu();
    EXPECT_EQ(Ui().actionRehearsalMarkNumberingMode->text(), QStringLiteral("Use Letters for Marks"));
    EXPECT_FALSE(Ui().menuRehearsalMarks->isEnabled());
}

TEST_F(ViewCommandsTest, FretboardsAreShownAndHiddenForEveryChordSymbolInOneUndoStep)
{
    // The middle symbol has its fretboard from the start. Undo must give each symbol its own
    // former state; clearing the flag on all three would lose this one.
    const QList<CScChordSymbolMsg*> symbols = {AddChordSymbol(0, false), AddChordSymbol(1, true),
                                               AddChordSymbol(3, false)};
    const int nBefore = UndoPosition();
    // trigger() flips a checkable action before its handler runs, so starting unchecked makes this
    // press a request to show fretboards.
    Ui().actionShow_Fretboards->setChecked(false);
    Ui().actionShow_Fretboards->trigger();
    ASSERT_TRUE(Ui().actionShow_Fretboards->isChecked());
    for (CScChordSymbolMsg* pSymbol : symbols)
        EXPECT_TRUE(pSymbol->GetFlag9());
    EXPECT_EQ(UndoPosition(), nBefore + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    m_pScore->Undo();
    EXPECT_FALSE(symbols[0]->GetFlag9());
    EXPECT_TRUE(symbols[1]->GetFlag9());
    EXPECT_FALSE(symbols[2]->GetFlag9());
}

// Switching between letters and numbers renames the automatic marks, leaves a mark the user named alone,
// marks the project changed and is one undo step that gives back both the texts and the mode.
TEST_F(ViewCommandsTest, RehearsalMarkNumberingIsOneUndoStepThatMarksTheProjectChanged)
{
    CScRehearsalMark* pFirst = AddAutomaticMark(0);
    auto* pNamed = new CScRehearsalMark(Column(1));
    // With this flag off the mark keeps the text given to it, so the renumbering passes over
    // "Coda".
    pNamed->SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    pNamed->SetText(QStringLiteral("Coda"), false);
    Column(1)->AddSubObject(pNamed);
    CScRehearsalMark* pThird = AddAutomaticMark(3);
    m_pScore->GetPartList()->GetGuideStaff()->UpdateRehearsalMarks();
    ASSERT_EQ(QString(pFirst->GetText()), QStringLiteral("1"));
    // The named mark still takes a place in the sequence. The marks stand in columns 0, 1 and 3,
    // and the last one reads "3" as the third mark: not "2", as if "Coda" were skipped, nor "4"
    // after its bar. With letters it is "C" for the same reason.
    ASSERT_EQ(QString(pThird->GetText()), QStringLiteral("3"));
    VorlisWindow::SetSaved(true);
    const int nBefore = UndoPosition();

    Ui().actionRehearsalMarkNumberingMode->trigger();
    EXPECT_TRUE(m_pScore->GetRehearsalMarkUseLetters());
    EXPECT_EQ(QString(pFirst->GetText()), QStringLiteral("A"));
    EXPECT_EQ(QString(pNamed->GetText()), QStringLiteral("Coda"));
    EXPECT_EQ(QString(pThird->GetText()), QStringLiteral("C"));
    EXPECT_EQ(UndoPosition(), nBefore + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    m_pScore->Undo();
    EXPECT_FALSE(m_pScore->GetRehearsalMarkUseLetters());
    EXPECT_EQ(QString(pFirst->GetText()), QStringLiteral("1"));
    EXPECT_EQ(QString(pThird->GetText()), QStringLiteral("3"));
    m_pScore->Redo();
    EXPECT_TRUE(m_pScore->GetRehearsalMarkUseLetters());
    EXPECT_EQ(QString(pThird->GetText()), QStringLiteral("C"));
}

TEST_F(ViewCommandsTest, RehearsalNumberingOnAScoreWithoutMarksStillSwitchesAndCanBeUndone)
{
    const int nBefore = UndoPosition();
    Ui().actionRehearsalMarkNumberingMode->trigger();
    EXPECT_TRUE(m_pScore->GetRehearsalMarkUseLetters());
    // No text changes here, so the step holds just the change of mode; it is still recorded and
    // marks the project changed.
    EXPECT_EQ(UndoPosition(), nBefore + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    m_pScore->Undo();
    EXPECT_FALSE(m_pScore->GetRehearsalMarkUseLetters());
}

TEST_F(ViewCommandsTest, LyricAnchorsAndStaffHighlightsFollowTheirCheckMarks)
{
    // Both states are read through static functions of CScScore, so they belong to no single
    // score. Each action is paired with the function that reports its effect.
    const struct
    {
        QAction* pAction;
        bool (*isShown)();
    } switches[] = {{Ui().actionShow_Lyric_Anchors, &CScScore::IsLyricAnchorsVisible},
                    {Ui().actionShow_SystemStaff_ColorHighlight, &CScScore::IsSystemStaffHighlightVisible}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.pAction->objectName().toStdString());
        // From a known unchecked state the first press turns the display on and the second turns
        // it off, which also leaves the shared state off at the end.
        s.pAction->setChecked(false);
        s.pAction->trigger();
        EXPECT_TRUE(s.isShown());
        s.pAction->trigger();
        EXPECT_FALSE(s.isShown());
    }
}

TEST_F(ViewCommandsTest, WithoutAScoreTheViewCommandsChangeNothing)
{
    Window().GetFrameView()->DeleteDocument();
    ASSERT_EQ(Shown(), nullptr);
    VorlisWindow::SetSaved(true);
    for (QAction* pAction : {Ui().actionShow_Lyric_Anchors, Ui().actionShow_SystemStaff_ColorHighlight}) {
        // The press still checks the action itself, as Qt does that before the handler runs; what
        // must stay unchanged is the score's display state.
        pAction->setChecked(false);
        pAction->trigger();
    }
    Ui().actionRehearsalMarkNumberingMode->trigger();
    Ui().actionShow_Fretboards->trigger();
    Ui().actionTransposing_Score->trigger();
    QString flute = QStringLiteral("Flute");
    Window().setVisibleOnlyOneTrack(flute);
    EXPECT_FALSE(CScScore::IsLyricAnchorsVisible());
    EXPECT_FALSE(CScScore::IsSystemStaffHighlightVisible());
    // The score has left the frame but still belongs to the fixture, so it can be asked whether
    // the numbering command reached it.
    EXPECT_FALSE(m_pScore->GetRehearsalMarkUseLetters());
    EXPECT_TRUE(VorlisWindow::IsSaved());
}

// Pages without a recognised size take the largest size of their kind; a page image grows with its page.
TEST_F(ViewCommandsTest, PagesWithoutARecognisedSizeTakeTheLargestSizeOfTheirKind)
{
    while (m_pScore->GetPageCount() < 4)
        kit::AppendPage(m_pScore.get());
    // Upright and landscape pages are compared separately. The largest upright size is 2100 by
    // 2970, so page 0 grows to it and page 1 already has it; page 2 is the only landscape page and
    // keeps its size. Page 3 has a recognised size and stays smaller than the others.
    const struct
    {
        int nWidth, nHeight, nRecognizedHeight;
        int nWidthAfter, nHeightAfter;
    } pages[] = {{2000, 2800, 0, 2100, 2970},
                 {2100, 2970, 0, 2100, 2970},
                 {2970, 2100, 0, 2970, 2100},     // landscape: a kind of its own
                 {1800, 2600, 2600, 1800, 2600}}; // recognised: left alone
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (int i = 0; i < 4; ++i) {
        CScPage* pPage = m_pScore->GetPage(i);
        pPage->SetWidth(pages[i].nWidth);
        pPage->SetHeight(pages[i].nHeight);
        pPage->SetRecognizedPageWidth(pages[i].nRecognizedHeight ? pages[i].nWidth : 0);
        pPage->SetRecognizedPageHeight(static_cast<unsigned short>(pages[i].nRecognizedHeight));
        const QString path = folder.filePath(QStringLiteral("page%1.png").arg(i));
        QImage image(200, 280, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(path));
        // Images are added in the order of the score's pages, so image i belongs to page i and
        // must be resized with it.
        Window().GetScanProject().AddPage(CMString(path), CMString(QStringLiteral("scan.pdf")));
    }
    Window().UnifyPageSizes();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CScPage* pPage = m_pScore->GetPage(i);
        EXPECT_EQ(pPage->GetWidth(), pages[i].nWidthAfter);
        EXPECT_EQ(pPage->GetHeight(), pages[i].nHeightAfter);
    }
    EXPECT_EQ(m_pScore->GetPage(0)->GetRecognizedPageHeight(), 2800) << "the size it had is kept";
    // The image keeps its proportions and follows the height: 2970 / 2800 is about 1.061, which
    // takes 280 to 297 and 200 to 212. The page's width ratio, 2100 / 2000, would have given 210.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("page0.png"))).size(), QSize(212, 297));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(QImage(folder.filePath(QStringLiteral("page%1.png").arg(i))).size(), QSize(200, 280)) << i;
    // The window's scan project is closed while its image files still exist; the temporary folder
    // is removed when the test returns.
    Window().GetScanProject().Close();
}

TEST_F(ViewCommandsTest, AnOpenedNotationProjectHasItsPagesUnified)
{
    // Declared first and so destroyed last, after the project and score that work with files in
    // it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    COCRMusic project;
    auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
    while (pScore->GetPageCount() < 2)
        kit::AppendPage(pScore.get());
    // The second page holds nothing: kept only as a page the user asked for, since an open drops empty ones.
    pScore->GetPage(1)->SetUserEmptyPage(true);
    const QSize sizes[] = {{2000, 2800}, {2100, 2970}};
    for (int i = 0; i < 2; ++i) {
        pScore->GetPage(i)->SetWidth(sizes[i].width());
        pScore->GetPage(i)->SetHeight(sizes[i].height());
        // Zero stands for no recognised size; without it the pages would be left at the sizes they
        // were saved with.
        pScore->GetPage(i)->SetRecognizedPageWidth(0);
        pScore->GetPage(i)->SetRecognizedPageHeight(0);
        const QString image = folder.filePath(QStringLiteral("page%1.png").arg(i));
        QImage page(100, 140, QImage::Format_RGB32);
        page.fill(Qt::white);
        ASSERT_TRUE(page.save(image));
        project.AddPage(CMString(image), CMString(QStringLiteral("tune.pdf")));
    }
    // The project takes over the score here, which is why it is released from its pointer and
    // later freed with DeleteScore().
    project.SetScore(pScore.release(), true);
    const QString path = folder.filePath(QStringLiteral("tune.ctnf"));
    ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
    project.DeleteScore();

    // The fixture's score makes room in the frame for the project about to be opened.
    Window().GetFrameView()->DeleteDocument();
    ASSERT_TRUE(Window().OpenNotationProject(path, false));
    CScScore* pOpened = Window().GetScanProject().GetScore();
    ASSERT_GE(pOpened->GetPageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pOpened->GetPage(i)->GetWidth(), 2100) << i;
        EXPECT_EQ(pOpened->GetPage(i)->GetHeight(), 2970) << i;
    }
    // Closes the opened project before TearDown() and before its folder is removed.
    Window().cmd_CloseProject();
}

// The scan layout with the source pane stacked above the score, as the layout command leaves it.
TEST_F(ViewCommandsTest, TheStackedPanesOfTheScanLayout)
{
    Window().SetAppMode(ApplicationMode::kScan);
    Window().showNormal();
    Window().resize(1400, 900);
    // Pending show and resize events are handled before the command, and its layout changes before
    // the grab, so the picture has the final geometry.
    QApplication::processEvents();
    Ui().actionLayout->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Ui().splitter_scoreview->orientation(), Qt::Vertical);
    // The picture is written for looking at: the test checks that it was taken and saved, not what
    // it shows.
    const QImage screenshot = Window().grab().toImage();
    EXPECT_FALSE(screenshot.isNull());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("view-commands-stacked-panes.png"))));
}
