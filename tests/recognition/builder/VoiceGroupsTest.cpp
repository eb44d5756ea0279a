// A line whose stems turn with its pitch is split by stem direction where a second voice shares a column with
// it somewhere in the bar: its high groups, beamed below, go to the second voice. A first voice short of its
// bar takes those groups back where, with them, it is a bar of triplets that fills its meter.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

#include <algorithm>

namespace {

class VoiceGroupsTest : public BuilderTest
{
};

// Three beamed eighths from x, 20 apart, heads at the step, stems up or down.
std::vector<SEMMsg> Group(int x, int id, bool stemUp, int step, int count = 3)
{
    std::vector<SEMMsg> group;
    for (int k = 0; k < count; ++k)
        group.push_back(semkit::Beamed(semkit::Chord(x + 20 * k, stemUp, 3, {step}), id, count, k > 0 ? 1 : 0,
                                       k + 1 < count ? 1 : 0));
    return group;
}

QList<CScBaseNote*> VoiceNotes(CScBar* bar, unsigned char voice)
{
    QList<CScObject*> objects;
    bar->GetVoiceNotes(voice, &objects, true);
    QList<CScBaseNote*> notes;
    for (CScObject* object : objects)
        notes.append(static_cast<CScBaseNote*>(object));
    return notes;
}

QList<int> TupletNumbers(const QList<CScBaseNote*>& notes)
{
    QList<int> numbers;
    for (CScBaseNote* note : notes)
        numbers.append(note->GetTupletCount() > 0 ? note->GetTuplet(0)->GetKindA() : 0);
    return numbers;
}

TEST_F(VoiceGroupsTest, AShortLineTakesBackItsGroupsWhereTheyMakeABarOfTriplets)
{
    struct Case
    {
        const char* name;
        bool rests;          // the quarter and eighth rest that open the line are printed
        bool firstNumbered;  // the engine read a number over the first high group
        QList<int> expected; // tuplet numbers of the first voice after
        int secondVoice;     // notes left in the second voice
    };
    const Case cases[] = {
        // A quarter and an eighth rest, two high groups beamed below, a low group beamed above with a second
        // voice's two eighths under its last two: four beats of triplets once the high groups are back.
        {"the line split by its stems", true, false, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 2},
        // Three groups fill no bar of 4/4, in triplets or plain: the voices stay as read.
        {"a line that would not fill its bar", false, false, {0, 0, 0}, 8},
        // A group under a number was read with it in its voice; without it the line cannot fill its bar.
        {"a numbered group", true, true, {0, 0, 0, 0, 0}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        if (c.rests) {
            bar.push_back(semkit::Rest(60, 8, 0));
            bar.push_back(semkit::Rest(90, 9, 0));
        }
        for (const std::vector<SEMMsg>& group :
             {Group(120, 1, false, -3), Group(190, 2, false, -3), Group(270, 3, true, 1)}) {
            bar.insert(bar.end(), group.begin(), group.end());
        }
        if (c.firstNumbered) {
            for (size_t i = 0; i < bar.size(); ++i) {
                SEMChord& chord = bar[i].payload.chord;
                if (bar[i].nType == kMsgChord && chord.beam.nID == 1) {
                    chord.nTupleID = 1;
                    chord.nTupletTransform = (2 << 16) | 3;
                }
            }
        }
        // The second voice under the low group's last two chords: an up stem stands right of its head, by
        // about a line space and a third.
        for (const SEMMsg& msg : Group(282, 4, false, 3, 2))
            bar.push_back(msg);
        std::stable_sort(bar.begin() + 2, bar.end(), [](const SEMMsg& a, const SEMMsg& b) {
            return a.payload.chord.FlagPos.x < b.payload.chord.FlagPos.x;
        });
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        // As read, the high groups stand in the second voice with the second voice's own two eighths.
        ASSERT_EQ(VoiceNotes(built, 2).size(), 8);
        EXPECT_EQ(builder->ReturnLoneGroupsToShortVoice(built), c.secondVoice == 2);
        EXPECT_EQ(TupletNumbers(VoiceNotes(built, 1)), c.expected);
        EXPECT_EQ(VoiceNotes(built, 2).size(), c.secondVoice);
        if (c.secondVoice == 2) {
            int sounding = 0;
            for (CScBaseNote* note : VoiceNotes(built, 1))
                sounding += note->GetDuration(true);
            EXPECT_EQ(sounding, score->GetWholeNoteTicks());
        }
    }
}

} // namespace
