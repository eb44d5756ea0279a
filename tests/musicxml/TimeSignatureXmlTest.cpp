// Meters keep how they are written through a read and a write: a numerator split by "+", fractions side by
// side, and the common-time and alla-breve signs.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TimeSignatureXmlTest = kit::ScoreTest;

// "text/down=up", then the fractions shown side by side in brackets and "sign" for a common or cut sign,
// for the first staff's bars.
QStringList MetersOf(CScScore* score)
{
    QStringList meters;
    CScStaff* staff = score->GetStaffAt(0);
    // Without a first staff the loop never runs, and the empty list fails the comparison instead
    // of crashing the test.
    for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
        auto* time = qobject_cast<CScTimeSignMsg*>(staff->GetBarAt(b)->GetTimeSign());
        // A missing sign or one of another class still gets an entry, so the position in the list
        // stays the bar number.
        if (!time) {
            meters << QStringLiteral("none");
            continue;
        }
        // The text before the slash is the numerator as written and the number after "=" is its
        // sum, so "3+2/8=5" checks that the split survives and that it is added up rightly.
        QString line = QStringLiteral("%1/%2=%3").arg(QString(time->GetTimeText())).arg(time->GetTimeDn()).arg(time->GetTimeUp());
        // The four slots are asked one by one and empty ones are skipped. In "11/8=11 [3/8 2/8
        // 3/4]" the last fraction counts as six eighths, so 3 + 2 + 6 gives the 11 in front.
        if (time->IsStyleFlag3()) {
            QStringList parts;
            for (int i = 0; i < 4; ++i) {
                if (time->HasMixedPart(i))
                    parts << QStringLiteral("%1/%2").arg(time->GetMixedTimeUpAt(i)).arg(time->GetMixedTimeDnAt(i));
            }
            line += QStringLiteral(" [") + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        if (time->IsStyleFlag1())
            line += QStringLiteral(" sign");
        meters << line;
    }
    return meters;
}

// The <time> elements of the first part as "measure: symbol beats/beat-type ...".
QStringList WrittenTimes(const MxElement& root)
{
    QStringList found;
    const MxElement* part = root.GetChild(MxKind::kPart);
    if (!part)
        return found;
    int index = 0;
    for (const auto& measure : part->GetChildren()) {
        if (measure->GetKind() != MxKind::kMeasure)
            continue;
        // Counted before the search for a meter, so a measure without one still takes its number
        // and the printed numbers stay true.
        ++index;
        const MxElement* attributes = measure->GetChild(MxKind::kAttributes);
        const MxElement* time = attributes ? attributes->GetChild(MxKind::kTime) : nullptr;
        // Unlike MetersOf, a measure that writes no meter leaves no entry here.
        if (!time)
            continue;
        QString line = QStringLiteral("%1:").arg(index);
        if (!time->GetAttribute("symbol").isEmpty())
            line += QLatin1Char(' ') + time->GetAttribute("symbol");
        // The children are taken in document order: beats opens a new fraction with a space and
        // beat-type closes it with a slash. Beats 3+2+2 followed by beat-type 8 in the third
        // measure gives "3: 3+2+2/8".
        for (const auto& child : time->GetChildren()) {
            if (child->GetKind() == MxKind::kBeats)
                line += QLatin1Char(' ') + child->GetText();
            else if (child->GetKind() == MxKind::kBeatType)
                line += QLatin1Char('/') + child->GetText();
        }
        found << line;
    }
    return found;
}

TEST_F(TimeSignatureXmlTest, SuiteMetersComeBackAsTheyAreWritten)
{
    const struct
    {
        const char* file;
        // What MetersOf must give, one entry for each bar, joined by "|".
        const char* meters;
    } files[] = {
        {"11c-TimeSignatures-CompoundSimple.xml", "3+2/8=5|5+3+1/4=9"},
        {"11d-TimeSignatures-CompoundMultiple.xml", "11/8=11 [3/8 2/8 3/4]|21/8=21 [5/2 1/8]"},
        // A fraction side by side with another keeps its sum: 3+2 eighths are five.
        {"11e-TimeSignatures-CompoundMixed.xml", "11/8=11 [5/8 3/4]"},
        // A cut sign over 3/8 does not mean 2/2: the figures stay.
        {"11f-TimeSignatures-SymbolMeaning.xml", "3/8=3|3+2/8=5|5/8=5 [1/8 2/4]"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(mxtest::SuiteFile(f.file))) << reader.GetErrorText().toStdString();
        const QStringList meters = MetersOf(&score);
        // Checked before anything is written, so a fault in reading shows here and one in writing
        // only at the second comparison.
        EXPECT_EQ(meters.join(QLatin1Char('|')).toStdString(), f.meters);

        CMusicXML3 writer(&score);
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        // A fresh score takes the second reading, so nothing left from the first can stand in for
        // what the written document lacks.
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(f.file))) << rereader.GetErrorText().toStdString();
        EXPECT_EQ(MetersOf(&again).join(QLatin1Char('|')).toStdString(), f.meters);
    }
}

TEST_F(TimeSignatureXmlTest, SignsAndSplitNumeratorsAreWrittenAndReadBack)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 5);
    CScStaff* staff = score->GetStaffAt(0);
    // The text and the numeric numerator are set separately and nothing here adds them up, so the
    // caller has to pass a pair that agrees, such as "3+2+2" with 7. The bar must already hold a
    // time sign, because the cast only finds one and creates nothing.
    auto meter = [&](int bar, const char* text, int up, int down, bool sign) {
        auto* time = qobject_cast<CScTimeSignMsg*>(staff->GetBarAt(bar)->GetTimeSign());
        time->SetTimeText(CMString(QLatin1String(text)));
        time->SetTimeUp(up);
        time->SetTimeDn(down);
        time->SetStyleFlag1(sign);
    };
    meter(0, "4", 4, 4, true);
    meter(1, "2", 2, 2, true);
    meter(2, "3+2+2", 7, 8, false);
    meter(3, "7", 7, 8, false);
    // A sign kept on figures it cannot stand for is drawn as figures, and written so.
    meter(4, "3", 3, 4, true);

    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    ASSERT_NE(root, nullptr);
    // Bars 3 and 4 both come to seven eighths, yet bar 4 needs its own element because its
    // numerator is no longer split. Bar 5 carries the sign flag but gets no symbol, as 3/4 has
    // neither a common nor a cut sign.
    EXPECT_EQ(WrittenTimes(*root).join(QLatin1Char('|')).toStdString(),
              "1: common 4/4|2: cut 2/2|3: 3+2+2/8|4: 7/8|5: 3/4");
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));

    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("meters.xml"))) << reader.GetErrorText().toStdString();
    // The flag set on bar 5 does not come back: the document holds plain 3/4 figures, so the
    // reader has no sign to restore. The other four bars return just as they were set.
    EXPECT_EQ(MetersOf(&back).join(QLatin1Char('|')).toStdString(),
              "4/4=4 sign|2/2=2 sign|3+2+2/8=7|7/8=7|3/4=3");
}

} // namespace
