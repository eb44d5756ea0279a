/*
 * Runs the new-score wizard through its widgets, found by object name, over template files that
 * the tests write into temporary folders. A template becomes the preview score, which the wizard
 * holds and also publishes as g_pPreviewScore; the paper list and the pages write straight into
 * it. After Create, TakeCreatedScore passes that score to the caller while the wizard still lives;
 * Cancel lets it be freed. The tests then measure the score in page units: paper sizes, margins,
 * note starts and the places of the texts. They also look at the undo history, which has to be
 * empty in a created score.
 */
#include "dialogs/newscore/CDlgNewScore.h"

#include "dialogs/newscore/CDlgScoreInformation.h"
#include "dialogs/newscore/ScorePreview.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScTextMsg.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Holds two template folders, new for each test, and the helpers that fill them and find the
// widgets. The sound catalogue is registered for the length of a test; the wizards are locals of
// the test bodies, so they are gone before TearDown unregisters it.
class CDlgNewScoreTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }

    // A template of the given parts and bars, titled after its file, in folder.
    static void WriteTemplate(const kit::TempFolder& folder, const QString& file, const QStringList& parts,
                              int nBars)
    {
        auto score = kit::MakeNewScore(parts, nBars);
        // The file name as title lets a test tell from the preview score which file was read.
        score->GetHeadInfo()->SetTitle(file);
        // Printed at the view's staff size (4.8 mm at 127 dpi): pages in model units are the paper itself.
        CScScoreHeadSize* pSize = score->GetHeadSize();
        pSize->SetViewportResolution(127);
        // With both staff sizes equal their ratio is 1, so no print scaling enters the page sizes
        // that ExpectPagesOf compares.
        pSize->SetPrintStaffSize(pSize->GetViewportStaffSizeMM());
        ASSERT_FLOAT_EQ(pSize->GetViewportStaffSizeMM() / pSize->GetPrintStaffSize(), 1.0f);
        COCRMusic project;
        // release() ends the unique_ptr's ownership, as the project holds the score from here on.
        // A template is an ordinary project archive, hence the way through COCRMusic.
        project.SetScore(score.release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(CMString(folder.file(file))));
    }

    static QPushButton* Button(CDlgNewScore& wizard, const char* pszName)
    {
        return wizard.findChild<QPushButton*>(QLatin1String(pszName));
    }
    static QTreeWidget* Tree(CDlgNewScore& wizard) { return wizard.findChild<QTreeWidget*>(QStringLiteral("treeWidget")); }
    // The picture beside the template list (the pages have labels of that name too).
    static QLabel* Preview(CDlgNewScore& wizard)
    {
        return wizard.findChild<QWidget*>(QStringLiteral("page"))->findChild<QLabel*>(QStringLiteral("label"));
    }
    static QWidget* Shown(CDlgNewScore& wizard)
    {
        return wizard.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget();
    }

    // Every page has the size, and every system lies inside the page's margins.
    static void ExpectPagesOf(CScScore* pScore, int nWidth, int nHeight, const QString& what)
    {
        // A score without pages would otherwise pass, since the loop below would not run.
        ASSERT_GT(pScore->GetPageCount(), 0) << what.toStdString();
        // Counted over the whole score: a single page may be without systems, but if none has any,
        // the margin checks have tested nothing and the last line fails.
        int nSystems = 0;
        for (int i = 0; i < pScore->GetPageCount(); ++i) {
            CScPage* pPage = pScore->GetPage(i);
            nSystems += pPage->GetSystemCount();
            EXPECT_EQ(pPage->GetWidth(), nWidth) << what.toStdString() << " page " << i;
            EXPECT_EQ(pPage->GetHeight(), nHeight) << what.toStdString() << " page " << i;
            for (CScSystem* pSystem = pPage->GetSystemAt(0); pSystem; pSystem = pSystem->GetNextSystemInPage()) {
                EXPECT_GE(pSystem->GetPosX(), pPage->GetLeftMargin()) << what.toStdString();
                // A system may touch the right margin but not cross it: its position plus its
                // width is held against the page width less the margin. The bottom check has the
                // same form.
                EXPECT_LE(pSystem->GetPosX() + pSystem->GetWidth(), pPage->GetWidth() - pPage->GetRightMargin())
                    << what.toStdString() << " page " << i;
                EXPECT_LE(pSystem->GetPosY() + pSystem->GetHeight(), pPage->GetHeight() - pPage->GetBottomMargin())
                    << what.toStdString() << " page " << i;
            }
        }
        EXPECT_GT(nSystems, 0) << what.toStdString();
    }

    kit::TempFolder m_user;
    kit::TempFolder m_shipped;
};

TEST_F(CDlgNewScoreTest, OpensOnTheFirstTemplateWithA4AndGivesEveryPaperKindItsSize)
{
    WriteTemplate(m_user, QStringLiteral("Band.cttf"), {QStringLiteral("Flute"), QStringLiteral("Oboe")}, 24);
    CDlgNewScore wizard({m_user.path()}, nullptr);
    // The pointer stays good through the paper changes below: another paper lays out this same
    // score again and does not read the template anew.
    CScScore* pScore = wizard.GetPreviewScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(g_pPreviewScore, pScore);
    auto* pPaper = wizard.findChild<QComboBox*>(QStringLiteral("comboBoxPageSize"));
    ASSERT_EQ(pPaper->count(), 15);
    EXPECT_EQ(pPaper->currentText(), QStringLiteral("A4 (210 x 297mm)"));
    EXPECT_EQ(pPaper->itemText(13), QStringLiteral("Wind Music (228 x 300mm)"));
    // The paper kind is the index in the list, which runs from 0 to 14; A4 is 1.
    EXPECT_EQ(wizard.GetPaperKind(), 1);
    EXPECT_FALSE(Button(wizard, "pushButtonBack")->isEnabled());
    EXPECT_TRUE(Button(wizard, "pushButtonNext")->isEnabled());
    EXPECT_FALSE(Preview(wizard)->pixmap(Qt::ReturnByValue).isNull());
    ExpectPagesOf(pScore, 2381, 3367, QStringLiteral("A4"));

    struct Case
    {
        int nKind;
        const char* pszText;
        QSize sizeMM;
        int nWidth;
        int nHeight;
    };
    // The page sizes fit 288 units to the inch with fractions cut off: 182 mm is 182 / 25.4 * 288
    // = 2063.6, so 2063, and 257 mm gives 2914. The A4 width of 2381 comes from 210 mm in the same
    // way.
    const Case cases[] = {{4, "B5 (182 x 257mm)", {182, 257}, 2063, 2914},
                          {6, "4 x 6 Half Size (90 x 125mm)", {90, 125}, 1020, 1417},
                          {0, "A3 (297 x 420mm)", {297, 420}, 3367, 4762},
                          {14, "Standard US Letter (215 x 279mm)", {215, 279}, 2437, 3163}};
    for (const Case& c : cases) {
        // Each kind differs from the one before, starting from A4, so the combo box reports a
        // change every time. A3 follows the smallest sheet, which checks that pages grow again as
        // well as shrink.
        pPaper->setCurrentIndex(c.nKind);
        EXPECT_EQ(pPaper->currentText(), QString::fromLatin1(c.pszText));
        EXPECT_EQ(wizard.GetPaperSizeMM(), c.sizeMM) << c.pszText;
        ExpectPagesOf(pScore, c.nWidth, c.nHeight, QString::fromLatin1(c.pszText));
    }
    // The wizard's own changes are no edits of the new score: it starts without history.
    EXPECT_FALSE(pScore->GetActionManager()->CanUndo());
}

TEST_F(CDlgNewScoreTest, NextWalksThePagesAndBackReturns)
{
    WriteTemplate(m_user, QStringLiteral("Solo.cttf"), {QStringLiteral("Violin")}, 4);
    CDlgNewScore wizard({m_user.path()}, nullptr);
    wizard.show();
    QPushButton* pNext = Button(wizard, "pushButtonNext");
    QPushButton* pBack = Button(wizard, "pushButtonBack");
    const char* const expected[] = {"CDlgChangeInstrument", "CWdgTimeSgnTempo", "CWdgKeySign",
                                    "CDlgScoreInformation"};
    // The order of the names is the order of the pages. Four presses lead from the template page
    // to the last one, where Next has nothing left to open and is disabled.
    for (const char* pszPage : expected) {
        pNext->click();
        EXPECT_EQ(Shown(wizard)->objectName(), QLatin1String(pszPage));
        EXPECT_TRUE(pBack->isEnabled());
        // Pictures for a person to look at; whether the saving succeeds is not checked.
        wizard.grab().save(kit::OutputImagePath(QStringLiteral("new_score_%1.png").arg(QLatin1String(pszPage))));
    }
    EXPECT_FALSE(pNext->isEnabled());
    EXPECT_EQ(wizard.GetPageIndex(), CDlgNewScore::kStepInformation);
    pBack->click();
    EXPECT_EQ(Shown(wizard)->objectName(), QStringLiteral("CWdgKeySign"));
    EXPECT_TRUE(pNext->isEnabled());
    for (const char* pszPage : {"CWdgTimeSgnTempo", "CDlgChangeInstrument"}) {
        pBack->click();
        EXPECT_EQ(Shown(wizard)->objectName(), QLatin1String(pszPage));
    }
    // The fourth Back answers the four presses of Next and ends on the template page, whose object
    // name is "page".
    pBack->click();
    EXPECT_EQ(Shown(wizard)->objectName(), QStringLiteral("page"));
    EXPECT_FALSE(pBack->isEnabled());
}

TEST_F(CDlgNewScoreTest, ItemsKeepTheirFilesAndAnotherTemplateRebindsThePages)
{
    // The dot inside the name shows that just the last suffix is cut for the list:
    // "Lead.Sheet.cttf" is listed as "Lead.Sheet".
    WriteTemplate(m_user, QStringLiteral("Lead.Sheet.cttf"), {QStringLiteral("Voice")}, 4);
    WriteTemplate(m_shipped, QStringLiteral("Trio.cttf"),
                  {QStringLiteral("Violin"), QStringLiteral("Viola"), QStringLiteral("Cello")}, 4);
    CDlgNewScore wizard({m_user.path(), m_shipped.path()}, nullptr);
    QTreeWidget* pTree = Tree(wizard);
    ASSERT_EQ(pTree->topLevelItemCount(), 2);
    EXPECT_EQ(pTree->topLevelItem(0)->text(0), QStringLiteral("Lead.Sheet"));
    EXPECT_EQ(pTree->topLevelItem(1)->text(0), QStringLiteral("Trio"));
    EXPECT_EQ(wizard.GetPreviewScore()->GetPartCount(), 1);
    // A file added to the folder afterwards does not shift which file an item reads.
    WriteTemplate(m_shipped, QStringLiteral("A First.cttf"), {QStringLiteral("Flute")}, 4);

    auto* pPaper = wizard.findChild<QComboBox*>(QStringLiteral("comboBoxPageSize"));
    // Leaves A4 on purpose, so that the return to index 1 after the change of template can be
    // seen.
    pPaper->setCurrentIndex(4);
    Button(wizard, "pushButtonNext")->click();
    // A QPointer becomes null when its object is destroyed, so the test can notice the freeing
    // without touching the freed score.
    QPointer<CScScore> pFirst = wizard.GetPreviewScore();
    // The item of the template read last changes nothing.
    emit pTree->itemClicked(pTree->topLevelItem(0), 0);
    // A second click on the current item neither reads the file again nor leaves the instrument
    // page, so what the pages have written into the score stays.
    EXPECT_EQ(wizard.GetPageIndex(), CDlgNewScore::kStepInstruments);
    EXPECT_EQ(wizard.GetPreviewScore(), pFirst.data());

    // Another item replaces the score and starts the wizard over: the old score is freed, the
    // first page comes back and the paper is A4 again.
    emit pTree->itemClicked(pTree->topLevelItem(1), 0);
    CScScore* pTrio = wizard.GetPreviewScore();
    EXPECT_TRUE(pFirst.isNull()) << "the previous preview score is freed";
    ASSERT_NE(pTrio, nullptr);
    EXPECT_EQ(pTrio->GetPartCount(), 3);
    // WriteTemplate used the file name as title, so this proves that the item still reads
    // Trio.cttf, although "A First.cttf" now sorts ahead of it in the same folder.
    EXPECT_EQ(QString(pTrio->GetHeadInfo()->GetTitle()), QStringLiteral("Trio.cttf"));
    EXPECT_EQ(wizard.GetPageIndex(), CDlgNewScore::kStepTemplate);
    EXPECT_EQ(pPaper->currentIndex(), 1);
    ExpectPagesOf(pTrio, 2381, 3367, QStringLiteral("A4 after another template"));

    // The information page shows and writes the new score, at once and without undo.
    for (int i = 0; i < 4; ++i)
        Button(wizard, "pushButtonNext")->click();
    auto* pTitle = wizard.findChild<QLineEdit*>(QStringLiteral("lineEdit_Title"));
    EXPECT_EQ(pTitle->text(), QStringLiteral("Trio.cttf"));
    pTitle->setText(QStringLiteral("Serenade"));
    // setText does not emit editingFinished, as Enter or leaving the field would, so the signal is
    // sent by hand. The page writes the title into the score on that signal.
    emit pTitle->editingFinished();
    EXPECT_EQ(QString(pTrio->GetHeadInfo()->GetTitle()), QStringLiteral("Serenade"));
    EXPECT_FALSE(pTrio->GetActionManager()->CanUndo());
}

TEST_F(CDlgNewScoreTest, AnUnreadableTemplateIsReportedAndOffersNoWayOn)
{
    QFile broken(m_user.file(QStringLiteral("Broken.cttf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project");
    broken.close();
    // "Broken" comes before "Good" in the list, so the unreadable file is the one the wizard opens
    // with, and the good one is item 1.
    WriteTemplate(m_user, QStringLiteral("Good.cttf"), {QStringLiteral("Flute")}, 4);
    CDlgNewScore wizard({m_user.path()}, nullptr);
    EXPECT_EQ(wizard.GetPreviewScore(), nullptr);
    EXPECT_EQ(g_pPreviewScore, nullptr);
    EXPECT_FALSE(Button(wizard, "pushButtonNext")->isEnabled());
    EXPECT_FALSE(Button(wizard, "pushButtonCreate")->isEnabled());
    // The message takes the place of the picture: the preview label shows text that names the
    // file.
    EXPECT_TRUE(Preview(wizard)->text().contains(QStringLiteral("Broken.cttf")));
    // Neither the paper list nor Next touch the missing score.
    wizard.findChild<QComboBox*>(QStringLiteral("comboBoxPageSize"))->setCurrentIndex(4);
    // The handlers are called directly because click() does nothing on a disabled button. This way
    // their own check for a missing score is tested, not just the state of the buttons.
    wizard.On_ClickedNext();
    wizard.On_ClickedCreate();
    EXPECT_EQ(wizard.GetPageIndex(), CDlgNewScore::kStepTemplate);
    EXPECT_EQ(wizard.TakeCreatedScore(), nullptr);

    // A failed template does not block the wizard: choosing a readable one gives a preview score
    // and enables both buttons.
    emit Tree(wizard)->itemClicked(Tree(wizard)->topLevelItem(1), 0);
    ASSERT_NE(wizard.GetPreviewScore(), nullptr);
    EXPECT_TRUE(Button(wizard, "pushButtonNext")->isEnabled());
    EXPECT_TRUE(Button(wizard, "pushButtonCreate")->isEnabled());
}

TEST_F(CDlgNewScoreTest, CreateHandsTheScoreOverAndCancelFreesIt)
{
    WriteTemplate(m_user, QStringLiteral("Solo.cttf"), {QStringLiteral("Flute")}, 4);
    // Declared outside the block, so that it can be asked after the wizard has been destroyed.
    QPointer<CScScore> pCancelled;
    {
        CDlgNewScore wizard({m_user.path()}, nullptr);
        pCancelled = wizard.GetPreviewScore();
        Button(wizard, "pushButtonCancel")->click();
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(pCancelled.isNull());
    EXPECT_EQ(g_pPreviewScore, nullptr);

    std::unique_ptr<CScScore> created;
    {
        CDlgNewScore wizard({m_user.path()}, nullptr);
        // The instrument page's "Change instrument" writes into the preview score at once.
        Button(wizard, "pushButtonNext")->click();
        auto* pStaves = wizard.findChild<QTableWidget*>(QStringLiteral("tableWidget_staves"));
        auto* pGroups = wizard.findChild<QListWidget*>(QStringLiteral("listWidget_group"));
        auto* pInstruments = wizard.findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
        ASSERT_TRUE(pStaves && pGroups && pInstruments);
        ASSERT_GT(pStaves->rowCount(), 0);
        // value(0) gives null on an empty list, so that the assertion below can report a missing
        // group.
        QListWidgetItem* pWoodwinds = pGroups->findItems(QStringLiteral("Woodwinds"), Qt::MatchExactly).value(0);
        ASSERT_NE(pWoodwinds, nullptr);
        pGroups->setCurrentItem(pWoodwinds);
        // setCurrentItem does not emit itemClicked, so the click is reported by hand before the
        // rows of the instrument table are read.
        emit pGroups->itemClicked(pWoodwinds);
        pStaves->setCurrentCell(0, 0);
        // The row is searched by its text, so the test does not depend on the order of the
        // instruments in the catalogue.
        for (int r = 0; r < pInstruments->rowCount(); ++r)
            if (pInstruments->item(r, 0)->text() == QLatin1String("Oboe"))
                pInstruments->setCurrentCell(r, 0);
        Button(wizard, "changeInstrument_2")->click();
        Button(wizard, "pushButtonCreate")->click();
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        // Create clears the global pointer while the wizard is still alive, though the score
        // itself lives on.
        EXPECT_EQ(g_pPreviewScore, nullptr);
        // Taken inside the block, while there is a wizard to ask; from here the unique_ptr owns
        // the score, which therefore outlives the wizard.
        created.reset(wizard.TakeCreatedScore());
    }
    ASSERT_NE(created, nullptr);
    // The template's part was a flute, so this name comes from the change made on the instrument
    // page: the edited preview score is handed over, not a fresh reading of the file.
    EXPECT_EQ(QString(created->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Oboe"));
    EXPECT_EQ(created->GetPage(0)->GetWidth(), 2381);
}

// What the wizard's pages wrote is where the new score starts, not steps of its history: the first Undo in
// the window must not take the chosen meter back to the template's.
TEST_F(CDlgNewScoreTest, TheCreatedScoreStartsWithAnEmptyHistory)
{
    WriteTemplate(m_user, QStringLiteral("Solo.cttf"), {QStringLiteral("Flute")}, 4);
    std::unique_ptr<CScScore> created;
    {
        CDlgNewScore wizard({m_user.path()}, nullptr);
        // Two presses: the first opens the instruments, the second the time signature page.
        Button(wizard, "pushButtonNext")->click();
        Button(wizard, "pushButtonNext")->click();
        auto* pThreeFour = wizard.findChild<QRadioButton*>(QStringLiteral("radioButton_3_4"));
        ASSERT_NE(pThreeFour, nullptr);
        pThreeFour->click();
        // The new meter does leave a step in the preview score's history. Without this assertion
        // the empty history found after Create would prove nothing.
        ASSERT_TRUE(wizard.GetPreviewScore()->GetActionManager()->CanUndo());
        Button(wizard, "pushButtonCreate")->click();
        created.reset(wizard.TakeCreatedScore());
    }
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->GetActionManager()->CanUndo());
    EXPECT_FALSE(created->GetActionManager()->CanRedo());
    // On an empty history this has to change nothing. A step that was still held would take the
    // 3/4 checked below back to the meter of the template.
    created->Undo();
    auto* pTime = qobject_cast<CScTimeSignMsg*>(created->GetStaffAt(0)->GetBarAt(0)->GetTimeSign());
    ASSERT_NE(pTime, nullptr);
    EXPECT_EQ(pTime->GetTimeUp(), 3);
    EXPECT_EQ(pTime->GetTimeDn(), 4);
}

// The score Create hands over is drawn as it is: each bar's notes start behind its head (what the template
// file does not hold), so that a first note stands clear of the clef of its system.
TEST_F(CDlgNewScoreTest, TheCreatedScoreStartsEveryBarsNotesBehindItsHead)
{
    // Sixteen bars for two parts are meant to fill more than one system, and the last check makes
    // sure of it: later systems have a clef in their first bar too, so they need testing as well.
    WriteTemplate(m_user, QStringLiteral("Duo.cttf"), {QStringLiteral("Flute"), QStringLiteral("Cello")}, 16);
    std::unique_ptr<CScScore> created;
    {
        CDlgNewScore wizard({m_user.path()}, nullptr);
        Button(wizard, "pushButtonCreate")->click();
        created.reset(wizard.TakeCreatedScore());
    }
    ASSERT_NE(created, nullptr);
    // Serves below as one line space: the first note of a system has to stand at least 3 * s into
    // its bar.
    const int s = created->GetHeadSize()->GetStaffHeightPt();
    int nSystems = 0;
    for (CScSystem* pSystem = created->GetFirstSystem(); pSystem; pSystem = pSystem->GetNextSystem(), ++nSystems) {
        // Compares two separate values: the start of the notes stored in the bar column and the
        // width of the bar's head as the system gives it. Equal values mean that the notes begin
        // directly behind the head.
        for (int i = 0; i < pSystem->GetBarCount(); ++i)
            EXPECT_EQ(pSystem->GetBarColumn(i)->GetPosNoteStart(), pSystem->GetBarHeadWidth(i))
                << "bar " << pSystem->GetFirstBarNo() + i + 1;
        // The clef takes the first three line spaces of a system's first bar.
        EXPECT_GE(pSystem->GetBarColumn(0)->GetPosXAtTime(0, 0), 3 * s) << "system " << nSystems + 1;
    }
    EXPECT_GE(nSystems, 2);
}

// What the information page names is drawn on the first page: the title centred at the top, the composer at
// the right margin, both in the score's text styles of their kinds and above the first staff; a field left
// empty draws nothing.
TEST_F(CDlgNewScoreTest, TheCreatedScoreShowsTheTypedTitleAndComposerAboveItsFirstSystem)
{
    WriteTemplate(m_user, QStringLiteral("Duo.cttf"), {QStringLiteral("Flute"), QStringLiteral("Cello")}, 16);
    struct Case
    {
        const char* pszTitle;
        const char* pszComposer;
        int nTitles;
        int nComposers;
    };
    // Typed and empty fields in all four combinations, so that a text which appears or fails to
    // appear because of the other one is noticed.
    const Case cases[] = {
        {"Serenade", "J. Haydn", 1, 1}, {"", "", 0, 0}, {"Serenade", "", 1, 0}, {"", "J. Haydn", 0, 1}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.pszTitle) + "/" + c.pszComposer;
        std::unique_ptr<CScScore> created;
        {
            CDlgNewScore wizard({m_user.path()}, nullptr);
            // The fields are filled while the wizard still stands on its template page: the
            // information page exists before it is first opened, and Create works from the first
            // page.
            for (const auto& [pszField, pszText] :
                 {std::pair{"lineEdit_Title", c.pszTitle}, std::pair{"lineEdit_Composer", c.pszComposer}}) {
                auto* pField = wizard.findChild<QLineEdit*>(QLatin1String(pszField));
                ASSERT_NE(pField, nullptr);
                pField->setText(QString::fromUtf8(pszText));
                emit pField->editingFinished();
            }
            Button(wizard, "pushButtonCreate")->click();
            created.reset(wizard.TakeCreatedScore());
        }
        ASSERT_NE(created, nullptr) << what;
        // Making the texts is part of making the score, not a step the user could undo.
        EXPECT_FALSE(created->GetActionManager()->CanUndo()) << what;

        CScBar* pFirst = created->GetStaffAt(0)->GetBarAt(0);
        CScSystemStaff* pSystemStaff = pFirst->GetSuperSystemStaff();
        CScPage* pPage = pSystemStaff->GetSystem()->GetPage();
        ASSERT_EQ(pPage, created->GetPage(0)) << what;
        const CMPoint origin = CScPage::GetBarOriginOnPage(pFirst);
        // The origin of a bar lies on the bottom line of its staff and y grows downwards, so the
        // top line is one staff height less, not more.
        const int nTopLine = origin.y() - pSystemStaff->GetStaffHeight();
        std::vector<CScTextMsg*> titles;
        std::vector<CScTextMsg*> composers;
        // All bar columns are searched, not just the first, so that a second copy or a text hung
        // on a later bar is counted too.
        for (int b = 0; b < created->GetPartList()->GetBarCount(); ++b) {
            CScGuideBar* pColumn = created->GetPartList()->GetGuideBarAt(b);
            for (CScObject* pSub = pColumn->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
                auto* pText = qobject_cast<CScTextMsg*>(pSub);
                if (pText && pText->GetKind() == CScTextMsg::kKindTitle)
                    titles.push_back(pText);
                if (pText && pText->GetKind() == CScTextMsg::kKindComposer)
                    composers.push_back(pText);
            }
        }
        // The counts come first, because the loops below check nothing when a list is empty.
        ASSERT_EQ(static_cast<int>(titles.size()), c.nTitles) << what;
        ASSERT_EQ(static_cast<int>(composers.size()), c.nComposers) << what;
        for (CScTextMsg* pText : titles) {
            EXPECT_EQ(QString(pText->GetText()), QString::fromUtf8(c.pszTitle)) << what;
            // Its letters stand centred; the frame keeps room on their right for the editor's caret.
            const CMRect letters = pText->GetInkRect();
            ASSERT_FALSE(letters.IsRectEmpty()) << what;
            // The ink rectangle is relative to the text, and the text to the bar's origin, so the
            // offsets add up. With an origin at 300, a position of 500 and ink from 10 with a
            // width of 400, the centre is 300 + 500 + 10 + 200 = 1010.
            const int nCentre = origin.x() + pText->GetPosX() + letters.left() + letters.Width() / 2;
            // The middle between the margins is expected, not the middle of the sheet. One unit of
            // tolerance covers the halves that the integer divisions cut off.
            EXPECT_NEAR(nCentre, pPage->GetLeftMargin() + pPage->GetPrintWidth() / 2, 1) << what;
        }
        for (CScTextMsg* pText : composers) {
            EXPECT_EQ(QString(pText->GetText()), QString::fromUtf8(c.pszComposer)) << what;
            // Measured by the frame, not by the ink as for the title: the right edge of the frame
            // has to meet the right margin.
            EXPECT_NEAR(origin.x() + pText->GetPosX() + pText->GetFrameRect().Width(),
                        pPage->GetWidth() - pPage->GetRightMargin(), 1)
                << what;
        }
        // Starts at the top margin, so in the case without texts the last comparison still
        // requires the first staff to lie below that margin.
        int nBottom = pPage->GetTopMargin();
        for (const auto& [texts, nKind] : {std::pair{titles, int(CScTextMsg::kKindTitle)},
                                           std::pair{composers, int(CScTextMsg::kKindComposer)}}) {
            const CMFontProperty* pStyle = created->GetGlobalFontPropertiesOfTextKind(nKind);
            for (CScTextMsg* pText : texts) {
                // Compared with the score's own style for this kind, so the test holds whatever
                // font and size that style names.
                EXPECT_EQ(QString(pText->GetFontInfo().faceName), QString(pStyle->GetFontName())) << what;
                EXPECT_EQ(pText->GetFontInfo().nSize, pStyle->GetFontSize()) << what;
                const int nTop = origin.y() + pText->GetPosY();
                EXPECT_GE(nTop, pPage->GetTopMargin()) << what;
                EXPECT_GT(pText->GetFrameRect().Height(), 0) << what;
                // Keeps the lower edge of whichever text reaches furthest down. The strict
                // comparison after the loops then requires a gap between that text and the top
                // staff line.
                nBottom = std::max(nBottom, nTop + pText->GetFrameRect().Height());
            }
        }
        EXPECT_LT(nBottom, nTopLine) << what;
        // The first system moved down as far as the texts needed, and the pages still hold every system.
        ExpectPagesOf(created.get(), pPage->GetWidth(), pPage->GetHeight(), QString::fromStdString(what));
    }
}

// A voice and a piano as a user makes them: the piano added on the instrument page, the lyricist and the
// copyright typed on the information page. The score shows both texts, names its staves on the first system
// and braces the piano's two staves.
TEST_F(CDlgNewScoreTest, TheCreatedScoreShowsLyricistCopyrightStaffNamesAndThePianosBrace)
{
    WriteTemplate(m_user, QStringLiteral("Song.cttf"), {QStringLiteral("Voice")}, 8);
    std::unique_ptr<CScScore> created;
    {
        CDlgNewScore wizard({m_user.path()}, nullptr);
        Button(wizard, "pushButtonNext")->click();
        auto* pGroups = wizard.findChild<QListWidget*>(QStringLiteral("listWidget_group"));
        auto* pInstruments = wizard.findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
        ASSERT_TRUE(pGroups && pInstruments);
        QListWidgetItem* pKeyboards =
            pGroups->findItems(QStringLiteral("Keyboards"), Qt::MatchExactly).value(0);
        ASSERT_NE(pKeyboards, nullptr);
        pGroups->setCurrentItem(pKeyboards);
        emit pGroups->itemClicked(pKeyboards);
        for (int r = 0; r < pInstruments->rowCount(); ++r)
            if (pInstruments->item(r, 0)->text() == QLatin1String("Piano"))
                pInstruments->setCurrentCell(r, 0);
        // The new part goes to the end: the template's voice stays part 0 and the piano becomes
        // part 1, which the indices below rely on.
        Button(wizard, "addInstrument")->click();
        for (const auto& [pszField, pszText] :
             {std::pair{"lineEdit_Title", "Evening Song"}, std::pair{"lineEdit_Lyricist", "Words: A. Poet"},
              std::pair{"lineEdit_Copyright", "(c) 2026 A. Poet"}}) {
            auto* pField = wizard.findChild<QLineEdit*>(QLatin1String(pszField));
            ASSERT_NE(pField, nullptr) << pszField;
            pField->setText(QString::fromUtf8(pszText));
            emit pField->editingFinished();
        }
        Button(wizard, "pushButtonCreate")->click();
        created.reset(wizard.TakeCreatedScore());
    }
    ASSERT_NE(created, nullptr);
    CScPartList* pParts = created->GetPartList();
    // GetPartAt(1) and the second staff of the piano are used without further checks, so both
    // counts are asserted first.
    ASSERT_EQ(pParts->GetPartCount(), 2);
    CScPart* pPiano = pParts->GetPartAt(1);
    ASSERT_EQ(pPiano->GetStaffCount(), 2);

    // The lyricist at the left margin of the first page, above the first system.
    CScBar* pFirst = created->GetStaffAt(0)->GetBarAt(0);
    CScPage* pPage = pFirst->GetSuperSystemStaff()->GetSystem()->GetPage();
    const CMPoint origin = CScPage::GetBarOriginOnPage(pFirst);
    CScTextMsg* pLyricist = nullptr;
    // Looks for the typed words among the objects of the first column, so the lyricist has to hang
    // on the first bar to be found.
    for (CScObject* pSub = pParts->GetGuideBarAt(0)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
        if (auto* pText = qobject_cast<CScTextMsg*>(pSub);
            pText && QString(pText->GetText()) == QLatin1String("Words: A. Poet"))
            pLyricist = pText;
    ASSERT_NE(pLyricist, nullptr) << "the lyricist is shown";
    // Held exactly against the margin: unlike the centred title, nothing is halved here, so no
    // tolerance is needed.
    EXPECT_EQ(origin.x() + pLyricist->GetPosX(), pPage->GetLeftMargin());
    // The lower edge of the frame against the top staff line, which again lies one staff height
    // above the origin.
    EXPECT_LT(origin.y() + pLyricist->GetPosY() + pLyricist->GetFrameRect().Height(),
              origin.y() - pFirst->GetSuperSystemStaff()->GetStaffHeight());
    // The copyright in the foot of the page.
    QStringList footers;
    for (CScHeaderFooter* pFooter : {created->GetFooter1(), created->GetFooter2()})
        footers << QString(pFooter->ExpandText(0, QDateTime()));
    EXPECT_TRUE(footers.contains(QStringLiteral("(c) 2026 A. Poet"))) << footers.join('|').toStdString();

    // Every part's first staff carries its instrument's name, and the first system shows names.
    EXPECT_NE(created->GetHeadView()->GetShowStaffName(), 0);
    EXPECT_EQ(QString(pParts->GetPartAt(0)->GetStaffAt(0)->GetDisplayName()), QStringLiteral("Voice"));
    // The name of the added part comes from the instrument chosen in the table; it was not typed
    // anywhere in this test.
    EXPECT_EQ(QString(pPiano->GetStaffAt(0)->GetDisplayName()), QStringLiteral("Piano"));

    // The piano's staves in one brace with joined bar lines; the voice stands alone.
    constexpr int kBarLines = 0;
    constexpr int kBrace = 2;
    // A start on the first staff and a stop on the second make the brace span just the piano's two
    // staves.
    EXPECT_EQ(pPiano->GetStaffAt(0)->GetStaffConnection(kBrace), CScStaff::kConnectStart);
    EXPECT_EQ(pPiano->GetStaffAt(1)->GetStaffConnection(kBrace), CScStaff::kConnectStop);
    EXPECT_EQ(pPiano->GetStaffAt(0)->GetStaffConnection(kBarLines), CScStaff::kConnectStart);
    // The voice stands directly above the piano, so this shows that the brace does not reach up
    // into the neighbouring part.
    EXPECT_EQ(pParts->GetPartAt(0)->GetStaffAt(0)->GetStaffConnection(kBrace), CScStaff::kConnectNone);
}

} // namespace
