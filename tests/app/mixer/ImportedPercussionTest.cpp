// Whether a MusicXML part is a drum part is the file's to say: its unpitched notes, a percussion clef, a drum
// named by its MIDI key or the drum channel. A part's name never says it, though the sound library's kits
// share names with voices ("Bass", "Tenor" are drums of a kit as well).
#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ImportedPercussionTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // The program's own sound library, whose catalogue holds the kits.
        CSoundDBCatalogue::RegisterSoundDatabase();
        InitInstrumentCatalogue();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

// How the file writes its part.
enum class Written
{
    Pitched,        // pitched notes under a treble clef
    Unpitched,      // unpitched notes under a percussion clef
    PercussionClef, // pitched notes under a percussion clef
    MidiUnpitched,  // pitched notes, the MIDI instrument naming a drum key
    DrumChannel,    // pitched notes, the MIDI instrument on channel 10
};

QByteArray Document(const char* partName, Written written)
{
    QByteArray midi;
    if (written == Written::MidiUnpitched)
        midi = "<midi-instrument id=\"P1-I1\"><midi-unpitched>39</midi-unpitched></midi-instrument>";
    if (written == Written::DrumChannel)
        midi = "<midi-instrument id=\"P1-I1\"><midi-channel>10</midi-channel></midi-instrument>";
    const bool percussionClef = written == Written::Unpitched || written == Written::PercussionClef;
    const QByteArray clef =
        percussionClef ? "<clef><sign>percussion</sign></clef>" : "<clef><sign>G</sign><line>2</line></clef>";
    const QByteArray note =
        written == Written::Unpitched
            ? "<unpitched><display-step>C</display-step><display-octave>5</display-octave></unpitched>"
            : "<pitch><step>C</step><octave>5</octave></pitch>";
    QByteArray notes;
    for (int i = 0; i < 4; ++i)
        notes += "<note>" + note + "<duration>1</duration><type>quarter</type></note>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\"><part-list>"
           "<score-part id=\"P1\"><part-name>" +
           QByteArray(partName) + "</part-name>" + midi +
           "</score-part></part-list><part id=\"P1\"><measure "
           "number=\"1\"><attributes><divisions>1</divisions>"
           "<time><beats>4</beats><beat-type>4</beat-type></time>" +
           clef + "</attributes>" + notes + "</measure></part></score-partwise>";
}

TEST_F(ImportedPercussionTest, OnlyTheFilesOwnPercussionDataMakesADrumPart)
{
    const struct
    {
        const char* name;
        Written written;
        bool percussion;
    } cases[] = {
        // Voices and instruments whose names a kit's drums share stay pitched.
        {"Bass", Written::Pitched, false},
        {"Tenor", Written::Pitched, false},
        {"Alto", Written::Pitched, false},
        {"Baritone", Written::Pitched, false},
        {"Soprano", Written::Pitched, false},
        // Not even a drum's name makes pitched notes drums: the file writes them as pitches.
        {"Drums", Written::Pitched, false},
        {"Snare", Written::Pitched, false},
        {"Timpani", Written::Pitched, false},
        // The file's percussion data makes a drum part, whatever the part is called.
        {"Bass", Written::Unpitched, true},
        {"Tenor", Written::Unpitched, true},
        {"Drums", Written::Unpitched, true},
        {"Snare", Written::Unpitched, true},
        {"Alto", Written::PercussionClef, true},
        {"Baritone", Written::MidiUnpitched, true},
        {"Timpani", Written::DrumChannel, true},
    };
    kit::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " written " + std::to_string(static_cast<int>(c.written)));
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(Document(c.name, c.written), QStringLiteral("part.xml")))
            << reader.GetErrorText().toStdString();
        ASSERT_EQ(score.GetPartList()->GetPartCount(), 1);
        CScPart* part = score.GetPartList()->GetPartAt(0);
        EXPECT_EQ(part->IsPercussionPart(), c.percussion) << "program " << part->GetProgramNo();
        EXPECT_EQ(QString(part->GetPartName()), QLatin1String(c.name));
        // What leaves the program again is what came in: pitches stay pitches, drums stay drums.
        const QString out = folder.file(QStringLiteral("out.xml"));
        CMusicXML3 writer(&score);
        ASSERT_TRUE(writer.WriteFile(out, 0)) << writer.GetErrorText().toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_EQ(written.contains("<unpitched>"), c.percussion);
        EXPECT_EQ(written.contains("<pitch>"), !c.percussion);
    }
}

} // namespace
