// Measure-repeat signs go out as measure-repeat styles and come back as signs in the same bars.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

using namespace mxtest;
using MeasureRepeatXmlTest = kit::ScoreTest;

// The measure-repeat styles of a part's measures as "measure:type[count]".
QStringList RepeatStyles(const MxElement& root)
{
    // Start entries carry the number of bars in the sign, as in "3:start2"; a stop has no text and
    // reads "5:stop".
    QStringList found;
    const MxElement* part = root.GetChild(MxKind::kPart);
    if (!part)
        return found;
    int index = 0;
    for (const auto& measure : part->GetChildren()) {
        if (measure->GetKind() != MxKind::kMeasure)
            continue;
        // Counted before the attributes are looked at, so measures without any still advance the
        // number.
        ++index;
        const MxElement* attributes = measure->GetChild(MxKind::kAttributes);
        if (!attributes)
            continue;
        for (const auto& style : attributes->GetChildren()) {
            if (style->GetKind() != MxKind::kMeasureStyle)
                continue;
            if (const MxElement* repeat = style->GetChild(MxKind::kMeasureRepeat))
                found << QStringLiteral("%1:%2%3").arg(index).arg(repeat->GetAttribute("type"), repeat->GetText());
        }
    }
    return found;
}

// Places a two-bar and a one-bar sign, checks the start and stop styles in the export, then reads
// the bytes into a new score and checks the sign and free-time flag of the bars around them.
TEST_F(MeasureRepeatXmlTest, SignsOfOneAndTwoBarsComeBackInTheirBars)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
    CScStaff* staff = score->GetStaffAt(0);
    CScRepeatMsg two;
    // Kind 1 is the two-bar sign; the one below keeps the default kind, which is expected back as
    // 0.
    two.SetKind(1);
    CScRepeatMsg::SetRepeatMsgInBar(staff->GetBarAt(2), &two, true);
    CScRepeatMsg one;
    CScRepeatMsg::SetRepeatMsgInBar(staff->GetBarAt(5), &one, true);

    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    ASSERT_NE(root, nullptr);
    // Bars count from 0 and measures from 1. The sign in bar 2 covers measures 3 and 4, so its
    // stop stands in measure 5, the first one after it. The sign in bar 5 covers measure 6 and
    // stops in 7.
    EXPECT_EQ(RepeatStyles(*root).join(QLatin1Char(' ')).toStdString(), "3:start2 5:stop 6:start1 7:stop");
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(IsSchemaValid(bytes));

    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("repeats.xml"))) << reader.GetErrorText().toStdString();
    CScStaff* read = back.GetStaffAt(0);
    ASSERT_NE(read, nullptr);
    const struct
    {
        int bar;
        int kind; // -1 no sign
        // True for every bar a sign covers, not only the one that holds it: bar 3 has no sign of
        // its own but is the second bar of the sign in bar 2.
        bool freeTime;
    } rows[] = {{1, -1, false}, {2, 1, true}, {3, -1, true}, {4, -1, false}, {5, 0, true}, {6, -1, false}};
    for (const auto& row : rows) {
        CScBar* bar = read->GetBarAt(row.bar);
        ASSERT_NE(bar, nullptr) << row.bar;
        auto* sign = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat));
        // A missing sign becomes -1, so one comparison catches a lost sign, an extra one and one
        // of the wrong kind.
        EXPECT_EQ(sign ? sign->GetKind() : -1, row.kind) << "bar " << row.bar;
        EXPECT_EQ(bar->IsFreeTimeFlag(), row.freeTime) << "bar " << row.bar;
    }
}

} // namespace
