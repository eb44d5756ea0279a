/*
 * Checks the table that gives four-character kind codes a compact index and a creator function.
 * The table is static state: the tests of the standard entries find them in place without calling
 * InitTable themselves, while others free the table, refill it or register kinds of their own.
 * Lookups are checked in both directions, and so is the byte form that WriteTable gives. The last
 * test creates objects from a Qt meta-object instead of a kind code.
 */
#include "score/core/VRObjectClassTable.h"

#include "ScoreCoreFixture.h"
#include "kit/Bytes.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/structure/CScBar.h"

#include <memory>

namespace {

using VRObjectClassTableTest = ScoreCoreTest;

// Packs the first character into the lowest byte, so "BAR " becomes 0x20524142. The text must have
// at least four characters. The unsigned char casts stop a negative char from spreading its sign
// over the other bytes, and the last one is widened to unsigned so that the shift by 24 cannot run
// into the sign bit of an int.
int KindOf(const char* text)
{
    return static_cast<int>(static_cast<unsigned char>(text[0]) | static_cast<unsigned char>(text[1]) << 8 |
                            static_cast<unsigned char>(text[2]) << 16 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[3])) << 24);
}

// A creator with the signature Register takes. It makes a plain CScObject, so a cast to a concrete
// class such as CScBar tells whether this creator or the standard one ran.
CScObject* CreateMarker(CScObject* super)
{
    auto* object = new CScObject(super);
    object->SetObjectKind(MakeKindCode("MARK"));
    return object;
}

TEST_F(VRObjectClassTableTest, StandardRegistrationFixesTheCompactIndexes)
{
    EXPECT_EQ(VRObjectClassTable::GetCount(), 111);
    struct Case
    {
        const char* kind;
        int index;
    };
    // Samples spread from the first index to the last; a kind inserted or removed in between
    // shifts the later ones and shows up here.
    const Case cases[] = {{"ObjL", 0},  {"ObjA", 1},  {"SBOK", 2},   {"SDOC", 3},  {"PSCD", 13}, {"GBAR", 17},
                          {"PAGE", 31}, {"BAR ", 35}, {"STEM", 42},  {"REST", 45}, {"TIE ", 50}, {"MUND", 54},
                          {"TEXT", 71}, {"Atic", 91}, {"SRTM", 105}, {"SELP", 110}};
    for (const Case& c : cases) {
        const int kind = KindOf(c.kind);
        EXPECT_EQ(VRObjectClassTable::GetIndex(kind), c.index) << c.kind;
        EXPECT_EQ(VRObjectClassTable::GetKindAt(c.index), kind) << c.kind;
    }
    // Valid indexes run from 0 to 110, so 111 is the first one past the end. A bad index gives
    // kind 0, whereas an unknown kind gives index -1, because 0 is a real index.
    EXPECT_EQ(VRObjectClassTable::GetKindAt(111), 0);
    EXPECT_EQ(VRObjectClassTable::GetKindAt(-1), 0);
    EXPECT_EQ(VRObjectClassTable::GetIndex(MakeKindCode("ZZZZ")), -1);
}

TEST_F(VRObjectClassTableTest, WriteTableGivesTheCountAndEveryKindInOrder)
{
    const QByteArray bytes = kit::Written([](QIODevice* device) {
        VRObjectClassTable::WriteTable(device);
        return true;
    });
    // One count byte and four bytes for each of the 111 kinds: 1 + 4 * 111 = 445. The count byte
    // 0x6F below is 111.
    ASSERT_EQ(bytes.size(), 445);
    EXPECT_EQ(kit::Hex(bytes.left(17)), kit::Hex(QByteArray("\x6F"
                                                            "ObjLObjASBOKSDOC")));
    EXPECT_EQ(bytes.mid(1 + 4 * 35, 4), QByteArray("BAR "));
    EXPECT_EQ(bytes.right(4), QByteArray("SELP"));
}

TEST_F(VRObjectClassTableTest, WithoutRegistryNothingIsKnownAndNothingWritten)
{
    VRObjectClassTable::FreeTable();
    EXPECT_EQ(VRObjectClassTable::GetCount(), 0);
    EXPECT_EQ(VRObjectClassTable::GetIndex(ScKind::kBar), -1);
    EXPECT_EQ(VRObjectClassTable::CreateObject(ScKind::kBar, nullptr), nullptr);
    const QByteArray bytes = kit::Written([](QIODevice* device) {
        VRObjectClassTable::WriteTable(device);
        return true;
    });
    EXPECT_TRUE(bytes.isEmpty());

    // Built again, the order is the same.
    VRObjectClassTable::InitTable();
    EXPECT_EQ(VRObjectClassTable::GetIndex(ScKind::kBar), 35);
    // Filling a table that is already full must not add the entries twice.
    VRObjectClassTable::InitTable();
    EXPECT_EQ(VRObjectClassTable::GetCount(), 111);
}

TEST_F(VRObjectClassTableTest, FirstRegistrationOfAKindStays)
{
    // The kind is already taken, so this call must change neither the index, the creator nor the
    // count.
    VRObjectClassTable::Register(ScKind::kBar, &CreateMarker);
    EXPECT_EQ(VRObjectClassTable::GetIndex(ScKind::kBar), 35);
    std::unique_ptr<CScObject> bar(VRObjectClassTable::CreateObject(ScKind::kBar, nullptr));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(qobject_cast<CScBar*>(bar.get()), nullptr);
    EXPECT_EQ(VRObjectClassTable::GetCount(), 111);
}

TEST_F(VRObjectClassTableTest, RegisterWithoutRegistryStartsAnEmptyOneAndUnregisterMovesLaterEntriesDown)
{
    VRObjectClassTable::FreeTable();
    VRObjectClassTable::Register(MakeKindCode("MARK"), &CreateMarker);
    VRObjectClassTable::Register(MakeKindCode("MRK2"), &CreateMarker);
    EXPECT_EQ(VRObjectClassTable::GetCount(), 2);
    // MARK held index 0 and MRK2 index 1; removing the first closes the gap, so an index is not a
    // lasting handle across Unregister.
    VRObjectClassTable::Unregister(MakeKindCode("MARK"));
    EXPECT_EQ(VRObjectClassTable::GetIndex(MakeKindCode("MRK2")), 0);
    VRObjectClassTable::Unregister(MakeKindCode("NONE"));
    EXPECT_EQ(VRObjectClassTable::GetCount(), 1);
}

TEST_F(VRObjectClassTableTest, CreateObjectSetsTheRegisteredKind)
{
    // Declared before the created object, so it is destroyed after it and the super pointer stays
    // valid throughout.
    CScObjectList owner;
    std::unique_ptr<CScObject> defaults(VRObjectClassTable::CreateObject(ScKind::kDefPartScoreList, &owner));
    ASSERT_NE(qobject_cast<CScDefPartScoreList*>(defaults.get()), nullptr);
    EXPECT_EQ(defaults->GetObjectKind(), ScKind::kDefPartScoreList);
    EXPECT_EQ(defaults->GetSuperObject(), &owner);
    // Created, not linked.
    EXPECT_TRUE(owner.IsEmpty());

    // Constructed directly the list keeps the plain list kind.
    CScUsrPartScoreList users(nullptr);
    EXPECT_EQ(users.GetObjectKind(), ScKind::kObjectList);
}

TEST_F(VRObjectClassTableTest, KindsWithoutClassOrEntryCreateNothing)
{
    // Kind 0 is also what GetKindAt returns for a bad index, so passing that result on creates
    // nothing.
    EXPECT_EQ(VRObjectClassTable::CreateObject(0, nullptr), nullptr);
    EXPECT_EQ(VRObjectClassTable::CreateObject(MakeKindCode("ZZZZ"), nullptr), nullptr);
}

TEST_F(VRObjectClassTableTest, CreateScObjectUsesTheInvocableConstructor)
{
    CScObjectList owner;
    std::unique_ptr<CScObject> bar(CreateScObject(&CScBar::staticMetaObject, &owner));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetObjectKind(), ScKind::kBar);
    EXPECT_EQ(bar->GetSuperObject(), &owner);
    // As with CreateObject, the super object is set but its list does not take the new object in,
    // so the unique_ptr has to delete it.
    EXPECT_TRUE(owner.IsEmpty());

    std::unique_ptr<CScObject> loose(CreateScObject(&CScObjectList::staticMetaObject, nullptr));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetSuperObject(), nullptr);

    // Classes created by kind only have no constructor the meta-object system can call.
    EXPECT_EQ(CreateScObject(&CScDefPartScoreList::staticMetaObject, &owner), nullptr);
    // QObject is not a CScObject, so its meta-object gives null too.
    EXPECT_EQ(CreateScObject(&QObject::staticMetaObject, &owner), nullptr);
}

} // namespace
