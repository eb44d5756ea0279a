/*
 * Checks one spring's arithmetic and ownership, in which force is extent times constant and the
 * constant is derived from the duration. Setting the extent or the force recomputes the other,
 * while setting the constant keeps the force and setting the duration leaves both alone. Later
 * cases cover the conversion from quarter points to spring units, deep and shallow parts of a
 * copy, and the collider that appears once an object is attached. Each test builds its own
 * springs, so none depends on another having run.
 */
#include "score/spacing/CScSpring.h"

#include "score/spacing/CScSpringCollider.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Durations in whole notes to spring constants; the same music at two tick resolutions (480 and 960 ticks per
// quarter) must give the same constant, since a duration is taken against the score's own whole note.
TEST(CScSpring, ConstantsFallLogarithmicallyWithTheDuration)
{
    struct Case
    {
        const char* name;
        int nTicksAt480;
        float fConstant;
    };
    // The constant falls as the duration grows but not in proportion: doubling a quarter to a half
    // takes 3.14 to 1.997, not to 1.57. No duration gives the finite value 20, so later divisions
    // by the constant stay defined.
    const Case cases[] = {
        {"sixteenth", 120, 6.413f}, {"eighth", 240, 4.693f},
        {"quarter", 480, 3.14f},    {"dotted quarter", 720, 2.417f},
        {"half", 960, 1.997f},      {"whole", 1920, 1.268f},
        {"none", 0, 20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CScSpring::calcConstant(CMFraction(c.nTicksAt480, 1920)), c.fConstant) << c.name;
        EXPECT_FLOAT_EQ(CScSpring::calcConstant(CMFraction(2 * c.nTicksAt480, 3840)), c.fConstant) << c.name;
        EXPECT_FLOAT_EQ(CScSpring::calcConstant(c.nTicksAt480 / 1920.0f), c.fConstant) << c.name;
    }
}

TEST(CScSpring, NewSpringOfNoDurationIsStiffAndEmpty)
{
    CScSpring spring(CMFraction(0, 1920), CMFraction(0, 1920));
    EXPECT_FLOAT_EQ(spring.getConstant(), 20.0f);
    EXPECT_EQ(spring.getExtent(), 0.0f);
    EXPECT_EQ(spring.getForce(), 0.0f);
    EXPECT_EQ(spring.getID(), -1);
    EXPECT_EQ(spring.getMaxLeftLen(), -1.0f);
    EXPECT_FALSE(spring.isFixed());
    EXPECT_FALSE(spring.isVoiceEnd());
    // The collider stays null until the first object is attached, so callers must expect null
    // here.
    EXPECT_EQ(spring.getCollider(), nullptr);
}

TEST(CScSpring, SettersKeepForceAndExtentTogetherRoundedToThreeDecimals)
{
    CScSpring spring(CMFraction(0, 1920), CMFraction(480, 1920)); // constant 3.14
    // The extent is rounded before the force is taken from it: 12.346 x 3.14 = 38.766, whereas the
    // unrounded 12.3456 would give 38.765.
    EXPECT_FLOAT_EQ(spring.setExtent(12.3456f), 38.766f);
    EXPECT_FLOAT_EQ(spring.getExtent(), 12.346f);
    // Each setter returns the other quantity, here the extent 10 / 3.14 = 3.185.
    EXPECT_FLOAT_EQ(spring.setForce(10.0f), 3.185f);
    EXPECT_FLOAT_EQ(spring.getForce(), 10.0f);

    // Not longer than the extent: nothing changes.
    EXPECT_FLOAT_EQ(spring.ensureExtent(3.0f), 10.0f);
    EXPECT_FLOAT_EQ(spring.getExtent(), 3.185f);
    EXPECT_FLOAT_EQ(spring.ensureExtent(6.28f), 19.719f); // R3(6.28 x 3.14)

    // The constant is taken to five decimals and the extent follows from the kept force.
    EXPECT_FLOAT_EQ(spring.setConstant(6.283185f), 3.13837f);
    // The extent returned above, 19.719 / 6.28319 = 3.13837, keeps five decimals, unlike the three
    // that setForce leaves.
    EXPECT_FLOAT_EQ(spring.getConstant(), 6.28319f);
    EXPECT_FLOAT_EQ(spring.getForce(), 19.719f);
}

TEST(CScSpring, ApplyForceStretchesOnlyLooseSpringsBeyondTheirForce)
{
    CScSpring spring(CMFraction(0, 1920), CMFraction(480, 1920));
    spring.setExtent(10.0f); // force 31.4
    // 20 is below the spring's own force of 31.4, so the length stays at 10 instead of shrinking
    // to 20 / 3.14.
    EXPECT_FLOAT_EQ(spring.applyForce(20.0f), 10.0f);
    EXPECT_FLOAT_EQ(spring.applyForce(62.8f), 20.0f);
    EXPECT_FLOAT_EQ(spring.getForce(), 62.8f);
    // This only asks for a length, 94.2 / 3.14 = 30; the fixed spring below still measures 20.
    EXPECT_FLOAT_EQ(spring.getLengthAtForce(94.2f), 30.0f);

    spring.setFixed(true);
    EXPECT_FLOAT_EQ(spring.applyForce(1e8f), 20.0f);
    EXPECT_FLOAT_EQ(spring.getLengthAtForce(1e8f), 20.0f);
}

TEST(CScSpring, SetDurationIgnoresEqualValuesAndNegativeDurations)
{
    CScSpring spring(CMFraction(0, 1920), CMFraction(2, 8));
    spring.setExtent(5.0f);
    EXPECT_FLOAT_EQ(spring.setDuration(CMFraction(1, 4)), 3.14f);
    EXPECT_EQ(spring.getDuration().GetDenominator(), 8); // the old fraction stays
    EXPECT_FLOAT_EQ(spring.setDuration(CMFraction(-1, 4)), 3.14f);
    EXPECT_FLOAT_EQ(spring.setDuration(CMFraction(1, 8)), 4.693f);
    EXPECT_FLOAT_EQ(spring.getExtent(), 5.0f); // force and extent untouched
    // The force is still 5 x 3.14, although the constant is now 4.693, so force and extent
    // disagree with the constant until one of them is set again.
    EXPECT_FLOAT_EQ(spring.getForce(), 15.7f);
}

TEST(CScSpring, SpringUnitsCarryHalfAMillimetre)
{
    struct Case
    {
        int nQuarterPoints;
        float fSpringUnits;
    };
    // A quarter point is worth about 2.0911 units, on top of the fixed 11.855. So -6 gives 11.855
    // - 12.547 = -0.692: a small negative length is not clamped to zero.
    const Case cases[] = {{0, 11.855316f}, {288, 614.1f}, {400, 848.309f}, {-6, -0.69156f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ToSpringUnits(c.nQuarterPoints), c.fSpringUnits, 0.01f) << c.nQuarterPoints;
    EXPECT_EQ(int(ToSpringUnits(400)), 848);
    // Back to quarter points without taking the half millimetre off.
    for (int q : {0, 10, 100, 1000})
        EXPECT_NEAR(FromSpringUnits(ToSpringUnits(q)), q + 5, 1) << q;
}

TEST(CScSpring, CopiesNeverShareTheCollider)
{
    CScSpring spring(CMFraction(480, 1920), CMFraction(240, 1920));
    CScObject* pObject = reinterpret_cast<CScObject*>(0x1000); // identity only, never dereferenced
    // Attaching an object is what creates the collider.
    spring.attachObject(pObject);
    spring.setExtent(7.0f);
    spring.setID(3);
    spring.setVoiceEnd(true);
    spring.setMaxLeftLen(4.5f);
    ASSERT_NE(spring.getCollider(), nullptr);

    CScSpring copy(CMFraction(0, 1), CMFraction(0, 1));
    copy.copyFrom(spring);
    EXPECT_NE(copy.getCollider(), nullptr);
    EXPECT_NE(copy.getCollider(), spring.getCollider());
    EXPECT_EQ(copy.getAttachedObjects().GetCount(), 1);
    // The list is copied but its pointers are not followed, so both springs refer to the same
    // object.
    EXPECT_EQ(copy.getAttachedObjects().GetHead(), pObject);
    EXPECT_EQ(copy.getStartTime(), CMFraction(1, 4));
    EXPECT_FLOAT_EQ(copy.getExtent(), 7.0f);
    EXPECT_FLOAT_EQ(copy.getForce(), spring.getForce());
    EXPECT_EQ(copy.getID(), 3);
    EXPECT_TRUE(copy.isVoiceEnd());
    EXPECT_FLOAT_EQ(copy.getMaxLeftLen(), 4.5f);

    CScSpring bare(CMFraction(0, 1), CMFraction(0, 1));
    // The target already holds a collider from the copy before; copying from a spring without one
    // must drop it rather than keep it.
    copy.copyFrom(bare);
    EXPECT_EQ(copy.getCollider(), nullptr);
}

TEST(CScSpringCollider, RegistrationLeavesTheIndexEmpty)
{
    CScSpring spring(CMFraction(0, 1920), CMFraction(480, 1920));
    spring.attachObject(reinterpret_cast<CScObject*>(0x1000));
    const CScSpringCollider* pCollider = spring.getCollider();
    ASSERT_NE(pCollider, nullptr);
    EXPECT_EQ(pCollider->GetIndex().GetSetCount(), 0);

    int nCursor = INT_MIN;
    // Both pointers start as non-null dummies, so the null checks below prove that the call wrote
    // them even though it found nothing.
    KF_List<void*>* pMine = reinterpret_cast<KF_List<void*>*>(1);
    KF_List<void*>* pTheirs = reinterpret_cast<KF_List<void*>*>(1);
    CScSpringCollider other;
    EXPECT_EQ(pCollider->NextCommonEntry(nCursor, &other, pMine, pTheirs), 0);
    EXPECT_EQ(pMine, nullptr);
    EXPECT_EQ(pTheirs, nullptr);
    EXPECT_EQ(nCursor, INT_MIN);
    other.RemoveObject(nullptr, nullptr);
    EXPECT_EQ(other.GetIndex().GetSetCount(), 0);
}

} // namespace
