// What a document says about its parts and its pages outside the notes: part names and abbreviations,
// programs, channels, volume and pan, transpositions, the header's texts, credits and the paper. A file
// read, written (valid) and read again carries all of it; and the channel and transposition each map to
// the file's form as the score plays and writes it.

#include "HeardNotes.h"
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "score/staves/CScStaffNameMsg.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mxtest;
using PartListRoundTrip = kit::ScoreTest;

QString SuiteFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + name);
}

// One line per carried value, so that a difference names what was lost.
QStringList CarriedValues(CScScore* score)
{
    QStringList values;
    CScScoreHeadInfo* info = score->GetHeadInfo();
    values << QStringLiteral("title ") + info->GetTitle() << QStringLiteral("composer ") + info->GetComposer()
           << QStringLiteral("writer ") + info->GetWriter() << QStringLiteral("rights ") + info->GetCopyright();
    CScScoreHeadSize* size = score->GetHeadSize();
    values << QStringLiteral("paper %1 x %2 mm, margins %3 %4 %5 %6")
                  .arg(size->GetPrintPaperWidth())
                  .arg(size->GetPrintPaperHeight())
                  .arg(size->GetPrintPaperMarginL())
                  .arg(size->GetPrintPaperMarginR())
                  .arg(size->GetPrintPaperMarginT())
                  .arg(size->GetPrintPaperMarginB());
    // The page texts in any order: the export writes them kind by kind. The names heading the first page
    // from the first bar's column (where a file without credits puts them) are texts of that page too.
    QStringList pageTexts;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScBar* holder = score->GetPage(p) ? score->GetPage(p)->GetAuxiSystemFirstBar() : nullptr;
        CScStaff* staff = score->GetStaffAt(0);
        CScBar* first = p == 0 && staff && staff->GetBarCount() > 0 ? staff->GetBarAt(0) : nullptr;
        for (CScObjectList* list :
             {static_cast<CScObjectList*>(holder),
              static_cast<CScObjectList*>(first ? first->GetSuperGuideBar() : nullptr)}) {
            for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub;
                 sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                const bool named = text && (text->GetKind() == 3 || text->GetKind() == 4 ||
                                            text->GetKind() == 7 || text->GetKind() == 9);
                if (text && (list == holder || named) && !text->GetText().trimmed().isEmpty())
                    pageTexts << QStringLiteral("page %1 text kind %2: %3")
                                     .arg(p + 1)
                                     .arg(text->GetKind())
                                     .arg(text->GetLines().join('|'));
            }
        }
    }
    pageTexts.sort();
    values += pageTexts;
    CScPartList* parts = score->GetPartList();
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        CScStaff* staff = part->GetStaffAt(0);
        values << QStringLiteral("part %1 \"%2\" \"%3\" program %4 transpose %5/%6 channel %7 volume %8 pan %9")
                      .arg(p + 1)
                      .arg(part->GetPartName(), part->GetAbbrevName())
                      .arg(part->GetProgramNo())
                      .arg(int(part->GetPartTranspose()))
                      .arg(int(part->GetPartDiat()))
                      .arg(staff->GetStaffChannelNo())
                      .arg(staff->GetVolume())
                      .arg(staff->GetPan());
    }
    return values;
}

// The suite's header and part-list files, those of transposing instruments, and scores with credits of
// every kind, read, written, read again.
TEST_F(PartListRoundTrip, SuiteFilesKeepTheirPartsHeaderAndPaper)
{
    const char* files[] = {"41a-MultiParts-Partorder.xml",
                           "41b-MultiParts-MoreThan10.xml",
                           "41e-StaffGroups-InstrumentNames-Linebroken.xml",
                           "41i-PartNameDisplay-Override.xml",
                           "51b-Header-Quotes.xml",
                           "51c-MultipleRights.xml",
                           "51d-EmptyTitle.xml",
                           "52a-PageLayout.xml",
                           "72a-TransposingInstruments.xml",
                           "72b-TransposingInstruments-Full.xml",
                           "../scores/Brassed_Up.musicxml",
                           "../scores/Fugue_1.musicxml",
                           "../scores/Satie__Erik_5_Chanson_du_chat.musicxml"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        CScScore first;
        CMusicXML3 reader(&first);
        ASSERT_TRUE(reader.ReadFile(SuiteFile(QString::fromLatin1(name)))) << reader.GetErrorText().toStdString();
        CMusicXML3 writer(&first);
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(IsSchemaValid(bytes));
        CScScore second;
        CMusicXML3 again(&second);
        ASSERT_TRUE(again.ReadBytes(bytes, QString::fromLatin1(name))) << again.GetErrorText().toStdString();
        EXPECT_EQ(CarriedValues(&second).join('\n').toStdString(), CarriedValues(&first).join('\n').toStdString());
        EXPECT_TRUE(SameNotes(NotesOfScore(&first, true), NotesOfScore(&second, true)));
    }
}

} // namespace

namespace {

// Parts of one whole note each; per part the content of its midi-instrument and transpose elements, either
// left out when empty.
QByteArray PartDocument(const QList<QPair<QByteArray, QByteArray>>& parts)
{
    QByteArray list = "<part-list>";
    QByteArray body;
    for (int p = 0; p < parts.size(); ++p) {
        const QByteArray id = "P" + QByteArray::number(p + 1);
        list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name><score-instrument id=\"" + id +
                "-I1\"><instrument-name>" + id + "</instrument-name></score-instrument>";
        if (!parts[p].first.isEmpty())
            list += "<midi-instrument id=\"" + id + "-I1\">" + parts[p].first + "</midi-instrument>";
        list += "</score-part>";
        body += "<part id=\"" + id + "\"><measure number=\"1\"><attributes><divisions>1</divisions>"
                "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef>";
        if (!parts[p].second.isEmpty())
            body += "<transpose>" + parts[p].second + "</transpose>";
        body += "</attributes><note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                "<type>whole</type></note></measure></part>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\">" + list + "</part-list>" + body + "</score-partwise>";
}

QString ChildText(const MxElement* element, int kind)
{
    const MxElement* child = element ? element->Find(kind) : nullptr;
    return child ? child->GetText() : QStringLiteral("-");
}

// What the file says of a part, what the score makes of it, and what the score writes back.
TEST_F(PartListRoundTrip, ChannelProgramVolumePanAndTranspositionMapBothWays)
{
    const struct
    {
        const char* midi;      // the midi-instrument's content, or nothing
        const char* transpose; // the transpose element's content, or nothing
        const char* model;     // channel (0-based), drum kit, volume, pan, chromatic/diatonic of the score
        const char* written;   // channel, program, volume, pan; diatonic, chromatic, octave-change
    } cases[] = {
        {"<midi-channel>3</midi-channel><midi-program>41</midi-program><volume>80</volume><pan>-45</pan>", "",
         "channel 2 kit 0 volume 102 pan -32 transpose 0/0", "3 41 80.31 -45.00; - - -"},
        // Without a channel the part takes the score's first free one; without volume and pan the staff's.
        {"", "", "channel 1 kit 0 volume 100 pan 0 transpose 0/0", "2 1 78.74 0.00; - - -"},
        // The drum channel: a kit, written back on it with the standard kit's program.
        {"<midi-channel>10</midi-channel><midi-program>1</midi-program>", "",
         "channel 9 kit 1 volume 100 pan 0 transpose 0/0", "10 1 78.74 0.00; - - -"},
        // Behind the listener is as far to the side as the score plays.
        {"<midi-channel>16</midi-channel><volume>100</volume><pan>180</pan>", "",
         "channel 15 kit 0 volume 127 pan 63 transpose 0/0", "16 1 100.00 88.59; - - -"},
        {"", "<diatonic>-1</diatonic><chromatic>-2</chromatic>", "channel 3 kit 0 volume 100 pan 0 transpose -2/-1",
         "4 1 78.74 0.00; -1 -2 0"},
        // An octave below a major second: the octave comes back as an octave change.
        {"", "<diatonic>-1</diatonic><chromatic>-2</chromatic><octave-change>-1</octave-change>",
         "channel 4 kit 0 volume 100 pan 0 transpose -14/-8", "5 1 78.74 0.00; -1 -2 -1"},
        {"", "<diatonic>-7</diatonic><chromatic>-12</chromatic>", "channel 5 kit 0 volume 100 pan 0 transpose -12/-7",
         "6 1 78.74 0.00; 0 0 -1"},
    };
    QList<QPair<QByteArray, QByteArray>> parts;
    for (const auto& c : cases)
        parts.append({QByteArray(c.midi), QByteArray(c.transpose)});
    const QByteArray document = PartDocument(parts);
    ASSERT_TRUE(IsSchemaValid(document));
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(document, QStringLiteral("parts.xml"))) << reader.GetErrorText().toStdString();
    CMusicXML3 writer(&score);
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
    std::vector<const MxElement*> scoreParts;
    std::vector<const MxElement*> writtenParts;
    for (const auto& child : root->GetChild(MxKind::kPartList)->GetChildren())
        if (child->GetKind() == MxKind::kScorePart)
            scoreParts.push_back(child.get());
    for (const auto& child : root->GetChildren())
        if (child->GetKind() == MxKind::kPart)
            writtenParts.push_back(child.get());
    ASSERT_EQ(score.GetPartList()->GetPartCount(), static_cast<int>(std::size(cases)));
    ASSERT_EQ(scoreParts.size(), std::size(cases));
    ASSERT_EQ(writtenParts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CScPart* part = score.GetPartList()->GetPartAt(static_cast<int>(i));
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            EXPECT_EQ(QStringLiteral("channel %1 kit %2 volume %3 pan %4 transpose %5/%6")
                          .arg(staff->GetStaffChannelNo())
                          .arg(part->IsPercussionPart() ? 1 : 0)
                          .arg(staff->GetVolume())
                          .arg(staff->GetPan())
                          .arg(int(part->GetPartTranspose()))
                          .arg(int(part->GetPartDiat()))
                          .toStdString(),
                      cases[i].model);
        }
        const MxElement* transpose = writtenParts[i]->Find(MxKind::kTranspose);
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4; %5 %6 %7")
                      .arg(ChildText(scoreParts[i], MxKind::kMidiChannel), ChildText(scoreParts[i], MxKind::kMidiProgram),
                           ChildText(scoreParts[i], MxKind::kVolume), ChildText(scoreParts[i], MxKind::kPan),
                           ChildText(transpose, MxKind::kDiatonic), ChildText(transpose, MxKind::kChromatic),
                           ChildText(transpose, MxKind::kOctaveChange))
                      .toStdString(),
                  cases[i].written);
    }
    // Notes keep their sounding pitch through the transposition.
    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(MxWriter::ToBytes(*root), QStringLiteral("again.xml")));
    EXPECT_TRUE(SameNotes(NotesOfScore(&score, true), NotesOfScore(&again, true)));
}

// The channel the file names is the one the score plays: the part's automatic channel once the score has
// numbered them (its second block of sixteen named as the first's), else the channel set on its staff.
TEST_F(PartListRoundTrip, TheWrittenChannelIsThePlayedOne)
{
    QList<QPair<QByteArray, QByteArray>> parts;
    for (int p = 0; p < 18; ++p)
        parts.append({QByteArray(), QByteArray()});
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(PartDocument(parts), QStringLiteral("parts.xml")));
    auto writtenChannels = [&score] {
        CMusicXML3 writer(&score);
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
        QStringList channels;
        for (const auto& child : root->GetChild(MxKind::kPartList)->GetChildren())
            if (child->GetKind() == MxKind::kScorePart)
                channels << ChildText(child.get(), MxKind::kMidiChannel);
        return channels.join(' ').toStdString();
    };
    CScPartList* list = score.GetPartList();
    list->GetPartAt(0)->GetStaffAt(0)->SetStaffChannelNo(6, false);
    list->GetPartAt(1)->SetProgramNo(-1);
    const std::string set = writtenChannels();
    EXPECT_EQ(set.substr(0, 4), "7 10");
    // Playing numbers every part over eight blocks of sixteen: the second part is the drums', the
    // sixteenth pitched part the first of the second block.
    score.SetAutoChannels(8);
    std::vector<int> expected;
    for (int p = 0; p < list->GetPartCount(); ++p)
        expected.push_back(list->GetPartAt(p)->GetAutoChannelNo() % 16 + 1);
    EXPECT_EQ(expected[1], 10);
    EXPECT_EQ(expected[16], 1);
    QStringList texts;
    for (int channel : expected)
        texts << QString::number(channel);
    EXPECT_EQ(writtenChannels(), texts.join(' ').toStdString());
    EXPECT_NE(writtenChannels(), set);
}

} // namespace

namespace {
// Each part's name, the instrument it is known by and the name its first staff shows.
QStringList PartNames(CScScore* score)
{
    QStringList names;
    for (int p = 0; p < score->GetPartList()->GetPartCount(); ++p) {
        CScPart* part = score->GetPartList()->GetPartAt(p);
        CScStaffNameMsg* shown = part->GetStaffCount() > 0 ? part->GetStaffAt(0)->GetStaffNameAt(0) : nullptr;
        names << QStringLiteral("\"%1\" instrument \"%2\" shown \"%3\"")
                     .arg(QString(part->GetPartName()), QString(part->GetInstrumentName()),
                          shown ? QString(shown->GetStringLine(0)) : QString());
    }
    return names;
}

// A part the part list leaves out plays the piano but is named nothing, and stays so however often the
// score is written and read: named after the piano, it came back as a part named and shown so.
TEST_F(PartListRoundTrip, APartOutsideThePartListKeepsItsEmptyNameThroughRoundTrips)
{
    const QByteArray measure = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                               "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
                               "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                               "<type>whole</type></note></measure>";
    QByteArray bytes = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
                       "<part-name>Flute</part-name></score-part><score-part id=\"P2\"><part-name></part-name>"
                       "</score-part></part-list><part id=\"P1\">" + measure + "</part><part id=\"P2\">" + measure +
                       "</part><part id=\"P3\">" + measure + "</part></score-partwise>";
    const QStringList expected = {QStringLiteral("\"Flute\" instrument \"Flute\" shown \"Flute\""),
                                  QStringLiteral("\"\" instrument \"\" shown \"\""),
                                  QStringLiteral("\"\" instrument \"\" shown \"\"")};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("parts.xml"))) << reader.GetErrorText().toStdString();
        EXPECT_EQ(PartNames(&score).join('\n').toStdString(), expected.join('\n').toStdString());
        CMusicXML3 writer(&score);
        bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(IsSchemaValid(bytes));
    }
}

} // namespace
