// The frame's Delete on symbols of the full score that the part scores hold as plain copies: they go from
// every part score in the same step, and one undo brings them back everywhere.

#include "EditorFixture.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CScTextMsg.h"

#include "foundation/containers/CMPtrArray.h"

#include <functional>
#include <memory>

using namespace editortest;

namespace {

// One symbol kind under test. Both users of make wrap its result in a unique_ptr at once, so the
// caller owns the pattern.
struct PlacedCase
{
    // Also becomes the GoogleTest parameter suffix below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<CScObject*(CScBar*)> make;
};

class PartScoreDeletionFixture : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        // parts[n] is made from staff n, and the helpers below rely on that index. The pointers
        // are plain and this fixture never deletes them.
        parts = {score->CreatePartScore(0), score->CreatePartScore(1)};
        ASSERT_NE(parts[0], nullptr);
        ASSERT_NE(parts[1], nullptr);
        Attach(score.get());
    }
    void TearDown() override
    {
        // The frame was attached through a raw pointer, so it gives up the document while score
        // still exists.
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }

    // Puts a copy of the pattern into the bar as a placement click does: one "MgCr" step, repeated in the
    // part score that shows the bar.
    void Place(CScBar* bar, CScObject* pattern)
    {
        const int code = MakeActionCode("MgCr");
        ASSERT_TRUE(CScActionProcess::StartProcess(code, score.get(), nullptr, true));
        CScContainerActionData record{bar, pattern, 0};
        score->CompleteAction(code, &record);
        CScActionProcess::EndProcess(true, score.get(), &record, true);
    }

    // Collects in list order, so after a second placement last() is taken as the newer symbol. The
    // class must match exactly: an object of a derived class is not counted.
    static QVector<CScObject*> Live(CScBar* bar, const QMetaObject* kind)
    {
        QVector<CScObject*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A deleted symbol may still be linked in the bar, so the flag decides and not mere
            // presence in the list.
            if (!sub->IsDeleted() && sub->metaObject() == kind)
                found.append(sub);
        }
        return found;
    }

    CScBar* MainBar(int staff) const { return score->GetStaffAt(staff)->GetBarAt(2); }
    // The part shows one staff of the full score, so its staff index is 0 whichever staff it was
    // made from.
    CScBar* PartBar(int staff) const { return parts[staff]->GetStaffAt(0)->GetBarAt(2); }

    std::unique_ptr<CScScore> score;
    QVector<CScPartScore*> parts;
};

class PartScoreDeletionTest : public PartScoreDeletionFixture, public ::testing::WithParamInterface<PlacedCase>
{
};

extern const PlacedCase kPlacedCases[3];

TEST_P(PartScoreDeletionTest, DeletedInTheFullScoreItGoesFromEveryPartScoreAndComesBackWithOneUndo)
{
    std::vector<std::unique_ptr<CScObject>> patterns;
    const QMetaObject* kind = nullptr;
    CMPtrArray placed;
    for (int staff = 0; staff < 2; ++staff) {
        patterns.emplace_back(GetParam().make(MainBar(staff)));
        kind = patterns.back()->metaObject();
        Place(MainBar(staff), patterns.back().get());
        ASSERT_EQ(Live(MainBar(staff), kind).size(), 1);
        ASSERT_EQ(Live(PartBar(staff), kind).size(), 1) << "the part score got its copy";
        // Only the full score's symbols are collected, so whatever vanishes from the parts must
        // follow from deleting these two.
        placed.Add(Live(MainBar(staff), kind).first());
    }
    // A symbol of the same class elsewhere in the part stays.
    Place(MainBar(0), patterns.front().get());
    CScObject* other = Live(MainBar(0), kind).last();
    // The symbol and its part copy are both moved directly, outside any action step, so the single
    // undo below still meets the deletion first.
    other->SetTimePosition(480);
    CScObject* otherInPart = Live(PartBar(0), kind).last();
    otherInPart->SetTimePosition(480);

    score->GetSelect()->SelectObjects(1, &placed, true);
    frame->OnCmd_Delete();
    for (int staff = 0; staff < 2; ++staff) {
        SCOPED_TRACE(staff);
        // Staff 0 held two symbols and loses one, leaving 1; staff 1 held one and keeps 0.
        EXPECT_EQ(Live(MainBar(staff), kind).size(), staff == 0 ? 1 : 0);
        EXPECT_EQ(Live(PartBar(staff), kind).size(), staff == 0 ? 1 : 0);
    }
    // The counts cannot tell which of staff 0's two symbols survived; these pointers can.
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_FALSE(otherInPart->IsDeleted());

    frame->Undo();
    for (int staff = 0; staff < 2; ++staff) {
        SCOPED_TRACE(staff);
        // Back to the counts before the deletion, 2 and 1, after a single undo.
        EXPECT_EQ(Live(MainBar(staff), kind).size(), staff == 0 ? 2 : 1);
        EXPECT_EQ(Live(PartBar(staff), kind).size(), staff == 0 ? 2 : 1);
    }
}

// Order matters: the part score test below picks its cases by index 1 and 2.
const PlacedCase kPlacedCases[3] = {
    {"Dynamic",
     [](CScBar* bar) {
         auto* mark = new CScDynamicMsg(bar);
         mark->SetDynamicKind(4);
         return mark;
     }},
    {"Text",
     [](CScBar* bar) {
         auto* text = new CScTextMsg(bar);
         text->SetText(CMString(QStringLiteral("dolce")));
         return text;
     }},
    {"ChordSymbol",
     [](CScBar* bar) {
         auto* chord = new CScChordSymbolMsg(bar);
         chord->SetTimePosition(960);
         return chord;
     }},
};

// A part score's own deletion of its plain copy is its own: the full score keeps the symbol.
TEST_F(PartScoreDeletionFixture, ATextOrChordSymbolDeletedInAPartScoreStaysInTheFullScore)
{
    for (const PlacedCase& placed : {kPlacedCases[1], kPlacedCases[2]}) {
        SCOPED_TRACE(placed.name);
        std::unique_ptr<CScObject> pattern(placed.make(MainBar(0)));
        Place(MainBar(0), pattern.get());
        const QMetaObject* kind = pattern->metaObject();
        // The first round's text is still in the full score during the second round, but the chord
        // symbol's class differs, so the counts start from 1 again.
        ASSERT_EQ(Live(PartBar(0), kind).size(), 1);
        // Delete acts on the frame's current document, so the part score has to be attached before
        // its selection is made.
        ASSERT_TRUE(frame->AttachDocument(parts[0], false));
        CMPtrArray inPart;
        inPart.Add(Live(PartBar(0), kind).first());
        parts[0]->GetSelect()->SelectObjects(1, &inPart, true);
        frame->OnCmd_Delete();
        EXPECT_EQ(Live(PartBar(0), kind).size(), 0);
        EXPECT_EQ(Live(MainBar(0), kind).size(), 1);
        // The full score goes back into the frame for the next round's placement and for TearDown.
        ASSERT_TRUE(frame->AttachDocument(score.get(), false));
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, PartScoreDeletionTest, ::testing::ValuesIn(kPlacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
