// Edits of the selected notes, of bar columns and of playback channels made in a main score with two part
// scores: the transaction's end repeats each in both part scores, so every part score's staff ends as its
// main-score staff, and one Undo takes the edit back in all three scores.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// Copies the first four characters into a terminated array of five, the same shape as the literals
// passed to MakeActionCode elsewhere, so a code that arrives as a plain pointer from a test
// parameter can be converted too. The text must hold at least four characters, as "CrMB" does,
// because they are read without a length check.
int Code(const char* text)
{
    const char code[5] = {text[0], text[1], text[2], text[3], 0};
    return MakeActionCode(code);
}

// Declared ahead because the two types refer to each other: the functions in EditCase take the
// fixture, and the fixture's Build takes an EditCase.
class FamilySelectionEditsTest;

// One edit: what bar 1 of each main-score staff holds before the part scores are made, what is selected, the
// edit the command makes in the main score (answering the action's record), and what must hold afterwards in
// the main score's first staff.
struct EditCase
{
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only characters that GoogleTest accepts there.
    const char* name;
    // The action code as four characters. Two cases may share one, as the hairpin and the
    // highlight do with "CrMB".
    const char* code;
    // May be null. Otherwise it runs once per main-score staff, before ids are given and before
    // the part scores exist, so the part scores start with its content.
    std::function<void(FamilySelectionEditsTest*, CScBar*)> fill;
    // May be null, for edits that act on no selection. It runs after the first snapshot and before
    // the process starts.
    std::function<void(FamilySelectionEditsTest*)> select;
    // The returned pointer goes to EndProcess after this function has returned, so it must not
    // point to a local. The cases return null, a fixture member or the main score.
    std::function<void*(FamilySelectionEditsTest*)> edit;
    // Receives bar 1 of staff 0 in the main score. The test calls it without a null check, so each
    // case must supply one.
    std::function<void(FamilySelectionEditsTest*, CScBar*)> check;
    // GoogleTest finds this by argument lookup and prints the code when a case fails, instead of
    // dumping the bytes of the struct.
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.code; }
};

// Shared by the table test and by the tests that complete a code in a single score. Build must run
// first, since the other helpers use the scores it makes.
class FamilySelectionEditsTest : public ScoreWalksTest
{
public:
    // A main score of a flute and an oboe, four bars; the case fills bar 1 of both staves, every object gets
    // an id (the family pairs objects by their ids), then one part score per part is made.
    void Build(const EditCase* c)
    {
        main = kit::MakeNewScore({"Flute", "Oboe"}, 4);
        // A null case, or one without a fill, leaves the bars as MakeNewScore made them.
        for (int s = 0; s < 2; ++s) {
            if (c && c->fill)
                c->fill(this, MainBar(s));
        }
        // One counter runs through both staves, so no id given in the second staff repeats one
        // from the first. The ids must be set before CreatePartScore, or the part scores would be
        // made from objects that do not have them yet.
        short id = 100;
        for (int s = 0; s < 2; ++s)
            GiveIds(MainBar(s), &id);
        flute = main->CreatePartScore(0);
        oboe = main->CreatePartScore(1);
        ASSERT_NE(flute, nullptr);
        ASSERT_NE(oboe, nullptr);
    }

    // Public and static so that the table's lambdas, which are not members, can place chords. Each
    // entry in steps makes one head, and a repeated entry such as {4, 4} makes a unison.
    static CScStem* Chord(CScBar* bar, int time, const QVector<int>& steps = {4})
    {
        return AddChord(bar, time, steps);
    }
    static CScRest* Rest(CScBar* bar, int time) { return AddRest(bar, time); }

    CScBar* MainBar(int staff) const { return main->GetStaffAt(staff)->GetBarAt(1); }

    // The part score showing a staff of the main score, with its own staff there.
    CScStaff* PartStaff(int mainStaff) const { return (mainStaff == 0 ? flute : oboe)->GetStaffAt(0); }

    // Returns the bar's objects of type T in list order, leaving out those marked deleted but
    // still linked into the bar. An index into the result therefore counts live objects only, and
    // callers read it with value(i), which yields null when there are too few.
    template <class T> static QVector<T*> Live(CScBar* bar)
    {
        QVector<T*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub); object && !object->IsDeleted())
                found.append(object);
        }
        return found;
    }

    // The objects of bar 1 of each staff in the main score, selected in one selection step that the part
    // scores copy.
    void SelectInBoth(const std::function<QVector<CScObject*>(CScBar*)>& pick)
    {
        CMPtrArray list;
        for (int s = 0; s < 2; ++s) {
            for (CScObject* object : pick(MainBar(s)))
                list.Add(object);
        }
        main->GetSelect()->SelectObjects(1, &list, true);
    }

    // The range items are added straight to the main score's selection, outside any process, so
    // the part scores are brought level by hand: each completes the selection code with the main
    // score as its data.
    void SelectBarsOfBoth()
    {
        CScSelect* select = main->GetSelect();
        select->ClearSelection(false);
        select->AddRangeItem(main->GetStaffAt(0), 1, 1, 1);
        select->AddRangeItem(main->GetStaffAt(1), 1, 1, 2);
        for (CScPartScore* part : {flute, oboe})
            part->GetSelect()->CompleteAction(CScSelect::SelectActionCode(), main.get());
    }

    // What a person sees of a staff's bar 1 and of column 1: notes and rests with their values, heads and
    // curves, the note marks and line spanners, the column's texts and the staff's playback channel.
    static std::string Describe(CScStaff* staff)
    {
        // The text holds no pointers, ids or score names, so a main-score staff and its part-score
        // staff can be compared as plain strings, as can one staff before and after an edit.
        std::ostringstream out;
        CScBar* bar = staff->GetBarAt(1);
        // Objects are written in list order, so two bars with the same content in a different
        // order give different texts.
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted())
                continue;
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                // The int casts make small integer types print as numbers, not as characters. A
                // chord without a beam prints "beam0", and each chord of a beamed pair prints
                // "beam2".
                out << "chord@" << chord->GetTimePosition() << " v" << int(chord->GetVoice()) << " t"
                    << int(chord->GetNoteType()) << "." << int(chord->GetDotCount()) << " slurs"
                    << chord->GetSlurCount() << " beam" << BeamLength(chord->GetBeam()) << " marks"
                    << chord->GetNoteMarks().size() << " [";
                // Heads in pitch order: of two unison heads a person sees which one is split off, not
                // which one the chord lists first.
                std::vector<std::string> heads;
                for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                    std::ostringstream one;
                    one << int(head->GetDiat()) << "/" << int(head->GetMIDIKey())
                        << (head->IsStretch() ? "s" : "") << " ties" << head->GetTieCount() << " dur"
                        << head->GetRealDurRatio() << "; ";
                    heads.push_back(one.str());
                }
                // The order is that of the text, so "10/" would come before "4/". That is enough
                // here, because both sides of a comparison are sorted the same way.
                std::sort(heads.begin(), heads.end());
                for (const std::string& head : heads)
                    out << head;
                out << "] ";
            } else if (auto* rest = qobject_cast<CScRest*>(sub)) {
                out << "rest@" << rest->GetTimePosition() << " t" << int(rest->GetNoteType()) << " kind"
                    << int(rest->GetRestType()) << " ";
            } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(sub)) {
                out << "hairpin bars" << hairpin->GetInterBarNum() << " ";
            } else if (auto* highlight = qobject_cast<CScHighlightMsg*>(sub)) {
                out << "highlight bars" << highlight->GetInterBarNum() << " ";
            }
        }
        CScScore* score = staff->GetScore();
        int texts = 0;
        // The column belongs to the score's part list and not to one staff, so a text added to it
        // changes the description of both main-score staves.
        CScGuideBar* column = score->GetPartList()->GetGuideBarAt(1);
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            texts += qobject_cast<CScTextMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
        out << "| column texts " << texts << " | channel " << int(staff->GetStaffChannelNo()) << " pan "
            << staff->GetPan() << " volume " << staff->GetVolume() << " program "
            << staff->GetPart()->GetProgramNo();
        return out.str();
    }

    // Owns the main score. The part scores below are plain pointers that the fixture does not
    // delete.
    std::unique_ptr<CScScore> main;
    CScPartScore* flute = nullptr;
    CScPartScore* oboe = nullptr;
    // Records and templates an edit hands to the replay; they outlive the transaction.
    ScNotePropertiesRecord properties;
    ScDurationRecord duration;
    // Default-constructed and never added to a bar. The command receives its address as a model,
    // and the same address is then handed on as the action's record.
    CScCrescendoMsg hairpinTemplate;
    CScHighlightMsg highlightTemplate;
    // Filled during the accidental edit through pitch.pHeads, so it has to live as long as the
    // pitch record that points to it.
    CMPtrArray changedHeads;
    ScHeadPitchRecord pitch;
    ScColumnTextRecord columnText;

private:
    // Walks the beam from its first note and counts. A null beam gives a null first note, so the
    // loop ends at 0 before the beam is dereferenced.
    static int BeamLength(CScBeam* beam)
    {
        int count = 0;
        for (CScBaseNote* note = beam ? beam->GetFirstNoteInBeam() : nullptr; note;
             note = beam->GetNextNoteInBeam(note))
            ++count;
        return count;
    }

    // Numbers an object, then everything inside it, then its next sibling. If the first object is
    // a list with two plain objects inside, they get 100, 101 and 102, and the sibling gets 103.
    // The counter is passed by pointer so that it carries on across the recursion and from staff
    // to staff.
    static void GiveIds(CScObjectList* list, short* id)
    {
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            sub->SetObjectID((*id)++);
            if (auto* inner = qobject_cast<CScObjectList*>(sub))
                GiveIds(inner, id);
        }
    }
};

// The parameter is added here and not in the base fixture, so the base can also serve plain TEST_F
// tests and suites with another parameter type.
class FamilyEditTableTest : public FamilySelectionEditsTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(FamilyEditTableTest, TheEditReachesBothPartScoresAndOneUndoRevertsAllThree)
{
    const EditCase& c = GetParam();
    Build(&c);
    // An ASSERT inside Build returns from Build only, so the test has to stop itself before it
    // uses a missing part score.
    if (HasFatalFailure())
        return;
    std::string before[2];
    for (int s = 0; s < 2; ++s) {
        before[s] = Describe(main->GetStaffAt(s));
        // Without an equal start, the equality checked after the edit would say nothing about
        // whether the edit was repeated.
        ASSERT_EQ(Describe(PartStaff(s)), before[s]) << "the part score starts as a copy, staff " << s;
    }
    // Selecting comes before the process opens, and Describe does not show selections, so this
    // step cannot pass for the edit itself.
    if (c.select)
        c.select(this);

    CMString name(QStringLiteral("edit"));
    // The process must be open before the edit runs. Its code has to match the edit, since the
    // code and the record given to EndProcess are what the part scores have to repeat it from.
    ASSERT_TRUE(CScActionProcess::StartProcess(Code(c.code), main.get(), &name, true));
    void* record = c.edit(this);
    CScActionProcess::EndProcess(true, main.get(), record, true);

    // An ASSERT that fails inside the check leaves only that lambda, so the comparisons below
    // still run.
    c.check(this, MainBar(0));
    for (int s = 0; s < 2; ++s) {
        const std::string after = Describe(main->GetStaffAt(s));
        // An edit that did nothing would leave the scores equal and pass the next line. This line
        // rules that out, and it obliges each case to change both main-score staves, not just the
        // first.
        EXPECT_NE(after, before[s]) << "the main score changed, staff " << s;
        EXPECT_EQ(Describe(PartStaff(s)), after) << "the part score followed, staff " << s;
    }

    // Called on the main score alone. The part scores must return to their first state without an
    // Undo of their own.
    main->Undo();
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(Describe(main->GetStaffAt(s)), before[s]) << "main score, staff " << s;
        EXPECT_EQ(Describe(PartStaff(s)), before[s]) << "part score of staff " << s;
    }
}

auto Chords(std::initializer_list<int> indices)
{
    // The indices are copied into a QVector because the array behind an initializer_list does not
    // outlive the call, while the returned lambda runs later.
    return [indices = QVector<int>(indices)](CScBar* bar) {
        QVector<CScObject*> picked;
        const QVector<CScStem*> chords = FamilySelectionEditsTest::Live<CScStem>(bar);
        // An index beyond the last live chord adds a null entry instead of failing here.
        for (int i : indices)
            picked.append(chords.value(i));
        return picked;
    };
}

// Two one-head chords on different steps, 480 apart. The first parameter is unused and is there to
// fit the signature of EditCase::fill.
void TwoQuarters(FamilySelectionEditsTest*, CScBar* bar)
{
    FamilySelectionEditsTest::Chord(bar, 0, {4});
    FamilySelectionEditsTest::Chord(bar, 480, {6});
}

// The main score's current voice, which the accidental case passes as the value of its attribute.
int SelectVoice(FamilySelectionEditsTest* t)
{
    return t->main->GetHeadVoice()->GetCurrentVoice();
}

// A nullptr in the fill or select place becomes an empty std::function, which the test skips.
const EditCase kCases[] = {
    {"ClearNoteMarks", "Nmcl",
     [](FamilySelectionEditsTest*, CScBar* bar) {
         CScStem* chord = FamilySelectionEditsTest::Chord(bar, 0);
         qint16 staccato = 31;
         // The mark is set before the part scores are made, so they start with it too and the edit
         // has something to remove in all three scores.
         chord->SetAttribute(MakeActionCode("Mnmk"), 0, &staccato);
     },
     [](FamilySelectionEditsTest* t) { t->SelectInBoth(Chords({0})); },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->ClearNoteMarks();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_TRUE(FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetNoteMarks().isEmpty());
     }},
    {"ToggleSlurs", "MSlu", TwoQuarters,
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth(Chords({0, 1}));
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->ToggleSlurs();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_EQ(FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetSlurCount(), 1);
     }},
    {"MakeChords", "MCho", TwoQuarters,
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth(Chords({0, 1}));
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->MakeChords();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         const QVector<CScStem*> chords = FamilySelectionEditsTest::Live<CScStem>(bar);
         // Stops before chords[0] is read from a list that might be empty. The two one-head chords
         // must have become one chord with two heads.
         ASSERT_EQ(chords.size(), 1);
         EXPECT_EQ(chords[0]->GetNoteHeadCount(), 2);
     }},
    {"SplitHeads", "MUNS",
     [](FamilySelectionEditsTest*, CScBar* bar) {
         FamilySelectionEditsTest::Chord(bar, 0, {4, 4});
     },
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth([](CScBar* bar) {
             return QVector<CScObject*>{
                 FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetNoteHead(1)};
         });
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->ToggleNoteSplit();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_TRUE(FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetNoteHead(1)->IsStretch());
     }},
    {"NoteProperties", "CNHP",
     [](FamilySelectionEditsTest*, CScBar* bar) { FamilySelectionEditsTest::Rest(bar, 0); },
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth([](CScBar* bar) {
             return QVector<CScObject*>{FamilySelectionEditsTest::Live<CScRest>(bar).value(0)};
         });
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->properties.hasRestType = 1;
         t->properties.restType = 2;
         t->main->ApplyNoteProperties(&t->properties);
         // The record that drove the main score's edit is returned unchanged, so the part scores
         // are given the same request. The duration and pitch cases do likewise.
         return &t->properties;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_EQ(FamilySelectionEditsTest::Live<CScRest>(bar).value(0)->GetRestType(), 2);
     }},
    {"NoteValue", "CDRL", TwoQuarters, [](FamilySelectionEditsTest* t) { t->SelectInBoth(Chords({1})); },
     [](FamilySelectionEditsTest* t) -> void* {
         t->duration.changeValue = 1;
         t->duration.value.type = 2;
         t->main->ChangeNoteDurations(&t->duration);
         return &t->duration;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         // Only the second chord was selected, so the check reads index 1.
         EXPECT_EQ(FamilySelectionEditsTest::Live<CScStem>(bar).value(1)->GetNoteType(), 2);
     }},
    {"HairpinOverTheSelectedNotes", "CrMB", TwoQuarters,
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth(Chords({0, 1}));
     },
     [](FamilySelectionEditsTest* t) -> void* {
         // The answer tells whether a hairpin was taken off; here one is put on.
         t->main->CreateMultiBarMsgForSelection(&t->hairpinTemplate, false);
         return &t->hairpinTemplate;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_EQ(FamilySelectionEditsTest::Live<CScCrescendoMsg>(bar).size(), 1);
     }},
    {"HighlightOverTheSelectedBars", "CrMB", TwoQuarters,
     [](FamilySelectionEditsTest* t) { t->SelectBarsOfBoth(); },
     [](FamilySelectionEditsTest* t) -> void* {
         // Differs from the hairpin case in its template, in the true flag and in working from
         // selected bars instead of selected notes.
         EXPECT_TRUE(t->main->CreateMultiBarMsgForSelection(&t->highlightTemplate, true));
         return &t->highlightTemplate;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_EQ(FamilySelectionEditsTest::Live<CScHighlightMsg>(bar).size(), 1);
     }},
    {"Beam", "MBea",
     [](FamilySelectionEditsTest*, CScBar* bar) {
         // Quarter notes carry no beam, so both chords are shortened to type 4 and the second
         // starts at 240 instead of 480.
         FamilySelectionEditsTest::Chord(bar, 0, {4})->SetNoteDuration(4, 0);
         FamilySelectionEditsTest::Chord(bar, 240, {6})->SetNoteDuration(4, 0);
     },
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth(Chords({0, 1}));
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->BeamSelection();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         const QVector<CScStem*> chords = FamilySelectionEditsTest::Live<CScStem>(bar);
         // Must come first: two chords without any beam would both give null and satisfy the
         // comparison that follows.
         ASSERT_NE(chords.value(0)->GetBeam(), nullptr);
         EXPECT_EQ(chords.value(1)->GetBeam(), chords.value(0)->GetBeam());
     }},
    {"Accidental", "CViS", TwoQuarters,
     [](FamilySelectionEditsTest* t) {
         t->SelectInBoth([](CScBar* bar) {
             return QVector<CScObject*>{
                 FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetNoteHead(0)};
         });
     },
     [](FamilySelectionEditsTest* t) -> void* {
         t->pitch.accidentalChange[0] = 2;
         t->pitch.pHeads = &t->changedHeads;
         t->main->GetSelect()->SetAttribute(MakeActionCode("CViS"), SelectVoice(t), &t->pitch);
         // One head is selected in each of the two staves, which makes two.
         EXPECT_EQ(t->changedHeads.GetSize(), 2) << "each changed head lists itself";
         return &t->pitch;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         CScNoteHead* head = FamilySelectionEditsTest::Live<CScStem>(bar).value(0)->GetNoteHead(0);
         // The head was placed on step 4, so a key other than the one computed for that step with
         // 0 shows that its pitch was altered.
         EXPECT_NE(head->GetMIDIKey(), CScNoteHead::CalcMIDIKeyOf(4, 0));
     }},
    {"TextInAColumn", "GuTx", nullptr, nullptr,
     [](FamilySelectionEditsTest* t) -> void* {
         CScGuideBar* column = t->main->GetPartList()->GetGuideBarAt(1);
         auto* text = new CScTextMsg(column);
         text->SetText(CMString(QStringLiteral("rit.")));
         // The text is put into the main score's column directly. The record then names the column
         // and the text, which is how the part scores learn of it.
         column->AddSubObject(text);
         t->columnText.pColumn = column;
         t->columnText.pText = text;
         return &t->columnText;
     },
     [](FamilySelectionEditsTest* t, CScBar*) {
         EXPECT_EQ(t->flute->GetPartList()->GetGuideBarAt(1)->GetSubObjectCount(),
                   t->main->GetPartList()->GetGuideBarAt(1)->GetSubObjectCount());
     }},
    {"RemoveRests", "RmRt",
     [](FamilySelectionEditsTest*, CScBar* bar) {
         // The rest stands between two chords, at 0, 480 and 960, so the removal has a note on
         // either side of it.
         FamilySelectionEditsTest::Chord(bar, 0);
         FamilySelectionEditsTest::Rest(bar, 480);
         FamilySelectionEditsTest::Chord(bar, 960);
     },
     [](FamilySelectionEditsTest* t) { t->SelectBarsOfBoth(); },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->RemoveRestsInSelection();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         EXPECT_TRUE(FamilySelectionEditsTest::Live<CScRest>(bar).isEmpty());
     }},
    {"CombineTiedNotes", "CbTn",
     [](FamilySelectionEditsTest*, CScBar* bar) {
         CScStem* first = FamilySelectionEditsTest::Chord(bar, 0);
         CScStem* second = FamilySelectionEditsTest::Chord(bar, 480);
         CMPtrArray both;
         both.Add(first);
         both.Add(second);
         // ToggleTies works on the selection, so both chords are selected to tie them. The
         // selection is then cleared, leaving the case's own select step to start from nothing.
         // All this happens before the part scores exist, so they are made with the tie in place.
         bar->GetScore()->GetSelect()->SelectObjects(1, &both, false);
         bar->GetScore()->ToggleTies();
         bar->GetScore()->GetSelect()->ClearSelection(false);
     },
     [](FamilySelectionEditsTest* t) { t->SelectBarsOfBoth(); },
     [](FamilySelectionEditsTest* t) -> void* {
         t->main->CombineTiedNotesInSelection();
         return nullptr;
     },
     [](FamilySelectionEditsTest*, CScBar* bar) {
         const QVector<CScStem*> chords = FamilySelectionEditsTest::Live<CScStem>(bar);
         ASSERT_EQ(chords.size(), 1);
         // Two tied notes starting 480 apart become a single note of type 2, the same type that
         // the NoteValue case sets.
         EXPECT_EQ(chords[0]->GetNoteType(), 2);
     }},
    {"StaffChannels", "ChPI", nullptr, nullptr,
     [](FamilySelectionEditsTest* t) -> void* {
         CScStaff* fluteStaff = t->main->GetStaffAt(0);
         CScStaff* oboeStaff = t->main->GetStaffAt(1);
         // Each staff gets a new channel plus one further setting, pan for the flute and volume
         // for the oboe, so both descriptions change and several values are seen to arrive.
         fluteStaff->SetStaffChannelNo(11, true);
         fluteStaff->SetPanOnChannel(-25);
         oboeStaff->SetStaffChannelNo(12, true);
         oboeStaff->SetVolumeOnChannel(70);
         // The record is the main score itself, not a separate structure.
         return t->main.get();
     },
     [](FamilySelectionEditsTest* t, CScBar*) {
         EXPECT_EQ(t->flute->GetStaffAt(0)->GetPan(), -25);
         EXPECT_EQ(t->oboe->GetStaffAt(0)->GetStaffChannelNo(), 12);
     }},
};

INSTANTIATE_TEST_SUITE_P(Codes, FamilyEditTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the same codes completed in one score directly

TEST_F(FamilySelectionEditsTest, NotesShowInTheStaffBelowOnlyWithADirection)
{
    Build(nullptr);
    // Added after Build, so this chord is in the main score only. The test completes the code
    // there directly, with no process and no replay.
    CScStem* chord = Chord(MainBar(0), 0);
    CMPtrArray list;
    list.Add(chord);
    main->GetSelect()->SelectObjects(1, &list, false);
    main->CompleteAction(Code("IUDS"), nullptr);
    EXPECT_EQ(chord->GetNoteHead(0)->GetViewBarInStaffStep(), nullptr) << "no direction, no move";

    unsigned char down = 2;
    main->CompleteAction(Code("IUDS"), &down);
    // With the direction given, the head is shown in the same bar of the next staff down, while
    // the chord itself was created in staff 0.
    EXPECT_EQ(chord->GetNoteHead(0)->GetViewBarInStaffStep(), MainBar(1));
    EXPECT_TRUE(main->GetSelect()->IsAnySelected()) << "an object selection stays";
}

// Codes whose operation needs its record: without one, nothing changes, though notes are selected.
class WithoutRecordTest : public FamilySelectionEditsTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(WithoutRecordTest, ChangesNothing)
{
    Build(nullptr);
    // Works in a part score, completing the code there without a process in the main score.
    CScBar* bar = flute->GetStaffAt(0)->GetBarAt(1);
    CMPtrArray list;
    list.Add(Chord(bar, 0));
    list.Add(Rest(bar, 480));
    flute->GetSelect()->SelectObjects(1, &list, false);
    const std::string before = Describe(flute->GetStaffAt(0));
    // A score may have no action manager yet, which counts as position 0. The same rule is used
    // afterwards, so the comparison holds whether or not a manager exists.
    const int actions = flute->GetActionManager() ? flute->GetActionManager()->GetPosition() : 0;
    flute->CompleteAction(Code(GetParam()), nullptr);
    EXPECT_EQ(Describe(flute->GetStaffAt(0)), before);
    // An unchanged position shows that no undo step was recorded either, which the description
    // alone would not reveal.
    EXPECT_EQ(flute->GetActionManager() ? flute->GetActionManager()->GetPosition() : 0, actions);
}

// Apart from IUDS, these are the codes whose cases in kCases return a record. Each appears once,
// so the code can serve as the test name.
INSTANTIATE_TEST_SUITE_P(Codes, WithoutRecordTest,
                         ::testing::Values("CNHP", "IUDS", "CDRL", "CrMB", "CViS", "GuTx", "ChPI"),
                         [](const auto& info) { return std::string(info.param); });

// A line spanner that notes every attribute it is handed.
class RecordingHairpin : public CScCrescendoMsg
{
public:
    using CScCrescendoMsg::CScCrescendoMsg;
    // Notes the call first and then passes it to the base class, whose result is returned, so the
    // hairpin still behaves as an ordinary one.
    int SetAttribute(int code, int value, void* data) override
    {
        calls.append({code, value, data});
        return CScCrescendoMsg::SetAttribute(code, value, data);
    }
    struct Call
    {
        int code;
        int value;
        // Kept only to be compared with null and never dereferenced.
        void* data;
    };
    QVector<Call> calls;
};

class SpannerFanOutTest : public FamilySelectionEditsTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SpannerFanOutTest, EveryListedLineSpannerTakesTheCodeWithNoVoiceAndNoData)
{
    Build(nullptr);
    CScBar* bar = flute->GetStaffAt(0)->GetBarAt(1);
    auto* hairpin = new RecordingHairpin(bar);
    bar->AddSubObject(hairpin);
    auto* text = new CScTextMsg(bar);
    bar->AddSubObject(text);
    // The list mixes the hairpin with a chord, a null entry and a text, so completing the code has
    // to cope with entries that are not line spanners and with an empty one.
    CMPtrArray list;
    list.Add(hairpin);
    list.Add(Chord(bar, 0));
    list.Add(nullptr);
    list.Add(text);
    flute->CompleteAction(Code(GetParam()), &list);
    // Exactly one call is expected, and the ASSERT also protects the reads of calls[0] below.
    ASSERT_EQ(hairpin->calls.size(), 1);
    EXPECT_EQ(hairpin->calls[0].code, Code(GetParam()));
    EXPECT_EQ(hairpin->calls[0].value, 0);
    EXPECT_EQ(hairpin->calls[0].data, nullptr);
    // All four entries, the null included, must still be there: completing the code may read the
    // list but not empty or shorten it.
    EXPECT_EQ(list.GetSize(), 4) << "the list is the command's";
}

INSTANTIATE_TEST_SUITE_P(Codes, SpannerFanOutTest, ::testing::Values("ChKn", "BaPl"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
