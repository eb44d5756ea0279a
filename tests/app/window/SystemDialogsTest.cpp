// The systems editor regroups the staves of the score on screen into systems on a copy, and Apply puts the
// regrouped copy, filled with the score's music, in the score's place as one undo step; the show-or-hide
// dialog takes a staff out of one system. Both driven through their widgets in the real window.
#include "WindowFixture.h"

#include "dialogs/bars/CDlgShowHideStaffs.h"
#include "dialogs/systems/CDlgSystemEditor.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace {

using windowtest::WindowTest;

class SystemDialogsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore =
            kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 4);
        ASSERT_EQ(m_pScore->GetPageCount(), 1);
        ASSERT_EQ(Page(m_pScore.get())->GetSystemCount(), 1);
        ASSERT_EQ(Page(m_pScore.get())->GetSystemAt(0)->GetVisibleSystemStaffCount(), 3);
        // Recognised scores number their parts; the system staves show them by these IDs.
        CScPartList* pParts = m_pScore->GetPartList();
        for (int i = 0; i < pParts->GetPartCount(); ++i) {
            pParts->RegisterPart(pParts->GetPartAt(i));
            Page(m_pScore.get())
                ->GetSystemAt(0)
                ->GetSystemStaffAt(i)
                ->SetStaffNo(pParts->GetPartAt(i)->GetPartID());
        }
        AddQuarter(m_pScore->GetStaffAt(2)->GetBarAt(0), 5);
        AddQuarter(m_pScore->GetStaffAt(0)->GetBarAt(1), 2);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }

    void TearDown() override
    {
        if (m_pWindow) {
            if (CDlgSystemEditor* pEditor = Window().GetSystemEditor())
                delete pEditor;
            Window().closeAllDialogs(-1);
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
    }

    static CScPage* Page(CScScore* pScore) { return pScore->GetPage(0); }

    static void AddQuarter(CScBar* pBar, int nDiat)
    {
        auto* pChord = new CScStem(pBar);
        pChord->SetTimePosition(0);
        pChord->SetNoteDuration(3, 0);
        pChord->SetVoice(1);
        pBar->AddSubObject(pChord);
        auto* pHead = new CScNoteHead(pChord);
        pHead->SetDiat(static_cast<unsigned char>(nDiat));
        pHead->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(nDiat, 0)));
        pHead->UpdatePosY(false, false, false);
        pChord->InsertNoteHead(pHead);
        pChord->UpdateStemLayout();
    }

    // The staff steps of the heads in a bar, in order.
    static QVector<int> Keys(CScBar* pBar)
    {
        QVector<int> keys;
        for (CScObject* pSub = pBar ? pBar->GetFirstSubObject() : nullptr; pSub;
             pSub = pSub->GetNextObject()) {
            if (auto* pChord = qobject_cast<CScStem*>(pSub)) {
                for (int h = 0; h < pChord->GetNoteHeadCount(); ++h)
                    keys.append(pChord->GetNoteHead(h)->GetDiat());
            }
        }
        return keys;
    }

    // The visible staves of each system of a page, by staff index in the score: "0 1 | 2".
    static QString Layout(CScScore* pScore)
    {
        QStringList systems;
        CScPage* pPage = Page(pScore);
        for (int s = 0; s < pPage->GetSystemCount(); ++s) {
            QStringList staves;
            CScSystem* pSystem = pPage->GetSystemAt(s);
            for (CScSystemStaff* p = pSystem->GetFirstVisibleSystemStaff(); p;
                 p = p->GetNextVisibleSystemStaff())
                staves.append(QString::number(p->GetStaff()->GetStaffNo()));
            systems.append(staves.join(QLatin1Char(' ')));
        }
        return systems.join(QStringLiteral(" | "));
    }

    static QStringList TreeTexts(QTreeWidget* pTree)
    {
        QStringList texts;
        for (int p = 0; p < pTree->topLevelItemCount(); ++p) {
            QTreeWidgetItem* pPage = pTree->topLevelItem(p);
            texts.append(pPage->text(0));
            for (int s = 0; s < pPage->childCount(); ++s) {
                texts.append(QStringLiteral("  ") + pPage->child(s)->text(0));
                for (int i = 0; i < pPage->child(s)->childCount(); ++i)
                    texts.append(QStringLiteral("    ") + pPage->child(s)->child(i)->text(0));
            }
        }
        return texts;
    }

    CDlgSystemEditor* OpenEditor()
    {
        Window().cmd_SystemEditor(false);
        return Window().GetSystemEditor();
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(SystemDialogsTest, MoveDownSplitsOffTheLastStaffOnTheCopyAndApplyRegroupsTheScoreAsOneUndoStep)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    QTreeWidget* pTree = pEditor->Tree();
    ASSERT_EQ(pTree->topLevelItemCount(), 1);
    ASSERT_EQ(pTree->topLevelItem(0)->child(0)->childCount(), 3);
    EXPECT_EQ(pTree->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("(ID 1)  Flute"));
    EXPECT_TRUE(pEditor->MoveUpButton()->isEnabled()) << "the first staff is selected at opening";
    EXPECT_FALSE(pEditor->MoveDownButton()->isEnabled());

    pEditor->SelectTreeItem(0, 0, 2);
    ASSERT_TRUE(pEditor->MoveDownButton()->isEnabled());
    EXPECT_FALSE(pEditor->SystemSplitButton()->isEnabled());
    pEditor->MoveDownButton()->click();

    EXPECT_EQ(TreeTexts(pTree),
              QStringList({QStringLiteral("Page 1"), QStringLiteral("  System 1"),
                           QStringLiteral("    (ID 1)  Flute"), QStringLiteral("    (ID 2)  Oboe"),
                           QStringLiteral("  System 2"), QStringLiteral("    (ID 3)  Horn")}));
    EXPECT_EQ(Layout(pEditor->WorkScore()), QStringLiteral("0 1 | 2"));
    EXPECT_EQ(Layout(m_pScore.get()), QStringLiteral("0 1 2")) << "the score on screen waits for Apply";
    EXPECT_TRUE(pEditor->IsModified());
    // Nothing of the editing went into the score's history.
    CScActionManager* pHistory = m_pScore->GetActionManager();
    const int nPosition = pHistory->GetPosition();

    pEditor->ApplyButton()->click();
    CScScore* pApplied = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pApplied, m_pScore.get());
    EXPECT_EQ(Layout(pApplied), QStringLiteral("0 1 | 2"));
    CScSystem* pSecond = Page(pApplied)->GetSystemAt(1);
    ASSERT_EQ(pSecond->GetBarCount(), 4);
    EXPECT_EQ(Keys(pApplied->GetStaffAt(2)->GetBarAt(pSecond->GetFirstBarNo())), QVector<int>({5}))
        << "the moved staff keeps its first bar's note";
    EXPECT_EQ(Keys(pApplied->GetStaffAt(0)->GetBarAt(1)), QVector<int>({2}));
    EXPECT_FALSE(pEditor->IsModified());
    EXPECT_EQ(pEditor->WorkScore() ? Layout(pEditor->WorkScore()) : QString(), QStringLiteral("0 1 | 2"))
        << "the editor goes on with a copy of the applied score";

    pApplied->GetActionManager()->Undo();
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), m_pScore.get());
    EXPECT_EQ(Layout(m_pScore.get()), QStringLiteral("0 1 2"));
    EXPECT_EQ(Keys(m_pScore->GetStaffAt(2)->GetBarAt(0)), QVector<int>({5}));
    EXPECT_EQ(pHistory->GetPosition(), nPosition);
    pHistory->Redo();
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pApplied);
    // The window's document is back on the fixture's score before it goes; the applied one lives on the
    // fixture's undo record only.
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
}

// Imported music with beams, ties and slurs: its structural copy drops every object of every bar, including
// those that take others with them when deleted.
TEST_F(SystemDialogsTest, TheEditorCopiesImportedMusicWithoutItsNotes)
{
    const QStringList files = {QStringLiteral("spanners-across-breaks.musicxml"),
                               QStringLiteral("two-voices.musicxml"),
                               QStringLiteral("stems-noteheads.musicxml")};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        auto pImported = std::make_unique<CScScore>();
        bool bRead = false;
        Window().GetFrameView()->ImportMusicXml(
            kit::SourcePath(QStringLiteral("tests/data/musicxml/") + name), pImported.get(), &bRead);
        ASSERT_TRUE(bRead);
        Window().GetFrameView()->AttachDocument(pImported.get(), false);
        CDlgSystemEditor* pEditor = OpenEditor();
        ASSERT_NE(pEditor, nullptr);
        CScScore* pWork = pEditor->WorkScore();
        ASSERT_NE(pWork, nullptr);
        EXPECT_EQ(pWork->GetPageCount(), pImported->GetPageCount());
        int nChords = 0;
        for (int s = 0; s < pWork->GetStaffCount(); ++s) {
            for (int b = 0; b < pWork->GetStaffAt(s)->GetBarCount(); ++b)
                nChords += Keys(pWork->GetStaffAt(s)->GetBarAt(b)).size();
        }
        EXPECT_EQ(nChords, 0);
        // Imported parts carry no part IDs: the staves are named after their own parts.
        QTreeWidgetItem* pFirstStaff = pEditor->Tree()->topLevelItem(0)->child(0)->child(0);
        ASSERT_NE(pFirstStaff, nullptr);
        EXPECT_FALSE(pFirstStaff->text(0).endsWith(QStringLiteral(")  ")))
            << pFirstStaff->text(0).toStdString();
        delete pEditor;
        Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
    }
}

TEST_F(SystemDialogsTest, ClosingWithoutApplyLeavesTheScoreAndItsHistory)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    const int nPosition = m_pScore->GetActionManager()->GetPosition();
    pEditor->ScopeDocumentButton()->setChecked(true);
    pEditor->SplitAllButton()->click();
    EXPECT_EQ(Layout(pEditor->WorkScore()), QStringLiteral("0 | 1 | 2"));
    QPointer<CDlgSystemEditor> pGuard(pEditor);
    pEditor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pGuard.isNull());
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), m_pScore.get());
    EXPECT_EQ(Layout(m_pScore.get()), QStringLiteral("0 1 2"));
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition);
}

// Each operation keeps the page's count of visible staves, which is what Apply pairs the music by.
TEST_F(SystemDialogsTest, TheOperationsRegroupTheCopyAndKeepThePagesStaffCount)
{
    struct Case
    {
        const char* what;
        std::function<void(CDlgSystemEditor*)> run;
        QString layout;
    };
    const std::vector<Case> cases = {
        {"system split on the middle staff",
         [](CDlgSystemEditor* p) {
             p->SelectTreeItem(0, 0, 1);
             ASSERT_TRUE(p->SystemSplitButton()->isEnabled());
             p->SystemSplitButton()->click();
         },
         QStringLiteral("0 | 1 2")},
        {"move up on the first staff",
         [](CDlgSystemEditor* p) {
             p->SelectTreeItem(0, 0, 0);
             p->MoveUpButton()->click();
         },
         QStringLiteral("0 | 1 2")},
        {"move down, then the lone staff back up",
         [](CDlgSystemEditor* p) {
             p->SelectTreeItem(0, 0, 2);
             p->MoveDownButton()->click();
             p->SelectTreeItem(0, 1, 0);
             ASSERT_TRUE(p->MoveUpButton()->isEnabled());
             p->MoveUpButton()->click();
         },
         QStringLiteral("0 1 2")},
        {"split all staves of the current system",
         [](CDlgSystemEditor* p) {
             p->SelectTreeItem(0, 0, 0);
             p->ScopeSystemButton()->setChecked(true);
             p->SplitAllButton()->click();
         },
         QStringLiteral("0 | 1 | 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgSystemEditor* pEditor = OpenEditor();
        ASSERT_NE(pEditor, nullptr);
        c.run(pEditor);
        EXPECT_TRUE(pEditor->IsModified());
        CScScore* pWork = pEditor->WorkScore();
        EXPECT_EQ(Layout(pWork), c.layout);
        int nVisible = 0;
        for (int s = 0; s < Page(pWork)->GetSystemCount(); ++s) {
            CScSystem* pSystem = Page(pWork)->GetSystemAt(s);
            nVisible += pSystem->GetVisibleSystemStaffCount();
            if (s > 0) {
                CScSystem* pPrevious = Page(pWork)->GetSystemAt(s - 1);
                EXPECT_EQ(pSystem->GetFirstBarNo(), pPrevious->GetFirstBarNo() + pPrevious->GetBarCount());
                EXPECT_GT(pSystem->GetPosY(), pPrevious->GetPosY()) << "systems stand in reading order";
            }
        }
        EXPECT_EQ(nVisible, 3);
        delete pEditor;
    }
}

// A lone staff may join only a system that shows all its bars: Apply has nowhere to put the rest.
TEST_F(SystemDialogsTest, ALoneStaffDoesNotJoinASystemWithFewerBars)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectTreeItem(0, 0, 2);
    pEditor->MoveDownButton()->click();
    CScSystem* pUpper = Page(pEditor->WorkScore())->GetSystemAt(0);
    pUpper->SetBarCount(2, true, true);
    pEditor->SelectTreeItem(0, 1, 0);
    EXPECT_FALSE(pEditor->MoveUpButton()->isEnabled());
    pEditor->MoveUpButton()->click(); // a disabled button does nothing; the slot refuses on its own too
    QMetaObject::invokeMethod(pEditor, "On_ClickedMoveUp");
    EXPECT_EQ(Layout(pEditor->WorkScore()), QStringLiteral("0 1 | 2"));
}

TEST_F(SystemDialogsTest, ApplyOnAScoreThatNoLongerPairsChangesNothingAndSaysSo)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectTreeItem(0, 0, 2);
    pEditor->MoveDownButton()->click();
    Page(m_pScore.get())->GetSystemAt(0)->GetSystemStaffAt(1)->SetVisible(false);
    QString message;
    uitest::ModalDriver driver([&message](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
            message = pBox->text();
        pModal->close();
    });
    pEditor->ApplyButton()->click();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), m_pScore.get());
    EXPECT_TRUE(pEditor->IsModified()) << "the edited copy stays for another try";
}

TEST_F(SystemDialogsTest, TheEditorsScreenshotShowsThePreviewAndNoBareIdentifiers)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectTreeItem(0, 0, 2);
    pEditor->MoveDownButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pEditor->Preview()->pixmap(Qt::ReturnByValue).isNull());
    const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z_][A-Za-z_]*$"));
    for (auto* pButton : pEditor->findChildren<QAbstractButton*>()) {
        if (pButton->isVisible()) {
            EXPECT_FALSE(identifier.match(pButton->text()).hasMatch()) << pButton->text().toStdString();
        }
    }
    EXPECT_TRUE(pEditor->grab().save(kit::OutputImagePath(QStringLiteral("system-editor.png"))));
}

TEST_F(SystemDialogsTest, ShowOrHideStaffTakesTheStaffOutOfTheCurrentSystemOnlyAndUndoShowsIt)
{
    // A second system on a page of its own, with the same three staves.
    CScPage* pSecondPage = kit::AppendPage(m_pScore.get());
    ASSERT_NE(pSecondPage, nullptr);
    kit::AppendColumns(m_pScore.get(), 4);
    CScSystem* pOther = kit::AppendSystem(pSecondPage, 4);
    ASSERT_NE(pOther, nullptr);
    ASSERT_EQ(pOther->GetVisibleSystemStaffCount(), 3);
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
    CScSystem* pFirst = Page(m_pScore.get())->GetSystemAt(0);

    QStringList names;
    uitest::ModalDriver driver([&names](QWidget* pModal) {
        auto* pDialog = qobject_cast<CDlgShowHideStaffs*>(pModal);
        ASSERT_NE(pDialog, nullptr);
        for (auto* pLabel : pDialog->findChildren<QLabel*>())
            names.append(pLabel->text());
        QListWidget* pList = pDialog->GetList();
        ASSERT_EQ(pList->count(), 3);
        pList->itemWidget(pList->item(1))->findChild<QCheckBox*>()->setChecked(false);
        pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Action("actionShow_or_Hide_Staff")->trigger();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("Oboe"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(pFirst->GetSystemStaffAt(1)->IsVisible());
    EXPECT_TRUE(pFirst->GetSystemStaffAt(0)->IsVisible());
    EXPECT_TRUE(pOther->GetSystemStaffAt(1)->IsVisible()) << "the other system keeps the staff";
    // Undone as the user does it, through the window's command.
    Window().GetFrameView()->Undo();
    EXPECT_TRUE(pFirst->GetSystemStaffAt(1)->IsVisible());
}

// Where every bar of every shown staff stands: the undo of a change of the bars per system puts the counts
// back, and the window's undo places the bars again.
static QString BarPlaces(CScScore* pScore)
{
    QStringList places;
    for (int p = 0; p < pScore->GetPageCount(); ++p) {
        for (int s = 0; s < pScore->GetPage(p)->GetSystemCount(); ++s) {
            CScSystem* pSystem = pScore->GetPage(p)->GetSystemAt(s);
            CScSystemStaff* pStaff = pSystem->GetFirstVisibleSystemStaff();
            QStringList xs;
            for (int b = 0; pStaff && b < pStaff->GetBarCount(); ++b)
                xs << QString::number(pStaff->GetBarAt(b) ? pStaff->GetBarAt(b)->GetPosX() : -1);
            places << xs.join(QLatin1Char(','));
        }
    }
    return places.join(QStringLiteral(" | "));
}

TEST_F(SystemDialogsTest, TheWindowsUndoPlacesTheBarsOfARestoredLayoutAgain)
{
    auto pLong = kit::MakeNewScore({QStringLiteral("Flute")}, 12);
    Window().GetFrameView()->AttachDocument(pLong.get(), false);
    pLong->SetCaretBar(pLong->GetStaffAt(0)->GetBarAt(0));
    // The places compared are the systems' own layout, which an undo that changes a bar's head lays out
    // again; the kit's new score stands a few units apart from it before its first edit.
    for (int p = 0; p < pLong->GetPageCount(); ++p) {
        for (int s = 0; s < pLong->GetPage(p)->GetSystemCount(); ++s) {
            CScSystem* pSystem = pLong->GetPage(p)->GetSystemAt(s);
            pSystem->AutoLayout(false, true, pSystem->GetFirstBarNo());
        }
    }
    const QString before = BarPlaces(pLong.get());
    uitest::ModalDriver driver([](QWidget* pModal) {
        auto* pDialog = qobject_cast<QDialog*>(pModal);
        ASSERT_NE(pDialog, nullptr);
        pDialog->findChild<QSpinBox*>(QStringLiteral("spinBox_NumberBarsPerSystem"))->setValue(5);
        pDialog->findChild<QRadioButton*>(QStringLiteral("radioButton_ChangeAllSystems"))->setChecked(true);
        pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Action("actionChange_the_Number_of_Bars_per_System")->trigger();
    ASSERT_EQ(driver.Seen(), 1);
    ASSERT_NE(BarPlaces(pLong.get()), before);
    Window().GetFrameView()->Undo();
    EXPECT_EQ(BarPlaces(pLong.get()), before);
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
}

// The same on a score imported as the user imports one: it is the project's score, and its history takes
// the step.
TEST_F(SystemDialogsTest, ShowOrHideStaffOnAnImportedScoreIsUndone)
{
    Window().GetFrameView()->DeleteDocument();
    ASSERT_TRUE(Window().ImportMusicXMLFile(
        kit::SourcePath(QStringLiteral("tests/data/musicxml/two-voices.musicxml"))));
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    pScore->GetPartList()->AddPart();
    CScSystem* pFirst = Page(pScore)->GetSystemAt(0);
    ASSERT_GE(pFirst->GetSystemStaffCount(), 2);
    pScore->SetCaretBar(pScore->GetStaffAt(0)->GetBarAt(0));
    uitest::ModalDriver driver([](QWidget* pModal) {
        auto* pDialog = qobject_cast<CDlgShowHideStaffs*>(pModal);
        ASSERT_NE(pDialog, nullptr);
        QListWidget* pList = pDialog->GetList();
        pList->itemWidget(pList->item(0))->findChild<QCheckBox*>()->setChecked(false);
        pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Action("actionShow_or_Hide_Staff")->trigger();
    ASSERT_EQ(driver.Seen(), 1);
    EXPECT_FALSE(pFirst->GetSystemStaffAt(0)->IsVisible());
    Window().GetFrameView()->Undo();
    EXPECT_TRUE(pFirst->GetSystemStaffAt(0)->IsVisible());
    Window().GetFrameView()->DeleteDocument();
}

} // namespace

// A lone staff joining a system that already shows its part gets a new part of its own, which must sound,
// transpose and be named like the staff it stands in for; Cancel leaves the copy as it was.
TEST_F(SystemDialogsTest, JoiningASystemThatShowsThePartMakesANewPartLikeTheSource)
{
    CScPart* pHorn = m_pScore->GetPartList()->GetPartAt(2);
    // New parts are numbered after the parts of their instrument: the first horn is the one counted.
    pHorn->SetInstrumentName(CMString(QStringLiteral("Horn")));
    pHorn->SetScannedName(CMString(QStringLiteral("Cor")));
    pHorn->SetPartName(CMString(QStringLiteral("Horn")));
    pHorn->SetAbbrevName(CMString(QStringLiteral("Hn")));
    pHorn->SetProgramNo(60);
    pHorn->SetPartTranspose(-7);
    pHorn->SetPartDiat(-4);
    pHorn->SetScoreTranspose(-7);
    pHorn->SetScoreDiat(-4);
    pHorn->SetMidiKeyRange(34, 77);
    pHorn->SetInstrumentID(61);
    pHorn->SetBracketGroupID(2);
    CScStaff* pHornStaff = m_pScore->GetStaffAt(2);
    while (pHornStaff->GetStaffNameCount() > 0)
        pHornStaff->GetStaffNameList()->RemoveSubObject(pHornStaff->GetStaffNameAt(0), true);
    pHornStaff->AddStaffName(CMString(QStringLiteral("French")), CMString(QStringLiteral("Horn")), CMString(),
                             CMString(), 1, 3, CMString(QStringLiteral("Hn.")), 2);

    for (const bool bConfirm : {false, true}) {
        SCOPED_TRACE(bConfirm ? "Ok" : "Cancel");
        CDlgSystemEditor* pEditor = OpenEditor();
        ASSERT_NE(pEditor, nullptr);
        pEditor->SelectTreeItem(0, 0, 2);
        pEditor->MoveDownButton()->click();
        CScScore* pWork = pEditor->WorkScore();
        ASSERT_EQ(Layout(pWork), QStringLiteral("0 1 | 2"));
        // The upper system shows the horn again, so the lone horn below has no hidden place there.
        Page(pWork)->GetSystemAt(0)->GetSystemStaffAt(2)->SetVisible(true);
        pEditor->SelectTreeItem(0, 1, 0);
        ASSERT_TRUE(pEditor->MoveUpButton()->isEnabled());
        {
            uitest::BoxAnswerer answerer(bConfirm ? QMessageBox::Ok : QMessageBox::Cancel);
            pEditor->MoveUpButton()->click();
            EXPECT_EQ(answerer.Count(), 1);
        }
        CScPartList* pParts = pWork->GetPartList();
        if (!bConfirm) {
            EXPECT_EQ(pParts->GetPartCount(), 3);
            EXPECT_EQ(Layout(pWork), QStringLiteral("0 1 2 | 2"));
            delete pEditor;
            continue;
        }
        ASSERT_EQ(pParts->GetPartCount(), 4);
        EXPECT_EQ(Layout(pWork), QStringLiteral("0 1 2 3"));
        CScPart* pFrom = pParts->GetPartAt(2);
        CScPart* pNew = pParts->GetPartAt(3);
        EXPECT_EQ(QString(pNew->GetPartName()), QStringLiteral("Horn2"));
        EXPECT_EQ(QString(pNew->GetAbbrevName()), QStringLiteral("Hn2"));
        EXPECT_EQ(QString(pNew->GetInstrumentName()), QStringLiteral("Horn"));
        EXPECT_EQ(QString(pNew->GetScannedName()), QStringLiteral("Cor"));
        EXPECT_EQ(pNew->GetProgramNo(), 60);
        EXPECT_EQ(pNew->GetPartTranspose(), -7);
        EXPECT_EQ(pNew->GetPartDiat(), -4);
        EXPECT_EQ(pNew->GetScoreTranspose(), -7);
        EXPECT_EQ(pNew->GetScoreDiat(), -4);
        EXPECT_EQ(pNew->GetLowestMidiKey(), 34);
        EXPECT_EQ(pNew->GetHighestMidiKey(), 77);
        EXPECT_EQ(pNew->GetInstrumentID(), 61);
        EXPECT_EQ(pNew->GetBracketGroupID(), 2);
        EXPECT_NE(pNew->GetPartID(), pFrom->GetPartID());

        CScStaff* pStaff = pNew->GetStaffAt(0);
        ASSERT_EQ(pStaff->GetStaffNameCount(), 1);
        CScStaffNameMsg* pName = pStaff->GetStaffNameAt(0);
        EXPECT_EQ(QString(pName->GetStringLine1()), QStringLiteral("French"));
        EXPECT_EQ(QString(pName->GetStringLine2()), QStringLiteral("Horn2"));
        EXPECT_EQ(QString(pName->GetAbbrevName()), QStringLiteral("Hn.2"));
        EXPECT_EQ(pName->GetAlignType(), 1);
        EXPECT_EQ(pName->GetLineGap(), 3);
        EXPECT_EQ(pName->GetExtraNameMode(), 2);
        // The source keeps its own name.
        EXPECT_EQ(QString(pFrom->GetStaffAt(0)->GetStaffNameAt(0)->GetStringLine2()), QStringLiteral("Horn"));
        delete pEditor;
    }
}

namespace {

// Tempo marks and hairpins are shown in the bars through aliases, which the editor's copy does not take from
// the score's bars: Apply gives the copy's symbols their own.
TEST_F(SystemDialogsTest, ApplyKeepsTheTempoMarksAndHairpinsOfTheScoreShown)
{
    CScTempoMsg* pTempo = m_pScore->GetPartList()->GetGuideBarAt(1)->AddTempoMsg(nullptr, 90, true);
    ASSERT_NE(pTempo, nullptr);
    CScBar* pStart = m_pScore->GetStaffAt(0)->GetBarAt(0);
    auto* pHairpin = new CScCrescendoMsg(pStart);
    pStart->AddSubObject(pHairpin);
    pHairpin->SetInterBarNum(2);
    pHairpin->SetEndTimeSlice(960);
    pHairpin->CreateAliases(false);
    // Per staff: the aliases of column symbols, the aliases of spanners, the spanners.
    auto shown = [](CScScore* pScore) {
        QStringList staves;
        for (int s = 0; s < pScore->GetStaffCount(); ++s) {
            int nColumnAliases = 0;
            int nSpanAliases = 0;
            int nSpanners = 0;
            CScStaff* pStaff = pScore->GetStaffAt(s);
            for (int b = 0; b < pStaff->GetBarCount(); ++b) {
                for (CScObject* pSub = pStaff->GetBarAt(b)->GetFirstSubObject(); pSub;
                     pSub = pSub->GetNextObject()) {
                    if (auto* pAlias = qobject_cast<CScGuideMsgAlias*>(pSub)) {
                        EXPECT_EQ(pAlias->GetOriginalMsg()->GetScore(), pScore);
                        ++nColumnAliases;
                    }
                    nSpanAliases += pSub->IsKindOf(ScKind::kMultiBarMsgAlias) ? 1 : 0;
                    nSpanners += qobject_cast<CScMultiBarMsg*>(pSub) ? 1 : 0;
                }
            }
            staves << QStringLiteral("%1 %2 %3").arg(nColumnAliases).arg(nSpanAliases).arg(nSpanners);
        }
        return staves.join(QStringLiteral(" | "));
    };
    const QString before = shown(m_pScore.get());
    ASSERT_EQ(before, QStringLiteral("1 3 1 | 0 0 0 | 0 0 0"));

    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectTreeItem(0, 0, 2);
    pEditor->MoveDownButton()->click();
    pEditor->ApplyButton()->click();
    CScScore* pApplied = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pApplied, m_pScore.get());
    EXPECT_EQ(Layout(pApplied), QStringLiteral("0 1 | 2"));
    EXPECT_EQ(shown(pApplied), before);
    auto* pAppliedTempo = qobject_cast<CScTempoMsg*>(
        pApplied->GetPartList()->GetGuideBarAt(1)->GetSubObjectOfKindAt(0, ScKind::kTempo));
    ASSERT_NE(pAppliedTempo, nullptr);
    EXPECT_EQ(pAppliedTempo->GetPlayValue(), 90);
    pApplied->GetActionManager()->Undo();
    EXPECT_EQ(shown(m_pScore.get()), before);
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
}

} // namespace

namespace {

// The editor stands beside the score: Escape typed in it closes it, and does not go to the window's own
// Escape (leave the tool), which kept the editor open.
TEST_F(SystemDialogsTest, EscapeInTheEditorClosesItAndLeavesTheScore)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->activateWindow();
    pEditor->Tree()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(pEditor->isVisible());
    const int nSteps = m_pScore->GetActionManager()->GetActionCount();
    // As the window system hands it over: to the editor's window, which passes it to the focused list. The
    // press closes the editor, which goes with its window: no release follows.
    QPointer<CDlgSystemEditor> pOpen(pEditor);
    QTest::keyPress(pEditor->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!pOpen || !pOpen->isVisible());
    EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), nSteps);
}

} // namespace

namespace {

// The editor stays open beside the score, where the user may start placing a symbol meanwhile: Apply puts
// another score in its place, and first ends that placement, which would go on in the score taken away.
TEST_F(SystemDialogsTest, ApplyEndsAPlacementStartedInTheScoreWhileTheEditorWasOpen)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectTreeItem(0, 0, 2);
    ASSERT_TRUE(pEditor->MoveDownButton()->isEnabled());
    pEditor->MoveDownButton()->click();

    QAction* pDynamic = Action("pushButton_MeasTool_Dynamic_MF");
    ASSERT_NE(pDynamic, nullptr);
    pDynamic->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(m_pScore->GetEdit()->IsEditStatus()) << "the dynamic's placement runs in the score";

    pEditor->ApplyButton()->click();
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), m_pScore.get());
    EXPECT_FALSE(m_pScore->GetEdit()->IsEditStatus()) << "the placement went on in the score taken away";
    EXPECT_FALSE(pDynamic->isChecked());
}

} // namespace

namespace {

// A staff split off into a system of its own shows its bars as wide as the system it left: the new system's
// columns take the layout of the columns they stand beside, not an empty column's.
TEST_F(SystemDialogsTest, AStaffSplitOffKeepsTheBarWidthsOfItsSystem)
{
    CDlgSystemEditor* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    CScSystem* pFirst = Page(pEditor->WorkScore())->GetSystemAt(0);
    QVector<int> widths;
    for (int k = 0; k < pFirst->GetBarCount(); ++k)
        widths.append(pFirst->GetBarColumn(k)->GetViewWidth());
    ASSERT_EQ(widths.size(), 4);
    ASSERT_GT(widths[1], 0);
    pEditor->SelectTreeItem(0, 0, 2);
    ASSERT_TRUE(pEditor->MoveDownButton()->isEnabled());
    pEditor->MoveDownButton()->click();

    CScPage* pPage = Page(pEditor->WorkScore());
    ASSERT_EQ(pPage->GetSystemCount(), 2);
    CScSystem* pNew = pPage->GetSystemAt(1);
    ASSERT_EQ(pNew->GetBarCount(), 4);
    QVector<int> split;
    for (int k = 0; k < pNew->GetBarCount(); ++k)
        split.append(pNew->GetBarColumn(k)->GetViewWidth());
    EXPECT_EQ(split, widths);
}

} // namespace

