/*
 * Drives the New Score wizard through the real main window, from a template on disk to the score
 * the editor shows. A typical test first saves a small score as a .cttf archive in the user's
 * templates folder. It then opens the wizard while a modal driver, set up beforehand, presses the
 * buttons from inside the dialog. After the dialog closes, the test reads the result from the
 * frame view and the scan project, which must hold the same score. The fixture swaps process-wide
 * state (HOME, the shipped templates path, the saved flag) and puts it back, so the order in its
 * set-up and tear-down matters.
 */
#include "WindowFixture.h"

#include "dialogs/newscore/CDlgNewScore.h"
#include "dialogs/newscore/ScorePreview.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/ModalDriver.h"
#include "kit/MusicXmlSchema.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "recognition/run/COCRMusic.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScTextMsg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The user's documents in a folder of the test, and no templates of the program's own unless a test asks.
class NewScoreWizardWindowTest : public windowtest::WindowTest
{
protected:
    // HOME and the shipped path are changed before Build(), so the window never sees the real
    // user's folder. Build() comes last for that reason; a step that needs the window belongs
    // after it.
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        CDlgNewScore::SetShippedTemplatesPath(m_shipped.path() + QStringLiteral("/"));
        Build();
    }
    // The window goes first, while HOME still points at the test's folder, so whatever it does on
    // closing stays in there. The saved flag is static and outlives the window: a test that
    // created a score leaves it false, and the next test would start with unsaved work.
    void TearDown() override
    {
        WindowTest::TearDown();
        CDlgNewScore::SetShippedTemplatesPath(QString());
        VorlisWindow::SetSaved(true);
        qputenv("HOME", m_oldHome);
    }

    // Texts a person would see as source names rather than words: "Number_of_frets", "pushButtonNext".
    static QStringList BareIdentifiers(QWidget* pTop)
    {
        // A match needs an underscore part or a lower-case letter directly followed by a capital.
        // "pushButtonNext" matches as "pus", then "hB" with the rest; "Number_of_frets" as
        // "Number", "_of", "_frets". "Flute" has neither, and "New Score" fails on its blank.
        static const QRegularExpression identifier(
            QStringLiteral("^[A-Za-z]+([_][A-Za-z0-9]+|[a-z][A-Z]\\w*)+$"));
        QStringList texts{pTop->windowTitle()};
        for (QLabel* pLabel : pTop->findChildren<QLabel*>())
            texts << pLabel->text();
        for (QAbstractButton* pButton : pTop->findChildren<QAbstractButton*>())
            texts << pButton->text();
        for (QGroupBox* pGroup : pTop->findChildren<QGroupBox*>())
            texts << pGroup->title();
        for (QComboBox* pCombo : pTop->findChildren<QComboBox*>()) {
            for (int i = 0; i < pCombo->count(); ++i)
                texts << pCombo->itemText(i);
        }
        for (QTreeWidget* pTree : pTop->findChildren<QTreeWidget*>()) {
            for (int i = 0; i < pTree->topLevelItemCount(); ++i)
                texts << pTree->topLevelItem(i)->text(0);
        }
        QStringList found;
        for (const QString& text : texts) {
            if (identifier.match(text.trimmed()).hasMatch())
                found << text;
        }
        return found;
    }

    kit::TempFolder m_home;
    // Nothing is written here, so the wizard finds no shipped templates and a test's own archive
    // is the only one offered.
    kit::TempFolder m_shipped;
    QByteArray m_oldHome;
};

// Goes the whole way once: template, five wizard pages with one change on each, the score's data,
// its drawing in the editor and its MusicXML export. Each later part relies on the values entered
// in the steps table.
TEST_F(NewScoreWizardWindowTest, NewProjectStepsTheWizardAndShowsTheCreatedScore)
{
    {
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, 8);
        // Printed at the view's staff size (4.8 mm at 127 dpi): pages in model units are the paper itself.
        score->GetHeadSize()->SetViewportResolution(127);
        // 127 dpi are 5 dots to the millimetre (127 / 25.4), so a staff of 4.8 mm is 24 dots high.
        score->GetHeadSize()->SetPrintStaffSize(4.8f);
        // The template's own title stands on its first page.
        ASSERT_NE(CScTextMsg::MakeTextMsg(score->GetPage(0), "Duo", CMTE_FontInfo(), CScTextMsg::kKindTitle),
                  nullptr);
        // release() leaves the local pointer null, so all that prepares the template stands above.
        // The block ends the project's life before the wizard opens; only the archive on disk is
        // left to read.
        COCRMusic project;
        project.SetScore(score.release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Duo.cttf"))));
    }
    Window().show();
    Window().SetAppMode(ApplicationMode::kNotation);

    // The wizard's pages in the order Next shows them, and what the user does on each before going on.
    struct Step
    {
        const char* pszPage;
        // The lambdas return void because ASSERT macros need it. A failed ASSERT leaves only its
        // lambda: the driver goes on to Next and Create, so the modal dialog still ends and the
        // test does not hang.
        std::function<void(CDlgNewScore&)> act;
    };
    const std::vector<Step> steps = {
        {"page",
         [](CDlgNewScore& wizard) {
             // The choice is checked on the finished score, where every page must measure 2063 by
             // 2914.
             wizard.findChild<QComboBox*>(QStringLiteral("comboBoxPageSize"))->setCurrentIndex(4);
         }},
        {"CDlgChangeInstrument",
         [](CDlgNewScore& wizard) {
             // A third part: the Woodwinds' Flute, added with the page's own button.
             auto* pGroups = wizard.findChild<QListWidget*>(QStringLiteral("listWidget_group"));
             // value(0) gives null when no group has that name, which the ASSERT catches before
             // the item is used.
             QListWidgetItem* pWoodwinds = pGroups->findItems(QStringLiteral("Woodwinds"), Qt::MatchExactly).value(0);
             ASSERT_NE(pWoodwinds, nullptr);
             pGroups->setCurrentItem(pWoodwinds);
             // setCurrentItem does not send itemClicked, which Qt emits for a mouse click, so the
             // test sends it itself before it looks for the group's instruments in the table.
             emit pGroups->itemClicked(pWoodwinds);
             auto* pTable = wizard.findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
             // The whole name must be equal, so a longer name that merely contains Flute is passed
             // over. Should several rows match, the last one stays current.
             for (int r = 0; r < pTable->rowCount(); ++r)
                 if (pTable->item(r, 0)->text() == QLatin1String("Flute"))
                     pTable->setCurrentCell(r, 0);
             auto* pAdd = wizard.findChild<QPushButton*>(QStringLiteral("addInstrument"));
             // isVisibleTo asks whether the button would show if the wizard does, so a button
             // hidden on this page fails here rather than being clicked unseen.
             ASSERT_TRUE(pAdd && pAdd->isVisibleTo(&wizard));
             pAdd->click();
         }},
        {"CWdgTimeSgnTempo",
         [](CDlgNewScore& wizard) {
             // 3+2+3 over 8.
             wizard.findChild<QRadioButton*>(QStringLiteral("radioButton_OTHER"))->click();
             auto* pUp = wizard.findChild<QLineEdit*>(QStringLiteral("lineEdit_OTHER_UP"));
             pUp->setText(QStringLiteral("3+2+3"));
             wizard.findChild<QComboBox*>(QStringLiteral("comboBox_OTHER_DOWN"))->setCurrentIndex(3);
             // setText does not send editingFinished. The signal is sent last, when both the sum
             // and the lower number are in place.
             emit pUp->editingFinished();
         }},
        {"CWdgKeySign",
         [](CDlgNewScore& wizard) {
             // Four flats.
             wizard.findChild<QRadioButton*>(QStringLiteral("radioButton_11"))->click();
         }},
        {"CDlgScoreInformation",
         [](CDlgNewScore& wizard) {
             // make_pair turns the literals into const char*, so both pairs have one type and the
             // braced list can be looped over; the arrays themselves differ in length.
             for (const auto& field : {std::make_pair("lineEdit_Title", "Serenade"),
                                       std::make_pair("lineEdit_Composer", "A. Writer")}) {
                 auto* pEdit = wizard.findChild<QLineEdit*>(QLatin1String(field.first));
                 ASSERT_NE(pEdit, nullptr) << field.first;
                 pEdit->setText(QLatin1String(field.second));
                 emit pEdit->editingFinished();
             }
         }},
    };

    QStringList pages;
    QStringList bare;
    int nWizards = 0;
    // The driver must exist before the action is triggered, because the wizard's modal loop holds
    // the test inside trigger() until the dialog closes. Everything the user would do happens in
    // this callback, and the results come out through the captured variables.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pWizard = qobject_cast<CDlgNewScore*>(pModal);
        if (!pWizard) {
            ADD_FAILURE() << "unexpected window " << pModal->objectName().toStdString();
            // An unexpected modal window is closed as well as reported, since trigger() could not
            // return while it stays open.
            pModal->close();
            return;
        }
        ++nWizards;
        EXPECT_EQ(pWizard->windowTitle(), QStringLiteral("New Score"));
        auto* pStack = pWizard->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        auto* pNext = pWizard->findChild<QPushButton*>(QStringLiteral("pushButtonNext"));
        // Runs once per expected step but records the page really on show. If the pages come in
        // another order, the action is skipped and the comparison of both lists after the dialog
        // names the difference.
        for (const Step& step : steps) {
            const QString name = pStack->currentWidget()->objectName();
            pages << name;
            if (name == QLatin1String(step.pszPage))
                step.act(*pWizard);
            // Taken after the step's action, so texts that the action brought up are checked as
            // well.
            bare << BareIdentifiers(pWizard);
            pWizard->grab().save(kit::OutputImagePath(QStringLiteral("new_score_wizard_%1.png").arg(name)));
            if (pNext->isEnabled())
                pNext->click();
        }
        // Create is pressed only after all five pages were seen, and it ends the dialog.
        pWizard->findChild<QPushButton*>(QStringLiteral("pushButtonCreate"))->click();
    });
    Action("actionNew")->trigger();

    ASSERT_EQ(nWizards, 1);
    QStringList expected;
    for (const Step& step : steps)
        expected << QLatin1String(step.pszPage);
    EXPECT_EQ(pages, expected);
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QStringLiteral(", ")).toStdString();
    // The preview's score is a global and must be gone with the wizard.
    EXPECT_EQ(g_pPreviewScore, nullptr);
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(pScore, Window().GetScanProject().GetScore()) << "the project saves what the editor shows";
    // The template's Flute and Cello plus the added Flute, which goes to the end at index 2.
    ASSERT_EQ(pScore->GetPartCount(), 3);
    EXPECT_EQ(QString(pScore->GetPartList()->GetPartAt(2)->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(QString(pScore->GetHeadInfo()->GetTitle()), QStringLiteral("Serenade"));
    EXPECT_EQ(QString(pScore->GetHeadInfo()->GetComposer()), QStringLiteral("A. Writer"));
    for (int i = 0; i < pScore->GetPageCount(); ++i) {
        EXPECT_EQ(pScore->GetPage(i)->GetWidth(), 2063) << i;
        EXPECT_EQ(pScore->GetPage(i)->GetHeight(), 2914) << i;
    }
    // Every bar of all three staves is checked, so the added part must have the template's 8 bars
    // and the same key and time as the two that came with it.
    for (int s = 0; s < pScore->GetStaffCount(); ++s) {
        CScStaff* pStaff = pScore->GetStaffAt(s);
        ASSERT_EQ(pStaff->GetBarCount(), 8) << s;
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            EXPECT_EQ(pStaff->GetBarAt(b)->GetKeyAcciKind(), 2) << s << " " << b;
            EXPECT_EQ(pStaff->GetBarAt(b)->GetKeyAcciCount(), 4) << s << " " << b;
            auto* pTime = qobject_cast<CScTimeSignMsg*>(pStaff->GetBarAt(b)->GetTimeSign());
            ASSERT_NE(pTime, nullptr) << s << " " << b;
            EXPECT_EQ(QString(pTime->GetTimeText()), QStringLiteral("3+2+3")) << s << " " << b;
            // The sum is kept as text, while the upper number is its value: 3 + 2 + 3 = 8.
            EXPECT_EQ(pTime->GetTimeUp(), 8) << s << " " << b;
            EXPECT_EQ(pTime->GetTimeDn(), 8) << s << " " << b;
        }
    }
    // A newly created score counts as unsaved work, even before any edit.
    EXPECT_FALSE(VorlisWindow::IsSaved());

    // The editor view draws the new score: the first bar of each staff shows its lines, clef and signatures.
    // The window is given room for the whole first system: on a busy machine the window manager's own size
    // may come late, and a staff half below the view shows only the room above its lines.
    Window().resize(1600, 1400);
    // Five rounds of at least 10 ms let the resize and the layout that follows it arrive before
    // the picture is taken.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    pView->RefreshScoreViews(true);
    pView->RenderScoreImages();
    QApplication::processEvents();
    const QImage shown = pView->grab().toImage();
    Window().grab().save(kit::OutputImagePath(QStringLiteral("new_score_wizard_created.png")));
    for (int s = 0; s < pScore->GetStaffCount(); ++s) {
        CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(0);
        // The bar's rectangle is shifted by its position on the pages, then turned into view
        // pixels by the view's own mapping. normalized() puts the corners in order, and the cut
        // with the picture keeps the count to pixels that exist.
        CMRect rect = pBar->GetBoundRect();
        rect.OffsetRect(pBar->GetPositionOnPages());
        const QRect device =
            QRect(pView->GetMDC()->LPtoDP(rect.TopLeft()), pView->GetMDC()->LPtoDP(rect.BottomRight()))
                .normalized()
                .intersected(shown.rect());
        // An empty rectangle means that the staff lies outside the picture, which is told apart
        // from a staff in view but not drawn.
        ASSERT_FALSE(device.isEmpty()) << "staff " << s << " is in view";
        // The ink must exceed what one line a single pixel thick across the whole bar would give:
        // in a bar 300 pixels wide, at least 301 pixels.
        EXPECT_GT(kit::InkCount(shown, device), device.width()) << "staff " << s << " is drawn";
    }

    // The new score leaves as valid MusicXML with its title, composer, paper and part names.
    const QString xml = m_home.file(QStringLiteral("serenade.musicxml"));
    CMusicXML3 writer(pScore);
    ASSERT_TRUE(writer.WriteFile(xml, MusicXmlExportTarget::kNoPriority))
        << writer.GetErrorText().toStdString();
    EXPECT_EQ(kit::MusicXmlSchemaProblems(xml), QString());
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Two titles are expected side by side: Duo is the text on the template's first page and stays
    // there as credit and work title, while Serenade from the wizard becomes the movement title.
    // Four flats are written as -4 fifths.
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* pszPiece :
         {"<credit-type>title</credit-type>", ">Duo</credit-words>", "<work-title>Duo</work-title>",
          "<movement-title>Serenade</movement-title>", "<creator type=\"composer\">A. Writer</creator>",
          "<page-height>", "<part-name>Flute</part-name>", "<part-name>Cello</part-name>",
          "<beats>3+2+3</beats>", "<fifths>-4</fifths>"})
        EXPECT_TRUE(text.contains(QLatin1String(pszPiece))) << pszPiece;
}

TEST_F(NewScoreWizardWindowTest, CancelLeavesTheOpenWindowWithoutADocument)
{
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Solo.cttf"))));
    }
    Window().SetAppMode(ApplicationMode::kNotation);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pCancel = pModal->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
            pCancel->click();
        else
            pModal->close();
    });
    // Called directly rather than through the menu action, because the test needs the returned
    // value: false when the wizard is cancelled.
    EXPECT_FALSE(Window().NewScoreFromTemplate());
    // One modal window only: with no document open there is nothing to offer for saving.
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(Window().GetScanProject().GetScore(), nullptr)
        << "the template was never read into the project";
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(g_pPreviewScore, nullptr);
}

// A score's passes hide the imports, and the close goes back to the scan layout: with no document open the File
// menu still offers the ways to start one, and New Project there opens the wizard again.
TEST_F(NewScoreWizardWindowTest, AfterCloseFileTheFileMenuOffersTheWaysToStartADocument)
{
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Solo.cttf"))));
    }
    Window().SetAppMode(ApplicationMode::kNotation);
    int nWizards = 0;
    // One driver serves both wizards and any question on closing. The message box is tested for
    // first and answered with No, so the score is dropped without a file dialog.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            pBox->button(QMessageBox::No)->click();
        } else if (auto* pCreate = pModal->findChild<QPushButton*>(QStringLiteral("pushButtonCreate"))) {
            ++nWizards;
            pCreate->click();
        } else {
            pModal->close();
        }
    });
    // An action counts as offered only if it is in the File menu, visible and enabled; a visible
    // entry that is greyed out does not help the user.
    const auto offered = [&](const char* pszName) {
        QAction* pAction = Action(pszName);
        return Ui().menuFile->actions().contains(pAction) && pAction->isVisible() && pAction->isEnabled();
    };
    const char* const apszStarts[] = {"actionNew", "actionImport_MusicXML", "actionAddGraphic"};

    Action("actionNew")->trigger();
    ASSERT_EQ(nWizards, 1);
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    Window().RefreshUiState();
    ASSERT_FALSE(offered("actionImport_MusicXML")) << "a score's pass hides the import";

    Action("actionClose_File")->trigger();
    ASSERT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    // The first round looks at the menu as the close left it, the second after another refresh, so
    // a pass must not hide the entries again.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (const char* pszName : apszStarts)
            EXPECT_TRUE(offered(pszName)) << pszName << (nPass ? " after a pass" : "");
        Window().RefreshUiState();
    }

    Action("actionNew")->trigger();
    EXPECT_EQ(nWizards, 2);
    EXPECT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
}

// With nothing open the window may still be in the scan layout when the wizard reads its template: the score it
// shows in the notation layout starts every bar's notes behind clef, key and time, not on the clef.
TEST_F(NewScoreWizardWindowTest, AScoreCreatedFromTheScanLayoutStartsEachBarsNotesBehindItsHead)
{
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, 16).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Duo.cttf"))));
    }
    // The case depends on starting in the scan layout, so it is asserted, and no SetAppMode call
    // comes before it as in the other tests. The switch to notation must come from creating the
    // score.
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pCreate = pModal->findChild<QPushButton*>(QStringLiteral("pushButtonCreate")))
            pCreate->click();
        else
            pModal->close();
    });
    Action("actionNew")->trigger();
    ASSERT_EQ(driver.Seen(), 1);
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    const int s = pScore->GetHeadSize()->GetStaffHeightPt();
    int nSystems = 0;
    // The counter goes up in the loop header, so inside the body it is the index from 0 and the
    // messages add 1.
    for (CScSystem* pSystem = pScore->GetFirstSystem(); pSystem; pSystem = pSystem->GetNextSystem(), ++nSystems) {
        // Each bar column is compared with the head width of its own bar, since a system's first
        // bar can need more room than those after it.
        for (int i = 0; i < pSystem->GetBarCount(); ++i)
            EXPECT_EQ(pSystem->GetBarColumn(i)->GetPosNoteStart(), pSystem->GetBarHeadWidth(i))
                << "bar " << pSystem->GetFirstBarNo() + i + 1;
        // The clef takes the first three line spaces of a system's first bar.
        EXPECT_GE(pSystem->GetBarColumn(0)->GetPosXAtTime(0, 0), 3 * s) << "system " << nSystems + 1;
    }
    // Sixteen bars must fill at least two systems; otherwise no later system's first bar would
    // have been checked.
    EXPECT_GE(nSystems, 2);
}

// The open score is offered for saving before the wizard, but let go only once the new score is created.
TEST_F(NewScoreWizardWindowTest, TheOpenScoreGoesOnlyWhenTheNewOneIsCreated)
{
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Solo.cttf"))));
    }
    Window().SetAppMode(ApplicationMode::kNotation);
    struct Case
    {
        const char* pszWhat;
        const char* pszButton;
        bool bReplaced;
    };
    // The rounds build on each other in this order: the first opens a score, the second cancels
    // over it, the third replaces it.
    const Case cases[] = {{"first", "pushButtonCreate", true},
                          {"cancelled", "pushButtonCancel", false},
                          {"created", "pushButtonCreate", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A QPointer turns null when its object is destroyed, which is how the end of the round
        // tells a freed score from one that was kept.
        QPointer<CScScore> pBefore = Window().GetFrameView()->GetCurrentScore();
        QStringList questions;
        // A fresh driver and question list per round, so each round's questions are compared on
        // their own.
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                questions << pBox->text();
                pBox->button(QMessageBox::No)->click();
            } else if (auto* pButton = pModal->findChild<QPushButton*>(QLatin1String(c.pszButton))) {
                pButton->click();
            } else {
                pModal->close();
            }
        });
        EXPECT_EQ(Window().NewScoreFromTemplate(), c.bReplaced);
        CScScore* pShown = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(pShown, nullptr);
        EXPECT_EQ(pShown, Window().GetScanProject().GetScore());
        // Holds after the cancelled round too: answering No to saving does not mark the old score
        // as saved.
        EXPECT_FALSE(VorlisWindow::IsSaved());
        // The first round only opens a score of the wizard's.
        if (!pBefore)
            continue;
        // The wizard's own score counts as changed work, so each later New Project asks first.
        EXPECT_EQ(questions, QStringList{QStringLiteral(
                                 "The current project will be closed.\nDo you want to save it?")});
        if (c.bReplaced) {
            EXPECT_TRUE(pBefore.isNull()) << "the old score is freed";
        } else {
            EXPECT_EQ(pShown, pBefore.data()) << "the old score stays in the window";
        }
    }
}

// The program's own templates are built with it and listed after the user's.
TEST_F(NewScoreWizardWindowTest, TheProgramsTemplatesAreBuiltWithItAndListedAfterTheUsers)
{
    // Takes back the empty folder given in SetUp, so that the templates built with the program are
    // found.
    CDlgNewScore::SetShippedTemplatesPath(QString());
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Mine.cttf"))));
    }
    // Each part under its own name with its instrument's sound: a quartet that played four pianos was a
    // fault.
    struct ShippedPart
    {
        const char* pszName;
        int nStaves;
        const char* pszInstrument;
    };
    struct Shipped
    {
        const char* pszName;
        std::vector<ShippedPart> parts;
    };
    const Shipped shipped[] = {{"Piano", {{"Piano", 2, "Piano"}}},
                               {"String Quartet",
                                {{"Violin I", 1, "Violin"},
                                 {"Violin II", 1, "Violin"},
                                 {"Viola", 1, "Viola"},
                                 {"Violoncello", 1, "Violoncello"}}},
                               {"Voice and Piano", {{"Voice", 1, "Voice"}, {"Piano", 2, "Piano"}}}};
    ScSoundCatalogue* pSounds = ScSoundCatalogue::Get();
    ASSERT_NE(pSounds, nullptr);
    // The violin and the piano must have different patches; if they were equal, the comparison of
    // program numbers below could not tell a violin part from a piano part.
    ASSERT_NE(pSounds->GetCataloguePatchID(QStringLiteral("Violin")),
              pSounds->GetCataloguePatchID(QStringLiteral("Piano")));
    for (const Shipped& s : shipped) {
        const QString path =
            CDlgNewScore::GetShippedTemplatesPath() + QLatin1String(s.pszName) + QStringLiteral(".cttf");
        COCRMusic project;
        ASSERT_TRUE(project.ReadProjectArchive(CMString(path))) << path.toStdString();
        ASSERT_NE(project.GetScore(), nullptr);
        CScPartList* pParts = project.GetScore()->GetPartList();
        // Must stop the test on a mismatch, because the loop uses the same index for the expected
        // parts.
        ASSERT_EQ(pParts->GetPartCount(), static_cast<int>(s.parts.size())) << s.pszName;
        for (int i = 0; i < pParts->GetPartCount(); ++i) {
            const ShippedPart& expected = s.parts[static_cast<size_t>(i)];
            CScPart* pPart = pParts->GetPartAt(i);
            EXPECT_EQ(QString(pPart->GetPartName()), QLatin1String(expected.pszName)) << s.pszName;
            EXPECT_EQ(pPart->GetStaffCount(), expected.nStaves) << expected.pszName;
            // The staff name is compared without blanks at its ends, and only on the first staff:
            // a piano part has two.
            EXPECT_EQ(QString(pPart->GetStaffAt(0)->GetStaffName()).trimmed(),
                      QLatin1String(expected.pszName));
            EXPECT_EQ(QString(pPart->GetInstrumentName()), QLatin1String(expected.pszInstrument))
                << expected.pszName;
            EXPECT_EQ(pPart->GetProgramNo(),
                      pSounds->GetCataloguePatchID(QLatin1String(expected.pszInstrument)))
                << expected.pszName;
        }
        EXPECT_GT(project.GetScore()->GetPageCount(), 0) << s.pszName;
    }
    // The wizard is never shown here: its constructor alone must have filled the template list.
    CDlgNewScore wizard(&Window());
    auto* pTree = wizard.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QStringList items;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        items << pTree->topLevelItem(i)->text(0);
    // The whole list is compared, so a missing template, an extra one or another order fails.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Mine"), QStringLiteral("Piano"),
                                  QStringLiteral("String Quartet"), QStringLiteral("Voice and Piano")}));
}

} // namespace
