/*
 * Runs the score's sound catalogue through its registration cycle: the built-in answers first,
 * then the sound database in their place, then a later catalogue that must outlast the database's
 * unregistering. In between it compares the database's answers with the built-in ones and checks
 * instruments, presets and the ends of their ranges.
 */
#include "score/services/ScSoundCatalogue.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Registered, the dictionaries answer what a part asks, and agree with the score's built-in answers where
// those name the same things.
TEST(CSoundDBCatalogue, AnswersForTheScore)
{
    // Fetched before the registration, because Get answers with whatever is registered at the
    // moment.
    const ScSoundCatalogue* builtIn = ScSoundCatalogue::Get();
    CSoundDBCatalogue::RegisterSoundDatabase();
    const ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    ASSERT_NE(catalogue, builtIn);
    EXPECT_EQ(catalogue->GetSoundID(202), builtIn->GetSoundID(202));
    EXPECT_EQ(catalogue->GetSoundIDIndex("keyboard.piano.grand"), 202);
    EXPECT_EQ(ScSoundCatalogue::GetPresetPatchID(0), 202);
    EXPECT_EQ(ScSoundCatalogue::GetProgramOfSoundID("no.such.sound"), ScSoundCatalogue::kFallbackProgram);
    EXPECT_EQ(ScSoundCatalogue::GetProgramOfSoundID("strings.violin"), 266);
    EXPECT_EQ(catalogue->GetInstrumentCount(), 571);
    EXPECT_EQ(catalogue->FindInstrumentIDIndex("instrument.wind.clarinet.bflat"), 53);
    // Preset 71 leads to instrument 53, a clarinet that sounds two semitones, or one scale step,
    // below the written note.
    const ScInstrumentDef* clarinet = catalogue->GetPresetInstrument(71);
    ASSERT_NE(clarinet, nullptr);
    EXPECT_EQ(clarinet->nId, 53);
    EXPECT_EQ(clarinet->strStaffName, QString("Clarinet in Bb"));
    EXPECT_EQ(clarinet->nPartChrom, -2);
    EXPECT_EQ(clarinet->nPartDiat, -1);
    EXPECT_EQ(clarinet->nLowestKey, 50);
    EXPECT_EQ(clarinet->nHighestKey, 94);
    EXPECT_EQ(clarinet->strBracketGroup, QString("WoodwindBracket"));
    EXPECT_EQ(ScSoundCatalogue::FindInstrumentByLongName("Clarinet in Bb"), 53);
    EXPECT_EQ(catalogue->GetPresetInstrument(128)->nPatchId, -1);
    // Presets end at 128, the one without a patch.
    EXPECT_EQ(catalogue->GetPresetInstrument(129), nullptr);
    // The 571 instruments are numbered from 0, so 570 is the last.
    EXPECT_EQ(catalogue->GetInstrument(571), nullptr);
    // Unregistering takes back only the database's own registration.
    HeadlessScSoundCatalogue later;
    ScSoundCatalogue::Register(&later);
    CSoundDBCatalogue::UnregisterSoundDatabase();
    EXPECT_EQ(ScSoundCatalogue::Get(), &later);
}

} // namespace
