// The score's collectors of objects by kind, which the selection commands and the clean-up passes use.
#include "ScoreWalksFixture.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScSelect.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/services/ScEditWidgets.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// Editors that log what is asked of them.
class LoggingEditor : public kit::PassiveInPlaceEditor
{
public:
    // The log is borrowed and written to even in the destructor, so it must outlive the editor.
    explicit LoggingEditor(QStringList* log) : m_log(log) {}
    // Destruction and CloseEdit leave different words, so the log shows whether the text was
    // committed before the editor went away.
    ~LoggingEditor() override { m_log->append(QStringLiteral("closed")); }
    void CloseEdit() override { m_log->append(QStringLiteral("committed")); }

private:
    QStringList* m_log;
};

// Takes the place of the real edit widgets: it keeps every request it answers with an editor and
// lets those editors write to the same log, which gives one sequence of opening, committing and
// closing.
class LoggingWidgets : public ScEditWidgets
{
public:
    void HideCaretAndRefreshViews() override {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        // A lyric strip gets no editor and leaves no entry, so the tests see only the requests for
        // the other editor kinds.
        if (request.nKind == ScEditorRequest::kLyricStrip)
            return nullptr;
        // A load-only request of kind 1 at time 480 for verse 2 reads "opened 1 at 480 verse 2 to
        // load".
        log.append(QStringLiteral("opened %1 at %2 verse %3%4")
                       .arg(request.nKind)
                       .arg(request.nTime)
                       .arg(request.nVerse)
                       .arg(request.bLoadOnly ? QStringLiteral(" to load") : QString()));
        requests.append(request);
        // The caller has to delete the editor; the "closed" entry is the proof that it did. The
        // editor points at this object's log, so the widgets must live longer than it does.
        return new LoggingEditor(&log);
    }
    QStringList log;
    QVector<ScEditorRequest> requests;
};

// Builds a two-part, four-bar score with three texts on its first page and three in one bar. Kinds
// 2 and 10 occur in both places, so a search that looks in the wrong place returns the wrong
// objects and not merely an empty list.
class CollectByKindTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_score = kit::MakeNewScore({"Flute", "Oboe"}, 4);
        m_page = m_score->GetFirstPageWithSystem();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null page.
        ASSERT_NE(m_page, nullptr);
        ASSERT_GT(m_page->GetSystemCount(), 0);
        for (int kind : {4, 10, 2})
            m_pageTexts.append(AddText(m_page, kind));
        for (int kind : {1, 2, 10})
            m_barTexts.append(AddText(m_score->GetStaffAt(1)->GetBarAt(2), kind));
    }

    // The list serves as the text's parent and as its container. The cast is unchecked, so pass
    // only objects that really are object lists, such as a page or a bar.
    static CScTextMsg* AddText(CScObject* list, int kind)
    {
        auto* text = new CScTextMsg(list);
        text->SetKind(static_cast<unsigned char>(kind));
        static_cast<CScObjectList*>(list)->AddSubObject(text);
        return text;
    }

    // Starts from an empty list on each call, because the collector appends to the list it is
    // given.
    QList<CScObject*> Collect(int textKind)
    {
        QList<CScObject*> found;
        m_score->CollectObjectsOfKind(ScKind::kText, textKind, &found);
        return found;
    }

    QList<CScObject*> CollectOnPage(int textKind)
    {
        QList<CScObject*> found;
        m_score->CollectPageObjectsOfKind(m_page, ScKind::kText, textKind, &found);
        return found;
    }

    // Owns the score; the raw pointers below lead into its tree and are valid only as long as it
    // lives.
    std::unique_ptr<CScScore> m_score;
    CScPage* m_page = nullptr;
    QList<CScObject*> m_pageTexts; // kinds 4, 10, 2 on the page
    QList<CScObject*> m_barTexts;  // kinds 1, 2, 10 in a bar
};

// A page kind is looked for on the pages, of that text kind only; any other kind takes every text of the
// bars, whatever its text kind (the page text of kind 2 is never found: kind 2 is looked for in bars).
TEST_F(CollectByKindTest, PageKindsAreLookedForOnPagesAndOthersTakeEveryBarText)
{
    EXPECT_EQ(Collect(4), (QList<CScObject*>{m_pageTexts[0]}));
    EXPECT_EQ(Collect(10), (QList<CScObject*>{m_pageTexts[1]}));
    // No text has kind 9 and -1 is no kind at all, yet both yield all three bar texts: outside the
    // page kinds the number does not filter.
    for (int textKind : {1, 2, 9, -1})
        EXPECT_EQ(Collect(textKind), m_barTexts) << textKind;
    // Kind 7 is a page kind that no page text has, so the result is empty and does not fall back
    // to the bar texts.
    EXPECT_TRUE(Collect(7).isEmpty());
}

// One page's search keeps kind 10 for its bars.
TEST_F(CollectByKindTest, OnePageFindsItsTextsAndTheTextsOfTheBarsItShows)
{
    EXPECT_EQ(CollectOnPage(4), (QList<CScObject*>{m_pageTexts[0]}));
    // Collect(10) finds the page text of that kind over the whole score; the search of a single
    // page returns the bar texts for the same number.
    for (int textKind : {10, 2, -1})
        EXPECT_EQ(CollectOnPage(textKind), m_barTexts) << textKind;
}

TEST_F(CollectByKindTest, CollectingAppendsToWhatTheListHeld)
{
    QList<CScObject*> found;
    m_score->CollectObjectsOfKind(ScKind::kText, 4, &found);
    m_score->CollectObjectsOfKind(ScKind::kText, 1, &found);
    // The page text of the first call stays in front and the three bar texts follow, 1 + 3 = 4
    // entries.
    EXPECT_EQ(found, (QList<CScObject*>{m_pageTexts[0], m_barTexts[0], m_barTexts[1], m_barTexts[2]}));
}

TEST_F(CollectByKindTest, AnEmptyPageObjectCountsByItsCornerAndAnEmptyBarObjectNever)
{
    const CMPoint corner = m_pageTexts[0]->GetAbsoluteRect().TopLeft();
    // Both sorts of text must have empty rectangles here, or the search could hit them by their
    // area and the test would say nothing about the corner rule.
    ASSERT_TRUE(m_pageTexts[0]->GetAbsoluteRect().IsRectEmpty());
    ASSERT_TRUE(m_barTexts[0]->GetAbsoluteRect().IsRectEmpty());
    QList<CScObject*> found;
    // A square of ten units around the corner, so the corner point lies well inside it.
    m_score->CollectPageObjectsInRect(m_page, CMRect(corner.x() - 5, corner.y() - 5, corner.x() + 5, corner.y() + 5),
                                      &found);
    EXPECT_TRUE(found.contains(m_pageTexts[0]));
    for (CScObject* text : m_barTexts)
        EXPECT_FALSE(found.contains(text));
    found.clear();
    // The right edge, 5, lies left of the left edge, 10: a reversed rectangle finds nothing.
    m_score->CollectPageObjectsInRect(m_page, CMRect(10, 10, 5, 20), &found);
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(CollectByKindTest, OnlyHiddenChordsAndRestsCountAsHiddenNotes)
{
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    CScStem* hiddenChord = AddChord(bar, 0);
    CScStem* shownChord = AddChord(bar, 480);
    CScRest* hiddenRest = AddRest(bar, 960);
    hiddenChord->SetVisible(false);
    hiddenRest->SetVisible(false);
    // A hidden text, which must not turn up among the hidden notes.
    m_barTexts[0]->SetVisible(false);
    QList<CScObject*> found;
    m_score->CollectHiddenNotes(&found);
    EXPECT_EQ(found, (QList<CScObject*>{hiddenChord, hiddenRest}));
    EXPECT_FALSE(found.contains(shownChord));
}

TEST_F(CollectByKindTest, SelectingEveryTextTakesEachOnce)
{
    CScSelect* select = m_score->GetSelect();
    // Kinds 1 and 2 each find the same three bar texts, so selecting has to leave an object alone
    // when it is already selected. Toggling would drop it again, and blind appending would push
    // the total past 2 + 3 = 5.
    for (int kind = 0; kind <= 8; ++kind)
        m_score->SelectObjectsOfKind(ScKind::kText, kind);
    m_score->SelectObjectsOfKind(ScKind::kText, 10);
    // The page texts of kinds 4 and 10 and every bar text, once each though kinds 1 and 2 both find them; a
    // page kind is never looked for in bars, nor a bar kind on pages.
    EXPECT_EQ(select->GetSelectedCount(), 5);
    for (CScObject* text : {m_pageTexts[0], m_pageTexts[1], m_barTexts[0], m_barTexts[1], m_barTexts[2]})
        EXPECT_TRUE(text->IsSelected());
    EXPECT_FALSE(m_pageTexts[2]->IsSelected()) << "a page text of a bar kind";
}

// What the "Select all texts" command does: lyrics, expressions, chord symbols, texts of kinds 0 to 8 and
// of kind 10, inside one selection transaction, so one undo takes the whole selection back.
TEST_F(CollectByKindTest, SelectingAllTextsTakesEachOnceInOneStep)
{
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(0);
    QList<CScObject*> others;
    // The casts give the braced list one common element type, which the range loop needs.
    for (CScObject* object : {static_cast<CScObject*>(new CScLyricMsg(bar)),
                              static_cast<CScObject*>(new CScExpressionMsg(bar)),
                              static_cast<CScObject*>(new CScChordSymbolMsg(bar))}) {
        bar->AddSubObject(object);
        others.append(object);
    }
    CScSelect* select = m_score->GetSelect();
    // Empties the undo history, so that the last check can show that the selection added exactly
    // one step.
    m_score->GetActionManager()->Reset();

    CMString name(QStringLiteral("select"));
    // All the selecting below happens before EndProcess, which is what binds the calls into one
    // undo step.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OSel"), m_score.get(), &name, true));
    m_score->SelectObjectsOfKind(ScKind::kLyric, -1);
    m_score->SelectObjectsOfKind(ScKind::kExpression, -1);
    m_score->SelectObjectsOfKind(ScKind::kChordSymbol, -1);
    for (int kind = 0; kind <= 8; ++kind)
        m_score->SelectObjectsOfKind(ScKind::kText, kind);
    m_score->SelectObjectsOfKind(ScKind::kText, 10);
    CScActionProcess::EndProcess(true, m_score.get(), nullptr, false);

    QList<CScObject*> expected = others;
    // Three bar objects, two page texts and three bar texts make eight.
    expected << m_pageTexts[0] << m_pageTexts[1] << m_barTexts[0] << m_barTexts[1] << m_barTexts[2];
    EXPECT_EQ(select->GetSelectedCount(), expected.size());
    for (CScObject* object : expected)
        EXPECT_TRUE(select->IsObjectSelected(object));
    EXPECT_FALSE(select->IsObjectSelected(m_pageTexts[2])) << "a page text of a bar kind";

    m_score->Undo();
    EXPECT_EQ(select->GetSelectedCount(), 0);
    // Nothing is left to undo after a single Undo, so none of the calls recorded a step of its
    // own.
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
}

TEST_F(CollectByKindTest, ATextOrLyricPassesThroughItsEditorAndOtherObjectsDoNot)
{
    LoggingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    auto* lyric = new CScLyricMsg(bar);
    bar->AddSubObject(lyric);
    lyric->SetTimePosition(480);
    lyric->SetVerse(2);
    auto* expression = new CScExpressionMsg(bar);
    bar->AddSubObject(expression);

    m_score->PassTextThroughEditor(lyric);
    ASSERT_EQ(widgets.requests.size(), 1);
    EXPECT_EQ(widgets.requests[0].pBar, bar);
    EXPECT_EQ(widgets.requests[0].pObject, lyric);
    // The editor is opened only to load the text, committed through CloseEdit and then deleted, in
    // that order.
    EXPECT_EQ(widgets.log, (QStringList{QStringLiteral("opened 1 at 480 verse 2 to load"),
                                        QStringLiteral("committed"), QStringLiteral("closed")}));

    widgets.log.clear();
    m_score->PassTextThroughEditor(m_pageTexts[0]);
    // Only the log was cleared; the requests pile up, so this one is the second, at index 1.
    ASSERT_EQ(widgets.requests.size(), 2);
    EXPECT_EQ(widgets.requests[1].pObject, m_pageTexts[0]);
    // A text asks for editor kind 0, a lyric for kind 1; time and verse are 0 for the page text.
    EXPECT_EQ(widgets.log, (QStringList{QStringLiteral("opened 0 at 0 verse 0 to load"),
                                        QStringLiteral("committed"), QStringLiteral("closed")}));

    widgets.log.clear();
    m_score->PassTextThroughEditor(expression);
    EXPECT_TRUE(widgets.log.isEmpty());
    // Done while widgets still exists, since the registration holds the address of this local.
    ScEditWidgets::Reset();
}

TEST_F(CollectByKindTest, NothingIsSelectedDuringInPlaceEditing)
{
    m_score->SetEditStatusObject(m_barTexts[0]);
    ASSERT_TRUE(m_score->IsEditStatus());
    // Kind 4 would find the first page text at any other time, so a count of 0 is due to the edit
    // status alone.
    m_score->SelectObjectsOfKind(ScKind::kText, 4);
    EXPECT_EQ(m_score->GetSelect()->GetSelectedCount(), 0);
}

} // namespace
