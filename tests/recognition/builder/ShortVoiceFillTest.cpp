// A voice that does not fill its bar takes notes of a higher voice that stand clear of its own: a note in
// the same column as one of its notes sounds with it and stays in its voice.

#include "BuilderFixture.h"

#include <algorithm>

namespace {

using ShortVoiceFillTest = BuilderTest;

TEST_F(ShortVoiceFillTest, ANoteBesideTheShortVoicesOwnStaysInItsVoice)
{
    // 2/4: an up quarter on the first beat over a down quarter two engine pixels right of it (one column),
    // and a down quarter on the second beat. The engine numbers the column's chords 1 and 2 and the lone
    // chord after them 2; voice 1 is a beat short.
    semkit::SemTree tree = DefaultTree();
    const std::vector<SEMMsg> bar{semkit::Clef(0, 0),
                                  semkit::Time(2, 4, false),
                                  semkit::Chord(68, true, 3, {0}),
                                  semkit::Chord(62, false, 3, {4}),
                                  semkit::Chord(160, false, 3, {4}),
                                  semkit::Barline(300)};
    OneSystem(tree, {100}, {bar});
    Build(tree);
    CScBar* built = Bar(0, 0);
    ASSERT_NE(built, nullptr);
    // The build leaves the voices as the engine numbered them here; the fill is asked once its voice table
    // marks voice 1 short.
    built->UpdateVoiceInfo(true);
    ASSERT_EQ(built->FindVoiceWithInfo(1), 1);
    builder->FillShortVoices();
    QList<QPair<int, int>> voices; // engine x of the chord, voice
    for (CScBaseNote* note : Notes(built))
        voices.append({builder->ModelToPixel(note->GetPosX()), note->GetVoice()});
    std::sort(voices.begin(), voices.end());
    ASSERT_EQ(voices.size(), 3);
    EXPECT_EQ(voices[0].second, 1);
    EXPECT_EQ(voices[1].second, 2) << "the first beat's lower chord sounds with voice 1's, it stays apart";
    EXPECT_EQ(voices[2].second, 1) << "the second beat fills voice 1";
}

} // namespace
