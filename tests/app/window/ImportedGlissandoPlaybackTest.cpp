// A glissando a MusicXML file gives from a note of one piano staff to a note of the other plays, once read
// in, as a run from the one staff's note to the other's.

#include "foundation/services/ApplicationMode.h"
#include "kit/SmfReader.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/playback/CScScoreToMidi.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using ImportedGlissandoPlaybackTest = kit::ScoreTest;

// C5 in the right hand and C3 in the left (voice 5), a half note each, two beats apart, the glissando from
// the first to the second.
QByteArray PianoGlissando(bool fromUpperStaff)
{
    const auto half = [](const char* pitch, const char* voice, const char* staff, const char* type) {
        return QByteArray("<note>") + pitch + "<duration>2</duration><voice>" + voice +
               "</voice><type>half</type><staff>" + staff + "</staff><notations><glissando type=\"" + type +
               "\"/></notations></note>";
    };
    const auto rest = [](const char* voice, const char* staff) {
        return QByteArray("<note><rest/><duration>2</duration><voice>") + voice + "</voice><staff>" + staff +
               "</staff></note>";
    };
    const char* c5 = "<pitch><step>C</step><octave>5</octave></pitch>";
    const char* c3 = "<pitch><step>C</step><octave>3</octave></pitch>";
    const QByteArray upper = fromUpperStaff ? half(c5, "1", "1", "start") + rest("1", "1")
                                            : rest("1", "1") + half(c5, "1", "1", "stop");
    const QByteArray lower = fromUpperStaff ? rest("5", "2") + half(c3, "5", "2", "stop")
                                            : half(c3, "5", "2", "start") + rest("5", "2");
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
           "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
           "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
           "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line>"
           "</clef></attributes>" +
           upper + "<backup><duration>4</duration></backup>" + lower + "</measure></part></score-partwise>";
}

TEST_F(ImportedGlissandoPlaybackTest, AGlissandoBetweenThePianoStavesSlidesFromTheOneStaffsNoteToTheOthers)
{
    ApplicationMode::Set(ApplicationMode::kNotation);
    CDlgPreference_General::SetState_Play_PlayMetronome(false);
    struct Case
    {
        const char* what;
        bool fromUpperStaff;
        int startKey;
        int endKey;
    };
    for (const Case& c : {Case{"right hand down to the left", true, 72, 48},
                          Case{"left hand up to the right", false, 48, 72}}) {
        SCOPED_TRACE(c.what);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(PianoGlissando(c.fromUpperStaff), QStringLiteral("piano.xml")))
            << reader.GetErrorText().toStdString();

        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        CScScoreToMidi renderer;
        renderer.ExportMidiFile(&buffer, score.GetPartList());
        kit::SmfFile file;
        QString error;
        ASSERT_TRUE(kit::ReadSmf(bytes, &file, &error)) << error.toStdString();
        std::vector<std::pair<unsigned, int>> onsets; // tick, key
        for (const kit::SmfTrack& track : file.tracks)
            for (const kit::SmfEvent& e : track.events)
                if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0)
                    onsets.emplace_back(e.nTick, e.bytes[1]);
        std::sort(onsets.begin(), onsets.end());

        // Whole tones from the start note to the other staff's note, which sounds by itself two beats on.
        const int step = c.endKey > c.startKey ? 2 : -2;
        std::vector<int> run;
        for (int key = c.startKey; key != c.endKey; key += step)
            run.push_back(key);
        std::vector<int> keysBefore;
        for (const auto& [tick, key] : onsets) {
            if (tick < 960)
                keysBefore.push_back(key);
        }
        EXPECT_EQ(keysBefore, run);
        EXPECT_TRUE(std::find(onsets.begin(), onsets.end(), std::make_pair(960u, c.endKey)) != onsets.end());
    }
}

} // namespace
