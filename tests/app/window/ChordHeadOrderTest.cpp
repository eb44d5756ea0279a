// A chord keeps its heads from the top: its stem, its head offsets and "Top Note" read the first head as the
// highest. A MusicXML file lists a chord's notes in its own order, and earlier builds kept that order.

#include "musicxml/CMusicXML3.h"
#include "recognition/run/COCRMusic.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include <QDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// Walks the staves bar by bar and keeps the stems with two or more heads, so single notes drop
// out. A null score ends the outer loop at once and gives an empty list, which the callers' checks
// on the result then report. The pointers are borrowed from the score and must not be used after
// it is gone.
std::vector<CScStem*> ChordsOf(CScScore* score)
{
    std::vector<CScStem*> chords;
    for (int s = 0; score && s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                if (chord && chord->GetNoteHeadCount() >= 2)
                    chords.push_back(chord);
            }
        }
    }
    return chords;
}

// Follows the links from the first head, so the keys come out in the order the chord stores them.
// Nothing may be sorted here, since that order is what the tests examine.
std::vector<int> KeysOf(CScStem* chord)
{
    std::vector<int> keys;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        keys.push_back(head->GetMIDIKey());
    return keys;
}

QString TestDataDir()
{
    // An unset or empty variable falls back to the data folder in the source tree.
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    return env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
}

} // namespace

TEST(ChordHeadOrderTest, AnImportedChordKeepsItsHeadsFromTheTopInWhateverOrderTheFileListsThem)
{
    const struct
    {
        const char* name;
        const char* notes[3]; // step and octave, in the file's order
    } cases[] = {
        {"from the bottom", {"C4", "E4", "G4"}},
        {"from the top", {"G4", "E4", "C4"}},
        {"mixed", {"E4", "G4", "C4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray notes;
        for (int i = 0; i < 3; ++i) {
            // The chord element on the second and third note puts them on the first one's onset;
            // without it they would be three notes in a row and ChordsOf would find nothing. "C4"
            // splits into step C and octave 4, one byte each, so the table cannot hold
            // accidentals.
            notes += QByteArray("<note>") + (i > 0 ? "<chord/>" : "") + "<pitch><step>" + QByteArray(c.notes[i], 1) +
                     "</step><octave>" + QByteArray(c.notes[i] + 1, 1) +
                     "</octave></pitch><duration>4</duration><type>whole</type></note>";
        }
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
            "<score-part id=\"P1\"><part-name>P</part-name></score-part></part-list><part id=\"P1\">"
            "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
            "</time><clef><sign>G</sign><line>2</line></clef></attributes>" +
            notes + "</measure></part></score-partwise>";
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("chord.xml"))) << reader.GetErrorText().toStdString();
        const std::vector<CScStem*> chords = ChordsOf(&score);
        ASSERT_EQ(chords.size(), 1u);
        // MIDI keys of G4, E4 and C4, the same for all three file orders.
        EXPECT_EQ(KeysOf(chords[0]), (std::vector<int>{67, 64, 60}));
    }
}

TEST(ChordHeadOrderTest, TheChordsOfEarlierBuildsProjectsOpenWithTheirHeadsFromTheTop)
{
    const QDir folder(TestDataDir() + QStringLiteral("/old-files"));
    const QStringList names = folder.entryList({QStringLiteral("*.ctnf")});
    // Without this a wrong or empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        COCRMusic project;
        ASSERT_TRUE(project.ReadProjectArchive(CMString(folder.filePath(name))));
        const std::vector<CScStem*> chords = ChordsOf(project.GetScore());
        ASSERT_FALSE(chords.empty());
        for (CScStem* chord : chords) {
            const std::vector<int> keys = KeysOf(chord);
            // Sorted when read from the back means the keys never rise from the front: 67, 64, 60
            // passes and 60, 64, 67 fails. Equal neighbours pass too.
            EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "bar " << static_cast<CScBar*>(chord->GetSuperObject())->GetBarNo();
        }
    }
}
