// The shared page protocol over a real score in an offscreen view: an apply is one undo step however many
// objects are selected, a refill run by the view's redraw never writes, nothing happens without a score, and a
// page built before any view exists follows the view once there is one.
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

using editortest::ViewCommandTest;

// What "CVel" reads: mode 0 sets both values, then the two heads of a ramp (none here).
struct VelocityValue
{
    qint32 mode = 0;
    qint32 first = 0;
    qint32 second = 0;
    void* pFirst = nullptr;
    void* pLast = nullptr;
};

class PropertyPageProtocolTest : public ViewCommandTest
{
protected:
    QVector<int> Velocities()
    {
        QVector<int> values;
        for (int i = 0; i < 3; ++i)
            for (CScNoteHead* head = Chord(0, 0, i)->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                values << head->GetVelocity();
        return values;
    }
};

TEST_F(PropertyPageProtocolTest, OneApplyToThreeChordsIsOneUndoStepNamedFromTheTable)
{
    Select({Chord(0, 0, 0), Chord(0, 0, 1), Chord(0, 0, 2)});
    const QVector<int> before = Velocities();
    const int steps = UndoSteps();

    VelocityValue value{0, 99, 99};
    ASSERT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("CVel"), 204, &value));
    EXPECT_EQ(Velocities(), QVector<int>(3, 99));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(score->GetActionManager()->GetUndoName(UndoSteps()), LoadTableString(4, 204));

    score->GetActionManager()->Undo();
    EXPECT_EQ(Velocities(), before);
}

TEST_F(PropertyPageProtocolTest, AnApplyThatChangesNothingMakesNoUndoStep)
{
    Select({Chord(0, 0, 0), Chord(0, 0, 1)});
    const int steps = UndoSteps();

    // A code that no selected object knows leaves every object as it was and records no step.
    VelocityValue value{0, 99, 99};
    EXPECT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("Zzzz"), 204, &value));
    EXPECT_NE(Velocities()[0], 99);
    EXPECT_NE(Velocities()[1], 99);
    EXPECT_EQ(UndoSteps(), steps);

    // Writing the values the chords already hold is no step either.
    ASSERT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("CVel"), 204, &value));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("CVel"), 204, &value));
    EXPECT_EQ(Velocities()[0], 99);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(PropertyPageProtocolTest, AnApplyWithoutAScoreDoesNothing)
{
    CScoreView::SetWorkingScoreView(nullptr);
    VelocityValue value{0, 99, 99};
    Select({Chord(0, 0, 0)});
    const int steps = UndoSteps();
    EXPECT_FALSE(PropertyPage::ApplyToSelection(MakeActionCode("CVel"), 204, &value));
    EXPECT_FALSE(PropertyPage::ApplyWithoutCompletion(MakeActionCode("FixC"), 1));
    EXPECT_FALSE(PropertyPage::DelegateToView(&CScoreView::OnCmd_Display, 0));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NE(Velocities()[0], 99);
}

// A page as the protocol wants one: a spin box whose change applies, refilled from the first chord.
class VelocityPage : public QFrame
{
public:
    explicit VelocityPage(QWidget* pParent) : QFrame(pParent), m_pBox(new QSpinBox(this))
    {
        m_pBox->setRange(1, 127);
        m_pLink = new PropertyPage::CRefillLink(this, [this] { Refill(); });
        QObject::connect(m_pBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) {
            if (m_bUpdating)
                return;
            VelocityValue value{0, v, v};
            PropertyPage::ApplyToSelection(MakeActionCode("CVel"), 204, &value);
        });
    }
    void Refill()
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        ++m_nRefills;
        CScScore* pScore = PropertyPage::WorkingScore();
        auto* pChord = pScore ? qobject_cast<CScStem*>(pScore->GetSelect()->GetFirstSelectedObject(
                                    ScKind::kStem, PropertyPage::CurrentVoice(pScore)))
                              : nullptr;
        m_pBox->setEnabled(pChord != nullptr);
        if (pChord)
            m_pBox->setValue(pChord->GetFirstNoteHead()->GetVelocity() == 1 ? 2 : 1);
    }

    QSpinBox* m_pBox;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    bool m_bUpdating = false;
    int m_nRefills = 0;
};

TEST_F(PropertyPageProtocolTest, ARefillThatMovesAControlWritesNothing)
{
    Select({Chord(0, 0, 0), Chord(0, 0, 1)});
    const QVector<int> before = Velocities();
    const int steps = UndoSteps();
    QWidget window;
    auto* pPage = new VelocityPage(&window);
    ASSERT_EQ(pPage->m_pLink->GetView(), View());

    emit View()->scoreViewChanged(View());
    EXPECT_EQ(pPage->m_nRefills, 1);
    EXPECT_TRUE(pPage->m_pBox->isEnabled());
    EXPECT_EQ(Velocities(), before);
    EXPECT_EQ(UndoSteps(), steps);

    // The user's change applies once.
    pPage->m_pBox->setValue(50);
    EXPECT_EQ(Velocities()[0], 50);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(PropertyPageProtocolTest, APageBuiltBeforeAnyViewFollowsTheViewOnceThereIsOne)
{
    CScoreView::SetWorkingScoreView(nullptr);
    QWidget window;
    auto* pPage = new VelocityPage(&window);
    EXPECT_EQ(pPage->m_pLink->GetView(), nullptr);

    CScoreView::SetWorkingScoreView(View());
    Select({Chord(0, 0, 1)});
    PropertyPage::FollowWorkingView(&window);
    EXPECT_EQ(pPage->m_pLink->GetView(), View());
    EXPECT_EQ(pPage->m_nRefills, 1);
    EXPECT_TRUE(pPage->m_pBox->isEnabled());

    // Following the same view again neither reconnects nor refills; its redraws do.
    PropertyPage::FollowWorkingView(&window);
    EXPECT_EQ(pPage->m_nRefills, 1);
    emit View()->scoreViewChanged(View());
    EXPECT_EQ(pPage->m_nRefills, 2);
}

TEST_F(PropertyPageProtocolTest, TheUpdatingScopeRestoresAnOuterFlag)
{
    bool bUpdating = false;
    {
        PropertyPage::UpdatingScope outer(bUpdating);
        {
            PropertyPage::UpdatingScope inner(bUpdating);
            EXPECT_TRUE(bUpdating);
        }
        EXPECT_TRUE(bUpdating);
    }
    EXPECT_FALSE(bUpdating);
}

TEST_F(PropertyPageProtocolTest, SetUpGivesPrefixesDelegatesAndVisibleCounts)
{
    QFrame page;
    auto* pSpin = new QSpinBox(&page);
    auto* pCombo = new QComboBox(&page);
    for (int i = 0; i < 15; ++i)
        pCombo->addItem(QString::number(i));
    PropertyPage::FinishPageSetUp(&page);
    EXPECT_EQ(pSpin->prefix(), QStringLiteral("   "));
    EXPECT_EQ(pCombo->maxVisibleItems(), 20);
    EXPECT_NE(pCombo->itemDelegate(), nullptr);
}

// Return in a page's number box or text field completes what was typed there; the main window's Return,
// which selects the current bar, must not take it (a volta's label typed and completed with Return left the
// bar selected in place of the bracket).
TEST_F(PropertyPageProtocolTest, ReturnInANumberBoxOrATextFieldCompletesItAndIsNoShortcut)
{
    QWidget mainWindow;
    QAction selectBar(&mainWindow);
    selectBar.setShortcut(QKeySequence(Qt::Key_Return));
    selectBar.setShortcutContext(Qt::ApplicationShortcut);
    mainWindow.addAction(&selectBar);
    int nSelected = 0;
    QObject::connect(&selectBar, &QAction::triggered, [&nSelected] { ++nSelected; });

    QFrame page;
    auto* pSpin = new QSpinBox(&page);
    auto* pField = new QLineEdit(&page);
    PropertyPage::FinishPageSetUp(&page);
    int nCompleted = 0;
    QObject::connect(pField, &QLineEdit::returnPressed, [&nCompleted] { ++nCompleted; });
    int nTyped = 0;
    QObject::connect(pSpin, &QSpinBox::editingFinished, [&nTyped] { ++nTyped; });
    mainWindow.show();
    page.show();
    QApplication::setActiveWindow(&page);
    for (QWidget* pControl : {static_cast<QWidget*>(pSpin), static_cast<QWidget*>(pField)}) {
        pControl->setFocus();
        QTest::keyClicks(pControl, QStringLiteral("12"));
        QTest::keyClick(pControl, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(nSelected, 0);
    EXPECT_GE(nTyped, 1);
    EXPECT_EQ(nCompleted, 1);
}

TEST_F(PropertyPageProtocolTest, TheRefreshEventIsRegisteredAndArrivesSynchronously)
{
    const int nType = PropertyPage::RefreshEventType();
    EXPECT_GE(nType, QEvent::User);
    EXPECT_EQ(PropertyPage::RefreshEventType(), nType);

    struct Page : QFrame
    {
        bool event(QEvent* pEvent) override
        {
            if (PropertyPage::IsRefreshEvent(pEvent))
                ++nSeen;
            return QFrame::event(pEvent);
        }
        int nSeen = 0;
    } page;
    PropertyPage::SendRefreshEvent(&page);
    EXPECT_EQ(page.nSeen, 1);
}

} // namespace
