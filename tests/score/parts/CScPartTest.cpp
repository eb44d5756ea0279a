/*
 * Checks the part's own data: defaults, the property stream in its current and older forms, undo
 * of the setters, copying, the transposition in force and the list of multi-node objects. Round
 * trips go through WritePart and ReadPart, which handle a complete object, while ReadOldBody wraps
 * hand-written property bytes and reads them under a chosen stream version. Tests of undo put a
 * part into a score's part list and make the change through InTransaction, then take it back
 * through that score's action manager. Many of the others use loose parts without a parent.
 */
#include "../core/ScoreCoreFixture.h"

#include "kit/Bytes.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QBuffer>
#include <functional>
#include <memory>

namespace {

// Returns the first catalogue entry with exactly this staff name, or null. The pointer refers to
// the catalogue's own entry, so callers read its fields and do not delete it.
const ScInstrumentDef* FindInstrument(const char* staffName)
{
    const ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    for (int i = 0; i < catalogue->GetInstrumentCount(); ++i) {
        if (catalogue->GetInstrument(i)->strStaffName == QLatin1String(staffName))
            return catalogue->GetInstrument(i);
    }
    return nullptr;
}

// The version decides how the property values are read: the tests use 900 for streams that hold
// numbers and 1041 for those that hold texts.
CScStreamContext ContextOfVersion(unsigned short version)
{
    CScStreamContext context;
    context.nVersion = version;
    return context;
}

// The part as a complete object (kind, length, body, sub-objects).
QByteArray WritePart(CScPart* part, CScStreamContext* context)
{
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return part->WriteObject(device, context); }, &ok);
    EXPECT_TRUE(ok);
    return bytes;
}

// Reads a complete object the way a list reads its sub-objects: kind through the registry, then the body.
std::unique_ptr<CScPart> ReadPart(const QByteArray& bytes, CScStreamContext* context)
{
    kit::ReadDevice device(bytes);
    const int kind = ReadObjectKind(device.get(), context);
    qint32 length = 0;
    // The kind is checked before the length is taken, and each failure ends in null, which the
    // callers assert on.
    if (kind != ScKind::kPart || !ScStreamReadValue<qint32>(device.get(), &length))
        return nullptr;
    std::unique_ptr<CScPart> part(qobject_cast<CScPart*>(VRObjectClassTable::CreateObject(kind, nullptr)));
    // The body must use up exactly its bytes; anything left over counts as a failed read.
    if (!part || !part->ReadObject(device.get(), length, context) || device.remaining() != 0)
        return nullptr;
    return part;
}

// A part body of an older stream: the tagged properties as given, no sub-objects.
std::unique_ptr<CScPart> ReadOldBody(const char* propertiesHex, unsigned short version)
{
    const QByteArray properties = kit::FromHex(propertiesHex);
    QByteArray body;
    const qint32 length = properties.size();
    // The property block starts with its own length in four bytes, copied as they lie in memory.
    // For "36 00" the body becomes 02 00 00 00 36 00 on a little-endian host, and ReadObject is
    // told 6, not 2.
    body.append(reinterpret_cast<const char*>(&length), 4);
    body.append(properties);
    CScStreamContext context = ContextOfVersion(version);
    kit::ReadDevice device(body);
    auto part = std::make_unique<CScPart>(nullptr);
    if (!part->ReadObject(device.get(), body.size(), &context))
        return nullptr;
    return part;
}

} // namespace

// Several tests open processes of the shared CScActionProcess, so each starts and ends with it
// reset.
class CScPartTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        CScActionProcess::Reset();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        ScoreCoreTest::TearDown();
    }

    // Runs the edit as one recorded process on the score, so the action manager can undo it in a
    // single step. If the process does not start, the assertion leaves just this helper: the edit
    // is skipped and the calling test goes on.
    void InTransaction(CScScore* score, const std::function<void()>& edit)
    {
        CMString name("Edit");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), score, &name, true));
        edit();
        CScActionProcess::EndProcess(false, score, nullptr, false);
    }
};

TEST_F(CScPartTest, NewPartHasThePianoSoundAndWritesOnlyItsTransposition)
{
    CScPart part(nullptr);
    EXPECT_EQ(part.GetProgramNo(), 202);
    EXPECT_EQ(ScSoundCatalogue::Get()->GetSoundID(202), CMString("keyboard.piano.grand"));
    EXPECT_EQ(part.GetPartID(), -1);
    EXPECT_EQ(part.GetAutoChannelNo(), 255);
    ASSERT_NE(part.GetMultiNodeList(), nullptr);
    CScStreamContext context;
    const QByteArray properties =
        kit::Written([&](QIODevice* device) { return part.WriteProperties(device, &context); });
    // Three bytes are the whole block: the name, the sound and the other properties that still
    // have their defaults are not written.
    EXPECT_EQ(kit::Hex(properties), "08 00 00");
}

// Both kinds of part keep what makes them that instrument through a save and a reload.
TEST_F(CScPartTest, ClarinetAndPercussionPartsSurviveAStreamRoundTrip)
{
    struct Case
    {
        const char* instrument;
        short program;
        char partChrom, partDiat;
        unsigned char low, high, bracket;
    };
    // The expected values are fixed numbers, so a changed catalogue entry shows here too. The
    // clarinet sounds two semitones, or one step, lower; the drum set has program -1, which goes
    // with being a percussion part.
    const Case cases[] = {
        {"Clarinet in Bb", 600, -2, -1, 50, 94, 0 /* WoodwindBracket */},
        {"Drum Set", -1, 0, 0, 35, 81, 3 /* PercussionBracket */},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        const ScInstrumentDef* def = FindInstrument(c.instrument);
        ASSERT_NE(def, nullptr);
        CScPart part(nullptr);
        // Fills the names, program, part transposition, key range, instrument ID and bracket group
        // from the catalogue entry. The setters after it cover what the entry does not give, with
        // a score transposition unlike the part's, so that mixing up the two would show.
        part.SetSynthSound(def);
        part.SetScoreTranspose(3);
        part.SetScoreDiat(2);
        part.SetPartID(7);
        part.SetColor(CMColorRef(10, 20, 30));
        CScNoteTransposeEffect effect;
        effect.SetTranspose(-12);
        part.SetNoteTransposeEffect(effect);
        part.SetNoneKeySignPart(true);
        ASSERT_EQ(part.GetProgramNo(), c.program);

        CScStreamContext context;
        std::unique_ptr<CScPart> read = ReadPart(WritePart(&part, &context), &context);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetPartName(), def->strStaffName);
        EXPECT_EQ(read->GetAbbrevName(), def->strShortName);
        EXPECT_EQ(read->GetProgramNo(), c.program);
        EXPECT_EQ(read->IsPercussionPart(), c.program == -1);
        EXPECT_EQ(read->GetPartTranspose(), c.partChrom);
        EXPECT_EQ(read->GetPartDiat(), c.partDiat);
        EXPECT_EQ(read->GetScoreTranspose(), 3);
        EXPECT_EQ(read->GetScoreDiat(), 2);
        EXPECT_EQ(read->GetLowestMidiKey(), c.low);
        EXPECT_EQ(read->GetHighestMidiKey(), c.high);
        EXPECT_EQ(read->GetInstrumentID(), def->nId);
        EXPECT_EQ(read->GetBracketGroupID(), c.bracket);
        EXPECT_EQ(read->GetPartID(), 7);
        EXPECT_EQ(read->GetColor(), CMColorRef(10, 20, 30));
        EXPECT_EQ(read->GetNoteTransposeEffect().GetTranspose(), -12);
        EXPECT_TRUE(read->IsNoneKeySignPart());
    }
}

TEST_F(CScPartTest, SoundTextsTheDictionaryLacksReadAsThePiano)
{
    // Tag 54 with an unknown sound text, then with the empty text (what older writers stored for a kit).
    for (const char* hex : {"36 03 00 78 00 79 00 7A 00", "36 00 00"}) {
        SCOPED_TRACE(hex);
        std::unique_ptr<CScPart> part = ReadOldBody(hex, 1041);
        ASSERT_NE(part, nullptr);
        // 202 is also the program of a new part, so a text that cannot be resolved leaves the
        // default sound; the empty text does not turn into the percussion value -1.
        EXPECT_EQ(part->GetProgramNo(), 202);
    }
    // An unknown instrument-ID text reads as no instrument, an unknown bracket group as group 0.
    std::unique_ptr<CScPart> part = ReadOldBody("3B 01 00 71 00 3C 01 00 71 00", 1041);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetInstrumentID(), -1);
    EXPECT_EQ(part->GetBracketGroupID(), 0);
}

// Streams before the text form stored numbers, which the reader converts.
TEST_F(CScPartTest, OlderStreamsAreConvertedOnRead)
{
    // At version 900 the sound is one number: 0 becomes 202, and as no name has been read, the
    // part is also given the name Piano.
    std::unique_ptr<CScPart> piano = ReadOldBody("36 00", 900);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->GetProgramNo(), 202);
    EXPECT_EQ(piano->GetPartName(), CMString("Piano"));

    // A name read before the sound stays.
    std::unique_ptr<CScPart> named = ReadOldBody("32 02 00 41 00 42 00 36 00", 900);
    // Tag 32 carries a count of 2 in two bytes and then two bytes for each character, which gives
    // AB; the sound that follows fills the name only if it is empty.
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetPartName(), CMString("AB"));

    std::unique_ptr<CScPart> kit = ReadOldBody("36 80", 900);
    // 80 becomes program -1, the percussion value, and unlike the piano it brings no name.
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->GetProgramNo(), -1);
    EXPECT_TRUE(kit->GetPartName().isEmpty());

    // Bracket groups from the percussion group on moved up by one; a group past the table's last, which has
    // no name to be written under, is group 0.
    struct BracketCase
    {
        const char* hex;
        unsigned char expected;
    };
    for (const BracketCase& c : {BracketCase{"3C 03", 4}, BracketCase{"3C 02", 2}, BracketCase{"3C 07", 8},
                                 BracketCase{"3C 08", 0}, BracketCase{"3C 3C", 0}}) {
        // 3 becomes 4 and 7 becomes 8, the last group; 8 would become 9 and so falls back to 0,
        // while 2 lies below the percussion group and stays.
        std::unique_ptr<CScPart> part = ReadOldBody(c.hex, 900);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetBracketGroupID(), c.expected) << c.hex;
    }

    // The chromatic transposition gives the diatonic one.
    std::unique_ptr<CScPart> transposed = ReadOldBody("37 FD", 900);
    // FD is -3 as a signed byte, and three semitones down are two steps down.
    ASSERT_NE(transposed, nullptr);
    EXPECT_EQ(transposed->GetPartTranspose(), -3);
    EXPECT_EQ(transposed->GetPartDiat(), -2);

    // An old instrument is found by its long name.
    std::unique_ptr<CScPart> violin = ReadOldBody("3B 06 00 56 00 69 00 6F 00 6C 00 69 00 6E 00", 900);
    ASSERT_NE(violin, nullptr);
    EXPECT_EQ(violin->GetInstrumentID(), FindInstrument("Violin")->nId);
}

TEST_F(CScPartTest, ChromaticToDiatonicCountsSteps)
{
    // Twelve semitones make seven steps, and a smaller interval is mapped within the octave,
    // downwards as upwards: -3 gives -2. -60 is five octaves, or -35 steps, and -100 gives the
    // same, so the count stops there.
    const int cases[][2] = {{0, 0},  {2, 1},   {7, 4},     {-12, -7},  {-3, -2},
                            {12, 7}, {-1, -1}, {-60, -35}, {-100, -35}};
    for (const auto& c : cases)
        EXPECT_EQ(DiatonicFromChromatic(c[0]), c[1]) << c[0];
}

TEST_F(CScPartTest, DamagedStreamsFail)
{
    // A value cut short, and a tag no part knows.
    for (const char* hex : {"37", "45 00", "32 05 00 41 00"}) {
        SCOPED_TRACE(hex);
        // The first has no value, and the last promises five characters but holds one. An unknown
        // tag cannot be stepped over, since the values carry no common length field: 37 is
        // followed directly by its byte.
        EXPECT_EQ(ReadOldBody(hex, 1041), nullptr);
    }
}

// Every staff walk takes a part's sub-objects for staves; a damaged file that puts anything else into the
// chain must not hand a null staff to them.
TEST_F(CScPartTest, ObjectsOtherThanStavesInTheChainAreSkippedOnRead)
{
    CScPart part(nullptr);
    ASSERT_NE(part.AddStaff(), nullptr);
    // Put into the chain directly, past AddStaff, so the written stream holds a staff and a bar.
    // ReadPart also demands that the skipped bar's bytes are used up.
    part.AddSubObject(new CScBar(nullptr));
    ASSERT_EQ(part.GetSubObjectCount(), 2);

    CScStreamContext context;
    std::unique_ptr<CScPart> read = ReadPart(WritePart(&part, &context), &context);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetStaffCount(), 1);
    EXPECT_NE(read->GetStaffAt(0), nullptr);
}

// Undo of a setter restores exactly that property, redo brings back the new value.
TEST_F(CScPartTest, EverySetterIsUndoneAndRedone)
{
    struct Case
    {
        const char* name;
        std::function<void(CScPart*)> set;
        std::function<bool(CScPart*)> isNew;
    };
    // Each new value must differ from a fresh part's default. Otherwise isNew would still hold
    // after the undo, and the check that it does not would fail.
    const Case cases[] = {
        {"name", [](CScPart* p) { p->SetPartName(CMString("Flute")); },
         [](CScPart* p) { return p->GetPartName() == CMString("Flute"); }},
        {"abbreviation", [](CScPart* p) { p->SetAbbrevName(CMString("Fl.")); },
         [](CScPart* p) { return p->GetAbbrevName() == CMString("Fl."); }},
        {"option", [](CScPart* p) { p->SetPartOption(5); },
         [](CScPart* p) { return p->GetPartOption() == 5; }},
        {"program", [](CScPart* p) { p->SetProgramNo(600); },
         [](CScPart* p) { return p->GetProgramNo() == 600; }},
        {"part transposition", [](CScPart* p) { p->SetPartTranspose(-2); },
         [](CScPart* p) { return p->GetPartTranspose() == -2; }},
        {"key range", [](CScPart* p) { p->SetMidiKeyRange(40, 90); },
         [](CScPart* p) { return p->GetLowestMidiKey() == 40 && p->GetHighestMidiKey() == 90; }},
        {"instrument", [](CScPart* p) { p->SetInstrumentID(3); },
         [](CScPart* p) { return p->GetInstrumentID() == 3; }},
        {"bracket", [](CScPart* p) { p->SetBracketGroupID(7); },
         [](CScPart* p) { return p->GetBracketGroupID() == 7; }},
        {"part steps", [](CScPart* p) { p->SetPartDiat(-1); },
         [](CScPart* p) { return p->GetPartDiat() == -1; }},
        {"score transposition", [](CScPart* p) { p->SetScoreTranspose(5); },
         [](CScPart* p) { return p->GetScoreTranspose() == 5; }},
        {"score steps", [](CScPart* p) { p->SetScoreDiat(3); },
         [](CScPart* p) { return p->GetScoreDiat() == 3; }},
        {"scanned name", [](CScPart* p) { p->SetScannedName(CMString("Vl")); },
         [](CScPart* p) { return p->GetScannedName() == CMString("Vl"); }},
        {"instrument name", [](CScPart* p) { p->SetInstrumentName(CMString("Violin")); },
         [](CScPart* p) { return p->GetInstrumentName() == CMString("Violin"); }},
        {"part id", [](CScPart* p) { p->SetPartID(4); }, [](CScPart* p) { return p->GetPartID() == 4; }},
        {"colour", [](CScPart* p) { p->SetColor(CMColorRef(1, 2, 3)); },
         [](CScPart* p) { return p->GetColor() == CMColorRef(1, 2, 3); }},
        {"playback transposition",
         [](CScPart* p) {
             CScNoteTransposeEffect effect;
             effect.SetTranspose(7);
             p->SetNoteTransposeEffect(effect);
         },
         [](CScPart* p) { return p->GetNoteTransposeEffect().GetTranspose() == 7; }},
        {"no key signatures", [](CScPart* p) { p->SetNoneKeySignPart(true); },
         [](CScPart* p) { return p->IsNoneKeySignPart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScScore score;
        auto* part = new CScPart(score.GetPartList());
        score.GetPartList()->AddSubObject(part);
        // A loose copy of the state before the edit; after the undo it shows that properties
        // besides the one under test are back or untouched.
        CScPart before(nullptr);
        before.CopyData(part);
        InTransaction(&score, [&] { c.set(part); });
        ASSERT_TRUE(c.isNew(part));
        ASSERT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
        EXPECT_FALSE(c.isNew(part));
        EXPECT_EQ(part->GetPartName(), before.GetPartName());
        EXPECT_EQ(part->GetProgramNo(), before.GetProgramNo());
        EXPECT_EQ(part->GetLowestMidiKey(), before.GetLowestMidiKey());
        EXPECT_EQ(part->GetHighestMidiKey(), before.GetHighestMidiKey());
        EXPECT_EQ(part->GetColor(), before.GetColor());
        EXPECT_EQ(part->IsNoneKeySignPart(), before.IsNoneKeySignPart());
        ASSERT_EQ(score.GetActionManager()->Redo(), CScActionManager::kDone);
        EXPECT_TRUE(c.isNew(part));
    }
}

TEST_F(CScPartTest, SettingTheSameProgramRecordsNothing)
{
    CScScore score;
    auto* part = new CScPart(score.GetPartList());
    score.GetPartList()->AddSubObject(part);
    InTransaction(&score, [&] { part->SetProgramNo(part->GetProgramNo()); });
    // The process was opened and closed as usual, but without a recorded change it leaves no undo
    // step.
    EXPECT_FALSE(score.GetActionManager()->CanUndo());
}

// The part transposition is in force in a part score, and in a main score viewed transposed; a main score
// viewed in concert pitch uses the score transposition.
TEST_F(CScPartTest, TheTranspositionInForceFollowsTheScoreAndItsView)
{
    CScScore main;
    main.GetHeadView()->SetViewTransScore(false);
    auto* partScore = new CScPartScore(main.GetDefPartScoreList());
    main.GetDefPartScoreList()->AddSubObject(partScore);
    partScore->GetHeadView()->SetViewTransScore(false);
    // The main score comes first and is also tried in the transposed view, which is then set back.
    // The cast gives both list entries one pointer type.
    for (CScScore* score : {&main, static_cast<CScScore*>(partScore)}) {
        auto* part = new CScPart(score->GetPartList());
        score->GetPartList()->AddSubObject(part);
        // The part and the score transposition differ, so the result tells which of them was used.
        part->SetPartTranspose(-2);
        part->SetPartDiat(-1);
        part->SetScoreTranspose(0);
        const bool isPartScore = score == partScore;
        EXPECT_EQ(part->GetCurrentTranspose(), isPartScore ? -2 : 0);
        EXPECT_EQ(part->GetCurrentDiat(), isPartScore ? -1 : 0);
        if (!isPartScore) {
            main.GetHeadView()->SetViewTransScore(true);
            EXPECT_EQ(part->GetCurrentTranspose(), -2);
            EXPECT_EQ(part->GetCurrentDiat(), -1);
            main.GetHeadView()->SetViewTransScore(false);
        }
    }
    // Without a score above it there is no view to ask, and the part transposition counts.
    CScPart loose(nullptr);
    loose.SetPartTranspose(-3);
    EXPECT_EQ(loose.GetCurrentTranspose(), -3);
}

TEST_F(CScPartTest, CopyKeepsTheTargetsOwnMultiNodeListAndChannel)
{
    CScPart source(nullptr);
    source.SetSynthSound(FindInstrument("Clarinet in Bb"));
    source.SetAutoChannelNo(3);
    CScPart target(nullptr);
    target.SetAutoChannelNo(5);
    CScMultiNodeList* list = target.GetMultiNodeList();
    auto* node = new CScObject(list);
    // Gives the target's list some content, since a copy that emptied the list would otherwise
    // pass unnoticed.
    list->AddSubObject(node);
    target.CopyData(&source);
    EXPECT_EQ(target.GetPartName(), source.GetPartName());
    EXPECT_EQ(target.GetProgramNo(), source.GetProgramNo());
    EXPECT_EQ(target.GetAutoChannelNo(), 5);
    EXPECT_EQ(target.GetMultiNodeList(), list);
    EXPECT_EQ(list->GetFirstSubObject(), node);
}

// A copy made inside a transaction is one undo step like any other change.
TEST_F(CScPartTest, RecordedCopyIsUndone)
{
    CScScore score;
    auto* part = new CScPart(score.GetPartList());
    score.GetPartList()->AddSubObject(part);
    CScPart source(nullptr);
    source.SetSynthSound(FindInstrument("Violin"));
    InTransaction(&score, [&] { part->CopyFrom(&source); });
    EXPECT_EQ(part->GetPartName(), CMString("Violin"));
    ASSERT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_TRUE(part->GetPartName().isEmpty());
    EXPECT_EQ(part->GetProgramNo(), 202);
}

TEST_F(CScPartTest, MultiNodeObjectsMoveBetweenParts)
{
    CScPart first(nullptr);
    CScPart second(nullptr);
    auto* beam = new CScObject(first.GetMultiNodeList());
    // A plain object with the beam's kind is enough here, since moving it concerns just the
    // sub-object chain.
    beam->SetObjectKind(ScKind::kBeam);
    first.GetMultiNodeList()->AddSubObject(beam);
    EXPECT_EQ(first.GetMultiNodeIndex(beam), 0);
    EXPECT_EQ(first.GetMultiNodeAt(0), beam);
    EXPECT_EQ(first.GetMultiNodeAt(1), nullptr);
    EXPECT_EQ(first.GetMultiNodeAt(-1), nullptr);
    first.AdoptMultiNode(beam); // already its own
    EXPECT_EQ(first.GetMultiNodeIndex(beam), 0);
    second.AdoptMultiNode(beam);
    // An object that is not in the list has index -1; the move must take it out of the first chain
    // as well as change its parent.
    EXPECT_EQ(first.GetMultiNodeIndex(beam), -1);
    EXPECT_EQ(second.GetMultiNodeIndex(beam), 0);
    EXPECT_EQ(beam->GetSuperObject(), second.GetMultiNodeList());
}

// Clean-up deletes the multi-node objects that lost a note, whatever their kind, and nothing else.
TEST_F(CScPartTest, CleanUpDeletesObjectsThatLostTheirNotes)
{
    // An object of a chosen kind whose HasValidLinks gives a fixed answer, so that clean-up can be
    // tested without notes. The array of five holds the four characters of the kind and the
    // closing null, which is why "TIE " is padded with a blank.
    class Joiner : public CScObject
    {
    public:
        Joiner(CScObject* super, const char (&kind)[5], bool valid) : CScObject(super), m_bValid(valid)
        {
            SetObjectKind(MakeKindCode(kind));
        }
        bool HasValidLinks() override { return m_bValid; }

    private:
        bool m_bValid;
    };
    CScPart part(nullptr);
    CScMultiNodeList* list = part.GetMultiNodeList();
    auto add = [&](CScObject* object) {
        list->AddSubObject(object);
        return object;
    };
    CScObject* goodTie = add(new Joiner(list, "TIE ", true));
    add(new Joiner(list, "TIE ", false));
    // With the tie before it and the next object, this makes three invalid ones in a row: a walk
    // that went on from a deleted object would break or miss its neighbour.
    add(new Joiner(list, "SLUR", false));
    add(new Joiner(list, "TRMO", false));
    // Also invalid, but its kind is not one that clean-up handles, so it stays in the list.
    CScObject* other = add(new Joiner(list, "TEXT", false));
    part.CleanUpMultiNodes();
    ASSERT_EQ(list->GetSubObjectCount(), 2);
    EXPECT_EQ(part.GetMultiNodeAt(0), goodTie);
    EXPECT_EQ(part.GetMultiNodeAt(1), other);
}
