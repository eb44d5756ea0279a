// A staff's instrument ranges go out as further score instruments of its part, named by the notes of their
// bars, and come back as the same ranges.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

namespace {

using namespace mxtest;
using InstrumentRangeXmlTest = kit::ScoreTest;

// "measure:instrument id" of every note of the first part.
QStringList NoteInstruments(const MxElement& root)
{
    // A note without an instrument element is listed with "-", so a missing reference shows up in
    // the comparison instead of shortening the list.
    QStringList found;
    const MxElement* part = root.GetChild(MxKind::kPart);
    int index = 0;
    for (const auto& measure : part ? part->GetChildren() : decltype(part->GetChildren()){}) {
        if (measure->GetKind() != MxKind::kMeasure)
            continue;
        // Counts measure elements from 1 and ignores the number attribute, so the index is the
        // measure's place in the part.
        ++index;
        for (const auto& note : measure->GetChildren()) {
            if (note->GetKind() != MxKind::kNote)
                continue;
            const MxElement* instrument = note->GetChild(MxKind::kInstrument);
            found << QStringLiteral("%1:%2").arg(index).arg(instrument ? instrument->GetAttribute("id") : "-");
        }
    }
    return found;
}

// Takes one score through import, added ranges, export and a second import. The element tree is
// checked before the bytes are read back, which tells a writing failure from a reading one.
TEST_F(InstrumentRangeXmlTest, RangesBecomeScoreInstrumentsAndComeBack)
{
    // Two parts of six bars, a whole note in each bar.
    QByteArray measures;
    // With one division to the quarter, a duration of 4 fills the 4/4 bar. Only the first measure
    // carries attributes; the others inherit them. Both parts reuse the same measures, so they
    // differ only in name and in the ranges added later.
    for (int m = 1; m <= 6; ++m)
        measures += "<measure number=\"" + QByteArray::number(m) + "\">" +
                    (m == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                              "</time><clef><sign>G</sign><line>2</line></clef></attributes>"
                            : "") +
                    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type>"
                    "</note></measure>";
    const QByteArray source =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>"
        "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>Violin</part-name></score-part></part-list>"
        "<part id=\"P1\">" + measures + "</part><part id=\"P2\">" + measures + "</part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 first(score.get());
    // An assertion rather than an expectation, since everything after it needs the imported
    // staves.
    ASSERT_TRUE(first.ReadBytes(source, QStringLiteral("source.xml"))) << first.GetErrorText().toStdString();
    CScStaff* staff = score->GetStaffAt(0);
    ASSERT_NE(staff, nullptr);
    // Bars count from 1 here and both ends are included: 2 to 3 gives measures 2 and 3 to the
    // oboe, 5 to 5 gives measure 5 alone to the piccolo, as the note list below confirms.
    ASSERT_TRUE(staff->AddInstrumentRange("Oboe", 2, 3));
    ASSERT_TRUE(staff->AddInstrumentRange("Piccolo", 5, 5));

    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    ASSERT_NE(root, nullptr);
    const MxElement* scorePart = root->GetChild(MxKind::kPartList)->GetChild(MxKind::kScorePart);
    QStringList instruments;
    // Collects "id=name" in document order, so the check also fixes the numbering: the staff's own
    // instrument first, then the ranges in bar order.
    for (const auto& child : scorePart->GetChildren())
        if (child->GetKind() == MxKind::kScoreInstrument)
            instruments << child->GetAttribute("id") + QLatin1Char('=') +
                               child->GetChild(MxKind::kInstrumentName)->GetText();
    EXPECT_EQ(instruments.join(QLatin1Char(' ')).toStdString(), "P1-I1=Flute P1-I2=Oboe P1-I3=Piccolo");
    // Once a part has ranges, its notes outside them name an instrument too: measures 1, 4 and 6
    // go back to the flute's P1-I1.
    EXPECT_EQ(NoteInstruments(*root).join(QLatin1Char(' ')).toStdString(),
              "1:P1-I1 2:P1-I2 3:P1-I2 4:P1-I1 5:P1-I3 6:P1-I1");
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(IsSchemaValid(bytes));
    // A part without ranges keeps its one instrument and its notes name none.
    EXPECT_FALSE(bytes.contains("P2-I2"));

    // A fresh score, so the ranges found in it can only have come from the written bytes.
    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("ranges.xml"))) << reader.GetErrorText().toStdString();
    ASSERT_NE(back.GetStaffAt(0), nullptr);
    // Compared with the ranges still held by the source staff, so the first score has to stay
    // alive until here.
    EXPECT_EQ(back.GetStaffAt(0)->GetInstrumentRanges(), staff->GetInstrumentRanges());
    // The second part's staff must come back without ranges, which shows that the first part's did
    // not spill over.
    EXPECT_EQ(back.GetStaffAt(1)->GetInstrumentRangeCount(), 0);
}

} // namespace
