// A score built in code with a slur and a page text, opened in the main window: the slur and the text are
// clicked in the score view, the slur made dashed and the text made the title on their pages of the property
// window, and File > Export as MusicXML, answered as a person answers it, writes both.
#include "WindowFixture.h"

#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScTextMsg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>

#include <memory>

namespace {

class CurveAndTextPagesExportTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        // Two full bars of quarters, so that the export asks nothing about incomplete bars.
        for (int b = 0; b < 2; ++b) {
            CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(b);
            for (int beat = 0; beat < 4; ++beat) {
                auto* pChord = new CScStem(pBar);
                pChord->SetTimePosition(beat * 480);
                pChord->SetNoteDuration(3, 0);
                pBar->AddSubObject(pChord);
                auto* pHead = new CScNoteHead(pChord);
                pHead->SetDiat(static_cast<short>(30 + beat));
                pChord->InsertNoteHead(pHead);
            }
        }
        m_pSlur = new CScSlur(nullptr);
        ASSERT_TRUE(m_pScore->AttachSymbolToNotes(m_pSlur, Chord(0), Chord(2)));
        CScPage* pPage = m_pScore->GetFirstPageWithSystem();
        ASSERT_NE(pPage, nullptr);
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("DejaVu Sans"));
        font.nSize = 14;
        // A title as recognition reads it: a common text at the head of the page.
        m_pText = CScTextMsg::MakeTextMsg(pPage, {QStringLiteral("Winter Song")}, font, CScTextMsg::kKindCommon);
        ASSERT_NE(m_pText, nullptr);
        m_pText->SetPosX(900);
        m_pText->SetPosY(120);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        m_pScore->GetActionManager()->Reset();
        VorlisWindow::SetSaved(true);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::setActiveWindow(&Window());
        QApplication::processEvents();
        m_pScore->GetEdit()->EndEdit(false);
        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 60000);
    }
    void TearDown() override
    {
        m_pDriver.reset();
        if (m_pWindow) {
            Window().closeAllDialogs(-1);
            m_pScore->GetEdit()->CloseEditWidgets();
            Window().GetFrameView()->DeleteDocument();
        }
        VorlisWindow::SetSaved(true);
        windowtest::WindowTest::TearDown();
    }

    // The file dialog takes the test's file; any other question its default answer.
    void Answer(QWidget* pModal)
    {
        m_answered << pModal->objectName() + QLatin1Char(':') + QLatin1String(pModal->metaObject()->className());
        if (auto* pFileDialog = qobject_cast<QFileDialog*>(pModal)) {
            uitest::TypeFileName(pFileDialog, m_chosen);
            QMetaObject::invokeMethod(pFileDialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            QAbstractButton* pButton = pBox->defaultButton();
            if (!pButton && !pBox->buttons().isEmpty())
                pButton = pBox->buttons().first();
            if (pButton)
                pButton->click();
            else
                pBox->close();
            return;
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->accept();
        else
            pModal->close();
    }

    CScStem* Chord(int nIndex)
    {
        int n = 0;
        for (CScObject* pSub = m_pScore->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); pSub;
             pSub = pSub->GetNextObject())
            if (auto* pChord = qobject_cast<CScStem*>(pSub); pChord && n++ == nIndex)
                return pChord;
        return nullptr;
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // The title the conversion made on the page, while it stands there.
    CScTextMsg* LiveTitle()
    {
        for (CScObject* pSub = m_pScore->GetFirstPageWithSystem()->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
            if (auto* pText = qobject_cast<CScTextMsg*>(pSub); pText && !pText->IsDeleted() && pText->GetKind() == 3 &&
                                                               QString(pText->GetText()) == QLatin1String("Winter Song"))
                return pText;
        return nullptr;
    }

    // Clicks the points of the pages in turn, as a user tries again a little beside a thin line, until the
    // object is selected; false when none selects it.
    bool ClickUntilSelected(CScObject* pObject, const QVector<CMPoint>& onPages)
    {
        for (const CMPoint& point : onPages) {
            Click(View()->GetMDC()->LPtoDP(point));
            if (m_pScore->GetSelect()->IsObjectSelected(pObject))
                return true;
        }
        return false;
    }
    // Points along the middle third of the slur's curve and just above and below them. The curve's points
    // lie in the frame its first chord draws from.
    QVector<CMPoint> AlongSlur()
    {
        CScStem* pFirst = m_pSlur->GetStartStem();
        const CMPoint origin = GetPositionOnPages(pFirst) - pFirst->GetAbsolutePos();
        const CMPoint start = m_pSlur->GetStartPoint();
        const CMPoint end = m_pSlur->GetEndPoint();
        const CMPoint c1 = start + m_pSlur->GetStartVector();
        const CMPoint c2 = end + m_pSlur->GetEndVector();
        QVector<CMPoint> points;
        for (int dy : {0, -2, 2, -4, 4}) {
            for (int i = 5; i >= 3; --i) {
                for (double t : {i / 10.0, 1 - i / 10.0}) {
                    const double u = 1 - t;
                    const double x = u * u * u * start.x() + 3 * u * u * t * c1.x() + 3 * u * t * t * c2.x() +
                                     t * t * t * end.x();
                    const double y = u * u * u * start.y() + 3 * u * u * t * c1.y() + 3 * u * t * t * c2.y() +
                                     t * t * t * end.y();
                    points << origin + CMPoint(int(x), int(y) + dy);
                }
            }
        }
        return points;
    }
    void Click(QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(View(), &event);
        }
        QApplication::processEvents();
    }
    // An item of a page's list, clicked in the open list as a user picks it.
    void Pick(QComboBox* pBox, int nItem)
    {
        pBox->showPopup();
        QApplication::processEvents();
        QAbstractItemView* pList = pBox->view();
        const QModelIndex item = pList->model()->index(nItem, pBox->modelColumn(), pBox->rootModelIndex());
        // The middle of the row where the list shows it: a row of pictures may be wider than the list.
        const QPoint at(pList->viewport()->width() / 2, pList->visualRect(item).center().y());
        // The list takes no release that comes as quick as the press that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(pList->viewport(), at);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    CPropertyFloatWindow* Poll()
    {
        CPropertyFloatWindow* pWindow = VorlisWindow::GetPropertyWindow();
        pWindow->PollSelection();
        emit View()->scoreViewChanged(View());
        QApplication::processEvents();
        return pWindow;
    }

    std::unique_ptr<CScScore> m_pScore;
    CScSlur* m_pSlur = nullptr;
    CScTextMsg* m_pText = nullptr;
    kit::TempFolder m_folder;
    std::unique_ptr<uitest::ModalDriver> m_pDriver;
    QString m_chosen;
    QStringList m_answered;
};

TEST_F(CurveAndTextPagesExportTest, ADashedSlurAndATitleSetOnTheirPagesLeaveInTheMusicXmlExport)
{
    using W = CPropertyFloatWindow;
    QAction* pProperties = Action("actionProperties_menu");
    pProperties->setChecked(false);
    pProperties->trigger();
    QApplication::processEvents();
    ASSERT_NE(VorlisWindow::GetPropertyWindow(), nullptr);

    // The slur, clicked between its notes.
    ASSERT_TRUE(ClickUntilSelected(m_pSlur, AlongSlur())) << "no click on the curve selects the slur";
    CPropertyFloatWindow* pWindow = Poll();
    ASSERT_TRUE(pWindow->GetShownPageIds().contains(W::kTieSlurPage));
    auto* pKind = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_TisSlurAttr_Kind"));
    ASSERT_NE(pKind, nullptr);
    ASSERT_TRUE(pKind->isEnabled());
    EXPECT_EQ(pKind->currentIndex(), 0);
    const int nBefore = m_pScore->GetActionManager()->GetPosition();
    Pick(pKind, 1);
    EXPECT_EQ(m_pSlur->GetLineKind(), 1) << "the dashed item";
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nBefore + 1);
    EXPECT_TRUE(pWindow->grab().save(kit::OutputImagePath(QStringLiteral("property_window_dashed_slur.png"))));
    // The view shows the change at once: the selected curve in the selection's blue, no longer the black
    // solid curve its bar's picture held.
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    int nBlue = 0;
    for (const CMPoint& point : AlongSlur()) {
        const QRgb pixel = shown.pixel(View()->GetMDC()->LPtoDP(point));
        nBlue += qBlue(pixel) > qRed(pixel) + 60 ? 1 : 0;
    }
    EXPECT_GT(nBlue, 0) << "the view still shows the curve as it was";

    // The text, clicked on its words.
    CMRect frame = m_pText->GetFrameRect();
    frame.OffsetRect(GetPositionOnPages(m_pText));
    ASSERT_TRUE(ClickUntilSelected(m_pText, {frame.CenterPoint()})) << "a click on the words selects the text";
    pWindow = Poll();
    ASSERT_TRUE(pWindow->GetShownPageIds().contains(W::kTextPage));
    auto* pTextKind = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_TextKind"));
    ASSERT_NE(pTextKind, nullptr);
    ASSERT_TRUE(pTextKind->isEnabled());
    EXPECT_EQ(pTextKind->currentText(), QStringLiteral("Common"));
    const int nBeforeTitle = m_pScore->GetActionManager()->GetPosition();
    Pick(pTextKind, 1);
    EXPECT_EQ(pTextKind->currentText(), QStringLiteral("Title"));
    CScTextMsg* pTitle = LiveTitle();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->GetKind(), 3);
    const CMFontProperty* pTitleFont = m_pScore->GetGlobalFontPropertiesOfTextKind(3);
    ASSERT_NE(pTitleFont, nullptr);
    EXPECT_EQ(pTitle->GetFont().family(), QString(pTitleFont->GetFontName())) << "the score's title font";
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nBeforeTitle + 1);
    Poll();
    EXPECT_TRUE(pWindow->grab().save(kit::OutputImagePath(QStringLiteral("property_window_title_text.png"))));

    m_chosen = m_folder.file(QStringLiteral("winter.xml"));
    EXPECT_TRUE(m_answered.isEmpty()) << "nothing asked before the export";
    Action("actionExport_as_MusicXML")->trigger();
    QApplication::processEvents();
    QFile file(m_chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no file written; answered: " << m_answered.join(", ").toStdString();
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<slur [^>]*type=\"start\"[^>]*line-type=\"dashed\""))), 1);
    EXPECT_TRUE(xml.contains(QRegularExpression(
        QStringLiteral("<credit-type>title</credit-type>\\s*<credit-words[^>]*>Winter Song</credit-words>"))))
        << xml.mid(xml.indexOf(QLatin1String("<credit")), 2000).toStdString();

    // One Ctrl+Z in the view gives the common text back.
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(LiveTitle(), nullptr);
    EXPECT_FALSE(m_pText->IsDeleted());
    EXPECT_EQ(m_pText->GetKind(), 0);
}

// Down and Return in the open list of the slur's page choose the dashed item: the keys are the list's, not
// the main window's (which would move the notes down and select the bar).
TEST_F(CurveAndTextPagesExportTest, DownAndReturnInAnOpenListOfAPageChooseItsNextItem)
{
    QAction* pProperties = Action("actionProperties_menu");
    pProperties->setChecked(false);
    pProperties->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(ClickUntilSelected(m_pSlur, AlongSlur()));
    CPropertyFloatWindow* pWindow = Poll();
    auto* pKind = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_TisSlurAttr_Kind"));
    ASSERT_NE(pKind, nullptr);
    const QVector<int> diats{Chord(0)->GetFirstNoteHead()->GetDiat(), Chord(1)->GetFirstNoteHead()->GetDiat()};
    const int nBefore = m_pScore->GetActionManager()->GetPosition();
    QApplication::setActiveWindow(pWindow);
    pKind->setFocus();
    pKind->showPopup();
    QApplication::processEvents();
    QAbstractItemView* pList = pKind->view();
    ASSERT_TRUE(pList->isVisible());
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(pList, key);
    QApplication::processEvents();
    EXPECT_EQ(pKind->currentIndex(), 1);
    EXPECT_EQ(m_pSlur->GetLineKind(), 1);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nBefore + 1) << "the one change, no selection step";
    EXPECT_TRUE(m_pScore->GetSelect()->IsObjectSelected(m_pSlur));
    EXPECT_EQ((QVector<int>{Chord(0)->GetFirstNoteHead()->GetDiat(), Chord(1)->GetFirstNoteHead()->GetDiat()}), diats);
}

} // namespace
