// Small heads are grace notes only where they stand before the note they lead to: beamed with full-size
// heads, or in the column of another voice's full-size chord, they are cue-size notes that keep their time.

#include "BuilderFixture.h"

namespace {

using CueNotesTest = BuilderTest;

constexpr int kBlack = 3;
constexpr int kSmall = 4;

SEMMsg Sixteenth(int x, int shape, int step, int left, int right)
{
    return semkit::Beamed(semkit::Chord(x, true, shape, {step}), 1, 8, left, right);
}

TEST_F(CueNotesTest, SmallHeadsKeepTheirTimeBesideFullSizeNotes)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        int graces;
        // Quarters the voice of the bar's last chord lasts (graces take none).
        int lastVoiceQuarters;
    };
    std::vector<SEMMsg> run{Sixteenth(60, kBlack, 4, 0, 2)};
    for (int i = 1; i < 8; ++i)
        run.push_back(Sixteenth(60 + 40 * i, kSmall, 4 - i, 2, i == 7 ? 0 : 2));
    const Case cases[] = {
        // A run of sixteenths printed small after its first note, all under one beam.
        {"a small run under the beam of a full-size note", run, 0, 2},
        // A second voice printed small under the first: the small chords sound with the chords above them.
        {"small quarters under another voice's quarters",
         {semkit::Chord(68, true, kBlack, {-1}), semkit::Chord(60, false, kSmall, {4}),
          semkit::Chord(208, true, kBlack, {-2}), semkit::Chord(200, false, kSmall, {5})},
         0,
         2},
        // Graces lead to the next note: beamed among themselves before it, they take no time.
        {"two beamed graces before a quarter",
         {semkit::Beamed(semkit::Chord(60, true, kSmall, {1}), 2, 2, 0, 2),
          semkit::Beamed(semkit::Chord(80, true, kSmall, {2}), 2, 2, 2, 0),
          semkit::Chord(120, true, kBlack, {3}), semkit::Chord(240, true, kBlack, {3})},
         2,
         2},
        // A grace before another voice's chord stands a head or more left of it, not in its column.
        {"a grace a space before the other voice's chord",
         {semkit::Chord(60, false, kSmall, {4}), semkit::Chord(100, true, kBlack, {-1}),
          semkit::Chord(240, true, kBlack, {-2})},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(2, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        const QList<CScBaseNote*> notes = Notes(built);
        ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
        int graces = 0;
        CScBaseNote* last = notes.front();
        for (CScBaseNote* note : notes) {
            graces += note->IsGrace() ? 1 : 0;
            if (note->GetBasePosX() > last->GetBasePosX())
                last = note;
        }
        EXPECT_EQ(graces, c.graces);
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(built->GetVoiceDuration(static_cast<unsigned char>(last->GetVoice()), true),
                  c.lastVoiceQuarters * quarter);
    }
}

} // namespace
