// The instruments of the part list: each says the sound it plays, as the part plays it, and the further
// instruments of a staff's ranges play on the staff's channel with their own program.

#include "SchemaCheck.h"
#include "kit/HeadlessHost.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"

#include <QMap>

#include <memory>

namespace {

using namespace mxtest;
using MusicXmlScoreInstrument = kit::ScoreTest;

// A catalogue of four sounds besides the built-in piano, three of them General MIDI presets, and the
// instrument rows that name them.
class FourSoundCatalogue : public HeadlessScSoundCatalogue
{
public:
    // Beyond the built-in list's sounds.
    static constexpr short kFlute = 9300, kOboe = 9301, kViolin = 9302, kDrums = 9303, kUnlisted = 9999;
    FourSoundCatalogue()
    {
        m_sounds = {{kFlute, QStringLiteral("wind.flutes.flute")},
                    {kOboe, QStringLiteral("wind.reed.oboe")},
                    {kViolin, QStringLiteral("strings.violin")},
                    {kDrums, QStringLiteral("drum.group.set")}};
        m_rows = {{QStringLiteral("Flute"), kFlute},
                  {QStringLiteral("Oboe"), kOboe},
                  {QStringLiteral("Drum Set"), kDrums},
                  {QStringLiteral("Piano"), kFallbackProgram}};
        const int presets[][2] = {{73, kFlute}, {68, kOboe}, {40, kViolin}};
        for (const auto& preset : presets) {
            m_presets[preset[0]].nId = static_cast<short>(preset[0]);
            m_presets[preset[0]].nPatchId = preset[1];
        }
    }
    CMString GetSoundID(int index) const override
    {
        return m_sounds.contains(index) ? CMString(m_sounds.value(index))
                                        : HeadlessScSoundCatalogue::GetSoundID(index);
    }
    int GetCataloguePatchID(const QString& name) const override { return m_rows.value(name, -1); }
    const ScInstrumentDef* GetPresetInstrument(int preset) const override
    {
        const auto found = m_presets.constFind(preset);
        return found != m_presets.constEnd() ? &*found
                                             : HeadlessScSoundCatalogue::GetPresetInstrument(preset);
    }

private:
    QMap<int, QString> m_sounds;
    QMap<QString, int> m_rows;
    QMap<int, ScInstrumentDef> m_presets;
};

const MxElement* ChildWithId(const MxElement* scorePart, int kind, const QString& id)
{
    for (const auto& child : scorePart->GetChildren()) {
        if (child->GetKind() == kind && child->GetAttribute("id") == id)
            return child.get();
    }
    return nullptr;
}

QString SoundOf(const MxElement& root, int part, int instrument)
{
    const QString id = QStringLiteral("P%1-I%2").arg(part).arg(instrument);
    const MxElement* scorePart = root.GetChild(MxKind::kPartList)->GetChildren()[part - 1].get();
    const MxElement* scoreInstrument = ChildWithId(scorePart, MxKind::kScoreInstrument, id);
    if (!scoreInstrument)
        return QStringLiteral("<no instrument>");
    const MxElement* sound = scoreInstrument->GetChild(MxKind::kInstrumentSound);
    return sound ? sound->GetText() : QStringLiteral("<none>");
}

QString ProgramOf(const MxElement& root, int part, int instrument)
{
    const QString id = QStringLiteral("P%1-I%2").arg(part).arg(instrument);
    const MxElement* scorePart = root.GetChild(MxKind::kPartList)->GetChildren()[part - 1].get();
    const MxElement* midi = ChildWithId(scorePart, MxKind::kMidiInstrument, id);
    if (!midi)
        return QStringLiteral("<no midi>");
    return midi->FindText(MxKind::kMidiChannel) + QLatin1Char('/') +
           midi->FindText(MxKind::kMidiProgram, QStringLiteral("-"));
}

struct PartSound
{
    const char* instrument;
    short program;
    const char* sound;
    const char* channelAndProgram;
};

// The instrument and program of each part, and the sound and MIDI program the file gives it.
const PartSound kParts[] = {
    {"Flute", FourSoundCatalogue::kFlute, "wind.flutes.flute", "/74"},
    // The sound was changed from the instrument's: the file says what the part plays.
    {"Flute", FourSoundCatalogue::kViolin, "strings.violin", "/41"},
    // A sound the list lacks: the catalogue's of its instrument, which is no General MIDI preset here.
    {"Drum Set", FourSoundCatalogue::kUnlisted, "drum.group.set", "/-"},
    {"Theremin", FourSoundCatalogue::kUnlisted, "", "/-"},
    {"", FourSoundCatalogue::kUnlisted, "keyboard.piano.grand", "/-"},
    {"Drum Set", ScSoundCatalogue::kPercussionProgram, "drum.group.set", "10/1"},
    {"", ScSoundCatalogue::kPercussionProgram, "", "10/1"},
};

std::unique_ptr<CScScore> ScoreOfParts()
{
    QStringList names;
    for (size_t p = 0; p < std::size(kParts); ++p)
        names << QStringLiteral("Part %1").arg(p + 1);
    auto score = kit::MakeNewScore(names, 4);
    for (size_t p = 0; p < std::size(kParts); ++p) {
        CScPart* part = score->GetPartList()->GetPartAt(static_cast<int>(p));
        part->SetInstrumentName(CMString(QString::fromLatin1(kParts[p].instrument)));
        part->SetProgramNo(kParts[p].program);
    }
    return score;
}

TEST_F(MusicXmlScoreInstrument, EveryInstrumentNamesTheSoundItsPartPlays)
{
    kit::UseHeadless<ScSoundCatalogue, FourSoundCatalogue>();
    auto score = ScoreOfParts();
    auto root = Exported(score.get());
    for (size_t p = 0; p < std::size(kParts); ++p) {
        const int number = static_cast<int>(p) + 1;
        EXPECT_EQ(SoundOf(*root, number, 1).toStdString(), kParts[p].sound) << number;
        EXPECT_TRUE(ProgramOf(*root, number, 1).endsWith(QLatin1String(kParts[p].channelAndProgram)))
            << number << ": " << ProgramOf(*root, number, 1).toStdString();
    }
}

TEST_F(MusicXmlScoreInstrument, TheInstrumentOfARangePlaysItsOwnSoundOnItsStaffsChannel)
{
    kit::UseHeadless<ScSoundCatalogue, FourSoundCatalogue>();
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Violin")}, 6);
    CScPart* flute = score->GetPartList()->GetPartAt(0);
    flute->SetInstrumentName(CMString(QStringLiteral("Flute")));
    flute->SetProgramNo(FourSoundCatalogue::kFlute);
    CScStaff* staff = flute->GetStaffAt(0);
    staff->SetStaffChannelNo(4, false);
    ASSERT_TRUE(staff->AddInstrumentRange(QStringLiteral("Oboe"), 2, 3));
    ASSERT_TRUE(staff->AddInstrumentRange(QStringLiteral("Celesta"), 5, 5));
    auto root = Exported(score.get());
    const QString channel = QString::number(staff->GetPlayChannelNo(false) % 16 + 1);
    EXPECT_EQ(SoundOf(*root, 1, 1), QStringLiteral("wind.flutes.flute"));
    EXPECT_EQ(ProgramOf(*root, 1, 1), channel + QStringLiteral("/74"));
    // The further instruments in the order of their names: a name the catalogue lacks has no sound and
    // plays the piano's program.
    EXPECT_EQ(SoundOf(*root, 1, 2), QString());
    EXPECT_EQ(ProgramOf(*root, 1, 2), channel + QStringLiteral("/1"));
    EXPECT_EQ(SoundOf(*root, 1, 3), QStringLiteral("wind.reed.oboe"));
    EXPECT_EQ(ProgramOf(*root, 1, 3), channel + QStringLiteral("/69"));
}

TEST_F(MusicXmlScoreInstrument, TheSoundsComeBackThroughAReadingAndAWriting)
{
    kit::UseHeadless<ScSoundCatalogue, FourSoundCatalogue>();
    auto score = ScoreOfParts();
    auto read = ImportedXml(MxWriter::ToBytes(*Exported(score.get())));
    auto second = Exported(read.get());
    // The pitched parts whose sound a General MIDI program names; the others are read by their names.
    EXPECT_EQ(SoundOf(*second, 1, 1), QStringLiteral("wind.flutes.flute"));
    EXPECT_EQ(SoundOf(*second, 2, 1), QStringLiteral("strings.violin"));
}

} // namespace
