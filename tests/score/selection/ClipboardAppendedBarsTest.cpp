#include "kit/score/ScoreBuilder.h"

#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <climits>
#include <numeric>

namespace {

constexpr int kQuarter = 480;

// A paste that runs past the last bar appends bars first. The new bars must be shown by a system that makes
// room for them: a bar without its system staff is laid out and drawn nowhere (in the window its notes piled
// up at the start of the last system), and one left at the width it was made with stands past the system's
// end with its pasted notes squeezed together.
class ClipboardAppendedBarsTest : public kit::ScoreTest
{
protected:
    CScBar* Bar(int staff, int index) { return score->GetStaffAt(staff)->GetBarAt(index); }
    CScStem* AddChord(CScBar* bar, int time, int step, unsigned char type = 3)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        chord->InsertNoteHead(head);
        return chord;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(ClipboardAppendedBarsTest, BarsAppendedForAPasteAreShownInTheLastSystem)
{
    struct Case
    {
        const char* name;
        bool range; // copy bars 1-2 as a range, else the first and third quarter of bar 1 as notes
    };
    for (const Case& c :
         {Case{"bar range onto the last bar", true}, Case{"notes past the last bar", false}}) {
        SCOPED_TRACE(c.name);
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 3);
        QVector<CScStem*> source;
        for (int t = 0; t < 4; ++t)
            source.append(AddChord(Bar(0, 0), t * kQuarter, 30 + t));
        AddChord(Bar(0, 1), 0, 35, 1);
        CScStem* target = AddChord(Bar(0, 2), 3 * kQuarter, 20);
        kit::PutSelectionInMode(score->GetSelect(), 0);
        if (c.range) {
            score->GetSelect()->AddRangeItem(score->GetStaffAt(0), 0, 1, -1);
        } else {
            score->GetSelect()->AddSelectObject(source[0], true);
            score->GetSelect()->AddSelectObject(source[2], true);
        }
        CScClipboard clipboard(score.get());
        const QByteArray payload = clipboard.CopyToBytes();
        kit::PutSelectionInMode(score->GetSelect(), 0);
        if (c.range)
            score->GetSelect()->AddRangeItem(score->GetStaffAt(0), 2, 2, -1);
        else
            score->GetSelect()->AddSelectObject(target, true);

        ASSERT_TRUE(clipboard.PasteBytes(payload, false));
        ASSERT_EQ(score->GetBarCount(), 4);
        for (int s = 0; s < 2; ++s) {
            for (int b = 0; b < 4; ++b)
                EXPECT_NE(Bar(s, b)->GetSuperSystemStaff(), nullptr) << "staff " << s << " bar " << b;
        }
        EXPECT_NE(Bar(0, 3)->GetFirstSubObject(), nullptr) << "the paste reached the appended bar";
        // The last system shares its width among its bars, the appended one included.
        auto* system = qobject_cast<CScSystem*>(Bar(0, 3)->GetSuperObjectOfKind(ScKind::kSystem));
        ASSERT_NE(system, nullptr);
        int widths = 0;
        for (int b = 0; b < 4; ++b) {
            if (Bar(0, b)->GetSuperObjectOfKind(ScKind::kSystem) == system)
                widths += score->GetPartList()->GetGuideBarAt(b)->GetViewWidth();
        }
        EXPECT_EQ(widths, system->GetWidth());
    }
}

// Undoing the paste and then the append takes the appended bar out again: the last system must be laid out as
// it was before, its remaining bars filling its width with the final bar line at its end. In the window the
// bars kept the widths they had next to the appended one, so the system ended halfway.
TEST_F(ClipboardAppendedBarsTest, UndoingTheAppendedBarsLaysTheLastSystemOutAsBefore)
{
    score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 3);
    QVector<CScStem*> source;
    for (int t = 0; t < 4; ++t)
        source.append(AddChord(Bar(0, 0), t * kQuarter, 30 + t));
    CScStem* target = AddChord(Bar(0, 2), 3 * kQuarter, 20);
    auto* system = qobject_cast<CScSystem*>(Bar(0, 2)->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(system, nullptr);
    const auto widthsOfLastSystem = [&] {
        QVector<int> widths;
        for (int b = 0; b < score->GetBarCount(); ++b) {
            if (Bar(0, b)->GetSuperObjectOfKind(ScKind::kSystem) == system)
                widths.append(score->GetPartList()->GetGuideBarAt(b)->GetViewWidth());
        }
        return widths;
    };
    const QVector<int> before = widthsOfLastSystem();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(std::accumulate(before.begin(), before.end(), 0), system->GetWidth());
    const int systemWidth = system->GetWidth();

    kit::PutSelectionInMode(score->GetSelect(), 0);
    score->GetSelect()->AddSelectObject(source[0], true);
    score->GetSelect()->AddSelectObject(source[2], true);
    CScClipboard clipboard(score.get());
    const QByteArray payload = clipboard.CopyToBytes();
    kit::PutSelectionInMode(score->GetSelect(), 0);
    score->GetSelect()->AddSelectObject(target, true);
    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    ASSERT_EQ(score->GetBarCount(), 4);
    ASSERT_NE(widthsOfLastSystem(), before) << "the appended bar took a share of the system";

    score->Undo();
    score->Undo();
    ASSERT_EQ(score->GetBarCount(), 3);
    const QVector<int> after = widthsOfLastSystem();
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0), systemWidth);
    EXPECT_EQ(system->GetWidth(), systemWidth);
}

// A clipboard's copied notes keep the distances they had in their score, so nothing else in it bounds how many
// bars a paste appends. A payload whose note stands further on than the last bar the program numbers (9999)
// is refused whole, with no undo step; one that ends the score right at that bar is pasted. (A 6 KB payload
// once asked for 851,638 bars, and the paste appended them until memory ran out.)
TEST_F(ClipboardAppendedBarsTest, APasteLengthensTheScoreAtMostToTheLastNumberedBar)
{
    constexpr int kBar = 4 * kQuarter;
    constexpr int kLastNumberedBar = 9999;
    struct Case
    {
        const char* name;
        qint64 bars; // bars the paste asks to append to the score of 3 (-1: a time near the largest int)
        bool pasted;
    };
    for (const Case& c : {Case{"to bar 9999", kLastNumberedBar - 3, true},
                          Case{"one bar past it", kLastNumberedBar - 2, false},
                          Case{"times near the largest int", -1, false}}) {
        SCOPED_TRACE(c.name);
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 3);
        // With the target on the last bar's fourth quarter, the first copied note fills that bar and the
        // second one lands on the first quarter of the last appended bar.
        const int last = c.bars < 0 ? INT_MAX - kQuarter : static_cast<int>((c.bars - 1) * kBar + kQuarter);
        CScStem* first = AddChord(Bar(0, 0), 0, 30);
        CScStem* far = AddChord(Bar(0, 0), last, 32);
        CScStem* target = AddChord(Bar(0, 2), 3 * kQuarter, 20);
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddSelectObject(first, true);
        score->GetSelect()->AddSelectObject(far, true);
        CScClipboard clipboard(score.get());
        const QByteArray payload = clipboard.CopyToBytes();
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddSelectObject(target, true);
        const int actions = score->GetActionManager()->GetActionCount();

        ASSERT_EQ(clipboard.PasteBytes(payload, false), c.pasted);
        if (c.pasted) {
            EXPECT_EQ(score->GetBarCount(), kLastNumberedBar);
            EXPECT_NE(Bar(0, kLastNumberedBar - 1)->GetFirstSubObject(), nullptr) << "the far note's bar";
        } else {
            EXPECT_EQ(score->GetBarCount(), 3);
            EXPECT_EQ(score->GetActionManager()->GetActionCount(), actions);
        }
    }
}

} // namespace
