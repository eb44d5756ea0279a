// A plain chord beamed to a following note of half its value, or of a quarter of it, makes one beat with it
// as a dotted or double-dotted note: where the voice is short of its bar by just what those dots add, in a
// column another voice fills, the dots were lost and the chord gets them.

#include "BuilderFixture.h"

namespace {

class ShortVoiceDotsTest : public BuilderTest
{
protected:
    // One bar of 3/4 over a bar of three quarters, built into a new score.
    void BuildColumn(const std::vector<SEMMsg>& upper)
    {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        const std::vector<SEMMsg> lower = {Quarter(60), Quarter(160), Quarter(260)};
        for (const std::vector<SEMMsg>* notes : {&upper, &lower}) {
            const int staff = tree.AddStaff(system, notes == &upper ? 100 : 200, kStaffSize);
            std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
            bar.insert(bar.end(), notes->begin(), notes->end());
            bar.push_back(semkit::Barline(400));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
    }

    // A bar's printed notes and rests as note type (a quarter 3, each flag one more) and dots.
    QList<QPair<int, int>> Values(CScBar* bar)
    {
        QList<QPair<int, int>> values;
        for (CScBaseNote* note : Notes(bar)) {
            if (note->IsVisible())
                values.append({note->GetNoteType(), note->GetDotCount()});
        }
        return values;
    }

    static constexpr int kEighthRest = 9;
    static constexpr int kSixteenthRest = 10;

    static SEMMsg InVoice(SEMMsg msg, int voice)
    {
        msg.payload.chord.nVoice = voice;
        return msg;
    }

    static SEMMsg Quarter(int x) { return semkit::Chord(x, true, 3, {0}); }

    // The first note of a beam of two, the eighth with one beam to its right.
    static SEMMsg EighthOpening(int x, int id) { return semkit::Beamed(Quarter(x), id, 2, 0, 1); }

    // The second note of that beam with the beams it ends on: two a sixteenth, three a thirty-second.
    static SEMMsg ShortClosing(int x, int id, int beams)
    {
        return semkit::Beamed(Quarter(x), id, 2, beams, 0);
    }
};

TEST_F(ShortVoiceDotsTest, AChordBeamedToAShorterNoteGetsTheDotsTheBarLacks)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper;
        QList<QPair<int, int>> expected;
    };
    const Case cases[] = {
        {"an eighth and a sixteenth before two quarters",
         {EighthOpening(60, 1), ShortClosing(110, 1, 2), Quarter(160), Quarter(260)},
         {{4, 1}, {5, 0}, {3, 0}, {3, 0}}},
        {"an eighth and a thirty-second before two quarters",
         {EighthOpening(60, 1), ShortClosing(110, 1, 3), Quarter(160), Quarter(260)},
         {{4, 2}, {6, 0}, {3, 0}, {3, 0}}},
        // Either pair could have lost the dot: the page does not say which.
        {"two pairs a dot short",
         {EighthOpening(60, 1), ShortClosing(90, 1, 2), EighthOpening(130, 2), ShortClosing(160, 2, 2),
          Quarter(200), semkit::Rest(300, kSixteenthRest, 0)},
         {{4, 0}, {5, 0}, {4, 0}, {5, 0}, {3, 0}, {5, 0}}},
        // Two eighths are a beat already; the time the voice lacks is another note's.
        {"two eighths a sixteenth short",
         {EighthOpening(60, 1), semkit::Beamed(Quarter(110), 1, 2, 1, 0), Quarter(160),
          semkit::Rest(260, kEighthRest, 0), semkit::Rest(320, kSixteenthRest, 0)},
         {{4, 0}, {4, 0}, {3, 0}, {4, 0}, {5, 0}}},
        // A rest between the two takes the time, though it was read in another voice.
        {"a sixteenth rest of another voice between the eighth and the sixteenth",
         {EighthOpening(60, 1), semkit::Rest(103, kSixteenthRest, 6), ShortClosing(110, 1, 2),
          Quarter(160), Quarter(260)},
         {{4, 0}, {5, 0}, {5, 0}, {3, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildColumn(c.upper);
        EXPECT_EQ(Values(Bar(0, 0)), c.expected);
    }
}

} // namespace
