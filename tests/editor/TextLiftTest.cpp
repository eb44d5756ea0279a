// Texts kept clear of the bar numbers while the view paints: a text that a bar-number object would cover
// goes up over it and comes back down when the number object is removed; a text the number does not meet
// stays where it is.
#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorHost.h"
#include "musicxml/CMusicXML3.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CScTextMsg.h"

namespace {

// The view's own bar-number labels stay off, so only the score's bar-number objects count.
class NoLabelsHost : public HeadlessEditorHost
{
public:
    bool GetState_MeasNumVisible() const override { return false; }
};

class TextLiftTest : public editortest::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        EditorHost::Register(&m_host);
        m_pScore = MakePagedScore(1);
        Attach(m_pScore.get());
        m_pColumn = m_pScore->GetPartList()->GetGuideStaff()->GetGuideBarAt(kBar);
        m_pBar = m_pColumn->GetFirstVisibleBar();
        ASSERT_NE(m_pBar, nullptr);
    }
    void TearDown() override
    {
        frame->DeleteDocument();
        kit::UseHeadless<EditorHost, HeadlessEditorHost>();
        EditorTest::TearDown();
    }

    CScBarNumberMsg* AddNumber()
    {
        auto* number = new CScBarNumberMsg(m_pColumn);
        m_pColumn->AddSubObject(number);
        return number;
    }
    // A text of 60 x 24 model units whose top stands y units from the top of its bar.
    CScTextMsg* AddText(int y)
    {
        auto* text = new CScTextMsg(m_pBar);
        text->SetText(CMString(QStringLiteral("Allegro")));
        text->SetWidth(60);
        text->SetHeight(24);
        text->SetPosX(20);
        text->SetPosY(m_pBar->GetBoundRect().top() + y);
        m_pBar->AddSubObject(text);
        return text;
    }
    void Paint() { View()->grab(); }

    static constexpr int kBar = 2;
    NoLabelsHost m_host;
    std::unique_ptr<CScScore> m_pScore;
    CScGuideBar* m_pColumn = nullptr;
    CScBar* m_pBar = nullptr;
};

} // namespace

TEST_F(TextLiftTest, ATextLiftedAboveABarNumberMovesBackDownWhenTheNumberIsRemoved)
{
    CScBarNumberMsg* number = AddNumber();
    // The number stands on the bar (40 units of a 10-point font); the text reaches into it.
    CScTextMsg* text = AddText(-30);
    const int placed = text->GetPosY();
    Paint();
    EXPECT_LT(text->GetPosY(), placed);
    EXPECT_EQ(text->GetPosY() + text->GetBarNumberLift(), placed);
    EXPECT_LE(text->GetPosY() + 24, m_pBar->GetBoundRect().top() - 40) << "the text stands over the number";

    // Painting again lifts nothing more.
    const int lifted = text->GetPosY();
    Paint();
    EXPECT_EQ(text->GetPosY(), lifted);

    m_pColumn->RemoveSubObject(number, true);
    Paint();
    // Its stored place is the one it was given; the drawing may still move its letters (wider and taller
    // than this fixture's frame) off the staff lines, which is the mark placement's business.
    EXPECT_EQ(text->GetPosY() - text->GetPlacementShiftY(), placed);
    EXPECT_EQ(text->GetBarNumberLift(), 0);
}

// The number only pushes what it meets; texts under it or far above it keep their places.
TEST_F(TextLiftTest, OnlyATextTheNumberMeetsMoves)
{
    AddNumber();
    const struct
    {
        int nTop;
        bool bMoves;
    } cases[] = {{-30, true}, {-50, true}, {10, false}, {200, false}, {-200, false}};
    QList<CScTextMsg*> texts;
    for (const auto& c : cases)
        texts << AddText(c.nTop);
    Paint();
    for (int i = 0; i < texts.size(); ++i) {
        const int placed = m_pBar->GetBoundRect().top() + cases[i].nTop;
        // The lift moves the stored place; the drawing may still move a text off the staff lines or off
        // another text, which is the mark placement's business and not the number's.
        const int stored = texts[i]->GetPosY() - texts[i]->GetPlacementShiftY();
        EXPECT_EQ(stored != placed, cases[i].bMoves) << cases[i].nTop;
    }
}

// The view's own number labels push texts too, but only while they are shown: the text keeps its lift and
// comes back down once the labels are switched off.
TEST_F(TextLiftTest, TheViewsNumberLabelPushesATextUpUntilTheLabelsGo)
{
    kit::UseHeadless<EditorHost, HeadlessEditorHost>();
    CScTextMsg* text = AddText(-200);
    text->SetHeight(200);
    const int placed = text->GetPosY();
    Paint();
    const QRect label = View()->GetDrawnBarNumberRect(m_pBar);
    ASSERT_FALSE(label.isEmpty());
    Paint();
    EXPECT_LT(text->GetPosY(), placed);
    EXPECT_EQ(text->GetPosY() + text->GetBarNumberLift(), placed);
    CMRect shown(0, 0, 60, 200);
    shown.OffsetRect(text->GetPosX(), text->GetPosY());
    shown.OffsetRect(CScPage::GetBarOriginOnPage(m_pBar));
    CScPage* page = m_pScore->GetPage(0);
    shown.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
    View()->GetMDC()->LPtoDP(&shown);
    EXPECT_LT(shown.bottom(), label.top());

    // Painting again lifts nothing more.
    const int lifted = text->GetPosY();
    Paint();
    EXPECT_EQ(text->GetPosY(), lifted);

    EditorHost::Register(&m_host);
    Paint();
    Paint();
    EXPECT_EQ(text->GetPosY(), placed);
    EXPECT_EQ(text->GetBarNumberLift(), 0);
}

// A zoom moves the view's number labels; the first paint at the new zoom lifts the text clear of the label
// where it is drawn in that paint, and the next paint moves nothing. Lifted by the labels of the paint
// before (drawn at the old zoom), the text jumped at the next paint, and the partial redraw that followed
// left a copy of it where it had stood until the view was scrolled.
TEST_F(TextLiftTest, AfterAZoomTheFirstPaintLiftsTheTextWhereTheNextLeavesIt)
{
    kit::UseHeadless<EditorHost, HeadlessEditorHost>();
    CScTextMsg* text = AddText(-200);
    text->SetHeight(200);
    Paint();
    Paint();
    for (const int zoom : {200, 150, 100}) {
        SCOPED_TRACE(zoom);
        View()->OnCmd_ChangeZoom(zoom);
        ASSERT_EQ(View()->GetZoomPercent(), zoom);
        Paint();
        const int first = text->GetPosY();
        const QRect label = View()->GetDrawnBarNumberRect(m_pBar);
        ASSERT_FALSE(label.isEmpty());
        CMRect shown(0, 0, 60, 200);
        shown.OffsetRect(text->GetPosX(), text->GetPosY());
        shown.OffsetRect(CScPage::GetBarOriginOnPage(m_pBar));
        CScPage* page = m_pScore->GetPage(0);
        shown.OffsetRect(page->GetBasePosX(), page->GetBasePosY());
        View()->GetMDC()->LPtoDP(&shown);
        EXPECT_FALSE(label.top() >= shown.top() && label.top() <= shown.bottom())
            << "the label meets the text";
        Paint();
        EXPECT_EQ(text->GetPosY(), first) << "the second paint moved the text";
    }
}

// A lift is the text's own business: the place the mark placement derives for it is not folded into the
// stored place, so that the stored place moves by the lift alone.
TEST_F(TextLiftTest, ALiftMovesTheStoredPlaceByTheLiftAlone)
{
    AddNumber();
    CScTextMsg* text = AddText(-30);
    text->SetPlacementShiftY(-7);
    const int stored = text->GetPosY() - text->GetPlacementShiftY();
    Paint();
    ASSERT_GT(text->GetBarNumberLift(), 0);
    EXPECT_EQ(text->GetPosY() - text->GetPlacementShiftY() + text->GetBarNumberLift(), stored);
}

// A number the score shows through its alias pushes the text from where it is drawn, high over the staff.
TEST_F(TextLiftTest, ATextMeetingTheDrawnNumberStandsAboveIt)
{
    m_pScore->GetHeadView()->SetViewFlag0(true);
    CScBarNumberMsg* number = AddNumber();
    number->CreateAliases();
    CScGuideMsgAlias* alias = number->FindAliasIn(m_pBar);
    ASSERT_NE(alias, nullptr);
    CMRect drawn = alias->GetBoundRect();
    ASSERT_FALSE(drawn.IsRectEmpty());
    drawn.OffsetRect(alias->GetPosX(), alias->GetPosY());
    CScTextMsg* text = AddText(0);
    text->SetPosX(drawn.left());
    text->SetPosY(drawn.CenterPoint().y());
    Paint();
    EXPECT_LE(text->GetPosY() + 24, drawn.top()) << "the text stands over the number as it is drawn";
}

// A framed number drawn at the bar's start pushes only what stands over it: a tempo text beside it, at the
// number's height, keeps its place (lifted, it left the page at the first system).
TEST_F(TextLiftTest, ATextBesideTheDrawnNumberStaysWhereItIs)
{
    m_pScore->GetHeadView()->SetViewFlag0(true);
    m_pScore->GetHeadView()->SetViewByte(1);
    CScBarNumberMsg* number = AddNumber();
    number->CreateAliases();
    CScGuideMsgAlias* alias = number->FindAliasIn(m_pBar);
    ASSERT_NE(alias, nullptr);
    CMRect drawn = alias->GetBoundRect();
    ASSERT_FALSE(drawn.IsRectEmpty());
    drawn.OffsetRect(alias->GetPosX(), alias->GetPosY());
    CScTextMsg* beside = AddText(0);
    beside->SetPosX(drawn.right() + 40);
    beside->SetPosY(drawn.CenterPoint().y());
    CScTextMsg* over = AddText(0);
    over->SetPosX(drawn.left());
    over->SetPosY(drawn.CenterPoint().y());
    const int placed = beside->GetPosY();
    Paint();
    EXPECT_EQ(beside->GetPosY(), placed);
    EXPECT_EQ(beside->GetBarNumberLift(), 0);
    EXPECT_LE(over->GetPosY() + 24, drawn.top()) << "a text over the number still goes above it";
}

// Two words at one place under the view's number label, stacked by the mark placement: both go up by the
// same lift and keep the bar's order, the first nearest the staff, however often the view paints and after
// a letter-spacing change on the tempo mark before them. The lift counted the second word where the
// placement had stacked it, so it took the lift back at the next paint, and the two swapped at every paint.
TEST_F(TextLiftTest, WordsStackedAtOnePlaceKeepTheirOrderFromPaintToPaint)
{
    kit::UseHeadless<EditorHost, HeadlessEditorHost>();
    QString data = QString::fromLocal8Bit(qgetenv("CANTIVO_TEST_DATA"));
    if (data.isEmpty())
        data = QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data");
    auto imported = std::make_unique<CScScore>();
    CMusicXML3 reader(imported.get());
    ASSERT_TRUE(reader.ReadFile(data + QStringLiteral("/musicxml/directions-tempo.musicxml")))
        << reader.GetErrorText().toStdString();
    Attach(imported.get());
    CScSystemStaff* staff = imported->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0);
    CScTextMsg* first = nullptr;
    CScTextMsg* second = nullptr;
    for (CScObject* sub = staff->GetBarAt(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            (first ? second : first) = text;
    }
    ASSERT_TRUE(first && second);
    ASSERT_EQ(QString(first->GetText()), QStringLiteral("a tempo"));
    ASSERT_EQ(QString(second->GetText()), QStringLiteral("still"));
    const auto stored = [](CScTextMsg* text) { return text->GetPosY() - text->GetPlacementShiftY(); };
    ASSERT_EQ(stored(first), stored(second)) << "the file's words share a place";
    Paint();
    ASSERT_FALSE(View()->GetDrawnBarNumberRect(staff->GetBarAt(1)).isEmpty()) << "the bar shows its number";
    Paint();
    const auto expectStacked = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_GT(first->GetBarNumberLift(), 0) << "the words meet the number";
        EXPECT_EQ(second->GetBarNumberLift(), first->GetBarNumberLift());
        EXPECT_EQ(stored(second), stored(first));
        EXPECT_LT(second->GetPosY() + second->GetInkRect().bottom(), first->GetPosY() + first->GetInkRect().top())
            << "the second word stands above the first";
    };
    const int firstPlace = first->GetPosY();
    const int secondPlace = second->GetPosY();
    for (int i = 0; i < 3; ++i) {
        Paint();
        expectStacked("painted again");
        EXPECT_EQ(first->GetPosY(), firstPlace);
        EXPECT_EQ(second->GetPosY(), secondPlace);
    }

    CScGuideMsgAlias* tempo = nullptr;
    for (CScObject* sub = staff->GetBarAt(0)->GetFirstSubObject(); sub && !tempo; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
        if (alias && qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()))
            tempo = alias;
    }
    ASSERT_NE(tempo, nullptr);
    CMTE_Property property;
    property.SetHSpace(3);
    tempo->SetAttribute(MakeActionCode("FtUp"), 0, &property);
    for (int i = 0; i < 2; ++i) {
        Paint();
        expectStacked("after the spacing change");
    }
    frame->DeleteDocument();
}
