/*
 * Checks the cursor, input, message box, widget, desktop and plane geometry helpers by calling
 * them and reading back what Qt then reports. The fixture gives the helpers a real main window
 * through the registered application services, and InputState feeds synthetic mouse and modifier
 * events into Qt's global state. Modal helpers block until answered, so a BoxAnswerer or
 * ModalDriver is set up before the call and questioned after it. State that outlives a test, such
 * as the held-button flag, the override cursor, the string list and the message handler, is put
 * back by the code that changed it. The geometry tests are pure calculations and run without the
 * fixture.
 */
#include "foundation/ui/InteractionHelpers.h"
#include "kit/ModalDriver.h"
#include "foundation/strings/CMStringList.h"
#include "WindowServices.h"
#include "kit/TempFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

// The input hooks the platform layer offers for synthetic input: they update the application's mouse-button
// and modifier state as a real device would.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

using uitest::BoxAnswerer;

// The range message lives in a higher layer; the tests bring a table of their own with that entry.
CMString gWarnings[51];
// All six entries point at gWarnings, but the range test gives a nonzero size only to the last
// one, so a lookup can succeed only through that table.
CMStringList::TableRef gTestTables[6];

// Gives each test its own main window, registered as the application's, and a cleared held-button
// flag. The window is created but not shown, which is enough for reading its cursor or using it as
// a message box parent.
class InteractionHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window comes first because the services are built around a pointer to it.
        window = std::make_unique<QMainWindow>();
        services = std::make_unique<uitest::WindowServices>(window.get());
        gMouseButtonHeld = 0;
    }
    void TearDown() override
    {
        // Destroying the services registers the headless ones again, so nothing run later reaches
        // this test's window. The window itself goes afterwards, with the fixture.
        services.reset();
        // The flag is a global shared with the helpers. Clearing it here as well as in SetUp keeps
        // a test that stopped halfway from leaving a drag in progress.
        gMouseButtonHeld = 0;
    }

    // Held by pointer so that a test can destroy the window early and see how the helpers cope
    // without one.
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<uitest::WindowServices> services;
};

// A shown window through which synthetic input reaches the application state: buttons change through
// presses and releases, modifiers through moves (each to a new position, as the platform drops moves that
// go nowhere).
class InputState
{
public:
    InputState()
    {
        widget.resize(50, 50);
        // Showing the widget creates its native window. Until then windowHandle() returns null and
        // Post would have no window to send events to.
        widget.show();
    }
    // Button and modifier state belongs to the application, not to this object, so whatever is
    // still held is released before the widget goes.
    ~InputState() { Send(Qt::NoButton, Qt::NoModifier); }
    // Moves from the current state to the target by sending just the differences. Going from left
    // to left plus right posts one right press; going on to right alone posts one left release.
    // Buttons other than left and right are ignored.
    void Send(Qt::MouseButtons target, Qt::KeyboardModifiers mods)
    {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            if (target.testFlag(button) == buttons.testFlag(button))
                continue;
            const bool bPress = target.testFlag(button);
            // The recorded state changes before the event is posted, because Post passes it along
            // as the state after the event: a press includes its own button and a release no
            // longer does.
            buttons.setFlag(button, bPress);
            Post(button, bPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, mods);
        }
        // Sent even when no button changed, since the loop then posts nothing and the new
        // modifiers would not arrive.
        Post(Qt::NoButton, QEvent::MouseMove, mods);
    }
    QWidget widget;

private:
    void Post(Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods)
    {
        // Alternates between 5 and 6, so the first event lands at 6, the next at 5, and no two in
        // a row share a position.
        x = x == 5 ? 6 : 5;
        qt_handleMouseEvent(widget.windowHandle(), QPointF(x, 5), widget.mapToGlobal(QPoint(x, 5)), buttons,
                            button, type, mods, ++timestamp);
    }
    Qt::MouseButtons buttons;
    int x = 5;
    int timestamp = 1000;
};

} // namespace

// ---- Cursor ----

TEST_F(InteractionHelpersTest, BusyCursorShapesOnTheMainWindow)
{
    struct Case
    {
        int nShape;
        Qt::CursorShape expected;
    };
    // The second row holds values without a shape of their own, including zero and a negative one;
    // they are expected to fall back to the arrow.
    const Case cases[] = {
        {3, Qt::WaitCursor},  {13, Qt::PointingHandCursor}, {18, Qt::ClosedHandCursor},
        {0, Qt::ArrowCursor}, {50314, Qt::ArrowCursor},     {-2, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        // The cross is not among the expected shapes, so a call that left the cursor untouched
        // would fail the check.
        window->setCursor(Qt::CrossCursor);
        SetBusyCursor(c.nShape);
        EXPECT_EQ(window->cursor().shape(), c.expected) << "shape " << c.nShape;
    }
    window->setCursor(Qt::WaitCursor);
    RestoreCursor();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InteractionHelpersTest, PixmapCursorKeepsItsHotSpot)
{
    kit::TempFolder folder;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // The helper takes a file path, so the image has to reach the disk first. Without it the
    // checks below would say nothing about the hot spot.
    ASSERT_TRUE(image.save(folder.file("tool.png")));
    SetPixmapCursor(folder.file("tool.png"), CMPoint(3, 4));
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 4));
    // The size shows that the saved image was really loaded, which the shape and hot spot alone
    // would not.
    EXPECT_EQ(window->cursor().pixmap().size(), QSize(16, 16));
}

TEST_F(InteractionHelpersTest, CursorCallsWithoutMainWindowDoNothing)
{
    window->setCursor(Qt::CrossCursor);
    window.reset(); // the guarded pointer lets go with the window
    EXPECT_EQ(CMAppServices::Get()->GetMainWindow(), nullptr);
    // There is no result to compare here: the three calls pass by returning normally with no main
    // window, the last one also with a path to a file that does not exist.
    SetBusyCursor(3);
    RestoreCursor();
    SetPixmapCursor(QStringLiteral("/nonexistent.png"), CMPoint(0, 0));
}

TEST_F(InteractionHelpersTest, IBeamOverrideCursorIsApplicationWide)
{
    SetIBeamOverrideCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Override cursors form an application-wide stack, so the one pushed above must be popped or
    // it would cover the cursors of later tests.
    QApplication::restoreOverrideCursor();
}

// ---- Mouse and keys ----

TEST_F(InteractionHelpersTest, ModifiersCountOnlyWhenAlone)
{
    struct Case
    {
        Qt::KeyboardModifiers mods;
        // The expected return value is the Qt flag itself when exactly one modifier is down, and 0
        // for none or for a combination. Shift with Control therefore gives 0, and all three
        // "only" checks are false.
        int nSingle;
        bool bShift, bControl, bAlt;
    };
    const Case cases[] = {
        {Qt::NoModifier, 0, false, false, false},
        {Qt::ShiftModifier, Qt::ShiftModifier, true, false, false},
        {Qt::ControlModifier, Qt::ControlModifier, false, true, false},
        {Qt::AltModifier, Qt::AltModifier, false, false, true},
        {Qt::ShiftModifier | Qt::ControlModifier, 0, false, false, false},
        {Qt::ControlModifier | Qt::AltModifier, 0, false, false, false},
    };
    InputState input;
    for (const Case& c : cases) {
        input.Send(Qt::NoButton, c.mods);
        EXPECT_EQ(GetKeyModifiers(), c.nSingle) << "modifiers " << int(c.mods);
        EXPECT_EQ(IsShiftKeyOnly(), c.bShift) << "modifiers " << int(c.mods);
        EXPECT_EQ(IsControlKeyOnly(), c.bControl) << "modifiers " << int(c.mods);
        EXPECT_EQ(IsAltKeyOnly(), c.bAlt) << "modifiers " << int(c.mods);
    }
}

TEST_F(InteractionHelpersTest, LeftButtonMustBeHeldAlone)
{
    struct Case
    {
        Qt::MouseButtons buttons;
        bool bLeftOnly;
    };
    // The order walks through both kinds of change: left goes down, right joins it, left is
    // released while right stays, then right is released. Left counts in the first state alone.
    const Case cases[] = {
        {Qt::LeftButton, true},
        {Qt::LeftButton | Qt::RightButton, false},
        {Qt::RightButton, false},
        {Qt::NoButton, false},
    };
    InputState input;
    CMPoint pt;
    for (const Case& c : cases) {
        input.Send(c.buttons, Qt::NoModifier);
        EXPECT_EQ(IsLeftButtonPressed(), c.bLeftOnly) << "buttons " << int(c.buttons);
        // Without a widget the drag test is the button state itself.
        EXPECT_EQ(GetCursorPos(&pt, nullptr), c.bLeftOnly) << "buttons " << int(c.buttons);
    }
}

TEST_F(InteractionHelpersTest, CursorPosWithWidgetReportsTheHeldFlagAndScreenPosition)
{
    QWidget widget;
    widget.move(200, 150);
    widget.show();
    QCursor::setPos(260, 170);
    // Read back instead of assuming 260, 170, so the checks compare with the position the platform
    // actually reports.
    const QPoint ptScreen = QCursor::pos();

    gMouseButtonHeld = 1; // no button is physically down: only the views' flag counts
    CMPoint pt;
    EXPECT_TRUE(GetCursorPos(&pt, &widget));
    EXPECT_EQ(QPoint(pt), ptScreen);

    gMouseButtonHeld = 0;
    EXPECT_FALSE(GetCursorPos(&pt, &widget));
    EXPECT_EQ(QPoint(GetCursorPosInWidget(&widget)), widget.mapFromGlobal(ptScreen));
    // With no widget to map into, the position stays in screen coordinates.
    EXPECT_EQ(QPoint(GetCursorPosInWidget(nullptr)), ptScreen);
}

// Runs a drag loop of the kind a view would write, polling GetCursorPos until the held flag drops.
// It can end early only if GetCursorPos lets the timer event through while it waits.
TEST_F(InteractionHelpersTest, DragLoopSeesTheReleaseWithoutSpinning)
{
    QWidget view;
    view.show();
    gMouseButtonHeld = 1;
    // Stands for the view's release handler, which only runs when the loop lets events through.
    QTimer::singleShot(60, [] { gMouseButtonHeld = 0; });
    QElapsedTimer clock;
    clock.start();
    CMPoint pt;
    int nTurns = 0;
    // The turn limit keeps the test from hanging if events are never processed; the flag would
    // then still be 1 and the next check would fail.
    while (GetCursorPos(&pt, &view) && nTurns < 100000)
        ++nTurns;
    EXPECT_EQ(gMouseButtonHeld, 0);
    // Shows that the loop lasted until the timer fired instead of leaving at once. The bound sits
    // 10 ms under the timer's 60 to leave some slack.
    EXPECT_GE(clock.elapsed(), 50);
    // Each turn waits for input, so a 60 ms drag takes a handful of turns, not a busy loop's thousands.
    EXPECT_LE(nTurns, 30);
}

TEST_F(InteractionHelpersTest, MapPointToWidgetGoesThroughTheScreen)
{
    QWidget top;
    top.resize(300, 300);
    QWidget* a = new QWidget(&top);
    a->setGeometry(10, 20, 50, 50);
    QWidget* b = new QWidget(&top);
    b->setGeometry(100, 5, 50, 50);
    top.show();
    CMPoint pt(1, 2);
    MapPointToWidget(a, b, &pt);
    // The point (1, 2) in a lies at (11, 22) in the common parent, which is (-89, 17) in b.
    // Results outside the target widget, negative ones included, are kept and not clamped.
    EXPECT_EQ(QPoint(pt), QPoint(1 + 10 - 100, 2 + 20 - 5));
}

TEST_F(InteractionHelpersTest, KeyStatePlaceholdersReportNothingHeld)
{
    unsigned char states[256];
    // A nonzero fill makes any write visible, including one that merely cleared the buffer to
    // zero.
    std::fill(states, states + 256, 0x5A);
    GetKeyboardKeyStates(states);
    EXPECT_TRUE(std::all_of(states, states + 256, [](unsigned char v) { return v == 0x5A; }));
    for (int nKey : {76, 83, 65})
        EXPECT_FALSE(IsVirtualKeyDown(nKey));
}

// ---- Messages ----

TEST_F(InteractionHelpersTest, LineBreakMarksBecomeCarriageReturns)
{
    // Marks are taken pair by pair: the single @@ gives one carriage return and the run of four
    // gives two, so blank lines survive.
    CMString text("One@@Two@@@@Three");
    ReplaceLineBreakMarks(&text);
    EXPECT_EQ(text, CMString("One\rTwo\r\rThree"));
}

TEST_F(InteractionHelpersTest, WarningOverMainWindowShowsTwoLinesAndKeepsCallersText)
{
    // The height of a one-line box serves as the yardstick for the two-line box below, which
    // avoids depending on a particular font. The inner scope ends the first answerer before the
    // second is created.
    int nOneLineHeight = 0;
    {
        BoxAnswerer answer;
        ShowWarningMessage(CMString("First sentence."), 0);
        nOneLineHeight = answer.Seen().nTextHeight;
    }
    window->setCursor(Qt::WaitCursor);
    const CMString message("First sentence.@@Second sentence.");
    BoxAnswerer answer;
    ShowWarningMessage(message, 7);
    ASSERT_EQ(answer.Count(), 1);
    ASSERT_FALSE(answer.TimedOut());
    const uitest::BoxSeen& seen = answer.Seen();
    EXPECT_EQ(seen.text, QStringLiteral("First sentence.\rSecond sentence."));
    // The marks are replaced in the displayed text only; the caller's string must keep its @@.
    EXPECT_EQ(message, CMString("First sentence.@@Second sentence."));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.title.isEmpty());
    EXPECT_EQ(seen.pParent, window.get());
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
    EXPECT_GT(seen.nTextHeight, nOneLineHeight) << "the text should take two lines";
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InteractionHelpersTest, InformationHasNoParentAndRestoresCursor)
{
    window->setCursor(Qt::WaitCursor);
    BoxAnswerer answer;
    // The second argument must show up nowhere: the title is checked to be empty and the text to
    // hold just the first argument.
    ShowInformationMessage(CMString("Saved.@@Done."), CMString("unused"));
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Seen().text, QStringLiteral("Saved.\rDone."));
    EXPECT_EQ(answer.Seen().icon, QMessageBox::Information);
    EXPECT_EQ(answer.Seen().pParent, nullptr);
    EXPECT_TRUE(answer.Seen().title.isEmpty());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InteractionHelpersTest, YesNoQuestionAnswers)
{
    struct Case
    {
        QMessageBox::StandardButton press; // NoButton presses Escape
        bool bExpected;
    };
    // Escape counts as No, so dismissing the box never confirms the action. No is the default
    // button for the same outcome on Enter.
    const Case cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::NoButton, false}};
    for (const Case& c : cases) {
        window->setCursor(Qt::WaitCursor);
        BoxAnswerer answer(c.press);
        EXPECT_EQ(AskYesNoMessage(CMString("Delete?@@Really?"), 0), c.bExpected) << "button " << c.press;
        ASSERT_EQ(answer.Count(), 1);
        ASSERT_FALSE(answer.TimedOut());
        EXPECT_EQ(answer.Seen().text, QStringLiteral("Delete?\rReally?"));
        EXPECT_EQ(answer.Seen().icon, QMessageBox::Question);
        EXPECT_EQ(answer.Seen().pParent, nullptr);
        EXPECT_EQ(answer.Seen().buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(answer.Seen().defaultButton, QMessageBox::No);
        // A question leaves the cursor alone.
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    }
}

TEST_F(InteractionHelpersTest, YesNoCancelQuestionAnswers)
{
    struct Case
    {
        QMessageBox::StandardButton press; // NoButton presses Escape
        int nExpected;
    };
    // Escape and the Cancel button give the same answer, so callers need to handle three results,
    // not four.
    const Case cases[] = {{QMessageBox::Yes, kAnswerYes},
                          {QMessageBox::No, kAnswerNo},
                          {QMessageBox::Cancel, kAnswerCancel},
                          {QMessageBox::NoButton, kAnswerCancel}};
    for (const Case& c : cases) {
        BoxAnswerer answer(c.press);
        EXPECT_EQ(AskYesNoCancelMessage(CMString("Save changes?@@Unsaved work is lost."), 0), c.nExpected)
            << "button " << c.press;
        ASSERT_EQ(answer.Count(), 1);
        ASSERT_FALSE(answer.TimedOut());
        EXPECT_TRUE(answer.Seen().text.isEmpty());
        // Unlike the yes/no box, this one leaves the main text empty and carries the message as
        // informative text, without an icon. Line break marks are still replaced.
        EXPECT_EQ(answer.Seen().informativeText, QStringLiteral("Save changes?\rUnsaved work is lost."));
        EXPECT_EQ(answer.Seen().icon, QMessageBox::NoIcon);
        EXPECT_EQ(answer.Seen().pParent, nullptr);
        EXPECT_EQ(answer.Seen().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(answer.Seen().defaultButton, QMessageBox::Yes);
    }
}

TEST_F(InteractionHelpersTest, RangeWarningFillsTheBoundsInOrder)
{
    // Index 50 is the last slot of the 51-entry array, so the size given to the table below has to
    // be 51 for it to be reachable.
    gWarnings[50] = CMString("Enter a value between %d and %d.");
    for (int t = 0; t < 6; ++t)
        gTestTables[t] = {gWarnings, t == 5 ? 51 : 0};
    // The source has to be in place before the global list is created from it.
    CMStringList::SetTableSource(gTestTables, 6);
    CMStringList::CreateGlobal();
    BoxAnswerer answer;
    ShowRangeWarning(1, 99, 0);
    // The list is deleted before its source is withdrawn, and both happen before the assertions,
    // because a failing ASSERT returns from the test at once and would leave them behind.
    CMStringList::DeleteGlobal();
    CMStringList::SetTableSource(nullptr, 0);
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Seen().text, QStringLiteral("Enter a value between 1 and 99."));
    EXPECT_EQ(answer.Seen().icon, QMessageBox::Warning);
    EXPECT_EQ(answer.Seen().pParent, window.get());
}

// ---- Dialogs and widgets ----

TEST_F(InteractionHelpersTest, StayOnTopMakesATitledToolWindow)
{
    for (bool bFixed : {true, false}) {
        QWidget dialog;
        // Set beforehand so that the later check proves the helper removes the hint.
        dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
        SetDialogStayOnTop(&dialog, bFixed);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_EQ(dialog.windowType(), Qt::Tool) << bFixed;
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << bFixed;
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << bFixed;
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint)) << bFixed;
        EXPECT_EQ(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint), bFixed);
    }
    SetDialogStayOnTop(nullptr, true);
}

namespace {

// A dialog whose combo boxes and spin boxes sit at several depths, and two more below a plain object. A
// widget is never meant to have a plain object as parent, so those two are only looked at, never drawn, and
// are detached again before anything deletes them.
struct NestedForm
{
    NestedForm()
    {
        topCombo = new QComboBox(&dialog);
        auto* frame = new QFrame(&dialog);
        auto* group = new QGroupBox(frame);
        deepCombo = new QComboBox(group);
        deepSpin = new QSpinBox(group);
        holder = new QObject(&dialog);
        // QWidget hides QObject's setParent with its own, which accepts only widgets. The cast
        // reaches the base version, which takes a plain object.
        static_cast<QObject*>(&hiddenCombo)->setParent(holder);
        static_cast<QObject*>(&hiddenSpin)->setParent(holder);
    }
    ~NestedForm()
    {
        // Members are destroyed in reverse order, so dialog goes before the two hidden widgets and
        // deletes holder with its children. If still attached, the hidden widgets would be deleted
        // as heap objects although they are members of this struct.
        static_cast<QObject*>(&hiddenCombo)->setParent(nullptr);
        static_cast<QObject*>(&hiddenSpin)->setParent(nullptr);
    }
    QComboBox hiddenCombo;
    QSpinBox hiddenSpin;
    QWidget dialog;
    QObject* holder;
    QComboBox* topCombo;
    QComboBox* deepCombo;
    QSpinBox* deepSpin;
};

bool HasStyledDelegate(QComboBox* combo)
{
    return qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()) != nullptr;
}

} // namespace

TEST_F(InteractionHelpersTest, WalksReachNestedWidgetsButNotThroughPlainObjects)
{
    NestedForm form;
    // Makes sure a combo box does not start out with a styled delegate; otherwise the two checks
    // after the call would prove nothing.
    ASSERT_FALSE(HasStyledDelegate(form.deepCombo));
    ApplyComboStyledDelegates(&form.dialog);
    EXPECT_TRUE(HasStyledDelegate(form.topCombo));
    EXPECT_TRUE(HasStyledDelegate(form.deepCombo));

    ApplySpinBoxPrefixes(&form.dialog);
    EXPECT_EQ(form.deepSpin->prefix(), QStringLiteral("   "));
    EXPECT_TRUE(form.hiddenSpin.prefix().isEmpty());

    for (int i = 0; i < 25; ++i) {
        form.deepCombo->addItem(QString::number(i));
        form.hiddenCombo.addItem(QString::number(i));
    }
    // A value of 7 is neither Qt's default of 10 nor the 30 that 25 items would produce, so it
    // shows whether the walk touched this combo box.
    form.hiddenCombo.setMaxVisibleItems(7);
    ApplyComboMaxVisibleItems(&form.dialog);
    EXPECT_EQ(form.deepCombo->maxVisibleItems(), 30);
    EXPECT_EQ(form.topCombo->maxVisibleItems(), 10);
    EXPECT_EQ(form.hiddenCombo.maxVisibleItems(), 7);

    ApplyComboStyledDelegates(nullptr);
    ApplyComboMaxVisibleItems(nullptr);
    ApplySpinBoxPrefixes(nullptr);
}

TEST_F(InteractionHelpersTest, ComboMaxVisibleItemsInWholeTens)
{
    // Pairs of item count and expected limit. The limit is the next multiple of ten strictly above
    // the count: 9 gives 10, but 10 already gives 20, and an empty box still gets 10.
    const int cases[][2] = {{0, 10}, {9, 10}, {10, 20}, {19, 20}, {25, 30}};
    for (const auto& c : cases) {
        QComboBox combo;
        for (int i = 0; i < c[0]; ++i)
            combo.addItem(QString::number(i));
        SetComboMaxVisibleItems(&combo);
        EXPECT_EQ(combo.maxVisibleItems(), c[1]) << c[0] << " items";
    }
}

namespace {

// Slots named on_<object name>_<signal>, to be matched against the child widgets. Q_OBJECT makes
// them visible to the meta-object system, which is why the generated moc file is included at the
// end.
class SlotReceiver : public QObject
{
    Q_OBJECT
public:
    int nClicked = 0;
    QString lastText;
    int nValueChanges = 0;

public slots:
    void on_okButton_clicked() { ++nClicked; }
    void on_nameEdit_textChanged(const QString& text) { lastText = text; }
    // The spin box has no argument-less valueChanged; the one with an int argument serves.
    void on_countSpin_valueChanged() { ++nValueChanges; }
    // No child is called ghost, so this slot exists to provoke the one expected warning.
    void on_ghost_clicked() {}
};

// A Qt message handler is a plain function and cannot capture anything, so it collects into a
// global that the test clears first.
QStringList gWarningsSeen;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        gWarningsSeen << message;
}

} // namespace

TEST_F(InteractionHelpersTest, ConnectChildSlotsByNameFollowsTheNamingRule)
{
    QWidget source;
    // The button and the spin box sit inside the frame and the line edit directly under the
    // source, so the search has to go deeper than the immediate children.
    auto* frame = new QFrame(&source);
    auto* ok = new QPushButton(frame);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* edit = new QLineEdit(&source);
    edit->setObjectName(QStringLiteral("nameEdit"));
    auto* spin = new QSpinBox(frame);
    spin->setObjectName(QStringLiteral("countSpin"));
    SlotReceiver receiver;

    gWarningsSeen.clear();
    // The collecting handler is in place just for the connecting call, so warnings from elsewhere
    // do not enter the count, and the previous handler is put back right after.
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    ConnectChildSlotsByName(&source, &receiver);
    qInstallMessageHandler(previous);

    ok->click();
    edit->setText(QStringLiteral("Flute"));
    spin->setValue(3);
    // A count of exactly one also rules out a slot that was connected twice.
    EXPECT_EQ(receiver.nClicked, 1);
    EXPECT_EQ(receiver.lastText, QStringLiteral("Flute"));
    EXPECT_EQ(receiver.nValueChanges, 1);
    ASSERT_EQ(gWarningsSeen.size(), 1);
    EXPECT_EQ(gWarningsSeen.first(),
              QStringLiteral("QMetaObject::connectSlotsByName: No matching signal for on_ghost_clicked()"));

    ConnectChildSlotsByName(nullptr, &receiver);
}

TEST_F(InteractionHelpersTest, SelectColorTakesOnlyAValidPick)
{
    struct Case
    {
        bool bAccept;
        bool bResult;
        CMColorRef expected;
    };
    const Case cases[] = {{true, true, CMColorRef(10, 20, 30)}, {false, false, CMColorRef(200, 100, 50)}};
    for (const Case& c : cases) {
        QString title;
        QColor initial;
        // Starts as true, the opposite of what is expected, so the check fails if the callback
        // never ran.
        bool bNative = true;
        // Runs while SelectColor is blocked in its dialog. Title, starting color and options are
        // copied out here because they are checked after the call has returned.
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            initial = dialog->currentColor();
            bNative = !dialog->testOption(QColorDialog::DontUseNativeDialog);
            // Set before rejecting too, so the cancelled case proves that a color picked in the
            // dialog does not reach the caller: 200, 100, 50 must remain.
            dialog->setCurrentColor(QColor(10, 20, 30));
            if (c.bAccept)
                dialog->accept();
            else
                dialog->reject();
        });
        CMColorRef color(200, 100, 50);
        EXPECT_EQ(SelectColor(&color), c.bResult);
        EXPECT_EQ(color, c.expected);
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(title, QStringLiteral("Select Color"));
        EXPECT_EQ(initial, QColor(200, 100, 50));
        EXPECT_FALSE(bNative);
    }
}

// ---- Desktop ----

TEST_F(InteractionHelpersTest, DesktopRectHasInclusiveEdges)
{
    const QRect rect = GetDesktopQRect();
    ASSERT_GT(rect.width(), 0);
    EXPECT_EQ(rect.topLeft(), QPoint(0, 0));
    const CMRect desktop = GetDesktopRect();
    EXPECT_EQ(desktop.left(), 0);
    // The right and bottom edges are the last pixels inside the desktop, so a width of 1920 gives
    // a right edge of 1919, while GetDesktopWidth still returns 1920.
    EXPECT_EQ(desktop.right(), rect.width() - 1);
    EXPECT_EQ(desktop.bottom(), rect.height() - 1);
    EXPECT_EQ(GetDesktopWidth(), rect.width());
    EXPECT_EQ(GetDesktopHeight(), rect.height());
}

// ---- Plane geometry ----

TEST(PlaneGeometry, LineAngleMeasuresWithYUp)
{
    const float kHalfPi = 1.5707964f;
    struct Case
    {
        CMPoint a, b;
        float fExpected;
    };
    // Screen y grows downwards, so going from (0, 0) to (0, 10) points down and gives minus half
    // pi, while (10, -10) points up and right and gives a quarter pi. Straight left is plus pi,
    // not minus, and two equal points count as straight up.
    const Case cases[] = {
        {{0, 0}, {0, 10}, -kHalfPi}, {{0, 10}, {0, 0}, kHalfPi},          {{0, 0}, {10, 0}, 0.0f},
        {{5, 5}, {5, 5}, kHalfPi},   {{0, 0}, {10, -10}, kHalfPi / 2.0f}, {{0, 0}, {-10, 0}, 3.1415927f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetLineAngle(c.a, c.b), c.fExpected, 1e-6f)
            << "(" << c.a.x() << "," << c.a.y() << ") to (" << c.b.x() << "," << c.b.y() << ")";
}

TEST(PlaneGeometry, PointDistanceTruncates)
{
    struct Case
    {
        CMPoint a, b;
        int nExpected;
    };
    // The last pair tells truncation from rounding: the square root of 13 is about 3.61, which
    // must give 3 and not 4.
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5},   {{0, 0}, {1, 1}, 1}, {{2, 5}, {2, -3}, 8},
        {{-4, 1}, {6, 1}, 10}, {{0, 0}, {2, 3}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPointDistance(c.a, c.b), c.nExpected);
    EXPECT_NEAR(GetPointDistanceF(CMPoint(0, 0), CMPoint(1, 1)), 1.4142135f, 1e-6f);
}

TEST(PlaneGeometry, OrderingAndSwapping)
{
    // Two inputs followed by the expected pair in ascending order; equal and already sorted values
    // stay as they are.
    const int pairs[][4] = {{5, 3, 3, 5}, {3, 3, 3, 3}, {-1, 2, -1, 2}};
    for (const auto& p : pairs) {
        int a = p[0], b = p[1];
        SortPair(&a, &b);
        EXPECT_EQ(a, p[2]);
        EXPECT_EQ(b, p[3]);
    }
    int x = 1, y = 2;
    SwapInts(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    CMPoint p(1, 2), q(3, 4);
    SwapPoints(&p, &q);
    EXPECT_EQ(p, CMPoint(3, 4));
    EXPECT_EQ(q, CMPoint(1, 2));

    // The axes are sorted independently. Here just the x values trade places, and in the second
    // case just the y values, so swapping whole points would fail both.
    CMPoint topLeft(10, 2), bottomRight(4, 8);
    NormalizeCorners(&topLeft, &bottomRight);
    EXPECT_EQ(topLeft, CMPoint(4, 2));
    EXPECT_EQ(bottomRight, CMPoint(10, 8));
    topLeft = CMPoint(1, 9);
    bottomRight = CMPoint(5, 3);
    NormalizeCorners(&topLeft, &bottomRight);
    EXPECT_EQ(topLeft, CMPoint(1, 3));
    EXPECT_EQ(bottomRight, CMPoint(5, 9));
}

#include "InteractionHelpersTest.moc"
