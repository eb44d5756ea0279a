#include "WindowFixture.h"

#include "dialogs/newscore/CDlgNewScore.h"
#include "dialogs/newscore/ScorePreview.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// The user's documents in a folder of the test, and no templates of the program's own unless a test asks.
class NewScoreWizardWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        CDlgNewScore::SetShippedTemplatesPath(m_shipped.path() + QStringLiteral("/"));
        Build();
    }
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
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z]+([_][A-Za-z0-9]+|[a-z][A-Z]\\w*)+$"));
        QStringList texts{pTop->windowTitle()};
        for (QLabel* pLabel : pTop->findChildren<QLabel*>())
            texts << pLabel->text();
        for (QAbstractButton* pButton : pTop->findChildren<QAbstractButton*>())
            texts << pButton->text();
        for (QGroupBox* pGroup : pTop->findChildren<QGroupBox*>())
            texts << pGroup->title();
        QStringList found;
        for (const QString& text : texts) {
            if (identifier.match(text.trimmed()).hasMatch())
                found << text;
        }
        return found;
    }

    kit::TempFolder m_home;
    kit::TempFolder m_shipped;
    QByteArray m_oldHome;
};

TEST_F(NewScoreWizardWindowTest, NewProjectStepsTheWizardAndShowsTheCreatedScore)
{
    {
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, 8);
        // Printed at the view's staff size (4.8 mm at 127 dpi): pages in model units are the paper itself.
        score->GetHeadSize()->SetViewportResolution(127);
        score->GetHeadSize()->SetPrintStaffSize(4.8f);
        COCRMusic project;
        project.SetScore(score.release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Duo.cttf"))));
    }
    Window().show();
    Window().SetAppMode(ApplicationMode::kNotation);
    QStringList pages;
    QStringList bare;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pWizard = qobject_cast<CDlgNewScore*>(pModal);
        if (!pWizard) {
            pModal->close();
            return;
        }
        auto* pStack = pWizard->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        auto shoot = [&] {
            const QString name = pStack->currentWidget()->objectName();
            pages << name;
            bare << BareIdentifiers(pWizard);
            pWizard->grab().save(kit::OutputImagePath(QStringLiteral("new_score_wizard_%1.png").arg(name)));
        };
        EXPECT_EQ(pWizard->windowTitle(), QStringLiteral("New Score"));
        pWizard->findChild<QComboBox*>(QStringLiteral("comboBoxPageSize"))->setCurrentIndex(4);
        shoot();
        auto* pNext = pWizard->findChild<QPushButton*>(QStringLiteral("pushButtonNext"));
        pNext->click();
        auto* pInstruments = pWizard->findChild<QComboBox*>(QStringLiteral("comboBox_Instruments"));
        if (pInstruments)
            pInstruments->setCurrentIndex(pInstruments->findText(QStringLiteral("Oboe")));
        shoot();
        pNext->click();
        // 3+2+3 over 8.
        if (auto* pOther = pWizard->findChild<QRadioButton*>(QStringLiteral("radioButton_OTHER"))) {
            pOther->click();
            auto* pUp = pWizard->findChild<QLineEdit*>(QStringLiteral("lineEdit_OTHER_UP"));
            pUp->setText(QStringLiteral("3+2+3"));
            pWizard->findChild<QComboBox*>(QStringLiteral("comboBox_OTHER_DOWN"))->setCurrentIndex(3);
            emit pUp->editingFinished();
        }
        shoot();
        pNext->click();
        // Four flats.
        if (auto* pFlats = pWizard->findChild<QRadioButton*>(QStringLiteral("radioButton_11")))
            pFlats->click();
        shoot();
        pNext->click();
        auto* pTitle = pWizard->findChild<QLineEdit*>(QStringLiteral("lineEdit_Title"));
        pTitle->setText(QStringLiteral("Serenade"));
        emit pTitle->editingFinished();
        shoot();
        pWizard->findChild<QPushButton*>(QStringLiteral("pushButtonCreate"))->click();
    });
    Action("actionNew")->trigger();

    EXPECT_EQ(pages, (QStringList{QStringLiteral("page"), QStringLiteral("CDlgChangeInstrument"),
                                  QStringLiteral("CWdgTimeSgnTempo"), QStringLiteral("CWdgKeySign"),
                                  QStringLiteral("CDlgScoreInformation")}));
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(g_pPreviewScore, nullptr);
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(pScore, Window().GetScanProject().GetScore()) << "the project saves what the editor shows";
    EXPECT_EQ(pScore->GetPartCount(), 2);
    EXPECT_EQ(QString(pScore->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Oboe"));
    EXPECT_EQ(QString(pScore->GetHeadInfo()->GetTitle()), QStringLiteral("Serenade"));
    EXPECT_EQ(pScore->GetPage(0)->GetWidth(), 2063);
    EXPECT_EQ(pScore->GetPage(0)->GetHeight(), 2914);
    for (int s = 0; s < pScore->GetStaffCount(); ++s) {
        EXPECT_EQ(pScore->GetStaffAt(s)->GetBarAt(0)->GetKeyAcciKind(), 2) << s;
        EXPECT_EQ(pScore->GetStaffAt(s)->GetBarAt(7)->GetKeyAcciCount(), 4) << s;
        auto* pTime = qobject_cast<CScTimeSignMsg*>(pScore->GetStaffAt(s)->GetBarAt(7)->GetTimeSign());
        ASSERT_NE(pTime, nullptr);
        EXPECT_EQ(QString(pTime->GetTimeText()), QStringLiteral("3+2+3")) << s;
        EXPECT_EQ(pTime->GetTimeUp(), 8) << s;
        EXPECT_EQ(pTime->GetTimeDn(), 8) << s;
    }
    EXPECT_FALSE(VorlisWindow::IsSaved());
    QApplication::processEvents();
    Window().grab().save(kit::OutputImagePath(QStringLiteral("new_score_wizard_created.png")));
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
    EXPECT_FALSE(Window().NewScoreFromTemplate());
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(Window().GetScanProject().GetScore(), nullptr) << "the template was never read into the project";
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    EXPECT_EQ(g_pPreviewScore, nullptr);
}

// The program's own templates are built with it and listed after the user's.
TEST_F(NewScoreWizardWindowTest, TheProgramsTemplatesAreBuiltWithItAndListedAfterTheUsers)
{
    CDlgNewScore::SetShippedTemplatesPath(QString());
    {
        COCRMusic project;
        project.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 4).release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(
            CMString(VorlisWindow::GetTemplatesPath() + QStringLiteral("Mine.cttf"))));
    }
    struct Shipped
    {
        const char* pszName;
        QVector<int> staves;
    };
    const Shipped shipped[] = {{"Piano", {2}}, {"String Quartet", {1, 1, 1, 1}}, {"Voice and Piano", {1, 2}}};
    for (const Shipped& s : shipped) {
        const QString path = CDlgNewScore::GetShippedTemplatesPath() + QLatin1String(s.pszName) +
                             QStringLiteral(".cttf");
        COCRMusic project;
        ASSERT_TRUE(project.ReadProjectArchive(CMString(path))) << path.toStdString();
        ASSERT_NE(project.GetScore(), nullptr);
        CScPartList* pParts = project.GetScore()->GetPartList();
        ASSERT_EQ(pParts->GetPartCount(), s.staves.size()) << s.pszName;
        for (int i = 0; i < s.staves.size(); ++i)
            EXPECT_EQ(pParts->GetPartAt(i)->GetStaffCount(), s.staves[i]) << s.pszName;
        EXPECT_GT(project.GetScore()->GetPageCount(), 0) << s.pszName;
    }
    CDlgNewScore wizard(&Window());
    auto* pTree = wizard.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QStringList items;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        items << pTree->topLevelItem(i)->text(0);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Mine"), QStringLiteral("Piano"), QStringLiteral("String Quartet"),
                                  QStringLiteral("Voice and Piano")}));
}

} // namespace
