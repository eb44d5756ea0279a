// A voice short of its bar by just what one unbeamed chord's flags take had ink read as those flags: the
// chord loses them, where the other voices of the column fill the bar and no other chord could make up the
// time.

#include "BuilderFixture.h"

namespace {

using ShortVoiceFlagsTest = BuilderTest;

SEMMsg Flagged(int x, int flags, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, true, 3, {0}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

SEMMsg DottedEighthRest(int x)
{
    SEMMsg msg = semkit::Rest(x, 9, 0);
    msg.payload.chord.nDotCount = 1;
    return msg;
}

TEST_F(ShortVoiceFlagsTest, AChordWhoseFlagsLeaveTheBarShortLosesThem)
{
    const std::vector<SEMMsg> full = {Flagged(60, 0), Flagged(160, 0), Flagged(260, 0)};
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper;
        std::vector<SEMMsg> lower;
        QList<int> expected; // the upper bar's note types, a quarter 3, each flag one more
    };
    const Case cases[] = {
        {"a sixteenth among quarters in 3/4",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         full,
         {3, 3, 3}},
        {"a dotted eighth before an eighth and a quarter",
         {Flagged(60, 1, 1), Flagged(160, 1), Flagged(260, 0)},
         full,
         {3, 4, 3}},
        // An eighth short, the voice more likely lost an eighth rest than read a flag that is not printed.
        {"two quarters and an eighth", {Flagged(60, 0), Flagged(160, 0), Flagged(260, 1)}, full, {3, 3, 4}},
        // With no voice of the column filling the bar, its length is not known.
        {"both staves short",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         {Flagged(60, 0), Flagged(160, 0)},
         {3, 5, 3}},
        {"two sixteenths that could each be the quarter",
         {Flagged(60, 2), Flagged(120, 2), Flagged(200, 0), DottedEighthRest(300)},
         full,
         {5, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
            std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
            bar.insert(bar.end(), notes->begin(), notes->end());
            bar.push_back(semkit::Barline(400));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        QList<int> types;
        for (CScBaseNote* note : Notes(Bar(0, 0)))
            types.append(note->GetNoteType());
        EXPECT_EQ(types, c.expected);
    }
}

} // namespace
