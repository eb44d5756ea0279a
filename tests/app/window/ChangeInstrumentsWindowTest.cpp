/*
 * Adds a flute through the modal instrument dialog, then checks the score, the instrument box and
 * the undo stack. The fixture holds a ModalDriver that passes modal widgets to Answer(), so the
 * menu action in the test body is answered from that callback. Answer() can only leave its
 * findings in members, which the test reads after the action. The score is first written to a
 * project archive and opened from there, and the later checks go through the window's current
 * score.
 */
#include "WindowFixture.h"

#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

// Organize > Change Instruments on an open notation project: a flute added in the dialog is a part of every
// system, is offered in the instrument box, and one Ctrl+Z takes it away again.
namespace {

// Texts that read as a program's identifier, not as words: "addInstrument", "label_StaveInfo".
QStringList BareIdentifiers(QWidget* dialog)
{
    // "addInstrument" matches by its inner capital, "label_StaveInfo" by its underscore; "Flute"
    // matches neither, as a leading capital needs an underscore later on.
    static const QRegularExpression identifier(
        QStringLiteral("^([a-z]+[A-Z][A-Za-z0-9]*|[A-Za-z]+_[A-Za-z0-9_]+)$"));
    QStringList texts{dialog->windowTitle()};
    // isVisibleTo() asks whether the widget would show along with the dialog, so hidden labels and
    // buttons are left out even if the dialog is not on screen yet.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog))
            texts << label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(dialog))
            texts << button->text() << button->toolTip();
    // A column without a header item gives null and is skipped.
    for (QTableWidget* table : dialog->findChildren<QTableWidget*>())
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem* header = table->horizontalHeaderItem(c))
                texts << header->text() << header->toolTip();
    for (QListWidget* list : dialog->findChildren<QListWidget*>())
        for (int r = 0; r < list->count(); ++r)
            texts << list->item(r)->text();
    // Each text is cut at white space and loses its colons, so "Name: addInstrument" is caught by
    // its second piece. The whole text is reported, once for each piece that matches.
    QStringList bare;
    for (const QString& text : texts)
        for (QString piece : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (identifier.match(piece.remove(QLatin1Char(':'))).hasMatch())
                bare << text;
    return bare;
}

class ChangeInstrumentsWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // A maximised or full-screen window would not keep the size asked for next.
        Window().showNormal();
        Window().resize(1600, 1000);
        QApplication::processEvents();
        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 60000);
    }
    void TearDown() override
    {
        // The driver's callback captures this fixture, so it goes before the base class takes the
        // window down.
        m_pDriver.reset();
        windowtest::WindowTest::TearDown();
    }

    // In the dialog: the Woodwinds group, its Flute, "Add instrument", then OK.
    void Answer(QWidget* pModal)
    {
        // A message box passes both casts: its text is kept for the test to report, then reject()
        // ends it. A modal left open would hold the test in its event loop.
        if (pModal->objectName() != QLatin1String("CDlgChangeInstrument")) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                m_unexpected << pBox->text();
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                pDialog->reject();
            else
                pModal->close();
            return;
        }
        // Read before any click, so these are the texts the dialog opens with.
        m_bare = BareIdentifiers(pModal);
        auto* pGroups = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
        // value(0) is null when no group has that name; the dialog is then still ended with OK,
        // and the part count in the test fails.
        QListWidgetItem* pWoodwinds =
            pGroups->findItems(QStringLiteral("Woodwinds"), Qt::MatchExactly).value(0);
        if (pWoodwinds) {
            QTest::mouseClick(pGroups->viewport(), Qt::LeftButton, {},
                              pGroups->visualItemRect(pWoodwinds).center());
            auto* pTable = pModal->findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
            for (int r = 0; r < pTable->rowCount(); ++r) {
                if (pTable->item(r, 0)->text() == QLatin1String("Flute")) {
                    // A row scrolled out of view has its rectangle outside the viewport, and the
                    // click would miss it.
                    pTable->scrollToItem(pTable->item(r, 0));
                    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, {},
                                      pTable->visualItemRect(pTable->item(r, 0)).center());
                }
            }
            auto* pAdd = pModal->findChild<QPushButton*>(QStringLiteral("addInstrument"));
            // Noted separately because click() works on a hidden button too.
            m_bAddShown = pAdd->isVisibleTo(pModal);
            pAdd->click();
        }
        pModal->grab().save(kit::OutputImagePath(QStringLiteral("change-instruments-add-flute.png")));
        pModal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    // Two parts over 40 bars, enough for several systems.
    QString WriteProject()
    {
        // release() gives up the unique_ptr's hold, so the score is the project's to delete, which
        // DeleteScore() asks for after the save.
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Violin"), QStringLiteral("Viola")}, 40);
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("strings.ctnf"));
        // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }

    // A snapshot in page order; the test takes a new one after the flute is added and again after
    // the undo.
    static QVector<CScSystem*> Systems(CScScore* pScore)
    {
        QVector<CScSystem*> systems;
        for (int p = 0; p < pScore->GetPageCount(); ++p)
            for (int s = 0; s < pScore->GetPage(p)->GetSystemCount(); ++s)
                systems << pScore->GetPage(p)->GetSystemAt(s);
        return systems;
    }
    static int StavesOf(CScSystem* pSystem, CScPart* pPart)
    {
        int n = 0;
        for (int i = 0; i < pSystem->GetSystemStaffCount(); ++i)
            n += pSystem->GetSystemStaffAt(i)->GetPart() == pPart ? 1 : 0;
        return n;
    }
    QStringList InstrumentBox()
    {
        QStringList names;
        CCustomComboBox* pBox = Ui().scrollArea->GetInstrumentBox();
        for (int i = 0; i < pBox->count(); ++i)
            names << pBox->itemText(i);
        return names;
    }

    kit::TempFolder m_folder;
    std::unique_ptr<uitest::ModalDriver> m_pDriver;
    QStringList m_bare;
    QStringList m_unexpected;
    // Stays false if the dialog never came or had no Woodwinds group, so the test's check covers
    // those cases too.
    bool m_bAddShown = false;
};

TEST_F(ChangeInstrumentsWindowTest, AnAddedFluteIsInEverySystemAndOneUndoTakesItAway)
{
    ASSERT_TRUE(Window().OpenNotationProject(WriteProject(), true));
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    const QVector<CScSystem*> systems = Systems(pScore);
    // With a single system, "in every system" would prove little.
    ASSERT_GE(systems.size(), 2);
    const int actions = pScore->GetActionManager()->GetActionCount();

    Action("actionChange_Instrument")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(m_bAddShown) << "a notation project can add parts";
    EXPECT_TRUE(m_bare.isEmpty()) << m_bare.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_unexpected.isEmpty()) << m_unexpected.join(QLatin1Char('|')).toStdString();
    // Fatal on failure because index 2 is read next: Violin is 0, Viola 1 and the added part 2.
    ASSERT_EQ(pScore->GetPartList()->GetPartCount(), 3);
    CScPart* pFlute = pScore->GetPartList()->GetPartAt(2);
    EXPECT_EQ(QString(pFlute->GetPartName()), QStringLiteral("Flute"));
    for (CScSystem* pSystem : Systems(pScore))
        EXPECT_EQ(StavesOf(pSystem, pFlute), 1);
    EXPECT_TRUE(InstrumentBox().contains(QStringLiteral("Flute")))
        << InstrumentBox().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pScore->GetActionManager()->GetActionCount(), actions + 1);
    QApplication::processEvents();
    Window().grab().save(kit::OutputImagePath(QStringLiteral("change-instruments-flute-drawn.png")));

    // A window shortcut matches only in the active window, so the window is activated and the view
    // focused before Ctrl+Z is sent.
    QApplication::setActiveWindow(&Window());
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    pView->setFocus();
    QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(pScore->GetPartList()->GetPartCount(), 2);
    // Two parts of one staff each leave two staves. The count is used because pFlute should not be
    // touched once the undo has removed the part.
    for (CScSystem* pSystem : Systems(pScore))
        EXPECT_EQ(pSystem->GetSystemStaffCount(), 2);
    EXPECT_FALSE(InstrumentBox().contains(QStringLiteral("Flute"))) << "the box follows the undo";
}

} // namespace
