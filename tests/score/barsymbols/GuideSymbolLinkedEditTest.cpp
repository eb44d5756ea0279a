// Dialog edits and drags of an existing bar-column mark reach the same mark in the part scores, in the same
// undo step; an edit made in a part score leaves the other scores' own fonts and offsets.
#include "../root/ScoreWalksFixture.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/PlacementRecords.h"
#include "score/spacing/CScGuideBar.h"

#include <functional>
#include <memory>

namespace {

// The fixture shared by the tests below: a six-bar score of two instruments and a part score for
// each. Place puts one mark into column 2 of the whole family, In finds a given score's own copy
// of it, and Edit changes one copy inside a transaction, so a test edits one copy and compares the
// others with it.
class GuideSymbolLinkedEditTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before a score is made. A fatal assertion in SetUp
        // keeps the test body from running, so the tests use both part scores without checking
        // them again.
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
    }

    QList<CScScore*> Parts() const { return {m_flute, m_oboe}; }

    // The mark placed in column 2 of every score of the family, as a click places it.
    template <typename Mark> Mark* Place(Mark* pattern, const char* code)
    {
        // The fixture takes over the pattern, because the record below holds it as a plain
        // pointer. A second Place in the same test would delete the pattern of the first.
        m_pattern.reset(pattern);
        // The bar is left null here, so the column alone says where the mark goes.
        ScColumnMarkRecord record{nullptr, m_main->GetPartList()->GetGuideBarAt(2), pattern};
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        const int action = MakeActionCode(text);
        // Place returns a value, and gtest's ASSERT macros need a void function, so the check is
        // an EXPECT and the steps after it run even when it fails.
        EXPECT_TRUE(CScActionProcess::StartProcess(action, m_main.get(), nullptr, true));
        m_main->CompleteAction(action, &record);
        CScActionProcess::EndProcess(true, m_main.get(), &record, true);
        return In<Mark>(m_main.get());
    }

    // Gives the first mark of the type among the column's sub-objects, or nullptr when there is
    // none. With two marks of one type in column 2 the second would not be seen, so each test
    // places one.
    template <typename Mark> static Mark* In(CScScore* score)
    {
        CScGuideBar* column = score->GetPartList()->GetGuideBarAt(2);
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<Mark*>(sub))
                return mark;
        }
        return nullptr;
    }

    // One transaction of the code on the mark's score: the change, then completion in the linked scores.
    static void Edit(CScObject* mark, const char* code, const std::function<void()>& change)
    {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        // The score comes from the mark itself: passing a part's copy makes that part the place of
        // the edit. A failure here leaves Edit before the change has run, but not the test that
        // called it.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(text), mark->GetScore(), nullptr, true));
        change();
        // Ending the process is what carries the change to the linked scores, so it must follow
        // the change, and the copies are compared after Edit has returned.
        CScActionProcess::EndProcess(true, mark, mark, true);
    }

    std::unique_ptr<CScScore> m_main;
    std::unique_ptr<CScObject> m_pattern;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
};

TEST_F(GuideSymbolLinkedEditTest, ATempoMarkEditedInTheFullScoreChangesEveryPartAndUndoesInOneStep)
{
    auto* pattern = new CScTempoMsg;
    pattern->SetPlayValue(120);
    CScTempoMsg* mark = Place(pattern, "AdTp");
    ASSERT_NE(mark, nullptr);
    for (CScScore* part : Parts())
        ASSERT_NE(In<CScTempoMsg>(part), nullptr);

    Edit(mark, "ChGM", [&] {
        mark->SetPlayValue(80);
        mark->SetLabel(QStringLiteral("Andante"));
        mark->SetTempoValueFontSize(30);
    });
    for (CScScore* part : Parts()) {
        CScTempoMsg* copy = In<CScTempoMsg>(part);
        EXPECT_EQ(copy->GetPlayValue(), 80);
        EXPECT_EQ(QString(copy->GetLabel()), QStringLiteral("Andante"));
        EXPECT_EQ(copy->GetTempoValueFontSize(), 30);
        // The offsets follow the new value font size as a dialog edit sets them.
        EXPECT_EQ(copy->GetLeft(), 60);
        // The test sets no offset itself; both numbers come from the font size. They fit twice the
        // size and a quarter of it upwards in whole numbers: 30 gives 60 and -7, as 20 gives 40
        // and -5 in the placement tests.
        EXPECT_EQ(copy->GetTop(), -7);
    }

    // A single Undo on the full score has to bring back the tempo in the parts as well, which
    // shows that their changes were no steps of their own.
    m_main->Undo();
    EXPECT_EQ(mark->GetPlayValue(), 120);
    for (CScScore* part : Parts())
        EXPECT_EQ(In<CScTempoMsg>(part)->GetPlayValue(), 120);
}

TEST_F(GuideSymbolLinkedEditTest, ATempoMarkEditedInAPartKeepsTheOtherScoresFontsAndOffsets)
{
    CScTempoMsg* mark = Place(new CScTempoMsg, "AdTp");
    ASSERT_NE(mark, nullptr);
    // Size and offset are read before the edit, since these are the values the other scores must
    // still have after it.
    const int fontSize = mark->GetTempoValueFontSize();
    const short left = mark->GetLeft();
    CScTempoMsg* inFlute = In<CScTempoMsg>(m_flute);
    ASSERT_NE(inFlute, nullptr);

    Edit(inFlute, "ChGM", [&] {
        inFlute->SetPlayValue(66);
        // Size and offset are set relative to the old values, so they are sure to differ and a
        // copy that wrongly took them over would show.
        inFlute->SetTempoValueFontSize(fontSize + 12);
        inFlute->SetLeft(static_cast<short>(left + 50));
    });
    // The cast gives both list elements the same type; the loop could not deduce one from a
    // CScScore and a CScPartScore pointer.
    for (CScScore* score : {m_main.get(), static_cast<CScScore*>(m_oboe)}) {
        CScTempoMsg* copy = In<CScTempoMsg>(score);
        EXPECT_EQ(copy->GetPlayValue(), 66);
        EXPECT_EQ(copy->GetTempoValueFontSize(), fontSize);
        EXPECT_EQ(copy->GetLeft(), left);
    }
}

TEST_F(GuideSymbolLinkedEditTest, ATempoMarkDraggedInTheFullScoreMovesByLineSpacesInThePartsButNotTheOtherWay)
{
    CScTempoMsg* mark = Place(new CScTempoMsg, "AdTp");
    ASSERT_NE(mark, nullptr);
    Edit(mark, "MOFS", [&] {
        mark->SetLeft(400);
        mark->SetTop(-200);
    });
    for (CScScore* part : Parts()) {
        CScTempoMsg* copy = In<CScTempoMsg>(part);
        // The line space is the divisor of the next two checks. They multiply before dividing to
        // keep the fraction: with spaces of 8 in the full score and 6 in a part, 400 would become
        // 400 * 6 / 8 = 300, while 6 / 8 taken first would be 0.
        ASSERT_GT(mark->GetLineSpace(), 0);
        EXPECT_EQ(copy->GetLeft(), 400 * copy->GetLineSpace() / mark->GetLineSpace());
        EXPECT_EQ(copy->GetTop(), -200 * copy->GetLineSpace() / mark->GetLineSpace());
    }

    CScTempoMsg* inOboe = In<CScTempoMsg>(m_oboe);
    const short mainLeft = mark->GetLeft();
    // The other direction: a drag of 90 in the oboe part must leave the full score's mark at the
    // offset read just before.
    Edit(inOboe, "MOFS", [&] { inOboe->SetLeft(static_cast<short>(inOboe->GetLeft() + 90)); });
    EXPECT_EQ(mark->GetLeft(), mainLeft);
}

TEST_F(GuideSymbolLinkedEditTest, AJumpMarkEditedOrDraggedChangesEveryPart)
{
    auto* pattern = new CScCodaMsg;
    pattern->SetCodaKind(CScCodaMsg::kSegno);
    CScCodaMsg* mark = Place(pattern, "AdCd");
    ASSERT_NE(mark, nullptr);

    Edit(mark, "ChGM", [&] {
        mark->SetCodaKind(CScCodaMsg::kCoda);
        mark->SetLabelStr(QStringLiteral("To Coda"));
    });
    // The drag is a transaction of its own after the dialog edit, so the checks below also show
    // that it kept the kind and label the parts had already received.
    Edit(mark, "MOFS", [&] {
        mark->SetLeft(33);
        mark->SetTop(-44);
    });
    for (CScScore* part : Parts()) {
        CScCodaMsg* copy = In<CScCodaMsg>(part);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetCodaKind(), CScCodaMsg::kCoda);
        EXPECT_EQ(QString(copy->GetLabelStr()), QStringLiteral("To Coda"));
        // The offset is expected in the parts as the plain 33 and -44, without the line-space
        // conversion of the tempo mark's test.
        EXPECT_EQ(copy->GetLeft(), 33);
        EXPECT_EQ(copy->GetTop(), -44);
    }
}

TEST_F(GuideSymbolLinkedEditTest, PartScoresCentreTheirRehearsalMarksWhereTheFullScoreStartsTheFrameThere)
{
    // The preference starts at 0: the full score's frame begins at the bar's start.
    CScRehearsalMark* mark = Place(new CScRehearsalMark, "AdRM");
    ASSERT_NE(mark, nullptr);
    // Gives the score's first alias of its own mark, or nullptr when the mark or its aliases are
    // lacking, so that the caller's assertion reports it.
    auto firstAlias = [](CScScore* score) {
        CScRehearsalMark* own = In<CScRehearsalMark>(score);
        QVector<CScGuideMsgAlias*> aliases = own ? own->GetSubObjectListAlias() : QVector<CScGuideMsgAlias*>();
        return aliases.isEmpty() ? nullptr : aliases.first();
    };
    ASSERT_NE(firstAlias(m_main.get()), nullptr);
    // An alias's position is the middle of its frame: half a frame width puts the left edge at the
    // bar's start, and 0 puts the middle there.
    EXPECT_EQ(firstAlias(m_main.get())->GetPosX(), mark->GetHalfFrameWidth());
    // With a width of 0 both layouts would give the same position, and the checks of the parts
    // would prove nothing.
    EXPECT_GT(mark->GetHalfFrameWidth(), 0);
    for (CScScore* part : Parts()) {
        ASSERT_NE(firstAlias(part), nullptr);
        EXPECT_EQ(firstAlias(part)->GetPosX(), 0) << "placed in the part as the mark was added";
    }
    // A part score built later lays the mark out centred too.
    CScPartScore* rebuilt = m_main->CreatePartScore(0);
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(firstAlias(rebuilt), nullptr);
    EXPECT_EQ(firstAlias(rebuilt)->GetStoredTimePosition(), -1);
    EXPECT_EQ(firstAlias(rebuilt)->GetPosX(), 0);
}

TEST_F(GuideSymbolLinkedEditTest, ARehearsalMarkEditedInTheFullScoreTakesTextFrameAndFlagsInEveryPart)
{
    CScRehearsalMark* mark = Place(new CScRehearsalMark, "AdRM");
    ASSERT_NE(mark, nullptr);

    Edit(mark, "ChGM", [&] {
        // Marks with this flag get their text from the running count, as the automatic marks in
        // the placement tests do, so it is cleared in the same transaction that sets a text of the
        // user's own.
        mark->SetFlag(CScRehearsalMark::kFlagAutoSequence, false, true);
        mark->SetText(QStringLiteral("Trio"), true);
        mark->SetFrameShape(1, true);
        mark->SetFramePadding(250, true);
    });
    for (CScScore* part : Parts()) {
        CScRehearsalMark* copy = In<CScRehearsalMark>(part);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(QString(copy->GetText()), QStringLiteral("Trio"));
        EXPECT_FALSE(copy->GetFlag(CScRehearsalMark::kFlagAutoSequence));
        EXPECT_EQ(copy->GetFrameShape(), 1);
        EXPECT_EQ(copy->GetFramePadding(), 250);
    }
}

} // namespace
