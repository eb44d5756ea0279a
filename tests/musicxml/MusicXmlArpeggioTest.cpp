// Rolled chords through MusicXML: "arpeggiate" on a chord's notes becomes one arpeggio before it, its
// direction the play order, and the export writes it back on every note of the chord. "non-arpeggiate"
// becomes a bracket before the chord and goes back out on its top and bottom notes.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using MusicXmlArpeggios = kit::ScoreTest;

QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// Each arpeggio as "staff.bar@time direction", and that it stands before a chord of its time.
QStringList ArpeggiosOf(CScScore* score)
{
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* arpeggio = qobject_cast<CScArpeggioMsg*>(sub);
                if (!arpeggio)
                    continue;
                bool beforeChord = false;
                for (CScObject* other = bar->GetFirstSubObject(); other; other = other->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(other);
                    beforeChord |= chord && chord->GetTimePosition() == arpeggio->GetTimePosition() &&
                                   arpeggio->GetPosX() < chord->GetPosX() && arpeggio->GetHeight() > 0;
                }
                found << QStringLiteral("%1.%2@%3 %4%5")
                             .arg(s)
                             .arg(b)
                             .arg(arpeggio->GetTimePosition())
                             .arg(arpeggio->IsPlayToDown() ? "down" : "up")
                             .arg(beforeChord ? "" : " astray");
            }
        }
    }
    return found;
}

// Each bracket that keeps a chord from rolling as "staff.bar@time", and that it stands before the heads.
QStringList NonArpeggiosOf(CScScore* score)
{
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* bracket = qobject_cast<CScBraceMsg*>(sub);
                if (!bracket)
                    continue;
                bool beforeChord = false;
                for (CScObject* other = bar->GetFirstSubObject(); other; other = other->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(other);
                    beforeChord |= chord && chord->GetTimePosition() == bracket->GetTimePosition() &&
                                   bracket->GetPosX() + bracket->GetWidth() < chord->GetPosX() &&
                                   bracket->GetHeight() > 0 && bracket->GetWidth() > 0;
                }
                found << QStringLiteral("%1.%2@%3%4").arg(s).arg(b).arg(bracket->GetTimePosition()).arg(beforeChord ? "" : " astray");
            }
        }
    }
    return found;
}

TEST_F(MusicXmlArpeggios, SuiteFilesKeepTheirRolledChordsThroughAWriteAndARead)
{
    const struct
    {
        const char* file;
        int rolled;
        int down;
        int notRolled;
    } files[] = {{"32d-Arpeggio.xml", 6, 1, 1}, {"32a-Notations.xml", 1, 0, 1}};
    for (const auto& f : files) {
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadFile(SuiteFile(f.file))) << reader.GetErrorText().toStdString();
        const QStringList arpeggios = ArpeggiosOf(score.get());
        EXPECT_EQ(arpeggios.size(), f.rolled) << f.file;
        EXPECT_EQ(arpeggios.filter(QStringLiteral(" down")).size(), f.down) << f.file;
        EXPECT_TRUE(arpeggios.filter(QStringLiteral("astray")).isEmpty()) << arpeggios.join(", ").toStdString();
        const QStringList brackets = NonArpeggiosOf(score.get());
        EXPECT_EQ(brackets.size(), f.notRolled) << f.file;
        EXPECT_TRUE(brackets.filter(QStringLiteral("astray")).isEmpty()) << brackets.join(", ").toStdString();

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes)) << f.file;
        // Every note of a rolled chord carries the roll.
        EXPECT_EQ(bytes.count("<arpeggiate direction=\"down\"/>"), 3 * f.down) << f.file;
        EXPECT_EQ(bytes.count("<arpeggiate "), 3 * f.rolled) << f.file;
        // The bracket's two ends, on the chord's highest and lowest notes.
        EXPECT_EQ(bytes.count("<non-arpeggiate type=\"top\"/>"), f.notRolled) << f.file;
        EXPECT_EQ(bytes.count("<non-arpeggiate type=\"bottom\"/>"), f.notRolled) << f.file;
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(f.file))) << rereader.GetErrorText().toStdString();
        EXPECT_EQ(ArpeggiosOf(&again).join(", ").toStdString(), arpeggios.join(", ").toStdString()) << f.file;
        EXPECT_EQ(NonArpeggiosOf(&again).join(", ").toStdString(), brackets.join(", ").toStdString()) << f.file;
    }
}

// Two voices of a staff rolled at once have a line each; each goes out on its own chord's notes and both
// come back, the upper voice's rolled down.
TEST_F(MusicXmlArpeggios, TwoVoicesRolledAtOnceKeepALineEach)
{
    auto note = [](const char* step, int octave, int voice, bool chord, const char* roll) {
        return QByteArray("<note>") + (chord ? "<chord/>" : "") + "<pitch><step>" + step + "</step><octave>" +
               QByteArray::number(octave) + "</octave></pitch><duration>4</duration><voice>" +
               QByteArray::number(voice) + "</voice><type>whole</type><notations><arpeggiate" + roll +
               "/></notations></note>";
    };
    const QByteArray upper = note("E", 6, 1, false, " direction=\"down\"") + note("G", 6, 1, true, " direction=\"down\"");
    const QByteArray lower = note("B", 4, 2, false, "") + note("D", 5, 2, true, "") + note("F", 5, 2, true, "");
    auto score = mxtest::ImportedXml(
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
        "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
        "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
        upper + "<backup><duration>4</duration></backup>" + lower + "</measure></part></score-partwise>");
    ASSERT_TRUE(score);
    // Two lines at one time: their order in the bar says nothing.
    QStringList arpeggios = ArpeggiosOf(score.get());
    arpeggios.sort();
    ASSERT_EQ(arpeggios.size(), 2);
    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    EXPECT_EQ(bytes.count("<arpeggiate direction=\"down\"/>"), 2);
    EXPECT_EQ(bytes.count("<arpeggiate direction=\"up\"/>"), 3);
    auto again = mxtest::ImportedXml(bytes);
    ASSERT_TRUE(again);
    QStringList read = ArpeggiosOf(again.get());
    read.sort();
    EXPECT_EQ(read.join(", ").toStdString(), arpeggios.join(", ").toStdString());
}

} // namespace

