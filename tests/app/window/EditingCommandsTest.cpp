// The main window's palette, bar, keyboard, view and template commands, driven through the form's actions
// on a score with chords, rests and dynamics in the notation layout.

#include "WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/bars/CDlgChangeKey.h"
#include "dialogs/newscore/CDlgNewScore.h"
#include "editor/CFrameView.h"
#include "editor/CMCustomMenu.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/NotesHeard.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScActionManager.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTranslator>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Every object of the class standing in a bar of the score.
template <typename T> QVector<T*> ObjectsOf(CScScore* pScore)
{
    // Walks the staves until GetStaffAt gives null, then each bar's chain of sub-objects through
    // GetNextObject. Only objects added straight to a bar are found: a note head, which AddChord
    // puts into its chord, is not, and neither is a symbol still being placed. An empty list means
    // no such object stands in a bar.
    QVector<T*> found;
    for (int s = 0; CScStaff* pStaff = pScore->GetStaffAt(s); ++s) {
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            for (CScObject* pSub = pStaff->GetBarAt(b)->GetFirstSubObject(); pSub;
                 pSub = pSub->GetNextObject()) {
                // The cast also accepts classes derived from T, so a count taken from the result
                // covers those too.
                if (auto* pWanted = qobject_cast<T*>(pSub))
                    found << pWanted;
            }
        }
    }
    return found;
}

// The window in the notation layout with a two-page score of a flute and an oboe: chords, rests and dynamics
// in the flute's first bars and a chord on the first bar of page 2.
class EditingCommandsTest : public windowtest::WindowTest
{
protected:
    // The window is built, shown and put in its mode before the score is attached, so the view
    // lays it out at a known size. A failed ASSERT in here keeps the test body from running, but
    // TearDown still follows. The tests rely on the two staves, on at least two pages and on bars
    // up to index 50 and beyond.
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 120);
        ASSERT_GE(m_pScore->GetPageCount(), 2);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        // Whatever was recorded while the score was made and attached is dropped, so that what the
        // tests undo is their own steps.
        m_pScore->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        // The score is detached from the view while the window still stands and before m_pScore
        // frees it. DeleteDocument leaves the score itself alive: one test calls it and attaches
        // the same score to a second window.
        Window().GetFrameView()->DeleteDocument();
        // The saved flag is static in VorlisWindow, so it outlives the window. Without this, the
        // edits of one test would leave the next one with an unsaved project.
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Staff and bar are both counted from 0: Bar(1, 3) is the oboe's fourth bar.
    CScBar* Bar(int nStaff, int nBar) { return m_pScore->GetStaffAt(nStaff)->GetBarAt(nBar); }
    CScSelect* Select() { return m_pScore->GetSelect(); }
    CScEdit* Edit() { return m_pScore->GetEdit(); }
    // The position in the undo list. The tests note it before a command and compare afterwards, so
    // nBefore + 1 means exactly one recorded step and nBefore means none.
    int Steps() { return m_pScore->GetActionManager()->GetPosition(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // The first bar of the flute that stands on page 2.
    int FirstBarOfPage2()
    {
        // Page indexes count from 0, so index 1 is page 2. With no bar on that page the answer is
        // -1, which must not go into Bar(); the caller asserts a lower bound first.
        for (int i = 0; i < m_pScore->GetStaffAt(0)->GetBarCount(); ++i) {
            if (m_pScore->GetPageIndexOfBar(i) == 1)
                return i;
        }
        return -1;
    }

    // Builds the chord directly on the objects instead of through a command. Tests that count
    // steps therefore read Steps() after their last AddChord, so the difference belongs to the
    // command alone. The returned pointer stays usable while the chord is in the score; the caller
    // does not delete it.
    CScStem* AddChord(CScBar* pBar, int nTime, const QVector<int>& steps)
    {
        auto* pChord = new CScStem(pBar);
        pChord->SetTimePosition(nTime);
        pChord->SetNoteDuration(3, 0);
        pBar->AddSubObject(pChord);
        for (int nStep : steps) {
            auto* pHead = new CScNoteHead(pChord);
            // Each head gets its staff step and the key computed from that step, so that what is
            // heard agrees with what is drawn. The preview test reads these keys back as its
            // expected sound.
            pHead->SetDiat(static_cast<unsigned char>(nStep));
            pHead->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(nStep), 0)));
            pHead->UpdatePosY(false, false, false);
            pChord->InsertNoteHead(pHead);
        }
        // Runs after the loop because the stem has to be laid out over all the heads, not only the
        // first ones inserted.
        pChord->UpdateStemLayout();
        return pChord;
    }
    CScRest* AddRest(CScBar* pBar, int nTime)
    {
        auto* pRest = new CScRest(pBar);
        pRest->SetTimePosition(nTime);
        pRest->SetNoteDuration(3, 0);
        pBar->AddSubObject(pRest);
        return pRest;
    }
    CScDynamicMsg* AddDynamic(CScBar* pBar, int nTime, short nKind)
    {
        auto* pDynamic = new CScDynamicMsg(pBar);
        pDynamic->SetTimePosition(nTime);
        pDynamic->SetDynamicKind(nKind);
        pBar->AddSubObject(pDynamic);
        return pDynamic;
    }
    // Replaces the selection instead of adding to it, because many commands decide by the whole
    // selection what they do: a chord left from an earlier step would turn a replacement of
    // dynamics into something else.
    void SelectOnly(const QVector<CScObject*>& objects)
    {
        Select()->ClearSelection(false);
        for (CScObject* pObject : objects)
            Select()->AddSelectObject(pObject, true);
    }
    // Runs the action as a click would, including the toggling of a checkable one, and then lets
    // the queued events finish so that the checks see the settled state. The ASSERT leaves only
    // this helper: after a wrong action name the calling test goes on and its later checks fail as
    // well.
    void Trigger(const char* pszAction)
    {
        QAction* pAction = Action(pszAction);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        QApplication::processEvents();
    }

    // The fixture owns the score and the frame view only gets the bare pointer. That is why a test
    // may destroy its window and attach the score to a new one.
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(EditingCommandsTest, ADynamicChosenWhileOnlyDynamicsAreSelectedReplacesThemAllInOneUndoStep)
{
    // The three dynamics have different kinds, stand in different bars and on both staves, and
    // none has the kind 5 that the button sets. Each of them must therefore change for the check
    // to hold.
    CScDynamicMsg* apDynamics[] = {AddDynamic(Bar(0, 0), 0, 3), AddDynamic(Bar(0, 1), 0, 6),
                                   AddDynamic(Bar(1, 2), 480, 7)};
    // Stands next to a selected one on the same staff, to show that the command goes by the
    // selection and not by the staff.
    CScDynamicMsg* pUnselected = AddDynamic(Bar(1, 3), 0, 1);
    SelectOnly({apDynamics[0], apDynamics[1], apDynamics[2]});
    const int nBefore = Steps();

    Trigger("pushButton_MeasTool_Dynamic_MF");

    for (CScDynamicMsg* pDynamic : apDynamics)
        EXPECT_EQ(pDynamic->GetDynamicKind(), 5);
    EXPECT_EQ(pUnselected->GetDynamicKind(), 1);
    EXPECT_EQ(Steps(), nBefore + 1);
    EXPECT_FALSE(Edit()->IsEditStatus()) << "no new dynamic is placed";
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // A single Undo has to bring back all three. As the old kinds 3, 6 and 7 differ, a step that
    // stored one kind for the whole group would fail here.
    m_pScore->GetActionManager()->Undo();
    const short expected[] = {3, 6, 7};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(apDynamics[i]->GetDynamicKind(), expected[i]) << i;
}

// A tremolo joins a chord to the next selected one. With one chord selected there is nothing to join: the
// project must not become one to save.
TEST_F(EditingCommandsTest, ATremoloEntryWithOneChordSelectedLeavesTheProjectUnchanged)
{
    CScStem* pFirst = AddChord(Bar(0, 0), 0, {30});
    CScStem* pSecond = AddChord(Bar(0, 0), 480, {32});
    const int nBefore = Steps();
    // The four entries are tried one by one from the same starting point. The selection and the
    // saved flag are set again each time, so a change made by one entry cannot hide or cause a
    // failure at the next.
    for (const char* pszAction :
         {"action8th_Tremolo", "action16th_Tremolo", "action32nd_Tremolo", "action64th_Tremolo"}) {
        SelectOnly({pFirst});
        VorlisWindow::SetSaved(true);
        // Enabling follows the selection, so the state is refreshed before it is read. The entry
        // has to be enabled here: the test is about a command that the user can reach with one
        // chord and that then finds no partner.
        Window().RefreshUiState();
        ASSERT_TRUE(Action(pszAction)->isEnabled()) << pszAction;
        Trigger(pszAction);
        EXPECT_EQ(pFirst->GetTremolo(), nullptr) << pszAction;
        EXPECT_EQ(Steps(), nBefore) << pszAction;
        EXPECT_TRUE(VorlisWindow::IsSaved()) << pszAction;
    }

    // Two chords are joined in one step, and that is a change to save.
    SelectOnly({pFirst, pSecond});
    // The last pass of the loop left the project saved, so the unsaved state checked below can
    // only come from this command.
    Trigger("action8th_Tremolo");
    ASSERT_NE(pFirst->GetTremolo(), nullptr);
    // Both chords refer to one tremolo object. Comparing the pointers shows that they are joined
    // and do not carry a tremolo each.
    EXPECT_EQ(pSecond->GetTremolo(), pFirst->GetTremolo());
    EXPECT_EQ(Steps(), nBefore + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());
}

TEST_F(EditingCommandsTest, ADynamicWithAChordAmongTheSelectionIsNoReplacement)
{
    // One chord in the selection is enough to stop the replacement: the dynamic keeps kind 3
    // although it is selected too. Nothing is checked about what the button does instead.
    CScDynamicMsg* pDynamic = AddDynamic(Bar(0, 0), 0, 3);
    CScStem* pChord = AddChord(Bar(0, 0), 480, {30});
    SelectOnly({pDynamic, pChord});

    Trigger("pushButton_MeasTool_Dynamic_FF");

    EXPECT_EQ(pDynamic->GetDynamicKind(), 3);
}

TEST_F(EditingCommandsTest, AButtonStartsItsPlacementAndASecondClickEndsItWithoutCreatingAnything)
{
    // A button and the class of the object that must hang on the edit while its placement is
    // armed.
    struct Case
    {
        const char* pszButton;
        const QMetaObject* pPlaced;
    };
    const Case cases[] = {
        {"pushButton_MeasTool_Clef_Fa", &CScClefMsg::staticMetaObject},
        {"pushButton_MeasTool_Bar_Double", &CScBarLine::staticMetaObject},
        {"pushButton_Arpeggio_1", &CScArpeggioMsg::staticMetaObject},
        {"pushButton_MeasTool_Dynamic_MF", &CScDynamicMsg::staticMetaObject},
        {"pushButton_NoteSymTool_30", &CScNoteMarkMsg::staticMetaObject},
        {"pushButton_NormalSymTool_7", &CScSingleMarkMsg::staticMetaObject},
        {"pushButton_NoteTool_LongRest", &CScLongRest::staticMetaObject},
        {"pushButton_MeasTool_Clef_Oct8ra", &CSc8VABMsg::staticMetaObject},
        {"actionCresendoMsg", &CScCrescendoMsg::staticMetaObject},
        {"pushButton_MeasTool_Bar_RepeatDouble", &CScRepeatMsg::staticMetaObject},
    };
    for (const Case& c : cases) {
        // With something selected, several of these buttons act at the selection at once and arm
        // nothing. The placement is only certain from an empty selection.
        Select()->ClearSelection(false);
        const int nBefore = Steps();
        Trigger(c.pszButton);
        ASSERT_TRUE(Edit()->IsEditStatus()) << c.pszButton;
        // Compares the exact class name. A qobject_cast would also let a derived class through.
        EXPECT_STREQ(Edit()->GetEditObject()->metaObject()->className(), c.pPlaced->className())
            << c.pszButton;
        EXPECT_TRUE(Action(c.pszButton)->isChecked()) << c.pszButton;

        // The same action once more. This time it must end the edit and release the button, and
        // leave no object and no undo step behind.
        Trigger(c.pszButton);
        EXPECT_FALSE(Edit()->IsEditStatus()) << c.pszButton;
        EXPECT_FALSE(Action(c.pszButton)->isChecked()) << c.pszButton;
        // Symbols and hairpins each have their own query for the pressed button. Both are asked
        // for every case because the table contains the crescendo as well as the symbols.
        EXPECT_EQ(Window().GetCheckedSymbolAction(), nullptr) << c.pszButton;
        EXPECT_EQ(Window().GetCheckedHairpinAction(), nullptr) << c.pszButton;
        EXPECT_EQ(Steps(), nBefore) << c.pszButton;
    }
    // Three of the classes are looked up in the bars as well, since the step count alone would not
    // show an object that was left there without being recorded. This also relies on a new score
    // having no clef change of its own in a bar.
    EXPECT_TRUE(ObjectsOf<CScClefMsg>(m_pScore.get()).isEmpty());
    EXPECT_TRUE(ObjectsOf<CSc8VABMsg>(m_pScore.get()).isEmpty());
    EXPECT_TRUE(ObjectsOf<CScArpeggioMsg>(m_pScore.get()).isEmpty());
}

TEST_F(EditingCommandsTest, APlacedSymbolTakesThePropertyOfItsButton)
{
    // Nothing is selected after SetUp, so each button arms a placement, and the property is read
    // from the object on the edit before it ever reaches a bar. The buttons follow each other
    // without a second click, so each one also has to take over from the one before.
    Trigger("pushButton_MeasTool_Clef_Sol8M");
    auto* pClef = qobject_cast<CScClefMsg*>(Edit()->GetEditObject());
    ASSERT_NE(pClef, nullptr);
    EXPECT_EQ(pClef->GetClefType(), 10);

    // Another button releases the first and places its own symbol.
    Trigger("pushButton_MeasTool_Bar_Right");
    EXPECT_FALSE(Action("pushButton_MeasTool_Clef_Sol8M")->isChecked());
    auto* pLine = qobject_cast<CScBarLine*>(Edit()->GetEditObject());
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetKind(), 3);

    Trigger("pushButton_MeasTool_Bar_RepeatDouble");
    auto* pRepeat = qobject_cast<CScRepeatMsg*>(Edit()->GetEditObject());
    ASSERT_NE(pRepeat, nullptr);
    EXPECT_EQ(pRepeat->GetKind(), 1);

    // The number in the button's name is one above the mark's kind: button 33 gives kind 32, and
    // in the test of the selected chords button 30 gives 29.
    Trigger("pushButton_NoteSymTool_33");
    auto* pMark = qobject_cast<CScNoteMarkMsg*>(Edit()->GetEditObject());
    ASSERT_NE(pMark, nullptr);
    EXPECT_EQ(pMark->GetKind(), 32);
    EXPECT_FALSE(Action("pushButton_MeasTool_Bar_Right")->isChecked());
}

TEST_F(EditingCommandsTest, AnOctaveLineGoesInAtTheSelectionAndIsPlacedWhenNothingIsSelected)
{
    // A button and the kind of octave line it must produce, whether the line is placed or goes in
    // at the selection.
    struct Case
    {
        const char* pszButton;
        unsigned char nKind;
    };
    const Case cases[] = {{"pushButton_MeasTool_Clef_Oct8ra", 0},
                          {"pushButton_MeasTool_Clef_Oct8rb", 1},
                          {"pushButton_MeasTool_Clef_Oct15ma", 4}};
    for (const Case& c : cases) {
        Select()->ClearSelection(false);
        Trigger(c.pszButton);
        auto* pPlaced = qobject_cast<CSc8VABMsg*>(Edit()->GetEditObject());
        ASSERT_NE(pPlaced, nullptr) << c.pszButton;
        EXPECT_EQ(pPlaced->GetKind(), c.nKind) << c.pszButton;
        // Ends the placement, so that the next button starts from an idle edit and not by taking
        // over from this one.
        Trigger(c.pszButton);
        ASSERT_FALSE(Edit()->IsEditStatus());
    }

    // At two selected chords: one line over them, one undo step, the button released and nothing placed.
    CScStem* pFirst = AddChord(Bar(0, 1), 0, {30});
    CScStem* pLast = AddChord(Bar(0, 1), 480, {32});
    SelectOnly({pFirst, pLast});
    const int nBefore = Steps();
    Trigger("pushButton_MeasTool_Clef_Oct8rb");
    // The placements above were ended and left nothing in the bars, so the one line found here is
    // the one made for the two chords.
    const QVector<CSc8VABMsg*> lines = ObjectsOf<CSc8VABMsg>(m_pScore.get());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->GetKind(), 1);
    EXPECT_EQ(Steps(), nBefore + 1);
    EXPECT_FALSE(Edit()->IsEditStatus());
    EXPECT_FALSE(Action("pushButton_MeasTool_Clef_Oct8rb")->isChecked());
    // The line goes away with one Undo, which also clears the score for the last part, where no
    // line may stand in a bar.
    m_pScore->GetActionManager()->Undo();
    EXPECT_TRUE(ObjectsOf<CSc8VABMsg>(m_pScore.get()).isEmpty());

    // The whole score selected is no target: the line is placed instead.
    Select()->SelectAll();
    // Makes sure that this is the mode for the whole score and not just a selection of many
    // objects; the command tells the two apart.
    ASSERT_TRUE(Select()->IsAllSelectMode());
    Trigger("pushButton_MeasTool_Clef_Oct8ra");
    // The new line hangs on the edit and is in no bar yet, which is why the edit object exists
    // while ObjectsOf still finds nothing.
    EXPECT_NE(qobject_cast<CSc8VABMsg*>(Edit()->GetEditObject()), nullptr);
    EXPECT_TRUE(ObjectsOf<CSc8VABMsg>(m_pScore.get()).isEmpty());
}

TEST_F(EditingCommandsTest, ANoteMarkGoesOnEverySelectedChordInOneStepAndReleasesItsButton)
{
    CScStem* pFirst = AddChord(Bar(0, 0), 0, {30});
    // This chord has two heads and is on the other staff in another bar. It still gets a single
    // mark, because the mark belongs to the chord and not to its heads.
    CScStem* pSecond = AddChord(Bar(1, 1), 480, {26, 28});
    SelectOnly({pFirst, pSecond});
    const int nBefore = Steps();

    Trigger("pushButton_NoteSymTool_30");

    for (CScStem* pChord : {pFirst, pSecond}) {
        const QVector<CScNoteMarkMsg*> marks = pChord->GetNoteMarks();
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks[0]->GetKind(), 29);
    }
    EXPECT_EQ(Steps(), nBefore + 1);
    EXPECT_FALSE(Edit()->IsEditStatus());
    EXPECT_FALSE(Action("pushButton_NoteSymTool_30")->isChecked());
    // Both marks were made in one step, so one Undo has to take the mark off the first chord,
    // although it was not the last one to be marked.
    m_pScore->GetActionManager()->Undo();
    EXPECT_TRUE(pFirst->GetNoteMarks().isEmpty());
}

TEST_F(EditingCommandsTest, TheSecondTrillLineIsTheThickOneAtTheSelectionAndWhenPlaced)
{
    // Both buttons give the same class, CScTrillMsg, and differ only in the thick flag, so the
    // flag has to be checked both on the placed object and on the one made at the selection.
    struct Case
    {
        const char* pszButton;
        bool bThick;
    };
    const Case cases[] = {{"pushButton_NoteSymTool_37", false}, {"pushButton_NoteSymTool_38", true}};
    for (const Case& c : cases) {
        Select()->ClearSelection(false);
        Trigger(c.pszButton);
        auto* pPlaced = qobject_cast<CScTrillMsg*>(Edit()->GetEditObject());
        ASSERT_NE(pPlaced, nullptr) << c.pszButton;
        EXPECT_EQ(pPlaced->IsThicked(), c.bThick) << c.pszButton;
        Trigger(c.pszButton);
        ASSERT_FALSE(Edit()->IsEditStatus()) << c.pszButton;
    }
    CScStem* pChord = AddChord(Bar(0, 3), 0, {30});
    SelectOnly({pChord});
    Trigger("pushButton_NoteSymTool_38");
    const QVector<CScTrillMsg*> lines = ObjectsOf<CScTrillMsg>(m_pScore.get());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0]->IsThicked());
    EXPECT_FALSE(Edit()->IsEditStatus());
    // Nothing is left to place, so the button does not stay pressed as if a placement were armed.
    EXPECT_FALSE(Action("pushButton_NoteSymTool_38")->isChecked());
}

TEST_F(EditingCommandsTest, AHairpinGoesInAtTheSelectionOpenAndTheRightWayRound)
{
    // Each case has its own pair of bars, 5 and 6 and then 8 and 9. The chords stay in the score
    // after the Undo, so a shared bar would hold the chords of both cases at the same times.
    struct Case
    {
        const char* pszButton;
        bool bInversed;
        int nBar;
    };
    const Case cases[] = {{"actionCresendoMsg", false, 5}, {"actionDeCresendoMsg", true, 8}};
    for (const Case& c : cases) {
        // The two chords stand in neighbouring bars, so the hairpin has to reach across a bar line
        // and still be one object and one step.
        CScStem* pFirst = AddChord(Bar(0, c.nBar), 0, {30});
        CScStem* pLast = AddChord(Bar(0, c.nBar + 1), 480, {31});
        SelectOnly({pFirst, pLast});
        const int nBefore = Steps();
        Trigger(c.pszButton);
        const QVector<CScCrescendoMsg*> hairpins = ObjectsOf<CScCrescendoMsg>(m_pScore.get());
        ASSERT_EQ(hairpins.size(), 1) << c.pszButton;
        EXPECT_EQ(hairpins[0]->IsInversed(), c.bInversed) << c.pszButton;
        EXPECT_FALSE(hairpins[0]->IsClosed()) << c.pszButton;
        EXPECT_EQ(Steps(), nBefore + 1) << c.pszButton;
        EXPECT_FALSE(Edit()->IsEditStatus()) << c.pszButton;
        EXPECT_EQ(Window().GetCheckedHairpinAction(), nullptr) << c.pszButton;
        // Takes the hairpin out again, so that the next pass finds only its own and the size of 1
        // holds. The ASSERT stops the test if it is still there, as the next count would then mean
        // nothing.
        m_pScore->GetActionManager()->Undo();
        ASSERT_TRUE(ObjectsOf<CScCrescendoMsg>(m_pScore.get()).isEmpty()) << c.pszButton;
    }
}

TEST_F(EditingCommandsTest, BarNumberTwiceShowsAndHidesThemInTwoUndoSteps)
{
    // The state at the start is read and not assumed; all later checks are relative to it, so the
    // test holds whether a new score shows its bar numbers or not.
    CScScoreHeadView* pHeadView = m_pScore->GetHeadView();
    const bool bShownBefore = pHeadView->IsViewFlag0();
    const int nBefore = Steps();
    const CMString name = LoadTableString(4, 91);

    Trigger("actionBarNumber");
    // The command turns flags 0 and 4 together, while the hide command changes flag 0 alone. The
    // next test depends on that difference.
    EXPECT_EQ(pHeadView->IsViewFlag0(), !bShownBefore);
    EXPECT_EQ(pHeadView->IsViewFlag4(), !bShownBefore);
    EXPECT_EQ(Action("actionBarNumber")->isChecked(), !bShownBefore);
    Trigger("actionBarNumber");
    EXPECT_EQ(pHeadView->IsViewFlag0(), bShownBefore);
    EXPECT_EQ(Action("actionBarNumber")->isChecked(), bShownBefore);

    ASSERT_EQ(Steps(), nBefore + 2);
    // GetUndoName takes the position reached by a step. With nBefore at 0 the two steps are named
    // at 1 and 2; position nBefore itself belongs to an earlier state.
    EXPECT_EQ(m_pScore->GetActionManager()->GetUndoName(nBefore + 1), name);
    EXPECT_EQ(m_pScore->GetActionManager()->GetUndoName(nBefore + 2), name);
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(pHeadView->IsViewFlag0(), !bShownBefore);
}

TEST_F(EditingCommandsTest, HidingBarNumbersThatAreHiddenRecordsNothing)
{
    // Toggles once before looking, so that the numbers are shown by the command itself and flag 4
    // is set with flag 0. If they were shown at first, this hides them and the second trigger
    // shows them again.
    Trigger("actionBarNumber");
    if (!m_pScore->GetHeadView()->IsViewFlag0())
        Trigger("actionBarNumber");
    ASSERT_TRUE(m_pScore->GetHeadView()->IsViewFlag0());
    const int nBefore = Steps();
    Trigger("actionHide");
    EXPECT_FALSE(m_pScore->GetHeadView()->IsViewFlag0());
    EXPECT_TRUE(m_pScore->GetHeadView()->IsViewFlag4()) << "the hide leaves the second flag";
    EXPECT_EQ(Steps(), nBefore + 1);
    // The flag is already off, so the second hide must not add a step that would undo nothing.
    Trigger("actionHide");
    EXPECT_EQ(Steps(), nBefore + 1);
}

TEST_F(EditingCommandsTest, InsertABarIsOneUndoStepNamedAsInsertingBars)
{
    const int nBars = m_pScore->GetStaffAt(0)->GetBarCount();
    // The caret is in one bar, but the bar count is checked on both staves: an inserted bar runs
    // through the whole score, or the staves would no longer match.
    m_pScore->MoveCaretToBar(1, 1, false);
    const int nBefore = Steps();

    Trigger("actionInsert_a_Bar");

    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars + 1);
    EXPECT_EQ(m_pScore->GetStaffAt(1)->GetBarCount(), nBars + 1);
    ASSERT_EQ(Steps(), nBefore + 1);
    // The step opens with the code 'ABar': its name is that of inserting bars, not that of more bars per
    // system.
    EXPECT_EQ(QString(m_pScore->GetActionManager()->GetUndoName(nBefore + 1)), QString(LoadTableString(4, 217)));
    // Keeps the check above meaningful: if both table entries held the same text, a step under the
    // wrong name would pass too.
    EXPECT_NE(QString(LoadTableString(4, 217)), QString(LoadTableString(4, 89)));
}

TEST_F(EditingCommandsTest, DeletingEveryBarIsRefusedWithAMessageBox)
{
    const int nBars = m_pScore->GetStaffAt(0)->GetBarCount();
    // Bar indexes run from 0, so 0 to nBars - 1 is every bar on all staves.
    Select()->AddRangeForAllStaves(0, nBars - 1);
    ASSERT_TRUE(Select()->IsRangeSelectMode());
    const int nBefore = Steps();
    std::vector<uitest::BoxSeen> boxes;
    {
        // The box blocks the command until it is answered, so the answer has to come from this
        // callback while Trigger is still running. Other modal windows are closed, because
        // otherwise the test would wait for ever. The inner block ends the driver as soon as the
        // command is done.
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                boxes.push_back(uitest::Record(pBox));
                uitest::Answer(pBox, QMessageBox::Ok);
            } else {
                pModal->close();
            }
        });
        Trigger("actionDelete_Selected_Bars");
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("You cannot delete all bars!"));
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars);
    EXPECT_EQ(m_pScore->GetStaffAt(1)->GetBarCount(), nBars);
    // A refusal leaves no step, not even an empty one.
    EXPECT_EQ(Steps(), nBefore);

    // Some of the bars go without a question, in one step.
    Select()->ClearSelection(false);
    // Both ends belong to the range: 2 to 3 is two bars, hence nBars - 2. No driver is running
    // here, so a question at this point would block the test.
    Select()->AddRangeForAllStaves(2, 3);
    Trigger("actionDelete_Selected_Bars");
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars - 2);
    EXPECT_EQ(Steps(), nBefore + 1);
}

// Answers the bar dialogs: the first time with the values and OK, any message box with OK, the dialog seen
// again (it stayed open after a refusal) with Cancel.
class BarDialogAnswer
{
public:
    // The callback keeps the object's address and its own copy of fill. An instance therefore has
    // to stay where it was created and must live until the command returns.
    explicit BarDialogAnswer(std::function<void(QDialog*)> fill)
        : m_driver([this, fill](QWidget* pModal) {
              if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                  boxes.push_back(uitest::Record(pBox));
                  uitest::Answer(pBox, QMessageBox::Ok);
                  return;
              }
              auto* pDialog = qobject_cast<QDialog*>(pModal);
              if (!pDialog) {
                  pModal->close();
                  return;
              }
              // Counts how often a dialog was met. After a test, 1 means that the values were
              // taken at the first OK, and 2 that the dialog stayed open after a refusal and was
              // cancelled here; without the cancel the two would go round for ever.
              if (++dialogs > 1) {
                  pDialog->reject();
                  return;
              }
              // An ASSERT that fails inside fill only leaves fill. The OK below is pressed all the
              // same, so the dialog still ends and the test reports the failure instead of
              // hanging.
              fill(pDialog);
              // OK as the user presses it: the bar dialogs work from their button, not from accept().
              QMetaObject::invokeMethod(
                  pDialog,
                  [pDialog]() {
                      // Runs queued, after the driver's callback has returned, so a message box
                      // opened by the click is not nested inside that callback. The dialog is the
                      // context object: if it is gone by then, the call is dropped. A dialog
                      // without an OK button is accepted directly.
                      auto* pBox = pDialog->findChild<QDialogButtonBox*>();
                      if (QPushButton* pOk = pBox ? pBox->button(QDialogButtonBox::Ok) : nullptr)
                          pOk->click();
                      else
                          pDialog->accept();
                  },
                  Qt::QueuedConnection);
          })
    {
    }
    std::vector<uitest::BoxSeen> boxes;
    int dialogs = 0;

private:
    // Declared last, so it is made after boxes and dialogs and destroyed before them. Its callback
    // writes to both and must never run without them.
    uitest::ModalDriver m_driver;
};

TEST_F(EditingCommandsTest, TheBarDialogsInsertAndDeleteBarsInOneUndoStepEach)
{
    const int nBars = m_pScore->GetStaffAt(0)->GetBarCount();
    // The caret stands in the middle of the bars, while the cases name their place themselves:
    // before the first bar, after the last one, or a range by number.
    m_pScore->SetCaretBar(Bar(0, 4));
    struct Case
    {
        const char* pszAction;
        const char* pszFirst; // spin box and its value
        int nFirst;
        const char* pszSecond; // a second spin box and its value, or the place's radio button
        // Only used when pszSecond names a spin box. For a radio button it is 0 and ignored.
        int nSecond;
        int nBarsAfter;
    };
    // The dialog counts bars from 1 and includes both ends of a range: 2 to 4 is three bars, so
    // nBars - 3 remain, and 7 to 7 is one. Every case expects its result from the full nBars,
    // which the Undo at the end of each pass restores.
    const Case cases[] = {
        {"actionInsert_Bars", "spinBoxBars", 3, "radioButtonAfterLast", 0, nBars + 3},
        {"actionInsert_Bars", "spinBoxBars", 2, "radioButtonBeforeFirst", 0, nBars + 2},
        {"actionDelte_Bars", "spinBoxFirstBar", 2, "spinBoxLastBar", 4, nBars - 3},
        {"actionDelte_Bars", "spinBoxFirstBar", 7, "spinBoxLastBar", 7, nBars - 1},
    };
    for (const Case& c : cases) {
        const int nBefore = Steps();
        BarDialogAnswer answer([&c](QDialog* pDialog) {
            auto* pFirst = pDialog->findChild<QSpinBox*>(QLatin1String(c.pszFirst));
            ASSERT_NE(pFirst, nullptr) << c.pszFirst;
            pFirst->setValue(c.nFirst);
            // The second name is looked up first as a spin box and then as a radio button. If it
            // is neither, the failure is recorded, since the dialog would otherwise run with its
            // own defaults and the bar count would mislead.
            if (auto* pSpin = pDialog->findChild<QSpinBox*>(QLatin1String(c.pszSecond)))
                pSpin->setValue(c.nSecond);
            else if (auto* pPlace = pDialog->findChild<QRadioButton*>(QLatin1String(c.pszSecond)))
                pPlace->setChecked(true);
            else
                ADD_FAILURE() << c.pszSecond;
            // Delete by the range of the two boxes.
            if (auto* pRange = pDialog->findChild<QRadioButton*>(QStringLiteral("radioButtonFrom")))
                pRange->setChecked(true);
        });
        Trigger(c.pszAction);
        EXPECT_EQ(answer.dialogs, 1) << c.pszAction;
        EXPECT_TRUE(answer.boxes.empty()) << c.pszAction;
        EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), c.nBarsAfter) << c.pszAction << c.nFirst;
        EXPECT_EQ(m_pScore->GetStaffAt(1)->GetBarCount(), c.nBarsAfter) << c.pszAction << c.nFirst;
        EXPECT_EQ(Steps(), nBefore + 1) << c.pszAction;
        // One Undo must restore the full count; it also gives the next case the nBars that its
        // expected count is based on.
        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars) << c.pszAction << c.nFirst;
    }

    // At the start the new bars come before the old first bar.
    CScBar* pOldFirst = Bar(0, 0);
    // Only the place is chosen and the number of bars stays as the dialog proposes it. The
    // position expected below rests on that proposal as well: with one new bar the old first bar
    // moves from 0 to 1.
    BarDialogAnswer atStart([](QDialog* pDialog) {
        auto* pPlace = pDialog->findChild<QRadioButton*>(QStringLiteral("radioButtonBeforeFirst"));
        ASSERT_NE(pPlace, nullptr);
        pPlace->setChecked(true);
    });
    Trigger("actionInsert_Bars");
    // The pointer still means the same bar object. Its number has changed, which shows that the
    // new bar went in before it and not after it.
    EXPECT_EQ(pOldFirst->GetBarNo(), 1);
}

TEST_F(EditingCommandsTest, DeletingEveryBarInTheDialogIsRefusedAndChangesNothing)
{
    const int nBars = m_pScore->GetStaffAt(0)->GetBarCount();
    const int nBefore = Steps();
    // Asks for bars 1 to nBars as the dialog counts them, which is every bar. The dialog is filled
    // once only: the refusal brings up the box, and when the dialog is met again it is cancelled.
    BarDialogAnswer answer([nBars](QDialog* pDialog) {
        auto* pRange = pDialog->findChild<QRadioButton*>(QStringLiteral("radioButtonFrom"));
        auto* pFirst = pDialog->findChild<QSpinBox*>(QStringLiteral("spinBoxFirstBar"));
        auto* pLast = pDialog->findChild<QSpinBox*>(QStringLiteral("spinBoxLastBar"));
        ASSERT_TRUE(pRange && pFirst && pLast);
        pRange->setChecked(true);
        pFirst->setValue(1);
        pLast->setValue(nBars);
    });
    Trigger("actionDelte_Bars");
    ASSERT_EQ(answer.boxes.size(), 1u);
    EXPECT_EQ(answer.boxes[0].text, QStringLiteral("You cannot delete all bars!"));
    EXPECT_EQ(answer.dialogs, 2) << "the dialog stays open after the refusal";
    EXPECT_EQ(m_pScore->GetStaffAt(0)->GetBarCount(), nBars);
    EXPECT_EQ(Steps(), nBefore);
}

TEST_F(EditingCommandsTest, TheLayoutAutomationSwitchesAreStoredAsBooleansAndReadBackByTheNextWindow)
{
    // Ties one menu switch to the three places that must agree with it: the key in the settings,
    // the getter of the frame view and the preference function. pfnGet is a pointer to a member
    // and needs an object to be called on; pfnState is a plain function.
    struct Case
    {
        const char* pszAction;
        const char* pszKey;
        bool (CFrameView::*pfnGet)() const;
        // The general preference the re-flow reads.
        bool (*pfnState)();
    };
    const Case cases[] = {
        {"actionAuto_Set_Bar_Width_When_Editing", "LayoutAutoSetBarWidthWhenEditing",
         &CFrameView::GetAutoBarWidth, &CDlgPreference_General::GetState_ChangeMeasWidth},
        {"actionAuto_Set_the_Number_of_Bars_per_System_When_Editing",
         "LayoutAutoSetNumberBarsPerSystemWhenEditing", &CFrameView::GetAutoBarsPerSystem,
         &CDlgPreference_General::GetState_ChangeBlockMeasCount},
        {"actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing",
         "LayoutAutoSetNumberSystemsPerPageWhenEditing", &CFrameView::GetAutoSystemsPerPage,
         &CDlgPreference_General::GetState_ChangeBlockNum},
    };
    for (const Case& c : cases) {
        // A new window starts with all three on. The test depends on this, because a single
        // trigger has to switch each of them off.
        ASSERT_TRUE(Action(c.pszAction)->isChecked()) << c.pszAction;
        EXPECT_TRUE(c.pfnState()) << c.pszAction;
        Trigger(c.pszAction);
        EXPECT_FALSE((Window().GetFrameView()->*c.pfnGet)()) << c.pszAction;
        EXPECT_FALSE(c.pfnState()) << c.pszAction;
        // The word itself is checked: a switch stored as a number would read back as "0" and not
        // as "false".
        EXPECT_EQ(Settings().value(QLatin1String(c.pszKey)).toString(), QStringLiteral("false")) << c.pszKey;
    }
    // Switched back on for the first only; the stored words come back as the user left them.
    Trigger(cases[0].pszAction);
    // The score is detached before its window is destroyed. The second window then has nothing but
    // the stored settings to take its switches from.
    Window().GetFrameView()->DeleteDocument();
    Destroy();
    Build();
    Window().SetAppMode(ApplicationMode::kNotation);
    const bool expected[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Action(cases[i].pszAction)->isChecked(), expected[i]) << cases[i].pszAction;
        EXPECT_EQ((Window().GetFrameView()->*cases[i].pfnGet)(), expected[i]) << cases[i].pszAction;
        EXPECT_EQ(cases[i].pfnState(), expected[i]) << cases[i].pszAction;
    }
    // TearDown detaches a document from the current window, so the new window gets the score back
    // first.
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
}

// The first bars of each system, page by page.
QVector<int> SystemStarts(CScScore* pScore)
{
    // Bar numbers from 0, usable as indexes for Bar(). A list that begins 0, 5 would mean that the
    // first system holds bars 0 to 4. A page that GetPage does not give is passed over.
    QVector<int> starts;
    for (int p = 0; p < pScore->GetPageCount(); ++p) {
        CScPage* pPage = pScore->GetPage(p);
        for (int s = 0; pPage && s < pPage->GetSystemCount(); ++s)
            starts.append(pPage->GetSystemAt(s)->GetFirstBarNo());
    }
    return starts;
}

// A system break set at the caret and its mark deleted again: with the bars per system left to the layout
// the two systems join as they were before the break; with the switch off every system keeps its bars.
// Undo brings the break and its systems back either way.
TEST_F(EditingCommandsTest, ADeletedSystemBreakJoinsItsSystemsOnlyWhileTheBarsPerSystemSwitchIsOn)
{
    const QVector<int> unbroken = SystemStarts(m_pScore.get());
    ASSERT_GT(unbroken.size(), 2);
    // The break is set after bar 1, so the second system will begin at bar 2. If it began there
    // anyway, the break would change nothing and the comparisons below would prove nothing.
    ASSERT_GT(unbroken[1], 2);
    for (const bool bOn : {true, false}) {
        QAction* pSwitch = Action("actionAuto_Set_the_Number_of_Bars_per_System_When_Editing");
        // The command toggles, so it is triggered only when the switch is not yet as wanted. The
        // ASSERT on the preference confirms that the layout will read the same state.
        if (pSwitch->isChecked() != bOn)
            Trigger("actionAuto_Set_the_Number_of_Bars_per_System_When_Editing");
        ASSERT_EQ(CDlgPreference_General::GetState_ChangeBlockMeasCount(), bOn);
        // The break goes at the caret, and only while nothing is selected.
        Select()->ClearSelection(false);
        m_pScore->SetCaretBar(Bar(0, 1));
        Trigger("actionSystem_Break");
        CScGuideBar* pColumn = m_pScore->GetPartList()->GetGuideBarAt(1);
        ASSERT_EQ(pColumn->GetLayoutMarkKind(), 1) << bOn;
        const QVector<int> broken = SystemStarts(m_pScore.get());
        // The caret bar with index 1 ends its system, so the next one starts at 2.
        ASSERT_EQ(broken[1], 2) << bOn;
        ASSERT_NE(pColumn->GetLayoutMark(), nullptr);

        // Read after the break was set, so the step counted below is that of the deletion alone.
        const int nBefore = Steps();
        SelectOnly({pColumn->GetLayoutMark()});
        Trigger("actionDelete");
        EXPECT_EQ(pColumn->GetLayoutMarkKind(), 0) << bOn;
        EXPECT_EQ(Steps(), nBefore + 1) << bOn;
        // With the switch on the layout collects the bars again and the system starts equal those
        // from before the break. With it off the mark goes but the systems stay as they are. The
        // layout mark is gone in both cases, so only the starts tell the two apart.
        EXPECT_EQ(SystemStarts(m_pScore.get()), bOn ? unbroken : broken) << bOn;

        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(pColumn->GetLayoutMarkKind(), 1) << bOn;
        EXPECT_EQ(SystemStarts(m_pScore.get()), broken) << bOn;
        // The second Undo takes back the setting of the break. It leaves the score unbroken, which
        // the next pass needs for its comparison.
        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(pColumn->GetLayoutMarkKind(), 0) << bOn;
        EXPECT_EQ(SystemStarts(m_pScore.get()), unbroken) << bOn;
    }
}

// The Layout menu's three spacing resets act on the caret's system only, each as one undo step under its own
// name that Undo takes back; spacing already at its default leaves no step and the document saved.
TEST_F(EditingCommandsTest, TheLayoutMenusSpacingResetsTakeBackTheUsersSpacingOfTheCaretsSystem)
{
    // nMode says which of the three spacings the command has to reset: 0 the space above the
    // system, 1 the space above its staves, 2 its left edge and width. The other two must keep the
    // values set by the test.
    struct Case
    {
        const char* pszAction;
        int nMode;
        const char* pszStepName;
    };
    const Case cases[] = {
        {"actionReset_Space_above_Systems", 0, "Re-layout Pages Compactly"},
        {"actionReset_Space_above_Staves", 1, "Re-layout All Pages"},
        {"actionReset_System_Widths", 2, "Re-layout Following Pages"},
    };
    const QVector<int> starts = SystemStarts(m_pScore.get());
    // The second system is the one to be reset. It has one before it and at least one after it, so
    // acting on the following systems would not be the same as acting on this one alone.
    ASSERT_GE(starts.size(), 3);
    CScSystem* pFirst = m_pScore->GetFirstSystem();
    CScSystem* pSecond = pFirst->GetNextSystem();
    // The left edge that the reset has to give: the system's own indent added to the left margin
    // of its page. Together with the right edge it is read before any pass moves the system.
    const int nLeft = pSecond->GetLeftIndent() + pSecond->GetPage()->GetLeftMargin();
    const int nRight = pSecond->GetPosX() + pSecond->GetWidth();
    for (const Case& c : cases) {
        for (CScSystem* pSystem = pFirst; pSystem; pSystem = pSystem->GetNextSystem()) {
            // Every system gets the same altered spacing, 50 above it and 30 above its staves, so
            // that one reset by mistake can be told from one left alone. The default that a reset
            // puts back is -1.
            pSystem->SetAboveSpaceDeltaY(50);
            for (int i = 0; i < pSystem->GetSystemStaffCount(); ++i)
                pSystem->GetSystemStaffAt(i)->SetAboveSpaceDeltaY(30);
        }
        pSecond->SetPosX(nLeft + 200);
        // The left edge moves by 200 and the width shrinks by the same amount, so the right edge
        // stays. With edges at 300 and 2000, for example, the system would begin at 500 and be
        // 1500 wide.
        pSecond->SetWidth(nRight - nLeft - 200);
        // The spacing was set on the objects directly. The history is emptied so that this pass
        // does not count or undo steps of the previous one, whose Redo left its step in place.
        m_pScore->GetActionManager()->Reset();
        VorlisWindow::SetSaved(true);
        Select()->ClearSelection(false);
        m_pScore->SetCaretBar(Bar(0, starts[1]));
        const int nBefore = Steps();

        Trigger(c.pszAction);

        EXPECT_EQ(Steps(), nBefore + 1) << c.pszAction;
        EXPECT_EQ(m_pScore->GetActionManager()->GetUndoName(Steps()), CMString(c.pszStepName)) << c.pszAction;
        EXPECT_FALSE(VorlisWindow::IsSaved()) << c.pszAction;
        EXPECT_EQ(pSecond->GetAboveSpaceDeltaY(), c.nMode == 0 ? -1 : 50) << c.pszAction;
        for (int i = 0; i < pSecond->GetSystemStaffCount(); ++i)
            EXPECT_EQ(pSecond->GetSystemStaffAt(i)->GetAboveSpaceDeltaY(), c.nMode == 1 ? -1 : 30) << c.pszAction;
        EXPECT_EQ(pSecond->GetPosX(), c.nMode == 2 ? nLeft : nLeft + 200) << c.pszAction;
        // Holds in all three modes: the width reset has to give back the 200 on the left without
        // pushing the right edge out.
        EXPECT_EQ(pSecond->GetPosX() + pSecond->GetWidth(), nRight) << c.pszAction;
        EXPECT_EQ(pFirst->GetAboveSpaceDeltaY(), 50) << c.pszAction << ": a system outside the caret's";
        EXPECT_EQ(pFirst->GetSystemStaffAt(0)->GetAboveSpaceDeltaY(), 30) << c.pszAction;

        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(pSecond->GetAboveSpaceDeltaY(), 50) << c.pszAction;
        EXPECT_EQ(pSecond->GetSystemStaffAt(0)->GetAboveSpaceDeltaY(), 30) << c.pszAction;
        EXPECT_EQ(pSecond->GetPosX(), nLeft + 200) << c.pszAction;

        // Once more after a redo: nothing is left to take back.
        m_pScore->GetActionManager()->Redo();
        // Redo has applied the reset again, so the spacing is at its default when the command is
        // triggered once more. The saved flag is set just before, to show that a command with
        // nothing to do does not touch it.
        const int nDone = Steps();
        VorlisWindow::SetSaved(true);
        Trigger(c.pszAction);
        EXPECT_EQ(Steps(), nDone) << c.pszAction << " again";
        EXPECT_TRUE(VorlisWindow::IsSaved()) << c.pszAction << " again";
    }
}

TEST_F(EditingCommandsTest, LeftAndRightStepToTheNeighbouringChordPastRestsAndOntoTheNextPage)
{
    const int nPage2Bar = FirstBarOfPage2();
    // The chords and rests below fill bars 0 to 2, so page 2 has to begin later or its chord would
    // mix with them.
    ASSERT_GT(nPage2Bar, 3);
    CScStem* pFirst = AddChord(Bar(0, 0), 0, {30, 32});
    AddRest(Bar(0, 0), 480);
    AddRest(Bar(0, 1), 0);
    AddRest(Bar(0, 1), 480);
    CScStem* pSecond = AddChord(Bar(0, 2), 0, {28});
    CScStem* pOnPage2 = AddChord(Bar(0, nPage2Bar), 480, {33});
    View()->ShowPage(0, false);

    // One step: what is selected, the command, and the chord that must be selected afterwards.
    struct Step
    {
        CScObject* pFrom;
        const char* pszAction;
        CScStem* pTo; // null: nothing changes
    };
    // Only three chords stand on the staff. From the first one the step right passes three rests,
    // one in its own bar and two in the next, and lands in bar 2. The last two rows stand at the
    // ends, where there is no neighbour.
    const Step steps[] = {
        {pFirst, "actionSelect_right_note", pSecond},
        // A head stands for its chord.
        {pFirst->GetNoteHead(1), "actionSelect_right_note", pSecond},
        {pSecond, "actionSelect_left_note", pFirst},
        {pSecond, "actionSelect_right_note", pOnPage2},
        {pOnPage2, "actionSelect_left_note", pSecond},
        {pFirst, "actionSelect_left_note", nullptr},
        {pOnPage2, "actionSelect_right_note", nullptr},
    };
    for (const Step& step : steps) {
        SelectOnly({step.pFrom});
        Trigger(step.pszAction);
        ASSERT_EQ(Select()->GetSelectedCount(), 1) << step.pszAction;
        // At either end the selection has to stay on the object it started from; it must not be
        // cleared.
        CScObject* pExpected = step.pTo ? static_cast<CScObject*>(step.pTo) : step.pFrom;
        EXPECT_EQ(Select()->GetSelectedObject(0), pExpected) << step.pszAction;
        // The caret's bar goes along with the selection. Without a step nothing is said about it,
        // so it is checked only when there was a target.
        if (step.pTo) {
            EXPECT_EQ(m_pScore->GetCurrentBar(false), step.pTo->GetSuperBar()) << step.pszAction;
        }
    }

    // Stepping onto page 2 shows that page.
    View()->ShowPage(0, false);
    SelectOnly({pSecond});
    Trigger("actionSelect_right_note");
    EXPECT_EQ(View()->GetCurrentPage(), 1);
}

using kit::KeysHeard;
using kit::NotePlayChoice;

// Stepping to a neighbouring note sounds it as an entered note does, while the user has notes play when
// edited; it once stepped in silence.
TEST_F(EditingCommandsTest, ASteppedToNoteSoundsWhenNotesPlayWhileEditing)
{
    CScStem* pFirst = AddChord(Bar(0, 0), 0, {30});
    CScStem* pSecond = AddChord(Bar(0, 0), 480, {28, 32});
    // Both heads of the target chord must sound, so the expected keys are those of the whole
    // chord.
    QVector<int> expected;
    for (int i = 0; i < pSecond->GetNoteHeadCount(); ++i)
        expected << pSecond->GetNoteHead(i)->GetMIDIKey();
    // The preview and the preferences are registered for the whole program. The window's own are
    // remembered here, so that they can be put back in each pass.
    ScNotePreview* pWindowPreview = ScNotePreview::Get();
    ScPreferenceStates* pWindowStates = ScPreferenceStates::Get();
    for (const bool bOn : {true, false}) {
        KeysHeard preview;
        NotePlayChoice states(bOn);
        ScNotePreview::Register(&preview);
        ScPreferenceStates::Register(&states);
        SelectOnly({pFirst});
        Trigger("actionSelect_right_note");
        // Put back straight after the command and before the first ASSERT. A failing ASSERT leaves
        // the function and would otherwise keep registered the addresses of two local objects that
        // no longer exist.
        ScNotePreview::Register(pWindowPreview);
        ScPreferenceStates::Register(pWindowStates);
        ASSERT_EQ(Select()->GetSelectedObject(0), pSecond);
        if (bOn) {
            // One call with all the keys: the chord sounds together and not note by note. The keys
            // are sorted because their order in the call is not part of what is tested.
            ASSERT_EQ(preview.heard.size(), 1);
            QVector<int> keys = preview.heard.first();
            std::sort(keys.begin(), keys.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(keys, expected);
        } else {
            // With the preference off, the step itself still happens, as checked above, but
            // nothing is heard.
            EXPECT_TRUE(preview.heard.isEmpty());
        }
    }
}

TEST_F(EditingCommandsTest, WithAVoiceChosenTheStepsKeepToThatVoice)
{
    struct Note
    {
        int nBar;
        int nTime;
        unsigned char nVoice;
    };
    // Voice 2 at 0 and 960 of bar 0 and at 0 of bar 1; voice 1 between them.
    const Note notes[] = {{0, 0, 2}, {0, 480, 1}, {0, 960, 2}, {1, 0, 1}, {1, 480, 2}};
    QVector<CScStem*> chords;
    for (const Note& note : notes) {
        chords << AddChord(Bar(0, note.nBar), note.nTime, {30});
        chords.last()->SetVoice(note.nVoice);
    }
    // The voice in force and the indexes into chords of the start and of the chord to be reached.
    struct Case
    {
        unsigned char nCurrentVoice;
        int nFrom;
        int nTo;
    };
    // With voice 2 current the step from chord 0 passes chord 1 and stops at 2, and from 2 it
    // passes 3 and stops at 4. With voice 1 it goes from 1 past 2 to 3. Voice 0 restricts nothing,
    // so the very next chord is taken: 0 to 1, and 3 to 4.
    const Case cases[] = {{2, 0, 2}, {2, 2, 4}, {1, 1, 3}, {0, 0, 1}, {0, 3, 4}};
    for (const Case& c : cases) {
        m_pScore->GetHeadVoice()->SetCurrentVoice(c.nCurrentVoice);
        SelectOnly({chords[c.nFrom]});
        Trigger("actionSelect_right_note");
        ASSERT_EQ(Select()->GetSelectedCount(), 1);
        EXPECT_EQ(Select()->GetSelectedObject(0), chords[c.nTo])
            << int(c.nCurrentVoice) << " from " << c.nFrom;
    }
    m_pScore->GetHeadVoice()->SetCurrentVoice(0);
}

TEST_F(EditingCommandsTest, UpAndDownMoveTheSelectedNotesByAStaffStepEach)
{
    CScStem* pChord = AddChord(Bar(0, 0), 0, {30});
    // The head is kept by pointer over all the presses, so the moves have to change this head and
    // not put a new one in its place.
    CScNoteHead* pHead = pChord->GetNoteHead(0);
    SelectOnly({pChord});
    const int nBefore = Steps();
    struct Press
    {
        const char* pszAction;
        int nDiat;
    };
    const Press presses[] = {{"actionMove_selected_notes_up", 31},
                             {"actionMove_selected_notes_up", 32},
                             {"actionMove_selected_notes_down", 31}};
    // The presses build on each other: from 30 to 31, to 32 and back to 31. The move down is a
    // step of its own and not an Undo, hence three steps in the end.
    for (const Press& press : presses) {
        Trigger(press.pszAction);
        EXPECT_EQ(pHead->GetDiat(), press.nDiat) << press.pszAction;
    }
    EXPECT_EQ(Steps(), nBefore + 3);
}

// The four entries of the Filter Chords menu reach their slots by the slots' names alone: a renamed slot would
// leave its entry doing nothing.
TEST_F(EditingCommandsTest, EachFilterChordsEntryKeepsItsOwnHeadOfTheSelectedChordInOneStep)
{
    CScStem* pChord = AddChord(Bar(0, 0), 0, {28, 30, 32, 34});
    ASSERT_EQ(pChord->GetNoteHeadCount(), 4);
    // nHead is the index for GetNoteHead, counted from the top note: 0 for the top entry and 3 for
    // the bottom one.
    struct Entry
    {
        const char* pszAction;
        int nHead;
    };
    const Entry entries[] = {
        {"actionTopNote", 0}, {"actionSecondNote", 1}, {"actionThirdNote", 2}, {"actionBottomNote", 3}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.pszAction);
        // The entry before left a single head selected, so the whole chord is selected again for
        // each one.
        SelectOnly({pChord});
        const int nBefore = Steps();
        Trigger(entry.pszAction);
        // The command changes only the selection, and that too is recorded as a step.
        EXPECT_EQ(Steps(), nBefore + 1);
        EXPECT_FALSE(Select()->IsObjectSelected(pChord));
        // Goes over all four heads, so that an entry which keeps its own head but leaves another
        // one selected fails as well.
        for (int i = 0; i < pChord->GetNoteHeadCount(); ++i)
            EXPECT_EQ(Select()->IsObjectSelected(pChord->GetNoteHead(i)), i == entry.nHead) << i;
    }
}

TEST_F(EditingCommandsTest, ReturnSelectsTheCaretsBarInPlaceOfTheSelection)
{
    CScStem* pChord = AddChord(Bar(0, 0), 0, {30});
    SelectOnly({pChord});
    // The caret is on the other staff and in another bar than the selected chord, so a result
    // taken from the selection instead of the caret would be noticed.
    m_pScore->SetCaretBar(Bar(1, 3));
    Trigger("actionSelect_the_current_bar");
    ASSERT_TRUE(Select()->IsRangeSelectMode());
    int nFirst = -1;
    int nLast = -1;
    // Only the first and last bar are wanted; null is passed for the other outputs. The staves are
    // checked through IsStaffInRange.
    Select()->GetSelectRange(&nFirst, &nLast, nullptr, nullptr, nullptr);
    EXPECT_EQ(nFirst, 3);
    EXPECT_EQ(nLast, 3);
    EXPECT_TRUE(Select()->IsStaffInRange(m_pScore->GetStaffAt(1)));
    EXPECT_FALSE(Select()->IsStaffInRange(m_pScore->GetStaffAt(0)));
}

TEST_F(EditingCommandsTest, NoStepWhileASymbolIsBeingPlaced)
{
    CScStem* pFirst = AddChord(Bar(0, 0), 0, {30});
    AddChord(Bar(0, 0), 480, {31});
    SelectOnly({pFirst});
    // A clef is placed even with a chord selected, so the edit is open while there is still a
    // selection that the following commands could act on.
    Trigger("pushButton_MeasTool_Clef_Fa");
    ASSERT_TRUE(Edit()->IsEditStatus());
    Trigger("actionSelect_right_note");
    Trigger("actionDelete");
    Trigger("actionMove_selected_notes_up");
    // Each check answers one of the three commands: the unchanged step the move up, the same
    // selected object the step to the right, and the bar that the chord still belongs to the
    // delete.
    EXPECT_EQ(pFirst->GetNoteHead(0)->GetDiat(), 30);
    ASSERT_EQ(Select()->GetSelectedCount(), 1);
    EXPECT_EQ(Select()->GetSelectedObject(0), pFirst);
    EXPECT_EQ(pFirst->GetSuperBar(), Bar(0, 0));
}

TEST_F(EditingCommandsTest, ControlWheelZoomsOneStepPerEventAndABareWheelIsLeftToOthers)
{
    // Sent from the form's scroll area, so the zoom takes the same way as one chosen by the user,
    // and the turns start from a known 100.
    emit Ui().scrollArea->setNewZoom(100);
    ASSERT_EQ(View()->GetZoomPercent(), 100);
    struct Turn
    {
        int nDelta;
        Qt::KeyboardModifiers modifiers;
        int nZoom;
        bool bTaken;
    };
    // The zooms follow on from each other. One event changes the zoom by one step, whatever its
    // delta: 120 takes it from 100 to 120, and 240 only on to 140, not 160. Without Ctrl the zoom
    // stays at 120 and the event is not accepted.
    const Turn turns[] = {
        {120, Qt::ControlModifier, 120, true},  {240, Qt::ControlModifier, 140, true},
        {-120, Qt::ControlModifier, 120, true}, {120, Qt::NoModifier, 120, false},
        {-120, Qt::ShiftModifier, 120, false},
    };
    for (const Turn& turn : turns) {
        QWheelEvent wheel(QPointF(200, 200), QPointF(200, 200), QPoint(), QPoint(0, turn.nDelta),
                          Qt::NoButton, turn.modifiers, Qt::NoScrollPhase, false);
        // A Qt event starts out accepted. Without this line the check of isAccepted could pass
        // although nobody had taken the wheel.
        wheel.setAccepted(false);
        QApplication::sendEvent(&Window(), &wheel);
        EXPECT_EQ(View()->GetZoomPercent(), turn.nZoom) << turn.nDelta;
        EXPECT_EQ(wheel.isAccepted(), turn.bTaken) << turn.nDelta;
    }
}

TEST_F(EditingCommandsTest, TheMoveButtonsScrollByOneSystemAndUpFromTheTopStaysAtTheTop)
{
    // Enlarged so that the page is higher than the view. With nothing to scroll, the buttons could
    // not move the bar and the test would say nothing.
    emit Ui().scrollArea->setNewZoom(150);
    QApplication::processEvents();
    QScrollBar* pBar = Window().GetFrameView()->GetVerticalScrollBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_GT(pBar->maximum(), 0);
    pBar->setValue(0);
    Ui().pushButton_MoveUp->click();
    EXPECT_EQ(pBar->value(), 0);

    // The positions reached, beginning with the top. Every click down has to go further than the
    // one before, so three clicks need three different positions.
    QVector<int> seen{0};
    for (int i = 0; i < 3; ++i) {
        Ui().pushButton_MoveDown->click();
        seen << pBar->value();
        EXPECT_GT(seen.last(), seen[seen.size() - 2]) << i;
    }
    Ui().pushButton_MoveUp->click();
    EXPECT_LT(pBar->value(), seen.last());
    // After three clicks down, one click up must end between the first and the third position. The
    // exact value is left open.
    EXPECT_GE(pBar->value(), seen[1]) << "one system back, not to the top";
}

TEST_F(EditingCommandsTest, ChangeKeyOpensOneDialogFromTheFirstBarAndItsKeyRunsToTheEnd)
{
    // The command needs a bar to start from. Without a caret it has to choose one itself, and that
    // is the case tested here.
    m_pScore->SetCaretBar(nullptr);
    ASSERT_EQ(m_pScore->GetCurrentBar(false), nullptr);
    Trigger("actionChange_Key");
    // A guarded pointer, because the dialog is deleted after it closes; it turns null then and can
    // be tested without touching freed memory.
    QPointer<CDlgChangeKey> pDialog = Window().findChild<CDlgChangeKey*>();
    ASSERT_FALSE(pDialog.isNull());
    EXPECT_TRUE(pDialog->isVisible());
    EXPECT_EQ(m_pScore->GetCurrentBar(false), Bar(0, 0)) << "the caret goes to the first bar";
    Trigger("actionChange_Key");
    EXPECT_EQ(Window().findChildren<CDlgChangeKey*>().size(), 1);

    const int nBefore = Steps();
    VorlisWindow::SetSaved(true);
    // The dialog uses one signed number, while the bars keep kind and count apart: -3 comes back
    // below as kind 2 with 3 accidentals.
    pDialog->SetKeyValue(-3);
    pDialog->findChild<QCheckBox*>(QStringLiteral("checkBox_ChangeAllStaves"))->setChecked(true);
    pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    for (int nStaff : {0, 1}) {
        // The first bar, one well inside and the last one, on both staves, stand for the whole run
        // of the key.
        for (int nBar : {0, 50, m_pScore->GetStaffAt(0)->GetBarCount() - 1}) {
            EXPECT_EQ(Bar(nStaff, nBar)->GetKeyAcciKind(), 2) << nStaff << " " << nBar;
            EXPECT_EQ(Bar(nStaff, nBar)->GetKeyAcciCount(), 3) << nStaff << " " << nBar;
        }
    }
    EXPECT_EQ(Steps(), nBefore + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // Closed, the command opens a new one that shows the key in force.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deletion was only posted when the dialog closed, and processEvents alone does not carry
    // out such deferred deletes. They are sent explicitly above; otherwise the search below could
    // still find the old dialog.
    EXPECT_TRUE(pDialog.isNull());
    Trigger("actionChange_Key");
    auto* pAgain = Window().findChild<CDlgChangeKey*>();
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->GetKeyValue(), -3);
    pAgain->reject();
}

TEST_F(EditingCommandsTest, FullScreenHidesTheBarsAndNormalShowsTheMainOnesAgain)
{
    // Shown on purpose, so that full screen really has a palette to hide, and so that the last
    // check can tell a palette from the main bars, which come back.
    Ui().toolBar_Clef->show();
    // The menu bar comes back while the pointer is in its strip at the screen's top; an earlier test may have left it there.
    QCursor::setPos(QPoint(400, 400));
    Window().showFullScreen();
    QApplication::processEvents();
    ASSERT_EQ(Window().windowState(), Qt::WindowFullScreen);
    for (QWidget* pBar : {static_cast<QWidget*>(Ui().mainToolBar), static_cast<QWidget*>(Ui().toolBar_1),
                          static_cast<QWidget*>(Ui().toolBar_Clef), static_cast<QWidget*>(Ui().menuBar)})
        EXPECT_FALSE(pBar->isVisible()) << pBar->objectName().toStdString();
    EXPECT_FALSE(Window().IsAnyToolWindowVisible());
    // An icon does not tell which file it came from, so both are drawn at the same size and the
    // images compared.
    const auto buttonShows = [this](const char* pszImage) {
        const QSize size(16, 16);
        return Ui().scrollArea->GetFullScreenButton()->icon().pixmap(size).toImage() ==
               QIcon(QStringLiteral(":/Image/Resources/images/") + QLatin1String(pszImage)).pixmap(size).toImage();
    };
    EXPECT_TRUE(buttonShows("full_screen_mode_2.PNG")) << "the score area's button shows the way back";

    Window().showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(buttonShows("full_screen_mode_1.PNG"));
    for (QWidget* pBar : {static_cast<QWidget*>(Ui().mainToolBar), static_cast<QWidget*>(Ui().toolBar_1),
                          static_cast<QWidget*>(Ui().menuBar)})
        EXPECT_TRUE(pBar->isVisible()) << pBar->objectName().toStdString();
    EXPECT_FALSE(Ui().toolBar_Clef->isVisible()) << "a palette stays as the user left it";
}

TEST(ActionShortcutText, AnActionMatchesTheTextOfAnyOfItsShortcuts)
{
    // An action without shortcuts has to answer no to an empty text as well; the two must not
    // count as equal because both are empty.
    QAction action(nullptr);
    EXPECT_FALSE(VorlisWindow::HasShortcutText(&action, QString()));
    action.setShortcuts({QKeySequence(Qt::Key_Right), QKeySequence(Qt::CTRL + Qt::Key_B)});
    struct Case
    {
        const char* pszText;
        bool bMatch;
    };
    // "Ctrl+Right" takes its parts from two different shortcuts and "B" is one of them without its
    // modifier. Only the complete text of a single shortcut may match.
    const Case cases[] = {
        {"Right", true}, {"Ctrl+B", true}, {"Ctrl+Right", false}, {"B", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VorlisWindow::HasShortcutText(&action, QLatin1String(c.pszText)), c.bMatch)
            << c.pszText;
    // A null action is allowed and matches nothing.
    EXPECT_FALSE(VorlisWindow::HasShortcutText(nullptr, QStringLiteral("Right")));
}

// German key names for the shortcut editor's context, as the German catalogue gives them.
class GermanKeyNames : public QTranslator
{
public:
    // Returning a null string means that there is no translation here, and Qt goes on to the
    // source text. That keeps other contexts and unlisted keys as they are.
    QString translate(const char* pszContext, const char* pszSource, const char*, int) const override
    {
        if (qstrcmp(pszContext, "CDlgEditShortcuts") != 0)
            return QString();
        if (qstrcmp(pszSource, "Ctrl") == 0)
            return QStringLiteral("Strg");
        if (qstrcmp(pszSource, "Del") == 0)
            return QStringLiteral("Entf");
        return QString();
    }
    // No catalogue is loaded, so the base class would call this translator empty, and
    // installTranslator returns false for an empty one.
    bool isEmpty() const override { return false; }
};

TEST(ActionShortcutText, KeyNamesAreComparedInTheInterfaceLanguage)
{
    QAction action(nullptr);
    action.setShortcuts(
        {QKeySequence(Qt::CTRL + Qt::Key_Delete), QKeySequence(Qt::SHIFT + Qt::Key_Backspace)});
    GermanKeyNames german;
    QCoreApplication::installTranslator(&german);
    EXPECT_TRUE(VorlisWindow::HasShortcutText(&action, QStringLiteral("Strg+Entf")));
    // While German is in force only the German names count; the English ones for the same keys
    // must not match.
    EXPECT_FALSE(VorlisWindow::HasShortcutText(&action, QStringLiteral("Ctrl+Del")));
    // A name without a translation stays.
    EXPECT_TRUE(VorlisWindow::HasShortcutText(&action, QStringLiteral("Shift+Backspace")));
    // Taken out before the local translator goes out of scope. The English names must match again
    // at once, so the texts may not be remembered from the time when German was installed.
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(VorlisWindow::HasShortcutText(&action, QStringLiteral("Ctrl+Del")));
}

TEST_F(EditingCommandsTest, ContextMenuItemsNamingACommandShowItsKey)
{
    // A command is a number made of four characters, the first in the highest byte: 'u', 'n', 'd',
    // 'o' are 0x75, 0x6E, 0x64 and 0x6F and give 0x756E646F.
    const int undo = 'u' << 24 | 'n' << 16 | 'd' << 8 | 'o';
    const int noKey = '_' << 24 | 'S' << 16 | 'F' << 8 | 'H';
    QMenu menu;
    QAction* pUndo = menu.addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Undo"));
    pUndo->setData(undo);
    QAction* pPath = menu.addAction(QStringLiteral("Recent"));
    // Holds the same number as the undo item, but as text. A string in a QVariant can be converted
    // to a number, so the type of the data has to be looked at and not only its value.
    pPath->setData(QString::number(undo));
    QAction* pNoKey = menu.addAction(QStringLiteral("No key"));
    pNoKey->setData(noKey);

    CMCustomMenu::UpdateShortcutTexts(&menu);

    EXPECT_EQ(pUndo->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Z)) << "an item of a sub-menu";
    EXPECT_TRUE(pPath->shortcut().isEmpty()) << "text data names no command";
    EXPECT_TRUE(pNoKey->shortcut().isEmpty());
}

TEST_F(EditingCommandsTest, AScreenshotAfterAFewEdits)
{
    // Puts a chord, a rest, a dynamic, an octave line and the toggled bar numbers in one picture.
    // The test itself only checks that the window could be drawn and the image saved; it does not
    // compare the picture.
    CScStem* pChord = AddChord(Bar(0, 0), 0, {30, 32, 34});
    AddRest(Bar(0, 0), 480);
    AddDynamic(Bar(0, 0), 0, 3);
    SelectOnly({pChord});
    Trigger("pushButton_MeasTool_Clef_Oct8ra");
    Trigger("actionBarNumber");
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_FALSE(screenshot.isNull());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("editing_commands.png"))));
}

// Saving as a template from a scan project whose first source is "Sonata.op2.pdf".
class SaveAsTemplateTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // Starts without a templates folder, so that the files listed later can only come from the
        // test itself.
        QDir(VorlisWindow::GetTemplatesPath()).removeRecursively();
        QImage page(200, 280, QImage::Format_RGB32);
        page.fill(Qt::white);
        const QString image = m_folder.file(QStringLiteral("page.png"));
        ASSERT_TRUE(page.save(image));
        COCRMusic project;
        project.AddPage(CMString(image), CMString(QStringLiteral("Sonata.op2.pdf")));
        // release() hands the score over to the project, which frees it with DeleteScore once the
        // archive is written. The window then reads its own copy from the file.
        project.SetScore(kit::MakeNewScore({QStringLiteral("Piano")}, 4).release(), true);
        m_strProject = m_folder.file(QStringLiteral("sonata.ctvo"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_strProject)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenScanProject(m_strProject));
        ASSERT_GT(Window().GetFilesList()->count(), 0);
        // The proposed template name comes from this source name and not from the image's file
        // name, so it has to have survived saving and opening.
        ASSERT_EQ(Window().GetFilesList()->GetItemWidget(0)->GetText(), QStringLiteral("Sonata.op2.pdf"));
    }
    void TearDown() override
    {
        QDir(VorlisWindow::GetTemplatesPath()).removeRecursively();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Runs the command, answering the save dialog with what it proposes (or cancelling); answers the
    // proposal.
    QString SaveAsTemplate(bool bAccept)
    {
        // Filled by the callback while the command is blocked in its dialog. It is therefore set
        // when trigger() returns, and stays empty if no file dialog came up.
        QString proposed;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            // Saving again asks whether the template may be replaced.
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                uitest::Answer(pBox, QMessageBox::Yes);
                return;
            }
            auto* pDialog = qobject_cast<QFileDialog*>(pModal);
            if (!pDialog) {
                pModal->close();
                return;
            }
            proposed = pDialog->selectedFiles().value(0);
            if (!bAccept) {
                pDialog->reject();
                return;
            }
            // Called by name because accept() is protected in QFileDialog, and queued so that the
            // dialog closes only after this callback has returned.
            QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
        });
        Action("actionSave_as_template")->trigger();
        return proposed;
    }
    QStringList TemplateFolderEntries() const
    {
        // Hidden files are listed too, so a helper file left behind by saving would also be
        // noticed.
        return QDir(VorlisWindow::GetTemplatesPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    kit::TempFolder m_folder;
    QString m_strProject;
};

TEST_F(SaveAsTemplateTest, TheTemplateIsProposedInTheTemplatesFolderAndOpensAgain)
{
    // Only the last ending is replaced: "Sonata.op2.pdf" becomes "Sonata.op2.cttf" and ".op2"
    // stays. The templates path already ends with its separator, as the name is simply added to
    // it.
    const QString expected = VorlisWindow::GetTemplatesPath() + QStringLiteral("Sonata.op2.cttf");
    EXPECT_EQ(SaveAsTemplate(false), expected);
    EXPECT_TRUE(TemplateFolderEntries().isEmpty()) << "a cancel writes nothing";

    EXPECT_EQ(SaveAsTemplate(true), expected);
    ASSERT_TRUE(QFile::exists(expected));
    // The project stays the project: its own file, and the template can be opened in its place.
    EXPECT_EQ(Window().GetProjectPath(), QDir::toNativeSeparators(m_strProject));
    EXPECT_TRUE(Window().OpenNotationProject(expected, false));
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
}

TEST_F(SaveAsTemplateTest, ATemplateSavedTwiceIsListedOnce)
{
    SaveAsTemplate(true);
    // The file exists now, so the question about replacing it may come up; the helper answers it
    // with Yes.
    SaveAsTemplate(true);
    EXPECT_EQ(TemplateFolderEntries(), QStringList{QStringLiteral("Sonata.op2.cttf")});
    CDlgNewScore dialog({VorlisWindow::GetTemplatesPath()}, &Window());
    auto* pList = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->topLevelItemCount(), 1);
    // The list shows the name without the template ending, again cutting only the last part, so
    // "op2" is not lost.
    EXPECT_EQ(pList->topLevelItem(0)->text(0), QStringLiteral("Sonata.op2"));
}

} // namespace
