// The window's editing commands and its key filter, on a small score shown in the notation layout.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/PitchNameKeys.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditWidgets.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QMimeData>
#include <QDialog>
#include <QAbstractButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Stands in for the desktop's browser: every address it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

CScStem* AddChord(CScBar* pBar, int nTime, int nStep)
{
    auto* pChord = new CScStem(pBar);
    pChord->SetTimePosition(nTime);
    pChord->SetNoteDuration(3, 0);
    pChord->SetVoice(1);
    pBar->AddSubObject(pChord);
    auto* pHead = new CScNoteHead(pChord);
    pHead->SetDiat(static_cast<unsigned char>(nStep));
    pHead->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(nStep), 0)));
    pHead->UpdatePosY(false, false, false);
    pChord->InsertNoteHead(pHead);
    pChord->UpdateStemLayout();
    pChord->UpdateStemDirection(0, true);
    return pChord;
}

CScTextMsg* AddText(CScObject* pList, int nKind)
{
    auto* pText = new CScTextMsg(pList);
    pText->SetKind(static_cast<unsigned char>(nKind));
    static_cast<CScObjectList*>(pList)->AddSubObject(pText);
    return pText;
}

class WindowEditingKeysTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // The window tells of recognition being unavailable here (no model in the tests); that box would
        // keep every key from the window.
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        m_pShown = m_pScore.get();
        m_pBar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        // One chord high on the staff and one low.
        m_pHigh = AddChord(m_pBar, 0, 42);
        m_pLow = AddChord(m_pBar, 480, 26);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        ASSERT_NE(CScoreView::GetWorkingScoreView(), nullptr);
        ASSERT_EQ(CScoreView::GetWorkingScoreView()->GetScore(), m_pScore.get());
        VorlisWindow::SetSaved(true);
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        windowtest::WindowTest::TearDown();
    }

    void Select(std::initializer_list<CScObject*> objects)
    {
        CMPtrArray array;
        for (CScObject* pObject : objects)
            array.Add(pObject);
        m_pShown->GetSelect()->ClearSelection(false);
        m_pShown->GetSelect()->SelectObjects(1, &array, false);
    }
    CScSelect* Selection() { return m_pShown->GetSelect(); }
    CScEdit* Edit() { return m_pShown->GetEdit(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    int Steps() { return m_pShown->GetActionManager()->GetActionCount(); }
    void Activate()
    {
        Window().show();
        QApplication::setActiveWindow(&Window());
        View()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    std::unique_ptr<CScScore> m_pScore;
    // The score shown, also once the document owns it.
    CScScore* m_pShown = nullptr;
    CScBar* m_pBar = nullptr;
    CScStem* m_pHigh = nullptr;
    CScStem* m_pLow = nullptr;
};

TEST_F(WindowEditingKeysTest, TheCodaToolTriggeredTwiceLeavesNothingBeingPlacedAndNoToolRemembered)
{
    m_pScore->SetCaretBar(m_pBar);
    Window().cmd_SetCodaMsgSign();
    EXPECT_TRUE(qobject_cast<CScCodaMsg*>(Edit()->GetEditObject()));
    EXPECT_EQ(Window().GetCheckedSymbolAction(), Ui().actionSet_Coda_Msg);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    Window().cmd_SetCodaMsgSign();
    EXPECT_EQ(Edit()->GetEditObject(), nullptr);
    EXPECT_EQ(Window().GetCheckedSymbolAction(), nullptr);
}

// The volta button is a switch: pressed again it is put out, and the tool with it; pressed a third time it
// places again.
TEST_F(WindowEditingKeysTest, TheVoltaButtonPressedAgainPutsTheToolOut)
{
    m_pScore->SetCaretBar(m_pBar);
    QAction* button = Ui().actionSet_Ending_Msg;
    ASSERT_TRUE(button->isCheckable());
    for (int i = 0; i < 3; ++i) {
        button->trigger();
        const bool on = i != 1;
        EXPECT_EQ(button->isChecked(), on) << i;
        EXPECT_EQ(qobject_cast<CScEndingMsg*>(Edit()->GetEditObject()) != nullptr, on) << i;
        EXPECT_EQ(Window().GetCheckedSymbolAction(), on ? button : nullptr) << i;
    }
    // A placement ended elsewhere while the button stayed lit: a press starts the tool again and the button
    // stays lit with it.
    Edit()->EndEdit(true);
    button->trigger();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(qobject_cast<CScEndingMsg*>(Edit()->GetEditObject()));
}

TEST_F(WindowEditingKeysTest, EscapeInTheViewReleasesTheSymbolAccidentalAndHairpinTools)
{
    struct Tool
    {
        QAction* pAction;
        void (VorlisWindow::*remember)(QAction*);
    };
    const Tool tools[] = {
        {Ui().actionSet_Coda_Msg, &VorlisWindow::SetCheckedSymbolAction},
        {Ui().pushButton_NoteTool_Acci_Sharp, &VorlisWindow::SetCheckedAccidentalAction},
        {Ui().actionCresendoMsg, &VorlisWindow::SetCheckedHairpinAction},
    };
    for (const Tool& tool : tools) {
        tool.pAction->setCheckable(true);
        tool.pAction->setChecked(true);
        (Window().*tool.remember)(tool.pAction);
    }
    View()->OnCmd_ESC();
    for (const Tool& tool : tools)
        EXPECT_FALSE(tool.pAction->isChecked()) << tool.pAction->objectName().toStdString();
    EXPECT_EQ(Window().GetCheckedSymbolAction(), nullptr);
    EXPECT_EQ(Window().GetCheckedHairpinAction(), nullptr);

    // Released means forgotten: checking the tool again by hand survives a later release of nothing.
    Ui().actionSet_Coda_Msg->setChecked(true);
    Window().SetCheckedSymbolAction(nullptr);
    EXPECT_TRUE(Ui().actionSet_Coda_Msg->isChecked());
}

// The note palette lights the value being entered and nothing else: choosing another note or rest value puts
// the last one out, and Escape puts out the one lit.
TEST_F(WindowEditingKeysTest, TheNotePaletteLightsOnlyTheChosenValue)
{
    m_pScore->SetCaretBar(m_pBar);
    QAction* const values[] = {Ui().pushButton_NoteTool_Note4, Ui().pushButton_NoteTool_Note8,
                               Ui().pushButton_NoteTool_Rest4, Ui().pushButton_NoteTool_Note2};
    for (QAction* chosen : values) {
        chosen->trigger();
        for (QAction* other : values)
            EXPECT_EQ(other->isChecked(), other == chosen) << "chose " << chosen->objectName().toStdString()
                                                           << ", " << other->objectName().toStdString();
        EXPECT_NE(Edit()->GetEditObject(), nullptr) << chosen->objectName().toStdString();
    }
    View()->OnCmd_ESC();
    for (QAction* value : values)
        EXPECT_FALSE(value->isChecked()) << value->objectName().toStdString();
}

namespace {
// The action's first key, typed into the view as the user types it.
void TypeKeyOf(QAction* pAction, QWidget* pTarget)
{
    const QKeySequence key = pAction->shortcut();
    ASSERT_EQ(key.count(), 1) << pAction->objectName().toStdString();
    QTest::keyClick(pTarget, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
}
} // namespace

// A value clicked again ends note input; typed again it keeps the note under placement, so a run of equal
// values can be keyed in, and makes it that plain value again: no dots, no grace note.
TEST_F(WindowEditingKeysTest, TheValueKeyTypedAgainKeepsNoteInputWhereASecondClickEndsIt)
{
    Activate();
    m_pScore->SetCaretBar(m_pBar);
    QAction* quarter = Ui().pushButton_NoteTool_Note4;
    TypeKeyOf(quarter, View());
    auto* placed = qobject_cast<CScStem*>(Edit()->GetEditObject());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetNoteType(), 3);
    TypeKeyOf(Ui().actionDottedNote, View());
    Ui().pushButton_NoteTool_Grace->trigger();
    ASSERT_EQ(placed->GetDotCount(), 1);
    ASSERT_TRUE(placed->IsGrace());
    TypeKeyOf(quarter, View());
    EXPECT_EQ(Edit()->GetEditObject(), placed);
    EXPECT_EQ(placed->GetNoteType(), 3);
    EXPECT_EQ(placed->GetDotCount(), 0);
    EXPECT_FALSE(placed->IsGrace());

    quarter->trigger();
    EXPECT_EQ(Edit()->GetEditObject(), nullptr);
}

// The dot key steps the note under placement through no, one, two and three dots and round; a click of the
// one-dot button on a dotted note takes the dot off.
TEST_F(WindowEditingKeysTest, TheDotKeyStepsTheDotsOfTheNoteUnderPlacementRound)
{
    Activate();
    m_pScore->SetCaretBar(m_pBar);
    Ui().pushButton_NoteTool_Note4->trigger();
    auto* placed = qobject_cast<CScStem*>(Edit()->GetEditObject());
    ASSERT_NE(placed, nullptr);
    for (int expected : {1, 2, 3, 0, 1}) {
        TypeKeyOf(Ui().actionDottedNote, View());
        EXPECT_EQ(placed->GetDotCount(), expected);
    }
    Ui().pushButton_NoteTool_Dot->trigger();
    EXPECT_EQ(placed->GetDotCount(), 0);
}

// On a selected note the dot key adds a dot at each press, where the button gives one dot and takes it off
// again.
TEST_F(WindowEditingKeysTest, TheDotKeyAddsADotToTheSelectedNoteAtEachPress)
{
    Activate();
    Select({m_pHigh});
    ASSERT_EQ(m_pHigh->GetDotCount(), 0);
    TypeKeyOf(Ui().actionDottedNote, View());
    EXPECT_EQ(m_pHigh->GetDotCount(), 1);
    TypeKeyOf(Ui().actionDottedNote, View());
    EXPECT_EQ(m_pHigh->GetDotCount(), 2);

    Select({m_pLow});
    Ui().pushButton_NoteTool_Dot->trigger();
    EXPECT_EQ(m_pLow->GetDotCount(), 1);
    Ui().pushButton_NoteTool_Dot->trigger();
    EXPECT_EQ(m_pLow->GetDotCount(), 0);
}

// Kind 9 is not asked for, yet a bar text of kind 9 is taken: the bar search of kinds 1 and 2 takes every text
// of the bars, whatever its kind.
TEST_F(WindowEditingKeysTest, SelectAllTextsTakesEveryTextKindInOneStep)
{
    CScPage* pPage = m_pScore->GetFirstPageWithSystem();
    ASSERT_NE(pPage, nullptr);
    QVector<CScTextMsg*> texts;
    for (int nKind = 0; nKind <= 10; ++nKind) {
        // Page texts hang on the page, the others on a bar.
        const bool bOnPage = nKind == 0 || (nKind >= 3 && nKind <= 8) || nKind == 10;
        texts.append(AddText(bOnPage ? static_cast<CScObject*>(pPage) : m_pBar, nKind));
    }
    Select({m_pHigh});
    const int nSteps = Steps();
    Window().cmd_actionSelectAllTexts();
    for (int nKind = 0; nKind <= 10; ++nKind)
        EXPECT_TRUE(Selection()->IsObjectSelected(texts[nKind])) << "text kind " << nKind;
    EXPECT_FALSE(Selection()->IsObjectSelected(m_pHigh));
    EXPECT_GT(Steps(), nSteps);

    Window().cmd_actionSelectCommonTexts();
    for (int nKind = 0; nKind <= 10; ++nKind)
        EXPECT_EQ(Selection()->IsObjectSelected(texts[nKind]), nKind == 0) << "text kind " << nKind;
}

TEST_F(WindowEditingKeysTest, TheStemCommandTwiceLeavesEachChordAgainstItsAutomaticDirection)
{
    // As laid out by the automatic rule: the high chord's stem down, the low one's up.
    ASSERT_EQ(m_pHigh->GetAutoStemType(), 2);
    ASSERT_EQ(m_pLow->GetAutoStemType(), 1);
    Select({m_pHigh, m_pLow});
    for (int nRun = 1; nRun <= 2; ++nRun) {
        Window().OnCmd_Stemdirection();
        EXPECT_EQ(m_pHigh->GetAutoStemType(), 1) << "run " << nRun;
        EXPECT_EQ(m_pLow->GetAutoStemType(), 2) << "run " << nRun;
    }
    EXPECT_FALSE(VorlisWindow::IsSaved());
}

TEST_F(WindowEditingKeysTest, TheStemCommandTurnsABeamWholeAndKeepsItsStemsOnItsLine)
{
    // A rising run of thirty-seconds beamed with their stems up.
    CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(1);
    QVector<CScStem*> chords;
    for (int i = 0; i < 8; ++i) {
        chords.append(AddChord(pBar, 60 * i, 28 + i));
        chords.last()->SetNoteDuration(6, 0);
    }
    auto* pBeam = qobject_cast<CScBeam*>(chords.first()->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(pBeam->SetBeamNotes(chords.first(), chords.last(), true));
    ASSERT_EQ(chords[1]->GetAutoStemType(), 1);
    Select({chords[0], chords[1], chords[2], chords[3], chords[4], chords[5], chords[6], chords[7]});
    for (int nRun = 1; nRun <= 2; ++nRun) {
        Window().OnCmd_Stemdirection();
        for (CScStem* pChord : chords)
            EXPECT_EQ(pChord->GetAutoStemType(), 2) << "run " << nRun;
        for (int i = 1; i < 7; ++i)
            EXPECT_EQ(chords[i]->GetLinePosY(), pBeam->GetBeamPosYAt(chords[i]))
                << "run " << nRun << " inner " << i;
        // The beam never rises or falls by more than half a line space.
        EXPECT_LE(std::abs(pBeam->GetFirstEndPosY() - pBeam->GetLastEndPosY()), chords[0]->GetStaffSize() / 2)
            << "run " << nRun;
        EXPECT_GE(chords.first()->GetLinePosY(), chords.first()->GetLastNoteHead()->GetHeadPosY())
            << "run " << nRun;
    }
}

TEST_F(WindowEditingKeysTest, WithNothingSelectedStemAndColourDoNothing)
{
    Selection()->ClearSelection(false);
    const int nSteps = Steps();
    const unsigned char nHighStem = m_pHigh->GetStemType();
    // A colour dialog would stay open and fail the driver: none must come up.
    uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
    Window().OnCmd_Stemdirection();
    Window().cmd_color();
    EXPECT_EQ(driver.Seen(), 0);
    EXPECT_EQ(Steps(), nSteps);
    EXPECT_EQ(m_pHigh->GetStemType(), nHighStem);
    EXPECT_TRUE(VorlisWindow::IsSaved());
}

TEST_F(WindowEditingKeysTest, ACancelledColourDialogChangesNothingAndRecordsNoStep)
{
    Select({m_pHigh});
    const int nSteps = Steps();
    const QColor before = m_pHigh->GetColor();
    int nDialogs = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        ++nDialogs;
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
    });
    Window().cmd_color();
    EXPECT_EQ(nDialogs, 1);
    EXPECT_EQ(Steps(), nSteps);
    EXPECT_EQ(m_pHigh->GetColor(), before);
}

// The window's move-up and move-down commands (the Up and Down keys) move a selected rest by half a line
// space, as they move a chord by a step.
TEST_F(WindowEditingKeysTest, MoveSelectedNotesUpAndDownMoveASelectedRest)
{
    auto* pRest = new CScRest(m_pBar);
    pRest->SetTimePosition(960);
    pRest->SetNoteDuration(2, 0);
    pRest->SetVoice(1);
    m_pBar->AddSubObject(pRest);
    const int nHalf = pRest->GetStaffSize() / 2;
    ASSERT_GT(nHalf, 0);
    Select({pRest});
    const int nY = pRest->GetPosY();
    const int nSteps = Steps();
    Window().cmd_moveSelectedNoteUp();
    EXPECT_EQ(pRest->GetPosY(), nY - nHalf);
    EXPECT_EQ(Steps(), nSteps + 1);
    Select({pRest});
    Window().cmd_moveSelectedNoteDown();
    Select({pRest});
    Window().cmd_moveSelectedNoteDown();
    EXPECT_EQ(pRest->GetPosY(), nY + nHalf);
}

TEST_F(WindowEditingKeysTest, HidingANoteIsOneUndoStep)
{
    Select({m_pHigh});
    ASSERT_TRUE(m_pHigh->IsVisible());
    const int nSteps = Steps();
    Window().cmd_hideNote();
    EXPECT_FALSE(m_pHigh->IsVisible());
    EXPECT_EQ(Steps(), nSteps + 1);
    Window().on_actionUndo_triggered();
    EXPECT_TRUE(m_pHigh->IsVisible());
    Window().on_actionRedo_triggered();
    EXPECT_FALSE(m_pHigh->IsVisible());
}

TEST_F(WindowEditingKeysTest, UndoRedoCutAndPasteMarkTheProjectChangedAndCopyDoesNot)
{
    struct Case
    {
        const char* pszName;
        void (VorlisWindow::*pfnCommand)();
        bool bChanges;
    };
    const Case cases[] = {{"copy", &VorlisWindow::cmd_actionCopy, false},
                          {"cut", &VorlisWindow::cmd_actionCut, true},
                          {"undo", &VorlisWindow::on_actionUndo_triggered, true},
                          {"redo", &VorlisWindow::on_actionRedo_triggered, true},
                          {"paste", &VorlisWindow::cmd_actionPaste, true}};
    for (const Case& c : cases) {
        Select({m_pLow});
        VorlisWindow::SetSaved(true);
        (Window().*c.pfnCommand)();
        EXPECT_EQ(VorlisWindow::IsSaved(), !c.bChanges) << c.pszName;
    }
}

TEST_F(WindowEditingKeysTest, AfterACutClosingAsksToSave)
{
    // The score is the document's, as after an open.
    Window().GetScanProject().SetScore(m_pScore.release(), false);
    Select({m_pLow});
    Window().cmd_actionCut();
    EXPECT_EQ(Selection()->GetSelectedCount(), 0);
    QStringList asked;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        asked << pModal->windowTitle();
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            pBox->done(QMessageBox::Cancel);
        else
            pModal->close();
    });
    EXPECT_FALSE(Window().AskCloseProject(false));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Close")});
}

// ---- the key filter

TEST_F(WindowEditingKeysTest, ControlZAndTheRedoKeyUndoAndRedoAndControlASelectsAll)
{
    Activate();
    Select({m_pHigh});
    Window().cmd_hideNote();
    ASSERT_FALSE(m_pHigh->IsVisible());
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_pHigh->IsVisible());
    EXPECT_FALSE(VorlisWindow::IsSaved());
    // Ctrl+Y as the form has it, and whatever key the shortcut set gave the action.
    for (const QKeySequence& key : Ui().actionRedo->shortcuts()) {
        ASSERT_EQ(key.count(), 1);
        Window().cmd_hideNote();
        Window().on_actionUndo_triggered();
        ASSERT_TRUE(m_pHigh->IsVisible());
        QTest::keyClick(View(), Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
        EXPECT_FALSE(m_pHigh->IsVisible()) << key.toString().toStdString();
    }
    Selection()->ClearSelection(false);
    QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Selection()->IsAllSelectMode());
}

TEST_F(WindowEditingKeysTest, F1OpensTheManualAndTheHelpMenuTheSupportPage)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    Activate();
    QSignalSpy help(Ui().actionOnline_Help, &QAction::triggered);
    QTest::keyClick(View(), Qt::Key_F1);
    // The menu's entry itself, as a click on it runs it.
    Ui().actionOnline_Help->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(help.count(), 1) << "the key is the manual's, not a second run of the menu entry";
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0].path(), QStringLiteral("/files/support/manual/WelcometoCantivo.html"));
    EXPECT_EQ(recorder.urls[1].path(), QStringLiteral("/en/support/"));
}

TEST_F(WindowEditingKeysTest, WithoutABrowserTheHelpCommandsSayWhereTheHelpPagesAre)
{
    // No browser to hand the page to: nothing on the path, none named by the environment.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    kit::TempFolder empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    Activate();
    const struct
    {
        const char* pszCase;
        std::function<void()> run;
        QString page;
    } cases[] = {
        {"the Help menu's Online Help", [&] { Ui().actionOnline_Help->trigger(); }, QStringLiteral("/en/support/")},
        {"F1 in the view", [&] { QTest::keyClick(View(), Qt::Key_F1); },
         QStringLiteral("/files/support/manual/WelcometoCantivo.html")},
    };
    for (const auto& c : cases) {
        uitest::BoxAnswerer answer;
        c.run();
        QApplication::processEvents();
        EXPECT_EQ(answer.Count(), 1) << c.pszCase << ": the user hears why nothing opened";
        EXPECT_FALSE(answer.Seen().text.isEmpty()) << c.pszCase;
        EXPECT_TRUE(answer.Seen().informativeText.contains(QStringLiteral("https://www.morvanehaus.com") + c.page))
            << c.pszCase << ": " << answer.Seen().informativeText.toStdString();
    }
    qputenv("PATH", path);
    if (!browser.isEmpty())
        qputenv("BROWSER", browser);
}

TEST_F(WindowEditingKeysTest, APlainCRunsTheHiddenChordEditAndCopiesNothing)
{
    Activate();
    Select({m_pHigh});
    QApplication::clipboard()->clear();
    QSignalSpy hidden(Ui().actionSwitch_to_Chord_Edit, &QAction::triggered);
    QSignalSpy other(Ui().actionChord_Edit, &QAction::triggered);
    QTest::keyClick(View(), Qt::Key_C);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(other.count(), 0);
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    EXPECT_FALSE(pData && pData->hasFormat(QStringLiteral("Score Doc Ver 3")));
}

// H is the menu's key of Edit Header and Footer in every state of the score: the letters the window takes as
// pitch names while notes are entered at the caret stop at G, so H is never a note, and it is never typed
// into the score behind the dialog.
TEST_F(WindowEditingKeysTest, APlainHOpensTheHeaderAndFooterDialogInEveryStateOfTheScore)
{
    struct Case
    {
        const char* pszCase;
        bool bSelectNote;
        bool bEnterNotes;
        bool bFocusOnToolBar;
    };
    const Case cases[] = {
        {"nothing selected", false, false, false},
        {"a note selected", true, false, false},
        {"notes entered at the caret", false, true, false},
        {"notes entered, the focus on a tool bar", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // The window is active again after the dialog of the case before.
        Activate();
        Selection()->ClearSelection(false);
        if (c.bSelectNote)
            Select({m_pHigh});
        if (c.bEnterNotes) {
            Edit()->ResumeEdit();
            m_pShown->SetCaretBarAndTime(m_pBar, 0);
            QKeyEvent letterC(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
            ASSERT_NE(PitchNameCommandOf(View(), &letterC), 0) << "the letters are pitch names here";
        }
        QWidget* pTarget = View();
        const Qt::FocusPolicy toolBarPolicy = Ui().mainToolBar->focusPolicy();
        if (c.bFocusOnToolBar) {
            pTarget = Ui().mainToolBar;
            pTarget->setFocusPolicy(Qt::StrongFocus);
            pTarget->setFocus();
        } else {
            View()->setFocus();
        }
        const int nSteps = Steps();
        const int nNotes = m_pBar->GetSubObjectCount();
        QString opened;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            opened = QString::fromLatin1(pModal->metaObject()->className());
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                pDialog->reject();
            else
                pModal->close();
        });
        QTest::keyClick(pTarget, Qt::Key_H);
        EXPECT_EQ(opened, QStringLiteral("CDlgEditHeaderFooter"));
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(Steps(), nSteps);
        EXPECT_EQ(m_pBar->GetSubObjectCount(), nNotes);
        EXPECT_FALSE(Edit()->GetActiveEditWidget());
        if (c.bEnterNotes)
            Edit()->EndEdit(false);
        if (c.bFocusOnToolBar)
            pTarget->setFocusPolicy(toolBarPolicy);
    }
}

TEST_F(WindowEditingKeysTest, InFullScreenAKeyOfATableCommandRunsItAndOtherKeysPass)
{
    Window().showFullScreen();
    ASSERT_EQ(Window().windowState(), Qt::WindowFullScreen);
    // Keys sent past the shortcut system, as a full screen without its menus delivers them.
    Selection()->ClearSelection(false);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    EXPECT_TRUE(QApplication::sendEvent(View(), &selectAll));
    EXPECT_TRUE(Selection()->IsAllSelectMode());

    // A key no command has reaches its widget.
    QLineEdit field;
    field.show();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(&field, &typed);
    EXPECT_EQ(field.text(), QStringLiteral("q"));

    // Under a modal dialog even a command's key is the dialog's.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* pDialogField = new QLineEdit(&dialog);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Selection()->ClearSelection(false);
    QKeyEvent dialogKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(pDialogField, &dialogKey);
    EXPECT_FALSE(Selection()->IsAllSelectMode());
    dialog.hide();
}

// An in-place text editor as the view opens one: a line edit over the view, with the focus.
class LineEditor : public kit::PassiveInPlaceEditor
{
public:
    explicit LineEditor(QWidget* pView) : field(pView)
    {
        field.show();
        field.setFocus();
    }
    QLineEdit field;
};

class LineEditorWidgets : public ScEditWidgets
{
public:
    void HideCaretAndRefreshViews() override {}
    explicit LineEditorWidgets(QWidget* pView) : m_pView(pView) {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        if (request.nKind != ScEditorRequest::kText)
            return nullptr;
        pOpened = new LineEditor(m_pView);
        return pOpened;
    }
    LineEditor* pOpened = nullptr;

private:
    QWidget* m_pView;
};

TEST_F(WindowEditingKeysTest, EveryKeyReachesATextBeingEditedInPlaceAlsoInFullScreen)
{
    Activate();
    LineEditorWidgets widgets(View());
    ScEditWidgets::Register(&widgets);
    CScTextMsg* pText = AddText(m_pShown->GetFirstPageWithSystem(), 0);
    Edit()->OpenTextEdit(QRect(100, 100, 400, 100), pText, 100);
    ASSERT_NE(widgets.pOpened, nullptr);
    QLineEdit* pField = &widgets.pOpened->field;
    ASSERT_EQ(QApplication::focusWidget(), pField);
    QSignalSpy chordEdit(Ui().actionSwitch_to_Chord_Edit, &QAction::triggered);
    QTest::keyClick(pField, Qt::Key_C);
    Window().showFullScreen();
    Selection()->ClearSelection(false);
    // Past the shortcut system, as full screen delivers keys: Control+A is a command of the table.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(pField, &selectAll);
    EXPECT_EQ(chordEdit.count(), 0);
    EXPECT_FALSE(Selection()->IsAllSelectMode());
    EXPECT_EQ(pField->text(), QStringLiteral("c"));
    EXPECT_EQ(pField->selectedText(), QStringLiteral("c"));
    Edit()->CloseEditWidgets();
    ScEditWidgets::Reset();
}

TEST_F(WindowEditingKeysTest, TheMoveButtonsLightUpUnderThePointerAndGoBackAfter)
{
    struct Case
    {
        QAbstractButton* pButton;
        QEvent::Type type;
        const char* pszImage;
    };
    const Case cases[] = {{Ui().pushButton_MoveUp, QEvent::Enter, "btn10_active.png"},
                          {Ui().pushButton_MoveUp, QEvent::Leave, "white_line_up.png"},
                          {Ui().pushButton_MoveDown, QEvent::Enter, "btn11_active.png"},
                          {Ui().pushButton_MoveDown, QEvent::Leave, "white_line_down.png"}};
    for (const Case& c : cases) {
        QEvent event(c.type);
        QApplication::sendEvent(c.pButton, &event);
        const QIcon expected(QStringLiteral(":/Image/Resources/images/") + QLatin1String(c.pszImage));
        ASSERT_FALSE(expected.isNull()) << c.pszImage;
        EXPECT_EQ(c.pButton->icon().pixmap(38).toImage(), expected.pixmap(38).toImage()) << c.pszImage;
        EXPECT_EQ(c.pButton->iconSize(), QSize(38, 38));
    }
}

TEST_F(WindowEditingKeysTest, ResizingTheSourcePanePutsItsLabelsAtItsEdges)
{
    QWidget* pSource = Ui().widget_source;
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        Ui().splitter_scoreview->setOrientation(orientation);
        const QSize size = orientation == Qt::Vertical ? QSize(500, 300) : QSize(420, 640);
        QResizeEvent resize(size, pSource->size());
        pSource->resize(size);
        QApplication::sendEvent(pSource, &resize);
        EXPECT_EQ(Ui().labelScan->geometry(), QRect(0, 0, 65, 24)) << orientation;
        const QRect original = orientation == Qt::Vertical ? QRect(0, size.height() - 24, 65, 24)
                                                           : QRect(size.width() - 65, 0, 65, 24);
        EXPECT_EQ(Ui().labelOriginal->geometry(), original) << orientation;
    }
}

TEST(WindowShortcutText, AnActionMatchesTheTextOfAnyOfItsShortcuts)
{
    QAction action(nullptr);
    action.setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_Z), QKeySequence(Qt::Key_Delete)});
    struct Case
    {
        const char* pszText;
        bool bMatch;
    };
    const Case cases[] = {{"Ctrl+Z", true}, {"Del", true}, {"Z", false}, {"Ctrl+Shift+Z", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VorlisWindow::HasShortcutText(&action, QLatin1String(c.pszText)), c.bMatch) << c.pszText;
    EXPECT_FALSE(VorlisWindow::HasShortcutText(nullptr, QStringLiteral("Del")));
}

TEST(WindowKeyText, ModifiersComeFirstShiftedDigitsStayDigitsAndBracesCarryNoShift)
{
    struct Case
    {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        quint32 nNativeKey;
        const char* pszText;
    };
    const Case cases[] = {{Qt::Key_A, Qt::ControlModifier, 0, "Ctrl+A"},
                          {Qt::Key_Exclam, Qt::ShiftModifier, 49, "Shift+1"},
                          {Qt::Key_BraceLeft, Qt::ShiftModifier, 0, "{"},
                          {Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier, 0, "Alt+Shift+Right"},
                          {Qt::Key_unknown, Qt::NoModifier, 0, ""}};
    for (const Case& c : cases) {
        QKeyEvent key(QEvent::KeyPress, c.nKey, c.modifiers, 0, c.nNativeKey, 0);
        QString text = QStringLiteral("left over");
        VorlisWindow::GetKeyText(&key, text);
        EXPECT_EQ(text, QLatin1String(c.pszText)) << c.pszText;
    }
}

class HandedOverFileTest : public WindowEditingKeysTest
{
};

// The fixture's score saved and opened again as a user opens a project: the window then holds a document of
// its own, which a score merely attached to the frame is not.
class OpenedProjectKeysTest : public WindowEditingKeysTest
{
protected:
    void SetUp() override
    {
        WindowEditingKeysTest::SetUp();
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Oboe")}, 2);
        AddChord(pScore->GetStaffAt(0)->GetBarAt(0), 0, 34);
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("keys.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        Window().GetFrameView()->DeleteDocument();
        m_pScore.reset();
        ASSERT_TRUE(Window().OpenNotationProject(path, false));
        m_pShown = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(m_pShown, nullptr);
        m_pBar = m_pShown->GetStaffAt(0)->GetBarAt(0);
        m_pHigh = qobject_cast<CScStem*>(m_pBar->GetFirstNote());
        ASSERT_NE(m_pHigh, nullptr);
    }
    kit::TempFolder m_folder;
};

TEST_F(OpenedProjectKeysTest, ControlKeysNoCommandTookNeverReachTheScoreAsItsPlainKeys)
{
    Activate();
    // Keys that the view reads without their Ctrl: Delete removes the selection, V pastes it.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{Qt::Key_Delete, Qt::ControlModifier},
                          {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier},
                          {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier}};
    const auto chords = [this] {
        int nChords = 0;
        for (int i = 0; i < m_pBar->GetSubObjectCount(); ++i)
            nChords += qobject_cast<CScStem*>(m_pBar->GetSubObjectAt(i)) ? 1 : 0;
        return nChords;
    };
    for (const Case& c : cases) {
        Select({m_pHigh});
        Window().cmd_actionCopy();
        const int nSteps = Steps();
        QTest::keyClick(View(), c.key, c.modifiers);
        EXPECT_EQ(m_pBar->GetFirstNote(), m_pHigh) << c.key;
        EXPECT_EQ(chords(), 1) << c.key;
        EXPECT_EQ(Steps(), nSteps) << c.key;
    }
    // Ctrl with Shift and an arrow is the view's own key all the same: the selected chord moves.
    Select({m_pHigh});
    const int nSteps = Steps();
    QTest::keyClick(View(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GT(Steps(), nSteps);
    // A field on the window keeps its Ctrl keys.
    QLineEdit field(&Window());
    field.setText(QStringLiteral("96"));
    field.show();
    field.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    field.deselect();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.selectedText(), QStringLiteral("96"));
}

// The view's own Ctrl keys are no unclaimed Ctrl keys: they take the caret to the score's last and first bar.
TEST_F(OpenedProjectKeysTest, ControlHomeAndEndTakeTheCaretToTheFirstAndLastBar)
{
    Activate();
    CScBar* last = m_pShown->GetStaffAt(0)->GetBarAt(1);
    m_pShown->SetCaretBarAndTime(m_pBar, 0);
    QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_pShown->GetCurrentBar(true), last);
    QTest::keyClick(View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_pShown->GetCurrentBar(true), m_pBar);
}

TEST_F(HandedOverFileTest, ANotationProjectHandedOverOpensAsANotationProject)
{
    kit::TempFolder folder;
    COCRMusic project;
    project.SetScore(kit::MakeNewScore({QStringLiteral("Oboe")}, 2).release(), true);
    const QString path = folder.file(QStringLiteral("handed.ctnf"));
    ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
    project.DeleteScore();
    Window().GetFrameView()->DeleteDocument();
    m_pScore.reset();
    Window().SetAppMode(ApplicationMode::kScan);

    QFileOpenEvent event(path);
    QApplication::sendEvent(qApp, &event);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    EXPECT_EQ(Window().GetProjectPath(), path);
    CScScore* pShown = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->GetBarCount(), 2);
}

} // namespace

#include "WindowEditingKeysTest.moc"
