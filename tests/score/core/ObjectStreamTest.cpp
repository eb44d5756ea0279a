#include "score/core/ObjectStream.h"

#include "ScoreCoreFixture.h"
#include "foundation/core/Colors.h"
#include "kit/Bytes.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QBuffer>
#include <QPointer>
#include <memory>

namespace {

using ObjectStreamTest = ScoreCoreTest;

// The reading side of a stream: the class table that a score chunk header carries.
struct ReaderContext
{
    explicit ReaderContext(bool compact)
    {
        context.nFlags = compact ? CScStreamContext::kCompactKinds : 0;
        for (int i = 0; i < VRObjectClassTable::GetCount(); ++i)
            table.append(VRObjectClassTable::GetKindAt(i));
        context.pClassTable = table.constData();
        context.nClassTableCount = static_cast<unsigned short>(table.size());
    }
    QVector<int> table;
    CScStreamContext context;
};

QByteArray WriteObject(CScObject& object, CScStreamContext* context)
{
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return object.WriteObject(device, context); }, &ok);
    EXPECT_TRUE(ok);
    return bytes;
}

// Reads one whole object (kind, length, body) as a list reads its sub-objects, into a fresh holder list.
std::unique_ptr<CScObjectList> ReadAsSubObject(const QByteArray& bytes, CScStreamContext* context, bool* ok)
{
    auto holder = std::make_unique<CScObjectList>();
    kit::ReadDevice in(bytes);
    *ok = holder->ReadSubObjects(in.get(), bytes.size(), context);
    return holder;
}

// A list with sub-objects that carry the base properties, a nested list, and one object of a kind this
// program does not know.
std::unique_ptr<CScObjectList> MakeTree()
{
    auto tree = std::make_unique<CScObjectList>();
    tree->SetBasePosX(-5);

    auto* coloured = new CScObjectAlias(tree.get());
    coloured->SetColor(CMColorRef(200, 10, 20), false);
    coloured->SetOffsetPoint(120, -36);
    tree->AddSubObject(coloured);

    auto* unknown = new CScObject(tree.get());
    unknown->SetObjectKind(MakeKindCode("ZZZZ"));
    unknown->SetBasePosX(1);
    tree->AddSubObject(unknown);

    auto* hidden = new CScObjectAlias(tree.get());
    hidden->SetVisible(false);
    hidden->SetTimePosition(960);
    hidden->SetTimeSliceOffsetX(-12);
    tree->AddSubObject(hidden);

    auto* nested = new CScBar(tree.get());
    nested->SetStaffStep(-4);
    nested->SetBracketKind(2);
    tree->AddSubObject(nested);
    auto* played = new CScObjectAlias(nested);
    auto* effect = new CScDynamicEffect;
    effect->SetVelocity(100);
    effect->SetSpare(7);
    played->SetEffect(effect);
    played->SetStaffStepOffsetY(3);
    nested->AddSubObject(played);
    auto* plain = new CScObjectList(nested);
    nested->AddSubObject(plain);
    return tree;
}

void ExpectTreeRead(CScObject* read)
{
    auto* tree = qobject_cast<CScObjectList*>(read);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetBasePosX(), -5);
    // The unknown kind is skipped by its length; the rest keeps its order.
    ASSERT_EQ(tree->GetSubObjectCount(), 3);

    CScObject* coloured = tree->GetSubObjectAt(0);
    EXPECT_EQ(coloured->GetObjectKind(), ScKind::kAlias);
    EXPECT_EQ(coloured->GetColor(), CMColorRef(200, 10, 20));
    EXPECT_EQ(coloured->GetOffsetPoint(), CMPoint(120, -36));
    EXPECT_TRUE(coloured->IsVisible());

    CScObject* hidden = tree->GetSubObjectAt(1);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(hidden->GetTimePosition(), 960);
    EXPECT_EQ(hidden->GetTimeSliceOffsetX(), -12);
    EXPECT_EQ(hidden->GetColor(), gColorBlack);

    auto* nested = qobject_cast<CScBar*>(tree->GetSubObjectAt(2));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetStaffStep(), -4);
    EXPECT_EQ(nested->GetBracketKind(), 2);
    ASSERT_EQ(nested->GetSubObjectCount(), 2);
    CScObject* played = nested->GetFirstSubObject();
    EXPECT_EQ(played->GetStaffStepOffsetY(), 3);
    auto* effect = dynamic_cast<CScDynamicEffect*>(played->GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetVelocity(), 100);
    EXPECT_EQ(effect->GetSpare(), 7);
    EXPECT_EQ(nested->GetLastSubObject()->GetObjectKind(), ScKind::kObjectList);
}

TEST_F(ObjectStreamTest, TreeRoundTripsInFullForm)
{
    auto tree = MakeTree();
    const QByteArray bytes = WriteObject(*tree, nullptr);
    EXPECT_EQ(bytes.left(4), QByteArray("ObjL"));
    bool ok = false;
    auto holder = ReadAsSubObject(bytes, nullptr, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(holder->GetSubObjectCount(), 1);
    ExpectTreeRead(holder->GetFirstSubObject());
}

TEST_F(ObjectStreamTest, TreeRoundTripsInCompactForm)
{
    auto tree = MakeTree();
    CScStreamContext writer;
    writer.nFlags = CScStreamContext::kCompactKinds;
    const QByteArray compact = WriteObject(*tree, &writer);
    const QByteArray full = WriteObject(*tree, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(compact.at(0)), 0); // "ObjL" is index 0
    EXPECT_LT(compact.size(), full.size());

    ReaderContext reader(true);
    bool ok = false;
    auto holder = ReadAsSubObject(compact, &reader.context, &ok);
    ASSERT_TRUE(ok);
    ExpectTreeRead(holder->GetFirstSubObject());
}

TEST_F(ObjectStreamTest, CompactIndexesAreMappedThroughTheStreamsOwnTable)
{
    CScStreamContext writer;
    writer.nFlags = CScStreamContext::kCompactKinds;
    CScBar bar(nullptr);
    const QByteArray bytes = WriteObject(bar, &writer);
    // Index 35, outer length 42, own body length 38: the key and time signatures' nested bodies (tags 53 and
    // 54), which always carry their terms; no sub-objects.
    EXPECT_EQ(kit::Hex(bytes), "23 2A 00 00 00 26 00 00 00 "
                               "35 06 00 00 00 32 00 33 00 34 01 "
                               "36 16 00 00 00 32 01 00 33 01 00 34 00 34 04 35 04 "
                               "36 00 00 00 00 37 00 00 00 00");

    // A reader whose own registry has another order still finds "BAR " through the writer's table.
    VRObjectClassTable::Unregister(ScKind::kBook);
    ASSERT_EQ(VRObjectClassTable::GetIndex(ScKind::kBar), 34);
    int table[36] = {};
    table[35] = ScKind::kBar;
    CScStreamContext reader;
    reader.nFlags = CScStreamContext::kCompactKinds;
    reader.pClassTable = table;
    reader.nClassTableCount = 36;
    bool ok = false;
    auto holder = ReadAsSubObject(bytes, &reader, &ok);
    ASSERT_TRUE(ok);
    EXPECT_NE(qobject_cast<CScBar*>(holder->GetFirstSubObject()), nullptr);
}

TEST_F(ObjectStreamTest, KindsReadAsZeroWhenTheyCannotBeMapped)
{
    CScStreamContext writer;
    writer.nFlags = CScStreamContext::kCompactKinds;
    const QByteArray absent = kit::Written(
        [&](QIODevice* device) { return WriteObjectKind(device, &writer, MakeKindCode("ZZZZ")); });
    EXPECT_EQ(kit::Hex(absent), "FF");

    ReaderContext reader(true);
    kit::ReadDevice in(absent);
    EXPECT_EQ(ReadObjectKind(in.get(), &reader.context), 0);
    kit::ReadDevice empty{QByteArray()};
    EXPECT_EQ(ReadObjectKind(empty.get(), &reader.context), 0);
    CScStreamContext noTable;
    noTable.nFlags = CScStreamContext::kCompactKinds;
    kit::ReadDevice zero(QByteArray(1, '\0'));
    EXPECT_EQ(ReadObjectKind(zero.get(), &noTable), 0);
    kit::ReadDevice shortKind(QByteArray("BAR"));
    EXPECT_EQ(ReadObjectKind(shortKind.get(), nullptr), 0);
}

TEST_F(ObjectStreamTest, BaseTagsAreWrittenOnlyWhenTheyDifferFromTheDefaults)
{
    struct Case
    {
        const char* name;
        void (*change)(CScObject*);
        const char* body;
    };
    const Case cases[] = {
        {"fresh", [](CScObject*) {}, ""},
        {"selected and edited", [](CScObject* o) { o->SetSelected(true), o->SetEditStarted(true); }, ""},
        {"invisible", [](CScObject* o) { o->SetVisible(false); }, "07 00 00 00 00"},
        {"no undo", [](CScObject* o) { o->SetNoUndoable(true); }, "07 09 00 00 00"},
        {"black", [](CScObject* o) { o->SetColor(CMColorRef(0, 0, 0), false); }, ""},
        {"red", [](CScObject* o) { o->SetColor(CMColorRef(255, 0, 0), false); },
         "06 01 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00"},
        {"position", [](CScObject* o) { o->SetOffsetPoint(1, -1); }, "04 01 00 00 00 05 FF FF FF FF"},
        {"anchor",
         [](CScObject* o) {
             o->SetTimePosition(480), o->SetTimeSliceOffsetX(2), o->SetStaffStep(-1),
                 o->SetStaffStepOffsetY(3);
         },
         "08 E0 01 00 00 09 02 00 0A FF FF 0B 03 00"},
        {"bracket", [](CScObject* o) { o->SetBracketKind(4); }, "0E 04"},
        {"ids without asking", [](CScObject* o) { o->SetObjectID(3); }, ""},
        {"effect", [](CScObject* o) { o->SetEffect(new CScDynamicEffect); }, "0F 01 00 01"},
    };
    for (const Case& c : cases) {
        CScObjectAlias object(nullptr);
        c.change(&object);
        const QByteArray bytes = WriteObject(object, nullptr);
        const QByteArray body = kit::FromHex(c.body);
        EXPECT_EQ(kit::Hex(bytes.mid(8)), kit::Hex(body)) << c.name;
        EXPECT_EQ(kit::Hex(bytes.mid(4, 4)), kit::Hex(kit::Written([&](QIODevice* d) {
                      return ScStreamWriteValue<qint32>(d, body.size());
                  })))
            << c.name;
    }
}

// The writer leaves the flag word out when it is a plain visible object's, so a body without it reads as
// exactly that, whatever flags the class is made with (a half pedal's second form starts horizontal, a long
// rest and a tempo mark with bits of their own): otherwise a line the user made slanted would reopen
// horizontal, and a stored plain flag word would write back as nothing and read again as the class's own.
TEST_F(ObjectStreamTest, EveryKindReadsABodyWithoutFlagsAsPlainVisible)
{
    for (int i = 0; i < VRObjectClassTable::GetCount(); ++i) {
        const int kind = VRObjectClassTable::GetKindAt(i);
        std::unique_ptr<CScObject> written(VRObjectClassTable::CreateObject(kind, nullptr));
        ASSERT_NE(written, nullptr) << qPrintable(KindCodeText(kind));
        written->SetFlags(CScObject::kFlagVisible, false);
        // An alias writes nothing without the object it stands for; it has no flags of its own to make.
        bool ok = false;
        const QByteArray bytes =
            kit::Written([&](QIODevice* device) { return written->WriteObject(device, nullptr); }, &ok);
        if (!ok && qobject_cast<CScObjectAlias*>(written.get()))
            continue;
        ASSERT_TRUE(ok) << qPrintable(KindCodeText(kind));
        std::unique_ptr<CScObject> read(VRObjectClassTable::CreateObject(kind, nullptr));
        kit::ReadDevice in(bytes);
        qint32 storedKind = 0;
        qint32 length = 0;
        ASSERT_TRUE(ScStreamReadValue<qint32>(in.get(), &storedKind) && ScStreamReadValue<qint32>(in.get(), &length));
        ASSERT_TRUE(read->ReadObject(in.get(), length, nullptr)) << qPrintable(KindCodeText(kind));
        EXPECT_EQ(read->GetFlag(), CScObject::kFlagVisible) << qPrintable(KindCodeText(kind));
    }
}

TEST_F(ObjectStreamTest, ObjectIdsAreWrittenFirstWhenTheContextAsks)
{
    CScStreamContext ids;
    ids.nObjectIDs = CScStreamContext::kWriteObjectIDs;
    CScObjectAlias object(nullptr);
    EXPECT_EQ(WriteObject(object, &ids).size(), 8); // id 0 writes nothing even when asked
    object.SetObjectID(3);
    object.SetMaxSubObjectID(0x102);
    object.SetBasePosX(1);
    EXPECT_EQ(kit::Hex(WriteObject(object, &ids).mid(8)), "0C 03 00 0D 02 01 04 01 00 00 00");
}

TEST_F(ObjectStreamTest, DeletedBitIsDroppedWhenReadButNoUndoIsKept)
{
    CScObjectAlias object(nullptr);
    object.SetFlags(CScObject::kFlagDeleted | CScObject::kFlagNoUndoable | CScObject::kFlagVisible, false);
    const QByteArray bytes = WriteObject(object, nullptr);
    EXPECT_EQ(kit::Hex(bytes.mid(8)), "07 19 00 00 00");
    CScObjectAlias read(nullptr);
    kit::ReadDevice in(bytes.mid(8));
    ASSERT_TRUE(read.ReadObject(in.get(), 5, nullptr));
    EXPECT_EQ(read.GetFlag(), CScObject::kFlagNoUndoable | CScObject::kFlagVisible);
}

// The tag reads, and the object keeps the effect it had: one it was made with stays (no stored form says "no
// effect", so dropping it would write none, which reads back as the one it is made with), one without any
// stays without.
TEST_F(ObjectStreamTest, EffectOfAnUnknownKindLeavesTheObjectWithTheEffectItHad)
{
    for (bool made : {true, false}) {
        // Tag 15, a buffer of two bytes: effect kind 2 (no class), tag 2.
        CScObjectAlias object(nullptr);
        if (made)
            object.SetEffect(new CScDynamicEffect);
        kit::ReadDevice in(kit::FromHex("0F 02 00 02 02"));
        ASSERT_TRUE(object.ReadObject(in.get(), 5, nullptr)) << made;
        EXPECT_EQ(object.GetEffect() != nullptr, made);
        if (made) {
            EXPECT_NE(dynamic_cast<CScDynamicEffect*>(object.GetEffect()), nullptr);
        }
    }
}

TEST_F(ObjectStreamTest, EmptyBodyReadsAndChangesNothing)
{
    CScObjectAlias object(nullptr);
    object.SetBasePosX(4);
    kit::ReadDevice in{QByteArray()};
    EXPECT_TRUE(object.ReadObject(in.get(), 0, nullptr));
    EXPECT_EQ(object.GetBasePosX(), 4);
}

TEST_F(ObjectStreamTest, OldStreamsDeriveTheTimeOfPageAnchoredObjects)
{
    // A page whose objects get their anchor from x. The version fix-up applies below 773 only.
    CScPage page(nullptr);
    for (unsigned short version : {772, 773}) {
        auto* object = new CScObjectAlias(&page);
        page.AddSubObject(object);
        CScStreamContext context;
        context.nVersion = version;
        kit::ReadDevice in(kit::FromHex("04 40 00 00 00 08 10 00 00 00"));
        ASSERT_TRUE(object->ReadObject(in.get(), 10, &context));
        EXPECT_TRUE(object->IsPageAnchored());
        EXPECT_EQ(object->GetBasePosX(), 64) << version;
        EXPECT_EQ(object->GetTimePosition(), 16) << version;
    }
}

TEST_F(ObjectStreamTest, DamagedBodiesFailTheRead)
{
    struct Case
    {
        const char* name;
        const char* body;
        int length;
    };
    const Case cases[] = {
        {"tag 3", "03 00 00 00 00", 5},
        {"tag 16", "10 00", 2},
        {"tag 49", "31 00", 2},
        {"tag 50", "32 00", 2},
        {"value cut short", "04 01 00", 3},
        {"colour cut short", "06 01 00 00 00 FF FF", 7},
        {"effect buffer cut short", "0F 05 00 01", 4},
        {"property runs past the end", "04 01 00 00 00", 2},
        {"length beyond the bytes", "04 01 00 00 00", 50},
        {"negative length", "04 01 00 00 00", -1},
    };
    for (const Case& c : cases) {
        CScObjectAlias object(nullptr);
        kit::ReadDevice in(kit::FromHex(c.body));
        EXPECT_FALSE(object.ReadObject(in.get(), c.length, nullptr)) << c.name;
    }
}

TEST_F(ObjectStreamTest, DamagedListsFailWithoutChangingTheListReadInto)
{
    // An existing list with two sub-objects reads a stream whose third object is damaged.
    auto makeList = [] {
        auto list = std::make_unique<CScObjectList>();
        for (int i = 0; i < 2; ++i)
            list->AddSubObject(new CScObjectAlias(list.get()));
        return list;
    };
    auto body = [](const char* hex) { return kit::FromHex(hex); };
    const QByteArray good = body("4F 62 6A 41 00 00 00 00");                 // "ObjA", empty
    const QByteArray goodList = body("4F 62 6A 4C 04 00 00 00 00 00 00 00"); // "ObjL", empty body, no subs
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += body("4F 62 6A 4C FF FF FF 7F 00 00 00 00");
    const Case cases[] = {
        {"length cut short", good + body("4F 62 6A 41 02 00")},
        {"sub-object longer than the list", good + body("4F 62 6A 41 10 00 00 00 04")},
        {"negative sub-object length", good + body("4F 62 6A 41 FE FF FF FF")},
        {"unknown tag inside", good + body("4F 62 6A 41 02 00 00 00 31 00")},
        {"own body longer than the list", good + body("4F 62 6A 4C 04 00 00 00 08 00 00 00 00 00 00 00")},
        {"unknown kind longer than the rest", good + body("5A 5A 5A 5A 09 00 00 00 00")},
        {"nesting without bound", good + deep},
        {"failure after a good list", good + goodList + body("4F 62 6A 41 01 00 00 00")},
    };
    for (const Case& c : cases) {
        auto list = makeList();
        QPointer<CScObject> first = list->GetFirstSubObject();
        QPointer<CScObject> last = list->GetLastSubObject();
        kit::ReadDevice in(c.bytes);
        EXPECT_FALSE(list->ReadSubObjects(in.get(), c.bytes.size(), nullptr)) << c.name;
        EXPECT_EQ(list->GetSubObjectCount(), 2) << c.name;
        EXPECT_EQ(list->GetFirstSubObject(), first.data()) << c.name;
        EXPECT_EQ(list->GetLastSubObject(), last.data()) << c.name;
        EXPECT_EQ(last->GetNextObject(), nullptr) << c.name;
    }
}

TEST_F(ObjectStreamTest, AScoreInACompactStreamIsRefused)
{
    // A score's chunk always writes a four-byte kind, so in a stream of one-byte kinds it could not be
    // written back: a list of such a stream that holds one (here a score with an empty header) is damaged.
    QByteArray bytes(1, static_cast<char>(VRObjectClassTable::GetIndex(ScKind::kScore)));
    bytes += kit::FromHex("07 00 00 00 00 00 00 00 00 00 00");
    ReaderContext reader(true);
    bool ok = true;
    auto holder = ReadAsSubObject(bytes, &reader.context, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(holder->IsEmpty());
}

// Counts its living instances, so a test sees whether a failed read leaves objects behind.
class LiveProbe : public CScObject
{
public:
    explicit LiveProbe(CScObject* super) : CScObject(super) { ++s_nAlive; }
    ~LiveProbe() override { --s_nAlive; }
    static CScObject* Create(CScObject* super) { return new LiveProbe(super); }
    static int s_nAlive;
};
int LiveProbe::s_nAlive = 0;

TEST_F(ObjectStreamTest, FailedReadFreesEverythingItCreated)
{
    VRObjectClassTable::Register(MakeKindCode("PRBE"), &LiveProbe::Create);
    auto body = [](const char* hex) { return kit::FromHex(hex); };
    const QByteArray probe = body("50 52 42 45 00 00 00 00"); // "PRBE", empty
    // A bar holding a probe and a list holding a bar holding a probe, then a damaged object.
    const QByteArray bar = body("42 41 52 20 0C 00 00 00 00 00 00 00") + probe;
    const QByteArray list = body("4F 62 6A 4C 18 00 00 00 00 00 00 00") + bar;
    const QByteArray bytes = probe + bar + list + body("4F 62 6A 41 09 00 00 00 31");
    CScObjectList holder;
    kit::ReadDevice in(bytes);
    EXPECT_FALSE(holder.ReadSubObjects(in.get(), bytes.size(), nullptr));
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(LiveProbe::s_nAlive, 0);

    // The same objects without the damaged one read, and die with their list.
    {
        CScObjectList good;
        const QByteArray goodBytes = probe + bar + list;
        kit::ReadDevice goodIn(goodBytes);
        ASSERT_TRUE(good.ReadSubObjects(goodIn.get(), goodBytes.size(), nullptr));
        EXPECT_EQ(good.GetSubObjectCount(), 3);
        EXPECT_EQ(LiveProbe::s_nAlive, 3);
    }
    EXPECT_EQ(LiveProbe::s_nAlive, 0);
}

TEST_F(ObjectStreamTest, NestingUpToTheBoundReads)
{
    // Lists nested 60 deep: every level's outer length covers the levels inside it.
    QByteArray bytes;
    for (int depth = 0; depth < 60; ++depth) {
        QByteArray outer = kit::FromHex("4F 62 6A 4C");
        QByteArray inside = kit::FromHex("00 00 00 00") + bytes;
        outer += kit::Written([&](QIODevice* d) { return ScStreamWriteValue<qint32>(d, inside.size()); });
        bytes = outer + inside;
    }
    CScObjectList holder;
    kit::ReadDevice in(bytes);
    ASSERT_TRUE(holder.ReadSubObjects(in.get(), bytes.size(), nullptr));
    int depth = 0;
    for (CScObject* level = holder.GetFirstSubObject(); level;
         level = qobject_cast<CScObjectList*>(level)->GetFirstSubObject())
        ++depth;
    EXPECT_EQ(depth, 60);
}

TEST_F(ObjectStreamTest, WriteFailsOnADeviceThatRefuses)
{
    auto tree = MakeTree();
    QByteArray store;
    QBuffer readOnly(&store);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(tree->WriteObject(&readOnly, nullptr));
}

// A full-form record: kind, length, body.
QByteArray Record(const char (&kind)[5], const QByteArray& body, qint32 length = -2)
{
    return kit::Written([&](QIODevice* device) {
        return ScStreamWriteValue<qint32>(device, MakeKindCode(kind)) &&
               ScStreamWriteValue<qint32>(device, length == -2 ? qint32(body.size()) : length) &&
               device->write(body) == body.size();
    });
}

TEST(StreamRecordWalkTest, WalksRecordsAndStopsAtTheFirstDamagedOne)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int consumed; // bytes the visitor reads of each body (-1: all of it)
        ScRecordEnd policy;
        bool ok;
        qint64 offset;     // of the damaged record
        QStringList kinds; // visited, in order
    };
    const QByteArray two = Record("AAAA", "xy") + Record("BBBB", "");
    const Case cases[] = {
        {"two whole records", two, -1, ScRecordEnd::kExact, true, -1, {"AAAA", "BBBB"}},
        {"no records", QByteArray(), -1, ScRecordEnd::kExact, true, -1, {}},
        {"a reader that stops short is damage when exact", two, 1, ScRecordEnd::kExact, false, 0, {"AAAA"}},
        {"a reader that stops short is passed on when skipping",
         two,
         1,
         ScRecordEnd::kSkipRest,
         true,
         -1,
         {"AAAA", "BBBB"}},
        {"a length past the run",
         Record("AAAA", "xy") + Record("BBBB", "z", 9),
         -1,
         ScRecordEnd::kSkipRest,
         false,
         10,
         {"AAAA"}},
        {"a negative length", Record("AAAA", "", -1), -1, ScRecordEnd::kExact, false, 0, {}},
        {"a length cut off",
         Record("AAAA", "xy") + QByteArray("BBBB\x01", 5),
         -1,
         ScRecordEnd::kExact,
         false,
         10,
         {"AAAA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::ReadDevice device(c.bytes);
        QStringList kinds;
        const CMReadResult result = ScWalkStreamRecords(
            device.get(), c.bytes.size(), nullptr, c.policy, [&](const ScStreamRecord& record) {
                kinds << KindCodeText(record.nKind);
                EXPECT_EQ(device.get()->pos(), record.nBodyStart);
                const qint64 take =
                    c.consumed < 0 ? record.nLength : qMin<qint64>(c.consumed, record.nLength);
                return device.get()->read(take).size() == take;
            });
        EXPECT_EQ(result.IsOk(), c.ok);
        EXPECT_EQ(result.GetOffset(), c.offset);
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(StreamRecordWalkTest, AVisitorThatFailsFailsTheWalkAtItsRecord)
{
    const QByteArray bytes = Record("AAAA", "xy") + Record("BBBB", "z");
    kit::ReadDevice device(bytes);
    const CMReadResult result = ScWalkStreamRecords(
        device.get(), bytes.size(), nullptr, ScRecordEnd::kSkipRest,
        [&](const ScStreamRecord& record) { return record.nKind != MakeKindCode("BBBB"); });
    EXPECT_TRUE(result.IsFailed());
    EXPECT_EQ(result.GetOffset(), 10);
}

TEST(StreamRecordWalkTest, TheLengthPrefixedWriterPutsTheBodyLengthFirst)
{
    bool ok = false;
    const QByteArray bytes = kit::Written(
        [](QIODevice* device) {
            return ScStreamWriteLengthPrefixed(device, [&] { return device->write("abc", 3) == 3; });
        },
        &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kit::Hex(bytes), kit::Hex(QByteArray("\x03\x00\x00\x00"
                                                   "abc",
                                                   7)));

    const QByteArray failed = kit::Written(
        [](QIODevice* device) { return ScStreamWriteLengthPrefixed(device, [] { return false; }); }, &ok);
    EXPECT_FALSE(ok);
}

} // namespace
