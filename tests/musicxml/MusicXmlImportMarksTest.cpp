// The import of note marks, dynamics, breath marks and caesuras: every form the export writes reads back as
// the kind that wrote it, a file's shorter spellings read as MusicXML means them, and the suite's files of
// directions and notations keep their marks through an export and a second import.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MxExportMarks.h"
#include "musicxml/import/MxNoteMarks.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxElementKinds.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace {

using namespace mxtest;
using MusicXmlImportMarks = kit::ScoreTest;

// A note element holding the notations of the given marks, one notations element each as the export writes.
std::unique_ptr<MxElement> NoteWith(const std::vector<std::pair<short, unsigned char>>& marks)
{
    auto note = std::make_unique<MxElement>(MxKind::kNote);
    for (const auto& [kind, placement] : marks) {
        CScNoteMarkMsg mark;
        mark.SetKind(kind);
        mark.SetPlacement(placement);
        if (std::unique_ptr<MxElement> notations = MxExport::WriteNoteMark(mark))
            note->AddChild(std::move(notations));
    }
    return note;
}

std::unique_ptr<MxElement> Parsed(const QByteArray& xml)
{
    QString error;
    std::unique_ptr<MxElement> root = MxReader::ParseBytes(xml, &error);
    EXPECT_NE(root, nullptr) << xml.constData() << error.toStdString();
    return root;
}

std::vector<short> KindsRead(const MxElement& note)
{
    std::vector<short> kinds;
    for (const MxImport::NoteMarkRead& read : MxImport::ReadNoteMarks(note))
        kinds.push_back(read.kind);
    return kinds;
}

TEST_F(MusicXmlImportMarks, EveryKindTheExportWritesReadsBackAsThatKindOnItsSide)
{
    int written = 0;
    for (short kind = 0; kind <= 68; ++kind) {
        for (unsigned char placement : {CScNoteMarkMsg::kAbove, CScNoteMarkMsg::kBelow}) {
            std::unique_ptr<MxElement> note = NoteWith({{kind, placement}});
            if (note->GetChildren().empty())
                continue;
            ++written;
            const std::vector<MxImport::NoteMarkRead> read = MxImport::ReadNoteMarks(*note);
            ASSERT_EQ(read.size(), 1u) << "kind " << kind;
            // The accent with a stroke before it has no form of its own: it is written as an accent.
            EXPECT_EQ(read[0].kind, kind == 56 ? 29 : kind) << "kind " << kind;
            // Where the file's placement is the layout's side, the side comes back with the mark.
            CScNoteMarkMsg again;
            again.SetKind(read[0].kind);
            again.SetPlacement(read[0].side == 1 ? CScNoteMarkMsg::kAbove : CScNoteMarkMsg::kBelow);
            CScNoteMarkMsg original;
            original.SetKind(kind);
            original.SetPlacement(placement);
            if (read[0].side != 0) {
                EXPECT_EQ(MxWriter::ToBytes(*MxExport::WriteNoteMark(again)),
                          MxWriter::ToBytes(*MxExport::WriteNoteMark(original)))
                    << "kind " << kind;
            }
        }
    }
    EXPECT_GT(written, 80);
}

TEST_F(MusicXmlImportMarks, MarksOfOneNoteStayApartAndATrillLineIsNoMark)
{
    // An accent and a staccato written one after the other are two marks, not the accent with staccato.
    EXPECT_EQ(KindsRead(*NoteWith({{29, CScNoteMarkMsg::kAbove}, {31, CScNoteMarkMsg::kAbove}})),
              (std::vector<short>{29, 31}));
    // The marcato with staccato is one mark; the trill with a sharp too.
    EXPECT_EQ(KindsRead(*NoteWith({{3, CScNoteMarkMsg::kAbove}, {34, CScNoteMarkMsg::kAbove}})),
              (std::vector<short>{3, 34}));
    // A trill sign that starts a wavy line belongs to the line.
    auto line = Parsed("<note><notations><ornaments><trill-mark/><wavy-line type=\"start\"/></ornaments>"
                       "</notations></note>");
    EXPECT_TRUE(KindsRead(*line).empty());
}

TEST_F(MusicXmlImportMarks, AFileThatLeavesOutWhatMusicXmlAssumesReadsAsMeant)
{
    struct Case
    {
        const char* notations;
        std::vector<short> kinds;
        int side;
    };
    const Case cases[] = {
        {"<fermata/>", {18}, 0},
        {"<fermata type=\"inverted\"/>", {19}, 0},
        {"<articulations><strong-accent/></articulations>", {1}, 0},
        {"<articulations><staccato placement=\"above\"/></articulations>", {31}, 1},
        // Two articulations in one group make the combined mark, on the side its first form takes.
        {"<articulations><staccato/><accent/></articulations>", {8}, 0},
        {"<ornaments><tremolo>3</tremolo></ornaments>", {22}, 0},
        {"<technical><harmonic/></technical>", {26}, 0},
        {"<technical><fingering>7</fingering></technical>", {}, 0},
        {"<articulations><spiccato/><breath-mark/></articulations>", {}, 0},
    };
    for (const Case& c : cases) {
        auto note = Parsed(QByteArray("<note><notations>") + c.notations + "</notations></note>");
        ASSERT_NE(note, nullptr);
        const std::vector<MxImport::NoteMarkRead> read = MxImport::ReadNoteMarks(*note);
        std::vector<short> kinds;
        for (const auto& mark : read)
            kinds.push_back(mark.kind);
        EXPECT_EQ(kinds, c.kinds) << c.notations;
        if (!read.empty()) {
            EXPECT_EQ(read[0].side, c.side) << c.notations;
        }
    }
    auto breath = Parsed("<note><notations><articulations><caesura/><breath-mark/></articulations></notations></note>");
    EXPECT_EQ(MxImport::ReadBreathMarks(*breath), (std::vector<short>{0, 6}));
}

// What a score holds of marks, in a comparable form: per staff, bar and time, the note marks of each note
// with their sides, the dynamics' texts and the single marks' kinds.
QStringList MarksOf(CScScore* score)
{
    QStringList lines;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                const QString at = QStringLiteral("%1/%2/%3 ").arg(s).arg(b).arg(sub->GetTimePosition());
                if (auto* note = qobject_cast<CScBaseNote*>(sub)) {
                    for (CScNoteMarkMsg* mark : note->GetNoteMarks())
                        lines << at + QStringLiteral("mark %1 %2").arg(mark->GetKind()).arg(mark->IsPlacedAbove() ? "above" : "below");
                } else if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub)) {
                    lines << at + QStringLiteral("dynamic ") + QString(dynamic->GetDynamicText());
                } else if (auto* single = qobject_cast<CScSingleMarkMsg*>(sub)) {
                    lines << at + QStringLiteral("single %1").arg(single->GetKind());
                }
            }
        }
    }
    return lines;
}

QString SuiteFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + name);
}

// How often an element appears in a file, counted off its text.
int CountInFile(const QString& path, const QString& element)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromUtf8(file.readAll()).count(QRegularExpression(QStringLiteral("<%1[ />]").arg(element)));
}

TEST_F(MusicXmlImportMarks, TheSuitesMarksSurviveAnExportAndASecondImport)
{
    struct Case
    {
        const char* file;
        // Lines the first import must hold (a part of what the file has), and element counts that the
        // import must meet exactly.
        QStringList holds;
        const char* counted;
        const char* countedAs;
    };
    const Case cases[] = {
        {"31a-Directions.xml", {"dynamic mf", "dynamic sfz", "dynamic abc-ffz"}, "dynamics", "dynamic "},
        {"43e-Multistaff-ClefDynamics.xml", {}, "dynamics", "dynamic "},
        {"32a-Notations.xml", {"mark 31", "mark 29", "mark 25", "mark 14", "mark 12", "mark 57", "mark 64", "single 6", "single 0"}, nullptr, nullptr},
        {"32b-Articulations-Texts.xml", {}, nullptr, nullptr},
        {"32c-MultipleNotationChildren.xml", {}, nullptr, nullptr},
        {"32e-Fermatas.musicxml", {"mark 18"}, "fermata", "mark 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = SuiteFile(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        CScScore first;
        ASSERT_TRUE(CMusicXML3(&first).ReadFile(path));
        const QStringList marks = MarksOf(&first);
        for (const QString& wanted : c.holds) {
            const bool found = std::any_of(marks.begin(), marks.end(), [&](const QString& line) { return line.contains(wanted); });
            EXPECT_TRUE(found) << wanted.toStdString();
        }
        if (c.counted) {
            const int inFile = CountInFile(path, QString::fromLatin1(c.counted));
            const int read = static_cast<int>(std::count_if(marks.begin(), marks.end(), [&](const QString& line) {
                return line.contains(QLatin1String(c.countedAs));
            }));
            EXPECT_EQ(read, inFile) << c.counted;
        }

        const QByteArray exported = MxWriter::ToBytes(*CMusicXML3(&first).BuildScorePartwise());
        EXPECT_TRUE(IsSchemaValid(exported));
        CScScore second;
        ASSERT_TRUE(CMusicXML3(&second).ReadBytes(exported, QStringLiteral("again.xml")));
        EXPECT_EQ(MarksOf(&second).join('\n').toStdString(), marks.join('\n').toStdString());
    }
}

} // namespace
