// The sound database's device patches as the player and the parts ask for them.

#include "sound/player/SoundDBDevicePatches.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"

#include <gtest/gtest.h>

namespace {

QString NameOf(const void* patch)
{
    return patch ? QString(static_cast<const CSDSynthPatch*>(patch)->GetName()) : QStringLiteral("none");
}

// A part's patch is the preferred one: a substitute patch of the General MIDI device gives way to the patch
// of the same sound, where the plain lookup by index keeps the substitute.
TEST(SoundDBDevicePatchesTest, PreferredLookupPassesOverSubstitutes)
{
    const CSoundDB* db = CSoundDB::GetInstance();
    const SoundDBDevicePatches patches(db);
    struct Case
    {
        const char* sound;
        const char* preferred;
        const char* plain;
    };
    for (const Case& c :
         {Case{"strings.violin.2", "Violin", "Violin 2"}, Case{"strings.violin", "Violin", "Violin"},
          Case{"keyboard.piano.grand", "Acoustic Piano", "Acoustic Piano"}}) {
        const int index = db->GetSoundIDIndex(QString::fromLatin1(c.sound));
        ASSERT_GE(index, 0) << c.sound;
        EXPECT_EQ(NameOf(patches.GetPreferredPatchBySoundIndex(0, index, true)),
                  QString::fromLatin1(c.preferred))
            << c.sound;
        EXPECT_EQ(NameOf(patches.GetPatchBySoundIndex(0, index, true)), QString::fromLatin1(c.plain))
            << c.sound;
    }
    // A sound the device lacks has no patch (the device's piano stands in only inside the device), and a
    // device the database does not hold none.
    EXPECT_EQ(patches.GetPreferredPatchBySoundIndex(0, -5, true), nullptr);
    EXPECT_EQ(patches.GetPreferredPatchBySoundIndex(7, db->GetSoundIDIndex("strings.violin"), true), nullptr);
}

} // namespace
