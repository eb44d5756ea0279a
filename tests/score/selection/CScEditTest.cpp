/*
 * Drives the edit state of a score: the object being placed with the pointer, the object suspended
 * by a later tool, and the in-place editors. The editors come from a registered widget host, which
 * the tests replace with one that logs each opening, commit and closing, so that their order can
 * be compared. The host is registered after the base fixture is set up. On the way down the open
 * editors are closed first and the host is unregistered next, because the editors write into the
 * host's log.
 */
#include "SelectionFixture.h"

#include "score/barattributes/CScClefMsg.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/services/ScEditWidgets.h"

#include "../barattributes/SignatureDrawing.h"
#include "kit/InkCanvas.h"

#include <QPoint>
#include <QStringList>

namespace {

// Editors that say what happens to them, in one log.
class RecordingEditor : public kit::PassiveInPlaceEditor
{
public:
    RecordingEditor(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    // The destructor and CloseEdit write different words, so the log tells an editor that was
    // committed and then destroyed from one that was destroyed without a commit.
    ~RecordingEditor() override { m_log->append(m_name + " closed"); }
    void CloseEdit() override { m_log->append(m_name + " committed"); }

private:
    QStringList* m_log;
    QString m_name;
};

class RecordingWidgets : public ScEditWidgets
{
public:
    void HideCaretAndRefreshViews() override {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        // Indexed directly with the kind of the request, so the names must stay in the order of
        // the kind values.
        static const char* const kNames[] = {"text", "lyric", "chord symbol", "expression", "dynamic", "staff name",
                                             "strip"};
        log.append(QString(kNames[request.nKind]) + " opened");
        // The editor gets a pointer to this object's log and writes to it from its destructor, so
        // the host must outlive the editors it hands out.
        return new RecordingEditor(&log, kNames[request.nKind]);
    }
    QStringList log;
};

class CScEditTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        ScEditWidgets::Register(&widgets);
    }
    void TearDown() override
    {
        // The editors log into the widgets, which go before the score.
        Edit()->CloseEditWidgets();
        // The registration points to a member of this fixture and would dangle for the next test
        // if it stayed.
        ScEditWidgets::Reset();
        SelectionTest::TearDown();
    }
    CScEdit* Edit() { return score.GetEdit(); }

    RecordingWidgets widgets;
};

TEST_F(CScEditTest, TheEditStatusCommandStartsAQuarterChordOutsideTheHistory)
{
    const int before = Steps();
    ASSERT_FALSE(score.IsEditStatus());
    Edit()->ResumeEdit();
    auto* chord = qobject_cast<CScStem*>(Edit()->GetEditObject());
    ASSERT_NE(chord, nullptr);
    EXPECT_TRUE(score.IsEditStatus());
    // Type 3 is the quarter. With no dots and a single head, this is the chord that a first resume
    // creates when no earlier object is suspended.
    EXPECT_EQ(chord->GetNoteType(), 3);
    EXPECT_EQ(chord->GetDotCount(), 0);
    ASSERT_EQ(chord->GetNoteHeadCount(), 1);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetVelocity(), 64);
    EXPECT_TRUE(chord->IsNoUndoable());
    EXPECT_TRUE(chord->GetFirstNoteHead()->IsNoUndoable());

    // It follows the mouse over the pages: a move puts it under the page under the pointer.
    QPoint onPage(pages[1]->GetAbsolutePos().x() + 200, pages[1]->GetAbsolutePos().y() + 300);
    Edit()->MouseMove(nullptr, &onPage, 0);
    EXPECT_EQ(chord->GetSuperObject(), pages[1]);
    QPoint nowhere(-100000, -100000);
    // A point outside the pages is refused and leaves the chord under the page it was last on.
    EXPECT_FALSE(Edit()->MouseMove(nullptr, &nowhere, 0)) << "outside every page before editing started";
    EXPECT_EQ(chord->GetSuperObject(), pages[1]);
    EXPECT_EQ(Steps(), before) << "nothing of it enters the history";
}

TEST_F(CScEditTest, ASecondToolSuspendsTheFirstAndTheCommandTakesItBack)
{
    CScObject* first = Edit()->BeginCreateObject(&CScClefMsg::staticMetaObject);
    QPointer<CScObject> second = Edit()->BeginCreateObject(&CScClefMsg::staticMetaObject);
    // There is a single place for a suspended object, so each new tool replaces what it held:
    // first the first clef, then the second one when the chord is begun.
    EXPECT_EQ(Edit()->GetSuspendedObject(), first);
    EXPECT_EQ(Edit()->GetEditObject(), second.data());
    Edit()->BeginCreateObject(&CScStem::staticMetaObject);
    EXPECT_EQ(Edit()->GetSuspendedObject(), second.data());
    Edit()->EndEdit(true);
    EXPECT_FALSE(score.IsEditStatus());
    // Ending the edit suspended the chord in its turn, so it is the chord that comes back and not
    // the clef suspended before it.
    Edit()->ResumeEdit();
    EXPECT_TRUE(Edit()->GetEditObject()->IsKindOf(ScKind::kStem)) << "the most recently suspended";
    // A head is a target only while a chord is placed.
    CScStem* chord = AddChord(Bar(0, 1), 0, {30});
    score.SetEditTarget(chord->GetFirstNoteHead(), false);
    EXPECT_EQ(score.GetEditTarget(), chord->GetFirstNoteHead());
    EXPECT_TRUE(score.IsInputCursorActive());
    // Changing to a clef tool is enough to make the same head unacceptable: the target then reads
    // null.
    Edit()->BeginCreateObject(&CScClefMsg::staticMetaObject);
    score.SetEditTarget(chord->GetFirstNoteHead(), false);
    EXPECT_EQ(score.GetEditTarget(), nullptr);
}

TEST_F(CScEditTest, TheObjectBeingPlacedIsDrawnInTheEditViewWhereThePointerIs)
{
    PrepareMusicDrawing();
    kit::Canvas canvas(400, 400);
    Edit()->SetEditViewDC(canvas.DC());
    Edit()->ResumeEdit();
    const CMPoint page = pages[0]->GetAbsolutePos();
    // 800 units from the page's corner, at 4 units to a pixel, are 200 pixels on the canvas, which
    // is where the ink is looked for.
    QPoint at(page.x() + 800, page.y() + 800);
    Edit()->MouseMove(nullptr, &at, 0);
    const QImage& image = canvas.Finish();
    const QRect ink = kit::InkBounds(image);
    // An empty image has no usable centre, so this stops before the distance is measured.
    ASSERT_FALSE(ink.isNull()) << "the chord follows the pointer";
    // 4 units to a pixel: the head stands near (200, 200) of the canvas.
    EXPECT_LT((ink.center() - QPoint(200, 200)).manhattanLength(), 60);
    kit::SaveTestImage(image);
}

TEST_F(CScEditTest, APressWithAClefToolClearsTheSelection)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {30});
    Select()->SelectObject(chord, 0, true);
    Edit()->BeginCreateObject(&CScClefMsg::staticMetaObject);
    QPoint onPage(pages[0]->GetAbsolutePos().x() + 200, pages[0]->GetAbsolutePos().y() + 300);
    // The press falls on an empty spot of the page. Both the selection and the chord's own flag
    // are checked, as the two could disagree.
    Edit()->MouseDown(nullptr, &onPage, 0);
    EXPECT_FALSE(Select()->IsAnySelected());
    EXPECT_FALSE(chord->IsSelected());
}

TEST_F(CScEditTest, OpeningAnEditorCommitsTheOpenOneTheTextEditorToo)
{
    Edit()->OpenLyricEdit(Bar(0, 1), 0, 0, 100, nullptr);
    EXPECT_NE(Edit()->GetLyricEdit(), nullptr);
    EXPECT_NE(Edit()->GetLyricCtrl(), nullptr);
    widgets.log.clear();
    Edit()->OpenDynamicEdit(CMPoint(10, 10), Bar(0, 1), nullptr, 100);
    // The old editor is committed and gone before the new one opens, so what was typed is stored
    // first. The strip that came with the lyric editor is closed without a commit of its own.
    EXPECT_EQ(widgets.log, (QStringList{"lyric committed", "lyric closed", "strip closed", "dynamic opened"}));
    EXPECT_EQ(Edit()->GetActiveEditWidget(), Edit()->GetDynamicEdit());

    // Text typed before a click elsewhere, a zoom or a page change is kept.
    Edit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    widgets.log.clear();
    Edit()->CloseEditWidgets();
    EXPECT_EQ(widgets.log, (QStringList{"text committed", "text closed"}));
    EXPECT_EQ(Edit()->GetActiveEditWidget(), nullptr);

    // Without a chord symbol or its carrier nothing opens and the open editor stays.
    Edit()->OpenExpressionEdit(CMPoint(0, 0), nullptr, 100);
    // The missing chord symbol has to be noticed before the open editor is closed; otherwise the
    // expression editor would be lost with nothing opened in its place.
    Edit()->OpenChordSymbolEdit(Bar(0, 1), nullptr, 100, false);
    EXPECT_EQ(Edit()->GetActiveEditWidget(), Edit()->GetExpressionEdit());
}

TEST_F(CScEditTest, WithoutTheEditorNothingOpens)
{
    // A program without editor widgets says so by registering the headless host.
    HeadlessScEditWidgets headless;
    // Registering replaces the host set in SetUp. That is why unregistering the old one fails
    // below while the headless one succeeds, which also has to happen before this local object
    // goes out of scope.
    ScEditWidgets::Register(&headless);
    Edit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    EXPECT_EQ(Edit()->GetActiveEditWidget(), nullptr);
    EXPECT_FALSE(ScEditWidgets::Unregister(&widgets));
    EXPECT_TRUE(ScEditWidgets::Unregister(&headless));
    EXPECT_EQ(ScEditWidgets::GetRegistered(), nullptr);
}

} // namespace
