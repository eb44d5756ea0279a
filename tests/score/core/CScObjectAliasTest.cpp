/*
 * Exercises an alias, an object that refers to another score object and loses that reference when
 * the other is destroyed. Cloning gives null, while assignment takes over both the base data and
 * the reference. The reference is not streamed, so an alias that is written and read back keeps
 * its x but has no original.
 */
#include "score/core/CScObjectAlias.h"

#include "ScoreCoreFixture.h"
#include "kit/Bytes.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"

#include <memory>

namespace {

using CScObjectAliasTest = ScoreCoreTest;

TEST_F(CScObjectAliasTest, StandsForAnObjectUntilItIsGone)
{
    CScObjectAlias alias(nullptr);
    EXPECT_EQ(alias.GetObjectKind(), ScKind::kAlias);
    EXPECT_EQ(alias.GetOriginalObject(), nullptr);
    auto* original = new CScObjectList;
    alias.SetOriginalObject(original);
    EXPECT_EQ(alias.GetOriginalObject(), original);
    delete original;
    EXPECT_EQ(alias.GetOriginalObject(), nullptr);

    CScObject other;
    CScObject* pointer = &other;
    // A pointer property is passed as the address of a pointer variable, hence &pointer and not
    // pointer itself.
    alias.SetProperty(CScObjectAlias::kPropOriginalObject, &pointer);
    EXPECT_EQ(alias.GetOriginalObject(), &other);
    const int x = 9;
    alias.SetProperty(CScObject::kPropPosX, &x);
    EXPECT_EQ(alias.GetBasePosX(), 9);
}

TEST_F(CScObjectAliasTest, IsNeverClonedAndAssignmentTakesBaseAndOriginal)
{
    CScObjectList owner;
    CScObject original;
    CScObjectAlias alias(nullptr);
    alias.SetOriginalObject(&original);
    alias.SetColor(CMColorRef(10, 20, 30), false);
    EXPECT_EQ(alias.Clone(&owner), nullptr);
    EXPECT_TRUE(owner.IsEmpty());

    CScObjectAlias copy(nullptr);
    copy = alias;
    EXPECT_EQ(copy.GetOriginalObject(), &original);
    EXPECT_EQ(copy.GetColor(), CMColorRef(10, 20, 30));
}

TEST_F(CScObjectAliasTest, StreamsOnlyTheBaseTagsAndReadsBackWithoutOriginal)
{
    CScObject original;
    CScObjectAlias alias(nullptr);
    alias.SetOriginalObject(&original);
    alias.SetBasePosX(3);
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return alias.WriteObject(device, nullptr); });
    EXPECT_EQ(kit::Hex(bytes), kit::Hex(kit::FromHex("4F 62 6A 41 05 00 00 00 04 03 00 00 00")));

    // ReadObject gets the payload alone: mid(8) drops the first eight of thirteen bytes, and the
    // length 5 matches what is left.
    kit::ReadDevice in(bytes.mid(8));
    CScObjectAlias read(nullptr);
    ASSERT_TRUE(read.ReadObject(in.get(), 5, nullptr));
    EXPECT_EQ(read.GetBasePosX(), 3);
    EXPECT_EQ(read.GetOriginalObject(), nullptr);
}

} // namespace
