// Line spanners over bars and systems: the aliases in the bars they cover, the pieces each system shows,
// bar inserts and deletes, the stream form with old streams and damaged ones, the kinds' own values and their
// drawing across a break, and the creation and move of a spanner by mouse.
#include "foundation/containers/CMPtrArray.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/ActionData.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/effects/CScTrillEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/spanners/CScStaffGraphicLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <QBuffer>
#include <functional>
#include <memory>

namespace {

// A score of one staff and eight bars (numbers 0 to 7) on one page in two systems of four bars, unless the
// test asks for other system sizes.
class LineSpannersAcrossBarsTest : public kit::ScoreTest
{
protected:
    void Build(const QVector<int>& systems, int staves = 1)
    {
        int bars = 0;
        for (int count : systems)
            bars += count;
        kit::BuildParts(&score, {staves}, bars);
        CScPage* page = kit::AppendPage(&score);
        for (int count : systems)
            kit::AppendSystem(page, count);
    }
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        Build({4, 4});
    }

    CScStaff* Staff(int index = 0) { return score.GetStaffAt(index); }
    CScBar* Bar(int number, int staff = 0) { return Staff(staff)->GetBarAt(number); }

    // A spanner of a class from a time of one bar to a time of a later bar, with its aliases.
    template <class T> T* Span(int from, int time, int to, int endTime, int staff = 0)
    {
        auto* spanner = new T(Bar(from, staff));
        Bar(from, staff)->AddSubObject(spanner);
        spanner->SetTimePosition(time);
        spanner->SetInterBarNum(to - from);
        spanner->SetEndTimeSlice(endTime);
        spanner->CreateAliases(false);
        return spanner;
    }

    static int AliasCount(CScBar* bar)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }

    template <class T> static T* FirstIn(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* found = qobject_cast<T*>(sub); found && !found->IsDeleted())
                return found;
        }
        return nullptr;
    }

    static QByteArray Written(CScScore* source, bool* ok)
    {
        return kit::Written([&](QIODevice* device) { return source->WriteObject(device, nullptr); }, ok);
    }

    static std::unique_ptr<CScScore> Read(const QByteArray& bytes, bool* ok, CScStreamContext* context = nullptr)
    {
        kit::ReadDevice device(bytes);
        qint32 kind = 0;
        qint32 length = 0;
        ScStreamReadValue<qint32>(device.get(), &kind);
        ScStreamReadValue<qint32>(device.get(), &length);
        auto copy = std::make_unique<CScScore>();
        *ok = copy->ReadObject(device.get(), length, context);
        return copy;
    }

    CScScore score;
};

TEST_F(LineSpannersAcrossBarsTest, EveryCoveredBarHoldsOneAliasAndBarEditsKeepThemInStep)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 960, 4, 0);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(AliasCount(Bar(b)), b >= 1 && b <= 4 ? 1 : 0) << b;
    EXPECT_EQ(hairpin->GetAliasCount(), 4);
    EXPECT_TRUE(hairpin->GetStartAlias()->IsStartAlias());
    EXPECT_TRUE(hairpin->GetEndAlias()->IsEndAlias());

    // A bar after the third covered one: the spanner grows over it.
    Staff()->InsertBars(3, 1, true);
    EXPECT_EQ(hairpin->GetInterBarNum(), 4);
    EXPECT_EQ(hairpin->GetAliasCount(), 5);
    EXPECT_EQ(AliasCount(Bar(3)), 1);
    EXPECT_EQ(hairpin->GetEndBar(), Bar(5));

    // Deleting a covered bar takes its alias and one bar of the range.
    Staff()->DeleteBars(3, 1);
    EXPECT_EQ(hairpin->GetInterBarNum(), 3);
    EXPECT_EQ(hairpin->GetAliasCount(), 4);
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 0);

    // A bar inserted before the start or after the end leaves the range alone.
    Staff()->InsertBars(0, 1, true);
    Staff()->InsertBars(7, 1, true);
    EXPECT_EQ(hairpin->GetInterBarNum(), 3);
    EXPECT_EQ(hairpin->GetStartBar(), Bar(2));
}

TEST_F(LineSpannersAcrossBarsTest, DeletingTheEndBarEndsTheSpannerAtTheEndOfItsNewLastBar)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 3, 480);
    hairpin->SetEndTimeSliceOffsetX(20);
    Staff()->DeleteBars(3, 2);
    EXPECT_EQ(hairpin->GetInterBarNum(), 1);
    EXPECT_EQ(hairpin->GetEndBar(), Bar(2));
    EXPECT_EQ(hairpin->GetEndTimeSlice(), Bar(2)->GetGuideBarMaxDuration());
    EXPECT_EQ(hairpin->GetEndTimeSliceOffsetX(), 0);

    // A spanner whose start bar goes leaves no alias behind.
    Span<CSc8VABMsg>(4, 0, 5, 0);
    Staff()->DeleteBars(4, 1);
    EXPECT_EQ(AliasCount(Bar(4)), 0);
}

TEST_F(LineSpannersAcrossBarsTest, SegmentKindsFollowTheSystems)
{
    struct Case
    {
        QVector<int> systems;
        int from;
        int to;
        QVector<int> kinds; // for the bars from..to
    } cases[] = {
        {{4, 4}, 2, 5, {1, 4, 4, 3}},
        {{4, 2, 2}, 2, 7, {1, 4, 2, 4, 4, 3}},
        {{4, 4}, 1, 3, {0, 4, 4}},
        {{4, 4}, 5, 5, {0}},
    };
    for (const Case& c : cases) {
        CScScore own;
        int bars = 0;
        for (int count : c.systems)
            bars += count;
        kit::BuildParts(&own, {1}, bars);
        CScPage* page = kit::AppendPage(&own);
        for (int count : c.systems)
            kit::AppendSystem(page, count);
        CScStaff* staff = own.GetStaffAt(0);
        auto* line = new CSc8VABMsg(staff->GetBarAt(c.from));
        staff->GetBarAt(c.from)->AddSubObject(line);
        line->SetInterBarNum(c.to - c.from);
        line->CreateAliases(false);
        for (int b = c.from; b <= c.to; ++b) {
            CScMultiBarMsgAlias* alias = line->GetAliasInBar(staff->GetBarAt(b));
            ASSERT_NE(alias, nullptr) << b;
            EXPECT_EQ(line->GetSegmentKind(alias), c.kinds[b - c.from]) << "bars " << c.from << "-" << c.to
                                                                          << ", bar " << b;
        }
    }
}

TEST_F(LineSpannersAcrossBarsTest, TheFirstPieceRunsToTheSystemEdgeAndTheLastStartsAtTheContent)
{
    auto* line = Span<CSc8VABMsg>(2, 0, 5, 0);
    CMPoint p1;
    CMPoint p2;
    CScMultiBarMsgAlias* first = line->GetAliasInBar(Bar(2));
    line->GetSegmentPoints(first, &p1, &p2, CScMultiBarMsg::SegmentFirst);
    CScSystem* system = Bar(2)->GetSuperSystemStaff()->GetSystem();
    EXPECT_EQ(p2.x(), system->GetWidth() - Bar(2)->GetPosX());

    CScMultiBarMsgAlias* last = line->GetAliasInBar(Bar(5));
    ASSERT_TRUE(line->GetEndSegmentPoints(last, &p1, &p2));
    const int contentStart = line->GetSystemStartX(Bar(4)->GetSuperGuideBar());
    EXPECT_EQ(p1.x(), contentStart - Bar(5)->GetPosX());
    // Not an end piece: no points.
    EXPECT_FALSE(line->GetEndSegmentPoints(first, &p1, &p2));
}

TEST_F(LineSpannersAcrossBarsTest, LinesStayClearOfNotesByDefaultAndAnEndAboveTheStartHasNoSlope)
{
    auto* line = Span<CSc8VABMsg>(2, 0, 5, 0);
    EXPECT_EQ(line->GetDefaultStaffStep(Bar(2), nullptr, nullptr), -12);
    EXPECT_EQ(line->GetDefaultStaffStep(nullptr, nullptr, line->GetAliasInBar(Bar(3))), -12);
    EXPECT_EQ(line->GetAliasInBar(Bar(3))->GetStaffStep(), -12) << "a middle alias stands at the default step";

    auto* upright = Span<CScCrescendoMsg>(6, 0, 6, 0);
    upright->SetEndStaffStep(-8);
    EXPECT_EQ(upright->GetSlope(), 0.0f);
}

TEST_F(LineSpannersAcrossBarsTest, AliasesRelinkByBarAndIdAfterASaveWhereverTheyStand)
{
    Span<CScCrescendoMsg>(1, 960, 4, 0);
    auto* second = new CSc8VABMsg(Bar(1));
    Bar(1)->AddSubObject(second);
    second->SetInterBarNum(1);
    second->SetVisible(false);
    second->CreateAliases(false);
    // The start bar's alias of the second spanner goes before both spanners.
    CScMultiBarMsgAlias* early = second->GetStartAlias();
    Bar(1)->RemoveSubObject(early, false);
    Bar(1)->InsertSubObjectBefore(Bar(1)->GetFirstSubObject(), early);

    bool ok = false;
    const QByteArray bytes = Written(&score, &ok);
    ASSERT_TRUE(ok);
    auto copy = Read(bytes, &ok);
    ASSERT_TRUE(ok);
    CScBar* start = copy->GetStaffAt(0)->GetBarAt(1);
    auto* hairpin = FirstIn<CScCrescendoMsg>(start);
    auto* line = FirstIn<CSc8VABMsg>(start);
    ASSERT_NE(hairpin, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(hairpin->GetAliasCount(), 4);
    EXPECT_EQ(line->GetAliasCount(), 2);
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 0);
    EXPECT_EQ(hairpin->GetTimePosition(), 960);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(AliasCount(copy->GetStaffAt(0)->GetBarAt(b)), b <= 2 ? 2 : 1) << b;
    EXPECT_FALSE(line->GetStartAlias()->IsVisible()) << "aliases keep their spanner's visibility";

    // What was read saves and reads back the same way.
    auto twice = Read(Written(copy.get(), &ok), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(twice->GetStaffAt(0)->GetBarAt(1))->GetAliasCount(), 4);
}

TEST_F(LineSpannersAcrossBarsTest, DamagedAliasesAreRefusedOrDropped)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 0);
    bool ok = false;
    // An alias that names a bar the staff does not have is dropped on loading: the score still saves.
    auto* stray = new CScMultiBarMsgAlias(Bar(6));
    stray->SetOriginalMsg(hairpin);
    Bar(6)->AddSubObject(stray);
    QByteArray bytes = Written(&score, &ok);
    ASSERT_TRUE(ok);
    // The pair (1, 0) that stray wrote becomes (40, 0): a bar that is not there.
    const QByteArray pair = QByteArray::fromHex("32" "0100" "0000");
    const int last = bytes.lastIndexOf(pair);
    ASSERT_GT(last, 0);
    QByteArray missing = bytes;
    missing.replace(last, pair.size(), QByteArray::fromHex("32" "2800" "0000"));
    auto copy = Read(missing, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(AliasCount(copy->GetStaffAt(0)->GetBarAt(6)), 0);
    Written(copy.get(), &ok);
    EXPECT_TRUE(ok);

    // Two aliases of one spanner in one bar: the stream is damaged.
    stray->Delete(false);
    auto* twin = new CScMultiBarMsgAlias(Bar(2));
    twin->SetOriginalMsg(hairpin);
    Bar(2)->AddSubObject(twin);
    bytes = Written(&score, &ok);
    ASSERT_TRUE(ok);
    Read(bytes, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(LineSpannersAcrossBarsTest, OldStreamsReadTheirEndsClassFlagsAndAliases)
{
    // A version-768 spanner kept its class flags from bit 9 on.
    CScStreamContext old768;
    old768.nVersion = 768;
    kit::ReadDevice device(kit::FromHex("07 01 02 00 00"));
    CSc8VABMsg line(Bar(0));
    ASSERT_TRUE(line.ReadObject(device.get(), 5, &old768));
    EXPECT_EQ(line.GetFlag() & 0xFFFFFF, (1u << 0) | (1u << 16));

    // The form before aliases: 51 the end's bar-relative x, 55 the end time, no effect; the end becomes a
    // time with its distance from the time's column once the bars have their columns.
    CScStreamContext previous;
    previous.nVersion = CScMultiBarMsg::kFirstVersionWithAliases - 1;
    kit::ReadDevice oldForm(kit::FromHex("33 58 02 37 E0 01 07 01 00 01 00"));
    CScCrescendoMsg hairpin(Bar(1));
    ASSERT_TRUE(hairpin.ReadObject(oldForm.get(), 11, &previous));
    hairpin.ResolveLegacyEnd();
    EXPECT_EQ(hairpin.GetEndTimeSlice(), 480);
    EXPECT_EQ(hairpin.GetEndX(), 600);
    EXPECT_TRUE(hairpin.IsInversed());
    EXPECT_EQ(hairpin.GetScale(), 90) << "a diminuendo of the old form held the crescendo's scale";
}

// Streams before page anchors kept a page object's start by its x alone; the start takes its time from that x
// when read, and a spanner's end moves with it, keeping its distance in time (its x, which these streams held
// from the bar's edge, stays). Later streams, and spanners on a bar of the music, keep what they hold.
TEST_F(LineSpannersAcrossBarsTest, AnOldPageSpannerReadBackCarriesItsEndWithItsStart)
{
    CScBar* holder = score.GetPage(0)->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    struct Case
    {
        CScBar* bar;
        unsigned short version;
        bool moved;
    } cases[] = {{holder, 772, true}, {holder, 773, false}, {Bar(1), 772, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.bar == holder ? ", page" : ", bar"));
        CScGuideBar* column = c.bar->GetSuperGuideBar();
        ASSERT_NE(column, nullptr);
        // The start stored at time 0 while its x lies a beat on.
        const int x = column->GetPosXAtTime(480, 0) + 5;
        int offset = 0;
        const int time = column->FindTimeAtPosX(x, true, &offset);
        ASSERT_GT(time, 0);
        CSc8VABMsg written(c.bar);
        written.SetBasePosX(x);
        written.SetTimePosition(0);
        written.SetTimeSliceOffsetX(3);
        written.SetEndTimeSlice(960);
        written.SetEndTimeSliceOffsetX(700);
        bool ok = false;
        const QByteArray body =
            kit::Written([&](QIODevice* d) { return written.WriteProperties(d, nullptr); }, &ok);
        ASSERT_TRUE(ok);
        CScStreamContext context;
        context.nVersion = c.version;
        kit::ReadDevice device(body);
        CSc8VABMsg read(c.bar);
        ASSERT_TRUE(read.ReadObject(device.get(), body.size(), &context));
        read.ResolveLegacyEnd();
        EXPECT_EQ(read.GetStoredTimePosition(), c.moved ? time : 0);
        EXPECT_EQ(read.GetTimeSliceOffsetX(), c.moved ? offset : 3);
        EXPECT_EQ(read.GetEndTimeSlice(), c.moved ? 960 + time : 960);
        EXPECT_EQ(read.GetEndX(), 700);
    }
}

TEST_F(LineSpannersAcrossBarsTest, ADiminuendoScaleIsUpgradedOnlyForStreamsThatSharedIt)
{
    CScCrescendoMsg pattern;
    pattern.SetFlag(CScCrescendoMsg::kFlagInversed, true, false);
    pattern.SetScale(110);
    bool ok = false;
    const QByteArray body = kit::Written([&](QIODevice* d) { return pattern.WriteProperties(d, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    struct Case
    {
        unsigned short version;
        short scale;
    } cases[] = {{1023, 90}, {1024, 110}, {CScStreamContext::kWriteVersion, 110}};
    for (const Case& c : cases) {
        CScStreamContext context;
        context.nVersion = c.version;
        kit::ReadDevice device(body);
        CScCrescendoMsg read;
        ASSERT_TRUE(read.ReadObject(device.get(), body.size(), &context)) << c.version;
        EXPECT_EQ(read.GetScale(), c.scale) << c.version;
    }
}

TEST_F(LineSpannersAcrossBarsTest, AHairpinWhoseEffectCannotBeReadKeepsANewHairpinsScale)
{
    // Tag 15 with an empty effect, then a gap width of 12.
    const QByteArray body = kit::FromHex("0F 00 00 64 0C 00");
    kit::ReadDevice device(body);
    CScCrescendoMsg read;
    ASSERT_TRUE(read.ReadObject(device.get(), body.size(), nullptr));
    ASSERT_NE(read.GetEffect(), nullptr);
    EXPECT_EQ(read.GetScale(), CScCrescendoMsg::kDefaultScale);
    EXPECT_EQ(read.GetGapWidth(), 12);
}

TEST_F(LineSpannersAcrossBarsTest, HairpinsOctaveAndTrillLinesStartWithTheirOwnValues)
{
    CScCrescendoMsg hairpin;
    EXPECT_EQ(hairpin.GetGapWidth(), 12);
    EXPECT_EQ(hairpin.GetScale(), 110);
    EXPECT_FALSE(hairpin.IsClosed());
    hairpin.SetInversed(true);
    EXPECT_EQ(hairpin.GetScale(), 90);
    hairpin.SetInversed(false);
    EXPECT_EQ(hairpin.GetScale(), 111);
    hairpin.SetScale(0);
    EXPECT_EQ(hairpin.GetScale(), 1);
    hairpin.SetScale(5000);
    EXPECT_EQ(hairpin.GetScale(), 999);
    hairpin.SetClosed(true);
    EXPECT_TRUE(hairpin.GetFlag(1u << 17)) << "closed is flag 17";

    CSc8VABMsg octave;
    EXPECT_EQ(octave.GetStickHeight(), 36);
    auto* transpose = dynamic_cast<CScNoteTransposeEffect*>(octave.GetEffect());
    ASSERT_NE(transpose, nullptr);
    EXPECT_EQ(transpose->GetTranspose(), 12);
    octave.SetKind(5);
    EXPECT_EQ(dynamic_cast<CScNoteTransposeEffect*>(octave.GetEffect())->GetTranspose(), -24);
    QVector<int> kinds;
    octave.SetKind(0);
    for (int i = 0; i < 6; ++i) {
        octave.SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
        kinds.append(octave.GetKind());
    }
    EXPECT_EQ(kinds, (QVector<int>{1, 3, 4, 5, 2, 0}));

    CScTrillMsg trill;
    trill.SetPlayMode(2);
    auto* effect = dynamic_cast<CScTrillEffect*>(trill.GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetDeltaTranspose(), -1);
    EXPECT_EQ(effect->GetPressMode(), 0);
    EXPECT_EQ(effect->GetStep(), 1);
    EXPECT_EQ(trill.GetPlayMode(), 2);
}

TEST_F(LineSpannersAcrossBarsTest, StaffSizeChangesScaleTheKindsSizes)
{
    struct Case
    {
        int value;
        short stick;
        short gap;
    } cases[] = {{100075, 27, 9}, {75100, 48, 16}, {999, 36, 12}, {75, 36, 12}};
    for (const Case& c : cases) {
        CSc8VABMsg octave;
        int value = c.value;
        octave.SetAttribute(MakeActionCode("ChSS"), 0, &value);
        EXPECT_EQ(octave.GetStickHeight(), c.stick) << c.value;
        CScCrescendoMsg hairpin;
        hairpin.SetAttribute(MakeActionCode("ChSS"), 0, &value);
        EXPECT_EQ(hairpin.GetGapWidth(), c.gap) << c.value;
    }
}

TEST_F(LineSpannersAcrossBarsTest, EachKindDrawsItsPiecesOnBothSidesOfABreak)
{
    struct Case
    {
        const char* name;
        std::function<CScMultiBarMsg*()> make;
    } cases[] = {
        {"hairpin", [&] { return Span<CScCrescendoMsg>(2, 0, 5, 960); }},
        {"octave line", [&] { return Span<CSc8VABMsg>(2, 0, 5, 960); }},
        {"trill line", [&] { return Span<CScTrillMsg>(2, 0, 5, 960); }},
    };
    // The second system's notes start after a bar head (clef and key) as a laid-out system's do.
    constexpr int kNotesAt = 120;
    Bar(4)->GetSuperGuideBar()->SetPosNoteStart(kNotesAt);
    for (const Case& c : cases) {
        CScMultiBarMsg* spanner = c.make();
        spanner->SetStaffStep(-12);
        spanner->SetEndStaffStep(-12);
        for (int b = 2; b <= 5; ++b) {
            CScMultiBarMsgAlias* alias = spanner->GetAliasInBar(Bar(b));
            ASSERT_NE(alias, nullptr) << c.name << " " << b;
            kit::Canvas canvas(600, 120);
            // The last piece starts left of its own bar, at the system's content start.
            canvas.DC()->SetWindowOrg(CMPoint(40 + (b == 5 ? Bar(5)->GetPosX() : 0), 360));
            alias->DrawAlias(canvas.DC(), &score);
            const QImage& image = canvas.Finish();
            const int ink = kit::InkCount(image);
            if (b == 3 || b == 4) {
                EXPECT_EQ(ink, 0) << c.name << ": bar " << b << " shows no piece";
                continue;
            }
            EXPECT_GT(ink, 20) << c.name << ": bar " << b;
            const QRect bounds = kit::InkBounds(image);
            if (b == 2) {
                // The first piece runs to the right edge of its system.
                CScSystem* system = Bar(2)->GetSuperSystemStaff()->GetSystem();
                const int edge = (system->GetWidth() - Bar(2)->GetPosX() + 40) / 4;
                EXPECT_NEAR(bounds.right(), edge, 3) << c.name;
            } else {
                // The last starts at the content start of the next system.
                const int start = (spanner->GetSystemStartX(Bar(4)->GetSuperGuideBar()) + 40) / 4;
                EXPECT_NEAR(bounds.left(), start, 3) << c.name;
                // That is where the bar head ends: the first bar's space before its first note (ten quarters
                // of the 24-unit staff space) lies between the line's start and the notes.
                EXPECT_NEAR(bounds.left(), (kNotesAt - 60 + 40) / 4, 3) << c.name;
            }
            EXPECT_FALSE(alias->GetBoundRect().IsRectNull()) << c.name;
        }
        spanner->Delete(false);
    }
}

// A piece not drawn since it changed is measured without painting, as the hit test draws it; the rectangle
// must be the one that drawing on a painting context leaves.
TEST_F(LineSpannersAcrossBarsTest, APiecesMeasuredRectangleIsTheOneItsDrawingLeaves)
{
    struct Case
    {
        const char* name;
        std::function<CScMultiBarMsg*()> make;
    } cases[] = {
        {"hairpin", [&] { return Span<CScCrescendoMsg>(2, 0, 5, 960); }},
        {"octave line", [&] { return Span<CSc8VABMsg>(2, 0, 5, 960); }},
        {"trill line", [&] { return Span<CScTrillMsg>(2, 0, 5, 960); }},
        {"glissando",
         [&] {
             auto* glissando = Span<CScGlissandoMsg>(2, 0, 5, 960);
             glissando->SetLabel(CMString("gliss."));
             return glissando;
         }},
        {"volta with a break",
         [&] {
             auto* ending = Span<CScEndingMsg>(2, 0, 5, 960);
             ending->SetLabel(QStringLiteral("1. 2. "));
             ending->SetLineType(4);
             ending->SetDefaultBreak();
             return ending;
         }},
        {"half-pedal", [&] { return Span<CScHalfPedal2Msg>(2, 0, 5, 960); }},
        {"modulation line", [&] { return Span<CScRongumMsg>(2, 0, 5, 960); }},
        {"other line", [&] { return Span<CScOtherLineMsg>(2, 0, 5, 960); }},
    };
    // The second system's notes start after a bar head (clef and key) as a laid-out system's do.
    constexpr int kNotesAt = 120;
    Bar(4)->GetSuperGuideBar()->SetPosNoteStart(kNotesAt);
    for (const Case& c : cases) {
        CScMultiBarMsg* spanner = c.make();
        spanner->SetStaffStep(-12);
        spanner->SetEndStaffStep(-12);
        int measured = 0;
        for (int b = 2; b <= 5; ++b) {
            CScMultiBarMsgAlias* alias = spanner->GetAliasInBar(Bar(b));
            ASSERT_NE(alias, nullptr) << c.name << " " << b;
            alias->ResetCachedRect();
            const CMRect rect = alias->GetBoundRect();
            kit::Canvas canvas(600, 120);
            canvas.DC()->SetHitDraw(true);
            alias->DrawAlias(canvas.DC(), &score);
            EXPECT_EQ(rect, alias->GetCachedRect()) << c.name << ": bar " << b;
            measured += rect.IsRectNull() ? 0 : 1;
        }
        EXPECT_EQ(measured, 2) << c.name << ": the pieces on both sides of the break";
        spanner->Delete(false);
    }
}

// Bar 2 split at 480, the new bar 3 inserted after it: an end behind the split goes into the new bar with a
// piece there; a point counted from the end stays in its bar.
TEST_F(LineSpannersAcrossBarsTest, ASplitBarTakesAnEndBehindTheSplitIntoTheNewBar)
{
    auto* behind = Span<CScCrescendoMsg>(1, 0, 2, 960);
    auto* before = Span<CScCrescendoMsg>(0, 0, 2, 240);
    auto* atSplit = Span<CSc8VABMsg>(2, 0, 2, 480);
    auto* volta = Span<CScEndingMsg>(1, 0, 2, 720);
    volta->SetLineType(4);
    volta->SetBrkEndInterBarNum(0);
    volta->SetBrkEndTimeSlice(240);
    score.GetPartList()->InsertBarsInSystem(3, 1, false, true);
    for (CScMultiBarMsg* spanner : {static_cast<CScMultiBarMsg*>(behind), static_cast<CScMultiBarMsg*>(before),
                                    static_cast<CScMultiBarMsg*>(atSplit), static_cast<CScMultiBarMsg*>(volta)})
        spanner->FollowSplitBar(2, 480);
    struct Case
    {
        const char* name;
        CScMultiBarMsg* spanner;
        int endBar;
        int endTime;
    } cases[] = {
        {"behind the split", behind, 3, 480},
        {"before the split", before, 2, 240},
        {"at the split", atSplit, 3, 0},
        {"volta", volta, 3, 240},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.spanner->GetEndBar(), nullptr) << c.name;
        EXPECT_EQ(c.spanner->GetEndBar()->GetBarNo(), c.endBar) << c.name;
        EXPECT_EQ(c.spanner->GetEndTimeSlice(), c.endTime) << c.name;
        EXPECT_EQ(c.spanner->GetAliasInBar(Bar(3)) != nullptr, c.endBar == 3) << c.name;
    }
    EXPECT_EQ(AliasCount(Bar(3)), 3);
    ASSERT_NE(volta->GetBrkEndBar(), nullptr);
    EXPECT_EQ(volta->GetBrkEndBar(), Bar(2)) << "the break's end stays before the split";
    EXPECT_EQ(volta->GetBrkEndTimeSlice(), 240);
}

TEST_F(LineSpannersAcrossBarsTest, ACrescendoOverThreeSystemsOpensFullyOnlyAtItsEnd)
{
    CScScore own;
    kit::BuildParts(&own, {1}, 12);
    CScPage* page = kit::AppendPage(&own);
    for (int i = 0; i < 3; ++i)
        kit::AppendSystem(page, 4);
    CScBar* start = own.GetStaffAt(0)->GetBarAt(2);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(8);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);
    ASSERT_EQ(hairpin->GetGapWidth(), 12);
    // The opening at each end of each piece: the upper line's y less the centre line's.
    struct Piece
    {
        int bar;
        int kind;
        int open;
        int wide;
    } pieces[] = {{2, CScMultiBarMsg::SegmentFirst, 0, 12}, {4, CScMultiBarMsg::SegmentMiddle, 6, 12},
                  {10, CScMultiBarMsg::SegmentLast, 6, 12}};
    for (const Piece& piece : pieces) {
        CScMultiBarMsgAlias* alias = hairpin->GetAliasInBar(own.GetStaffAt(0)->GetBarAt(piece.bar));
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(hairpin->GetSegmentKind(alias), piece.kind);
        kit::Canvas canvas(600, 160);
        const int barX = own.GetStaffAt(0)->GetBarAt(piece.bar)->GetPosX();
        canvas.DC()->SetWindowOrg(CMPoint(40 + (piece.kind == CScMultiBarMsg::SegmentLast ? barX : 0), 320));
        alias->DrawAlias(canvas.DC(), &own);
        const QImage& image = canvas.Finish();
        const QRect bounds = kit::InkBounds(image);
        ASSERT_FALSE(bounds.isNull()) << piece.bar;
        auto spread = [&](int x) {
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (kit::IsInk(image.pixel(x, y))) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            return bottom - top;
        };
        // Lines two units wide: a spread of 2g / 4 pixels at the wide end, 2h / 4 (or one line) at the other.
        EXPECT_NEAR(spread(bounds.left() + 1), piece.open * 2 / 4, 2) << piece.bar;
        EXPECT_NEAR(spread(bounds.right() - 1), piece.wide * 2 / 4, 2) << piece.bar;
    }
}

// A hairpin's brackets: the opening side before its start in the piece that starts it, the closing side after
// its end in the piece that ends it; a piece in between has none. What a piece repaints holds them.
TEST_F(LineSpannersAcrossBarsTest, AHairpinsBracketsStandBesideItsStartAndEndInThePiecesThatHoldThem)
{
    CScScore own;
    kit::BuildParts(&own, {1}, 12);
    CScPage* page = kit::AppendPage(&own);
    for (int i = 0; i < 3; ++i)
        kit::AppendSystem(page, 4);
    CScStaff* staff = own.GetStaffAt(0);
    auto place = [&](int from, int bars) {
        auto* hairpin = new CScCrescendoMsg(staff->GetBarAt(from));
        staff->GetBarAt(from)->AddSubObject(hairpin);
        hairpin->SetTimePosition(0);
        hairpin->SetTimeSliceOffsetX(60);
        hairpin->SetInterBarNum(static_cast<short>(bars));
        hairpin->SetEndTimeSlice(480);
        hairpin->CreateAliases(false);
        return hairpin;
    };
    CScCrescendoMsg* within = place(0, 1);
    CScCrescendoMsg* across = place(2, 8);
    struct Piece
    {
        CScCrescendoMsg* hairpin;
        int bar;
        int kind;
        bool before;
        bool after;
    } pieces[] = {{within, 0, CScMultiBarMsg::SegmentWhole, true, true},
                  {across, 2, CScMultiBarMsg::SegmentFirst, true, false},
                  {across, 4, CScMultiBarMsg::SegmentMiddle, false, false},
                  {across, 10, CScMultiBarMsg::SegmentLast, false, true}};
    for (const unsigned char bracket : {1, 2}) {
        for (const Piece& piece : pieces) {
            CScBar* bar = staff->GetBarAt(piece.bar);
            CScMultiBarMsgAlias* alias = piece.hairpin->GetAliasInBar(bar);
            ASSERT_NE(alias, nullptr);
            ASSERT_EQ(piece.hairpin->GetSegmentKind(alias), piece.kind);
            auto draw = [&](unsigned char kind, CMRect* cached) {
                piece.hairpin->SetBracketKind(kind);
                kit::Canvas canvas(600, 160);
                canvas.DC()->SetWindowOrg(CMPoint(40 + bar->GetPosX() - staff->GetBarAt(0)->GetPosX(), 320));
                alias->DrawAlias(canvas.DC(), &own);
                *cached = alias->GetCachedRect();
                return kit::InkBounds(canvas.Finish());
            };
            CMRect plainRect;
            CMRect bracketedRect;
            const QRect plain = draw(0, &plainRect);
            const QRect bracketed = draw(bracket, &bracketedRect);
            ASSERT_FALSE(plain.isNull()) << piece.bar;
            // Four units a pixel: a side stands at least two pixels clear of the wedge.
            EXPECT_EQ(bracketed.left() <= plain.left() - 2, piece.before) << piece.bar << " " << int(bracket);
            EXPECT_EQ(bracketed.right() >= plain.right() + 2, piece.after) << piece.bar << " " << int(bracket);
            EXPECT_EQ(bracketedRect.left() < plainRect.left(), piece.before) << piece.bar;
            EXPECT_EQ(bracketedRect.right() > plainRect.right(), piece.after) << piece.bar;
        }
    }
}

TEST_F(LineSpannersAcrossBarsTest, AToolDragMakesASpannerOnlyBeyondTheClickThresholdInOneStep)
{
    CScCrescendoMsg tool(Bar(1));
    tool.SetNoUndoable(true);
    tool.SetTimePosition(0);
    EXPECT_EQ(tool.FinishCreation(7, 7), nullptr);
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(1)), nullptr);
    CScMultiBarMsg* made = tool.FinishCreation(8, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(1)), made);
    EXPECT_EQ(made->GetAliasCount(), 1);
    score.Undo();
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(1)), nullptr) << "one undo step takes it away";
}

TEST_F(LineSpannersAcrossBarsTest, AMovedSpannerIsReplacedInOneStepAndUndoBringsTheOldOneBack)
{
    CScScore own;
    kit::BuildParts(&own, {2}, 8);
    CScPage* page = kit::AppendPage(&own);
    kit::AppendSystem(page, 4);
    kit::AppendSystem(page, 4);
    CScBar* start = own.GetStaffAt(0)->GetBarAt(1);
    auto* hairpin = new CScCrescendoMsg(start);
    start->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);
    CScMultiBarMsg* moved = hairpin->MoveBodyTo(own.GetStaffAt(1)->GetBarAt(1), CMPoint(0, 0));
    ASSERT_NE(moved, hairpin);
    EXPECT_TRUE(hairpin->IsDeleted());
    EXPECT_EQ(moved->GetStartBar(), own.GetStaffAt(1)->GetBarAt(1));
    EXPECT_EQ(moved->GetInterBarNum(), 3);
    EXPECT_EQ(moved->GetEndTimeSlice(), 960);
    EXPECT_EQ(moved->GetAliasCount(), 4);
    EXPECT_EQ(AliasCount(own.GetStaffAt(0)->GetBarAt(2)), 0);
    own.Undo();
    EXPECT_FALSE(hairpin->IsDeleted());
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(own.GetStaffAt(0)->GetBarAt(1)), hairpin);
    EXPECT_EQ(hairpin->GetAliasCount(), 4);
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(own.GetStaffAt(1)->GetBarAt(1)), nullptr);
}

TEST_F(LineSpannersAcrossBarsTest, APressOverALaterBarOfAPieceReachesTheAliasThatDrawsIt)
{
    // Bars 0 to 2 in one system: the start alias draws the whole line, the aliases of bars 1 and 2 nothing.
    auto* hairpin = Span<CScCrescendoMsg>(0, 0, 2, 0);
    hairpin->SetGapWidth(24);
    CScMultiBarMsgAlias* drawing = hairpin->GetAliasInBar(Bar(0));
    CScMultiBarMsgAlias* end = hairpin->GetAliasInBar(Bar(2));
    ASSERT_EQ(hairpin->GetSegmentKind(end), CScMultiBarMsg::SegmentNone);
    EXPECT_EQ(drawing->FindPieceAlias(nullptr), drawing);
    // The end handle as the end bar hands it to its alias: relative to the alias, which stands at the
    // default step there.
    end->SetStaffStep(-12);
    ASSERT_NE(end->GetOffsetPoint(), drawing->GetOffsetPoint());
    const CMPoint e = hairpin->GetEndPoint() - end->GetOffsetPoint();
    QPoint inEndBar(e.x(), e.y());
    QPoint moved = inEndBar;
    EXPECT_EQ(end->FindPieceAlias(&moved), drawing);
    const CMPoint onPage = Bar(2)->GetPositionOnPages() + hairpin->GetEndPoint();
    const CMPoint inDrawing = onPage - Bar(0)->GetPositionOnPages() - drawing->GetOffsetPoint();
    EXPECT_EQ(moved, QPoint(inDrawing.x(), inDrawing.y()));
    EXPECT_EQ(end->HitPart(nullptr, &inEndBar), 2);
    ASSERT_TRUE(end->MouseDown(nullptr, &inEndBar, 0));
    EXPECT_EQ(hairpin->GetClickedAlias(), drawing);
    EXPECT_EQ(hairpin->GetHitPartID(), 2);
    EXPECT_EQ(CScObject::GetCurrentEditObject(), hairpin);
    CScObject::SetCurrentEditObject(nullptr);
    // A continuation in the next system draws its own piece.
    auto* octave = Span<CSc8VABMsg>(2, 0, 5, 0);
    CScMultiBarMsgAlias* last = octave->GetAliasInBar(Bar(5));
    EXPECT_EQ(last->FindPieceAlias(nullptr), last);
    EXPECT_EQ(octave->GetAliasInBar(Bar(3))->FindPieceAlias(nullptr), octave->GetAliasInBar(Bar(2)));
}

// A press on the body of the piece a line starts with takes the whole line, except with Ctrl alone: then a drag
// lifts or lowers the piece by itself, the line staying in its bars, and a line drawn whole by that piece
// keeps its slope, its end going along. Either press selects the line, so Ctrl clicks still gather lines.
TEST_F(LineSpannersAcrossBarsTest, CtrlOnTheFirstPieceMovesThatPieceAlone)
{
    auto* hairpin = Span<CScCrescendoMsg>(0, 0, 2, 960);
    CScMultiBarMsgAlias* first = hairpin->GetStartAlias();
    CScMultiBarMsgAlias* end = hairpin->GetEndAlias();
    ASSERT_EQ(hairpin->GetSegmentKind(first), CScMultiBarMsg::SegmentWhole);
    ASSERT_NE(end, first);
    QPoint body;
    bool found = false;
    for (int x = 0; x < 2000 && !found; x += 4) {
        for (int y = -60; y <= 60 && !found; y += 2) {
            QPoint at(x, y);
            if (first->HitPart(nullptr, &at) == 0) {
                body = at;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found) << "a point on the line's body";

    const struct
    {
        int modifiers;
        bool alone;
    } presses[] = {
        {0, false},
        {static_cast<int>(Qt::ShiftModifier), false},
        {static_cast<int>(Qt::ControlModifier), true},
        {static_cast<int>(Qt::ControlModifier | Qt::ShiftModifier), false},
        {static_cast<int>(Qt::ControlModifier | Qt::AltModifier), false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.modifiers);
        score.GetSelect()->ClearSelection(false);
        QPoint at = body;
        ASSERT_TRUE(first->MouseDown(nullptr, &at, press.modifiers));
        EXPECT_EQ(CScObject::GetCurrentEditObject(), press.alone ? static_cast<CScObject*>(first) : hairpin);
        EXPECT_FALSE(score.GetSelect()->IsObjectSelected(first));
        EXPECT_TRUE(score.GetSelect()->IsObjectSelected(hairpin));
        CScObject::SetCurrentEditObject(nullptr);
    }

    // Dragged 30 down with Ctrl: the piece and the end go down, the line stays the same object in its bars.
    score.GetSelect()->ClearSelection(false);
    QPoint at = body;
    ASSERT_TRUE(first->MouseDown(nullptr, &at, static_cast<int>(Qt::ControlModifier)));
    const int firstY = first->GetPosY();
    const int endY = end->GetPosY();
    score.GetSelect()->SetDragStartPos(Bar(0)->GetPositionOnPages() + CMPoint(body.x(), body.y() + firstY));
    QPoint moving(body.x(), body.y() + 10);
    ASSERT_TRUE(first->MouseMove(nullptr, &moving, static_cast<int>(Qt::ControlModifier)));
    QPoint release(body.x(), body.y() + 30);
    ASSERT_TRUE(first->MouseUp(nullptr, &release, static_cast<int>(Qt::ControlModifier)));
    CScObject::SetCurrentEditObject(nullptr);
    EXPECT_FALSE(hairpin->IsDeleted());
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(0)), hairpin);
    EXPECT_EQ(hairpin->GetInterBarNum(), 2);
    EXPECT_EQ(first->GetPosY(), firstY + 30);
    EXPECT_EQ(end->GetPosY(), endY + 30);
    // One step takes both back.
    score.Undo();
    EXPECT_EQ(first->GetPosY(), firstY);
    EXPECT_EQ(end->GetPosY(), endY);
}

TEST_F(LineSpannersAcrossBarsTest, AHairpinLiesUnderTheSelectedNotesDynamicsAndEarlierHairpins)
{
    auto* hairpin = Span<CScCrescendoMsg>(2, 0, 3, 0);
    const int half = hairpin->GetLineSpace() / 2;
    ASSERT_GT(half, 0);
    // Nothing selected, nothing before it: just under the staff, where a line over notes would be far above.
    EXPECT_EQ(hairpin->GetDefaultStaffStep(Bar(2), nullptr, nullptr), 4);
    EXPECT_EQ(hairpin->GetDefaultStaffStep(Bar(2), Bar(3), nullptr), 4);
    EXPECT_EQ(hairpin->GetDefaultStaffStep(nullptr, nullptr, nullptr), 0);
    CScMultiBarMsgAlias* middle = hairpin->GetAliasInBar(Bar(3));
    EXPECT_EQ(hairpin->GetDefaultStaffStep(nullptr, nullptr, middle), 4);

    // A selected chord low under the staff: the hairpin goes below its lowest point.
    auto* chord = new CScStem(Bar(3));
    chord->SetTimePosition(0);
    chord->SetNoteDuration(3, 0);
    Bar(3)->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(10);
    chord->AddSubObject(head);
    head->UpdatePosY(true, false, false);
    chord->SetSelected(true);
    const int bottom = chord->GetBottomPoint().y();
    ASSERT_GT(bottom, hairpin->GetLineSpace()) << "the chord reaches below the staff";
    const int under = hairpin->GetDefaultStaffStep(Bar(2), Bar(3), nullptr);
    EXPECT_GT(under * half, bottom);
    EXPECT_GT(under, 4);
    // Unselected, it does not count.
    chord->SetSelected(false);
    EXPECT_EQ(hairpin->GetDefaultStaffStep(Bar(2), Bar(3), nullptr), 4);

    // A dynamic under the staff earlier in the system: placed by its start bar, the hairpin reaches its middle.
    auto* dynamic = new CScDynamicMsg(Bar(1));
    Bar(1)->AddSubObject(dynamic);
    dynamic->SetPosY(20 * half);
    EXPECT_GE(hairpin->GetDefaultStaffStep(Bar(2), nullptr, nullptr), 20);
    EXPECT_EQ(hairpin->GetDefaultStaffStep(Bar(2), Bar(3), nullptr), 4) << "only a placement by its start bar";
    dynamic->Delete(false);

    // An earlier hairpin of the system sets the row; one in the system before does not.
    auto* earlier = Span<CScCrescendoMsg>(0, 0, 0, 0);
    earlier->SetStaffStep(10);
    EXPECT_EQ(hairpin->GetDefaultStaffStep(Bar(2), nullptr, nullptr), 10);
    auto* next = Span<CScCrescendoMsg>(5, 0, 6, 0);
    EXPECT_EQ(next->GetDefaultStaffStep(Bar(5), nullptr, nullptr), 4);
}

} // namespace

// Handle drags of a hairpin past its other end turn it round there, so that its wide end stays where it was;
// other spanners push the end along or stop it at the start. Each drag is one step that undo takes back.
TEST_F(LineSpannersAcrossBarsTest, HandleDragsPastTheOtherEndMirrorAHairpinInOneStep)
{
    const int x = 30;
    struct Case
    {
        const char* name;
        bool diminuendo;
        int from, fromTime, to, toTime;
        bool dragStart;
        int dropBar;
        bool inversedAfter;
        int startBarAfter, interAfter, startTimeAfter, endTimeAfter;
    };
    const Case cases[] = {
        // The start of a crescendo over bars 1-2 dropped in bar 3: a diminuendo from the old end.
        {"start past end", false, 1, 0, 2, 960, true, 3, true, 2, 1, 960, -1},
        // The end of a diminuendo over bars 2-3 dropped in bar 0: a crescendo ending at the old start.
        {"end before start", true, 2, 480, 3, 0, false, 0, false, 0, 2, -1, 480},
        // Within the line nothing turns: the start moves, the end stays.
        {"start inside", false, 1, 0, 4, 960, true, 2, false, 2, 2, -1, 960},
        {"end inside", false, 1, 0, 4, 960, false, 3, false, 1, 2, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hairpin = Span<CScCrescendoMsg>(c.from, c.fromTime, c.to, c.toTime);
        hairpin->SetInversed(c.diminuendo);
        hairpin->SetGapWidth(20);
        const short scaleBefore = hairpin->GetScale();
        if (c.dragStart)
            hairpin->MoveStartTo(Bar(c.dropBar), CMPoint(x, 0), 0);
        else
            hairpin->MoveEndTo(Bar(c.dropBar), CMPoint(x, 0), 0);
        CScCrescendoMsg* after = nullptr;
        for (int bar = 0; bar < 8 && !after; ++bar)
            after = FirstIn<CScCrescendoMsg>(Bar(bar));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetStartBar(), Bar(c.startBarAfter));
        EXPECT_EQ(after->GetInterBarNum(), c.interAfter);
        EXPECT_EQ(after->IsInversed(), c.inversedAfter);
        EXPECT_EQ(after->GetGapWidth(), 20);
        EXPECT_EQ(after->GetAliasCount(), c.interAfter + 1);
        if (c.startTimeAfter >= 0) {
            EXPECT_EQ(after->GetStoredTimePosition(), c.startTimeAfter);
        }
        if (c.endTimeAfter >= 0) {
            EXPECT_EQ(after->GetEndTimeSlice(), c.endTimeAfter);
        }
        // A mirrored hairpin's new end lies under the pointer; its scale belongs to its new direction.
        if (c.inversedAfter != c.diminuendo) {
            EXPECT_EQ(after->GetScale(), 10000 / scaleBefore);
            if (c.dragStart) {
                EXPECT_EQ(after->GetEndBar(), Bar(c.dropBar));
            }
        }
        score.Undo();
        EXPECT_FALSE(hairpin->IsDeleted());
        EXPECT_EQ(hairpin->GetStartBar(), Bar(c.from));
        EXPECT_EQ(hairpin->GetInterBarNum(), c.to - c.from);
        EXPECT_EQ(hairpin->IsInversed(), c.diminuendo);
        EXPECT_EQ(hairpin->GetAliasCount(), c.to - c.from + 1);
        for (int bar = 0; bar < 8; ++bar) {
            if (bar < c.from || bar > c.to) {
                EXPECT_EQ(AliasCount(Bar(bar)), 0) << "bar " << bar;
            }
        }
        hairpin->Delete(false);
    }
}

TEST_F(LineSpannersAcrossBarsTest, AnOctaveLineStartDraggedPastItsEndTakesTheEndAlong)
{
    auto* octave = Span<CSc8VABMsg>(1, 0, 2, 480);
    CScMultiBarMsg* after = octave->MoveStartTo(Bar(5), CMPoint(40, 0), 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetStartBar(), Bar(5));
    EXPECT_EQ(after->GetInterBarNum(), 0);
    EXPECT_EQ(after->GetEndX(), 40);
    EXPECT_EQ(after->GetAliasCount(), 1);
    EXPECT_EQ(AliasCount(Bar(1)), 0);
    EXPECT_EQ(AliasCount(Bar(2)), 0);
}

// The gap handle sets the opening from the pointer's distance below the wide end's centre line, never
// below 0, and the whole drag is one step.
TEST_F(LineSpannersAcrossBarsTest, TheGapHandleDragSetsTheOpeningInOneStep)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 960);
    const short before = hairpin->GetGapWidth();
    // A pointer in the hairpin's frame, given by its distance below the end point on the page.
    auto below = [&](int dy) {
        const CMPoint onPage =
            Bar(2)->GetPositionOnPages() + hairpin->GetEndPoint() + CMPoint(0, hairpin->GetStartAlias()->GetPosY() + dy);
        const CMPoint in = onPage - Bar(1)->GetPositionOnPages() - hairpin->GetOffsetPoint();
        return QPoint(in.x(), in.y());
    };
    EXPECT_EQ(hairpin->GapWidthAtPoint(CMPoint(below(17).x(), below(17).y())), 17);
    EXPECT_EQ(hairpin->GapWidthAtPoint(CMPoint(below(-9).x(), below(-9).y())), 0);
    hairpin->SetHitPartID(500);
    for (int dy : {5, 30, 26}) {
        QPoint p = below(dy);
        ASSERT_TRUE(hairpin->MouseMove(nullptr, &p, 0));
    }
    QPoint p = below(26);
    ASSERT_TRUE(hairpin->MouseUp(nullptr, &p, 0));
    EXPECT_FALSE(hairpin->IsEditStarted());
    EXPECT_EQ(hairpin->GetGapWidth(), 26);
    score.Undo();
    EXPECT_EQ(hairpin->GetGapWidth(), before) << "one undo step for the whole drag";
    // A diminuendo opens at its start.
    hairpin->SetInversed(true);
    const CMPoint start = Bar(1)->GetPositionOnPages() + hairpin->GetOffsetPoint() +
                          CMPoint(0, hairpin->GetStartAlias()->GetPosY() + 11);
    const CMPoint in = start - Bar(1)->GetPositionOnPages() - hairpin->GetOffsetPoint();
    EXPECT_EQ(hairpin->GapWidthAtPoint(in), 11);
}

// An insertion drag that goes back left of its press turns the new hairpin round with its wide end under the
// pointer; coming back right restores it, and the next press starts with the tool's own direction.
TEST_F(LineSpannersAcrossBarsTest, ABackwardInsertionDragMirrorsTheHairpinUntilItComesBack)
{
    CScPage* page = score.GetPage(0);
    ASSERT_NE(page, nullptr);
    CScCrescendoMsg tool(page);
    tool.SetNoUndoable(true);
    score.SetEditStatusObject(&tool);
    ASSERT_TRUE(score.IsEditStatus());
    const CMPoint press = Bar(2)->GetPositionOnPages() - page->GetOffsetPoint() + CMPoint(40, 20);
    QPoint at(press.x(), press.y());
    tool.SetGapWidth(50);
    ASSERT_TRUE(tool.MouseDown(nullptr, &at, 0));
    EXPECT_EQ(tool.GetAnchorBar(), Bar(2));
    EXPECT_EQ(tool.GetGapWidth(), CScCrescendoMsg::DefaultGapWidth(tool.GetLineSpace()));
    const CMPoint anchor = tool.GetAnchorPoint();

    ASSERT_TRUE(tool.ExtendCreationTo(Bar(0), CMPoint(20, 20), 0));
    EXPECT_TRUE(tool.IsInversed());
    EXPECT_TRUE(tool.IsDragFlipped());
    EXPECT_EQ(tool.GetStartBar(), Bar(0));
    EXPECT_EQ(tool.GetInterBarNum(), 2);
    EXPECT_EQ(tool.GetEndX(), anchor.x());
    // Left of the anchor in its own bar still counts as backwards.
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(2), CMPoint(anchor.x() - 10, 20), 0));
    EXPECT_TRUE(tool.IsInversed());
    EXPECT_EQ(tool.GetInterBarNum(), 0);

    ASSERT_TRUE(tool.ExtendCreationTo(Bar(3), CMPoint(60, 20), 0));
    EXPECT_FALSE(tool.IsInversed());
    EXPECT_FALSE(tool.IsDragFlipped());
    EXPECT_EQ(tool.GetStartBar(), Bar(2));
    EXPECT_EQ(tool.GetPosX(), anchor.x());
    EXPECT_EQ(tool.GetInterBarNum(), 1);
    EXPECT_EQ(tool.GetAliasCount(), 2);

    // An insertion left mirrored: the next press gives the tool its direction back.
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(1), CMPoint(20, 20), 0));
    ASSERT_TRUE(tool.IsInversed());
    tool.FinishCreation(0, 0);
    // The score's edit hands the tool the page under each press.
    tool.SetSuperObject(page);
    ASSERT_TRUE(tool.MouseDown(nullptr, &at, 0));
    EXPECT_FALSE(tool.IsInversed());
    EXPECT_FALSE(tool.IsDragFlipped());
    tool.FinishCreation(0, 0);
    score.SetEditStatusObject(nullptr);
}

// The octave sign is found where it is drawn and dragged up or down within its own height; the hook's end
// sets the hook's length. Each drag is one step.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLinesSignAndHookDragInOneStepEach)
{
    auto* octave = Span<CSc8VABMsg>(1, 0, 2, 960);
    ASSERT_TRUE(octave->IsOwnerLabel());
    CScMultiBarMsgAlias* first = octave->GetStartAlias();
    const CMRect label = octave->GetOwnerLabelRect(first);
    ASSERT_FALSE(label.IsRectNull());
    CMPoint inside = label.CenterPoint();
    EXPECT_EQ(octave->AliasHitPart(nullptr, &inside, first), CSc8VABMsg::kPartLabel);
    EXPECT_TRUE(octave->GetOwnerLabelRect(octave->GetAliasInBar(Bar(2))).IsRectNull());

    // Pointers in the line's own frame, pressed at its place on the page.
    const CMPoint origin = Bar(1)->GetPositionOnPages() + octave->GetOffsetPoint();
    score.GetSelect()->SetDragStartPos(origin);
    const int h = octave->GetLabelGlyphRect(false).Height();
    octave->SetHitPartID(CSc8VABMsg::kPartLabel);
    QPoint p(0, -h / 2);
    ASSERT_TRUE(octave->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(octave->GetLabelHeight(), -h / 2);
    p = QPoint(0, -5 * h);
    ASSERT_TRUE(octave->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(octave->GetLabelHeight(), static_cast<int>(-0.8 * h)) << "held by its line";
    p = QPoint(0, 5 * h);
    ASSERT_TRUE(octave->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(octave->GetLabelHeight(), static_cast<int>(0.2 * h));
    ASSERT_TRUE(octave->MouseUp(nullptr, &p, 0));
    score.Undo();
    EXPECT_EQ(octave->GetLabelHeight(), 0) << "one step for the whole drag";

    // The hook: the pointer 20 below the end point in the frame that draws the end.
    const short stick = octave->GetStickHeight();
    octave->SetHitPartID(CSc8VABMsg::kPartHook);
    const CMPoint endOnPage = Bar(2)->GetPositionOnPages() + octave->GetEndPoint() + CMPoint(0, first->GetPosY() + 20);
    const CMPoint hook = endOnPage - origin;
    p = QPoint(hook.x(), hook.y());
    ASSERT_TRUE(octave->MouseMove(nullptr, &p, 0));
    ASSERT_TRUE(octave->MouseUp(nullptr, &p, 0));
    EXPECT_EQ(octave->GetStickHeight(), 20);
    score.Undo();
    EXPECT_EQ(octave->GetStickHeight(), stick);
}

// The hook's end is a handle only where the hook is drawn: not behind a sign that leaves the line no room, and
// not at the end of a turned-round line, whose hook hangs from its start.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLinesHookIsAHandleOnlyWhereItIsDrawn)
{
    struct Case
    {
        const char* name;
        int to;
        int endTime;
        bool sign;
        bool inversed;
        bool hook;
    } cases[] = {{"long", 2, 960, true, false, true},      {"under its sign", 1, 0, true, false, false},
                 {"short without sign", 1, 0, false, false, true}, {"turned round", 2, 960, true, true, false},
                 {"across systems", 5, 960, true, false, true},    {"across, turned round", 5, 960, true, true, false}};
    for (const Case& c : cases) {
        auto* octave = Span<CSc8VABMsg>(1, 0, c.to, c.endTime);
        if (c.endTime == 0)
            octave->SetEndTimeSliceOffsetX(static_cast<short>(octave->GetPosX() + 8));
        octave->SetOwnerLabel(c.sign);
        octave->SetInversed(c.inversed);
        // The piece that draws the end: the last one across systems, else the only one.
        CScMultiBarMsgAlias* last = octave->GetEndAlias();
        ASSERT_NE(last, nullptr) << c.name;
        CMPoint hook;
        if (octave->GetSegmentKind(last) == CScMultiBarMsg::SegmentLast) {
            CMPoint from;
            ASSERT_TRUE(octave->GetEndSegmentPoints(last, &from, &hook)) << c.name;
        } else {
            last = octave->GetStartAlias();
            hook = octave->GetEndPoint() + CMPoint(Bar(c.to)->GetPosX() - Bar(1)->GetPosX(), 0);
        }
        hook += CMPoint(0, octave->GetStickHeight());
        EXPECT_EQ(octave->AliasHitPart(nullptr, &hook, last) == CSc8VABMsg::kPartHook, c.hook) << c.name;
        octave->Delete(true);
    }
}

// An octave line lifted to 20 below its page's top: its sign dragged far up stops 12 inside the page, short of
// the 0.8 of its height its line would allow.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLinesSignDraggedOffThePageStopsInsideIt)
{
    auto* octave = Span<CSc8VABMsg>(1, 0, 2, 960);
    auto* page = qobject_cast<CScPage*>(Bar(1)->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    const int top = page->GetAbsolutePos().y();
    octave->SetPosY(top + 20 - Bar(1)->GetPositionOnPages().y());
    const CMPoint origin = Bar(1)->GetPositionOnPages() + octave->GetOffsetPoint();
    ASSERT_EQ(origin.y(), top + 20);
    const int h = octave->GetLabelGlyphRect(false).Height();
    ASSERT_GT(static_cast<int>(0.8 * h), 8) << "the page must hold the sign before its line does";
    score.GetSelect()->SetDragStartPos(origin);
    octave->SetHitPartID(CSc8VABMsg::kPartLabel);
    QPoint p(0, -5 * h);
    ASSERT_TRUE(octave->MouseMove(nullptr, &p, 0));
    EXPECT_EQ(octave->GetLabelHeight(), 12 - 20);
    ASSERT_TRUE(octave->MouseUp(nullptr, &p, 0));
}

// A line in one system whose end bar has lost its piece draws nothing: no sign is hit where its drawing would
// have put one, at the bar's own corner.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLineWithoutItsEndPieceHasNoSignToGrab)
{
    auto* octave = Span<CSc8VABMsg>(1, 480, 2, 960);
    CScMultiBarMsgAlias* first = octave->GetStartAlias();
    ASSERT_NE(octave->GetEndAlias(), first);
    octave->GetEndAlias()->Delete(true);
    ASSERT_EQ(octave->GetEndAlias(), nullptr);
    CMRect phantom = octave->GetLabelGlyphRect(false);
    phantom.OffsetRect(0, static_cast<int>(phantom.Height() * 0.8));
    CMPoint at = phantom.CenterPoint();
    ASSERT_GT(std::abs(at.x() - octave->GetPosX()), 3) << "away from the start handle";
    EXPECT_EQ(octave->AliasHitPart(nullptr, &at, first), -1);
}

// An octave line's hook, an other line's stick and a hairpin's opening dragged off the bottom of the page stop
// 12 inside it: the value follows the pointer up to there and no further.
TEST_F(LineSpannersAcrossBarsTest, AHookStickOrOpeningDraggedOffThePageStopsInsideIt)
{
    auto* octave = Span<CSc8VABMsg>(1, 0, 2, 960);
    auto* line = Span<CScOtherLineMsg>(1, 0, 2, 960);
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 960);
    struct Case
    {
        const char* name;
        CScMultiBarMsg* spanner;
        short part;
        std::function<int()> value;
    } cases[] = {{"octave hook", octave, CSc8VABMsg::kPartHook, [&] { return octave->GetStickHeight(); }},
                 {"line stick", line, CScOtherLineMsg::kHitEndStick, [&] { return line->GetStickHeight(); }},
                 {"opening", hairpin, 500, [&] { return hairpin->GetGapWidth(); }}};
    auto* page = qobject_cast<CScPage*>(Bar(2)->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        // Pointers in the spanner's own frame.
        const CMPoint origin = Bar(1)->GetPositionOnPages() + c.spanner->GetOffsetPoint();
        const int edge = page->GetAbsolutePos().y() + page->GetHeight() - 12 - origin.y();
        const int x = c.spanner->GetEndPoint().x() + Bar(2)->GetPosX() - Bar(1)->GetPosX();
        auto drag = [&](int y) {
            c.spanner->SetHitPartID(c.part);
            QPoint p(x, y);
            EXPECT_TRUE(c.spanner->MouseMove(nullptr, &p, 0)) << c.name;
            EXPECT_TRUE(c.spanner->MouseUp(nullptr, &p, 0)) << c.name;
            return c.value();
        };
        const int atEdge = drag(edge);
        EXPECT_EQ(drag(edge - 50), atEdge - 50) << c.name;
        EXPECT_EQ(drag(edge + 5000), atEdge) << c.name;
    }
}

// A spanner drawn whole while it is selected with other things than objects alone (a band, bars) is cut at the
// edge of its page; selected as an object it is drawn as it stands.
TEST_F(LineSpannersAcrossBarsTest, ASpannerSelectedWithOtherThanObjectsIsCutAtItsPagesEdge)
{
    auto* line = Span<CScStaffGraphicLineMsg>(3, 0, 3, 0);
    line->SetEndTimeSliceOffsetX(3000);
    CScPage* page = score.GetPage(0);
    ASSERT_NE(page, nullptr);
    // The page's right edge in the line's own frame, shown at column 300 of a canvas of four units a pixel.
    const CMPoint at = Bar(3)->GetPositionOnPages() + line->GetOffsetPoint();
    const int edge = page->GetAbsolutePos().x() + page->GetWidth() - at.x();
    auto inkPastTheEdge = [&] {
        kit::Canvas canvas(600, 160);
        canvas.DC()->SetWindowOrg(CMPoint(1200 - edge, 320));
        line->Draw(canvas.DC(), &score);
        const QImage image = canvas.Finish();
        EXPECT_GT(kit::InkCount(image, QRect(200, 0, 98, 160)), 0) << "the line up to the edge";
        return kit::InkCount(image, QRect(302, 0, 298, 160));
    };
    // Selected with no object item, as a band or a bar range holds it.
    line->SetSelected(true);
    EXPECT_EQ(inkPastTheEdge(), 0);
    score.GetSelect()->SelectObject(line, 0, false);
    ASSERT_TRUE(score.GetSelect()->IsObjectSelectMode());
    EXPECT_GT(inkPastTheEdge(), 0);
}

namespace {

CScStem* QuarterAt(CScBar* bar, int time)
{
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(time);
    chord->SetNoteDuration(3, 0);
    chord->SetVoice(1);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(4);
    chord->InsertNoteHead(head);
    return chord;
}

// The chord an end leans on: the last one of its bar that stands left of it.
CScObject* LeanedOn(CScMultiBarMsg* spanner)
{
    CScObject* leaned = nullptr;
    CScBar* end = spanner->GetEndBar();
    for (CScObject* sub = end ? end->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem) && sub->GetPosX() < spanner->GetEndX())
            leaned = sub;
    }
    return leaned;
}

} // namespace

// "EdBk" walks the end chord by chord into later bars, past an empty bar to its end; "EdFr" walks it back
// and stops at the start. Each move keeps one alias per covered bar.
// The property window's kind of an octave line: a kind that plays lower takes the line below the staff, its
// hook turned up, every piece as far from the staff as it was above; a kind on the same side leaves it where
// it is, and the way back brings it back exactly. One step each, which undo takes back.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLineChangedToAKindThatPlaysLowerGoesBelowTheStaff)
{
    // Over the system break: a first piece in bar 2 and a last one in bar 5, lifted on its own.
    auto* octave = Span<CSc8VABMsg>(2, 0, 5, 960);
    const int space = Bar(2)->GetLineSpace();
    ASSERT_GT(space, 0);
    octave->SetPosY(-7 * space);
    octave->SetEndPosYInBar(Bar(5), -7 * space);
    octave->SetStickHeight(static_cast<short>(3 * space / 2));
    CScMultiBarMsgAlias* last = octave->GetAliasInBar(Bar(5));
    ASSERT_NE(last, nullptr);
    last->SetPosY(-space);
    ASSERT_EQ(octave->GetSegmentKind(octave->GetStartAlias()), CScMultiBarMsg::SegmentFirst);
    ASSERT_EQ(octave->GetSegmentKind(last), CScMultiBarMsg::SegmentLast);
    // The height of a piece's line in its bar: the piece's start point in the frame its alias draws in.
    const auto lineY = [&](CScMultiBarMsgAlias* alias) {
        CMPoint p1;
        CMPoint p2;
        octave->GetSegmentPoints(alias, &p1, &p2, octave->GetSegmentKind(alias));
        return alias->GetPosY() + p1.y();
    };
    const int firstAbove = lineY(octave->GetStartAlias());
    const int lastAbove = lineY(last);
    // Above the top line (4 spaces up from the bottom line, where bar y is 0).
    ASSERT_LT(firstAbove, -4 * space);
    ASSERT_LT(lastAbove, -4 * space);

    struct Case
    {
        int kind;
        bool below;
    } cases[] = {{5, true}, {1, true}, {4, false}, {2, false}, {0, false}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        int kind = c.kind;
        CMString name(QStringLiteral("Kind"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("8VKn"), &score, &name, true));
        octave->SetAttribute(MakeActionCode("8VKn"), 0, &kind);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        EXPECT_EQ(octave->GetKind(), c.kind);
        // Mirrored about the middle line, two spaces up.
        const int first = c.below ? -4 * space - firstAbove : firstAbove;
        const int end = c.below ? -4 * space - lastAbove : lastAbove;
        EXPECT_EQ(lineY(octave->GetStartAlias()), first);
        EXPECT_EQ(lineY(last), end);
        if (c.below) {
            EXPECT_GT(lineY(octave->GetStartAlias()), 0) << "under the bottom line";
            EXPECT_LT(octave->GetStickHeight(), 0) << "the hook points up at the staff";
        } else {
            EXPECT_GT(octave->GetStickHeight(), 0);
        }
    }

    // The last step (8vb back to 8va) undone: below again, as 8vb.
    score.Undo();
    EXPECT_EQ(octave->GetKind(), 1);
    EXPECT_EQ(lineY(octave->GetStartAlias()), -4 * space - firstAbove);
    EXPECT_EQ(lineY(last), -4 * space - lastAbove);
    EXPECT_LT(octave->GetStickHeight(), 0);
}

// The end stepped back to an earlier chord takes the half-pedal peak with it when the peak stood behind the
// new end: the peak stays a line space inside the line, in the bar the end went to.
TEST_F(LineSpannersAcrossBarsTest, TheEndSteppedBackPullsTheHalfPedalPeakInside)
{
    QVector<CScStem*> chords;
    for (int b = 1; b <= 2; ++b) {
        for (int q = 0; q < 4; ++q)
            chords.append(QuarterAt(Bar(b), q * 480));
    }
    auto* pedal = Span<CScHalfPedal2Msg>(1, 0, 2, 0);
    pedal->SetEndAtNote(chords[7]);
    const int h = Bar(2)->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(h, 0);
    struct Case
    {
        const char* name;
        int peakBars;
        int peakNote; // the chord the peak stands at before the step
        int endBarsAfter;
    };
    // The end goes from the last chord of bar 2 to the one before it; then from the first chord of bar 2
    // back into bar 1.
    const Case cases[] = {
        {"peak behind the new end, in its bar", 1, 7, 1},
        {"peak in a bar the line no longer reaches", 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.endBarsAfter == 0)
            pedal->SetEndAtNote(chords[4]);
        pedal->SetAcuteInterBarNum(static_cast<short>(c.peakBars));
        pedal->SetAcutePoint(Bar(2), CMPoint(chords[c.peakNote]->GetPosX(), 0));
        ASSERT_EQ(pedal->GetAcuteInterBarNum(), c.peakBars);
        pedal->SetAttribute(MakeActionCode("EdFr"), 1, nullptr);
        ASSERT_EQ(pedal->GetInterBarNum(), c.endBarsAfter);
        EXPECT_EQ(pedal->GetAcuteInterBarNum(), c.endBarsAfter);
        EXPECT_LE(pedal->GetAcutePoint().x(), pedal->GetEndX() - h + 1);
        EXPECT_GE(pedal->GetAcutePoint().x(), c.endBarsAfter == 0 ? pedal->GetPosX() + h - 1 : 0);
    }
}

TEST_F(LineSpannersAcrossBarsTest, TheEndStepsToTheNextAndThePreviousChordAcrossBars)
{
    QVector<CScStem*> chords;
    for (int b = 1; b <= 2; ++b) {
        for (int q = 0; q < 4; ++q)
            chords.append(QuarterAt(Bar(b), q * 480));
    }
    ASSERT_LT(chords[0]->GetPosX(), chords[1]->GetPosX()) << "the chords stand in time order";
    auto* hairpin = Span<CScCrescendoMsg>(1, 480, 1, 0);
    hairpin->AttachStartAt(chords[1]->GetPosX(), 0);
    hairpin->SetEndAtNote(chords[2]);
    ASSERT_EQ(LeanedOn(hairpin), chords[2]);

    const int next = MakeActionCode("EdBk");
    const int back = MakeActionCode("EdFr");
    hairpin->SetAttribute(next, 1, nullptr);
    EXPECT_EQ(LeanedOn(hairpin), chords[3]);
    EXPECT_EQ(hairpin->GetInterBarNum(), 0);
    hairpin->SetAttribute(next, 1, nullptr);
    EXPECT_EQ(LeanedOn(hairpin), chords[4]);
    EXPECT_EQ(hairpin->GetInterBarNum(), 1);
    EXPECT_EQ(hairpin->GetAliasCount(), 2);
    for (int i = 0; i < 3; ++i)
        hairpin->SetAttribute(next, 1, nullptr);
    EXPECT_EQ(LeanedOn(hairpin), chords[7]);
    // Bar 3 is empty: the end goes to its end, just before the bar line.
    hairpin->SetAttribute(next, 1, nullptr);
    EXPECT_EQ(hairpin->GetEndBar(), Bar(3));
    EXPECT_EQ(hairpin->GetEndTimeSliceOffsetX(), -4);
    EXPECT_EQ(hairpin->GetAliasCount(), 3);
    EXPECT_EQ(AliasCount(Bar(3)), 1);

    // Back again: into bar 2 onto its last chord, then bar by bar to the start.
    hairpin->SetAttribute(back, 1, nullptr);
    EXPECT_EQ(hairpin->GetEndBar(), Bar(2));
    EXPECT_EQ(LeanedOn(hairpin), chords[7]);
    EXPECT_EQ(AliasCount(Bar(3)), 0);
    for (int i = 0; i < 4; ++i)
        hairpin->SetAttribute(back, 1, nullptr);
    EXPECT_EQ(hairpin->GetEndBar(), Bar(1));
    EXPECT_EQ(LeanedOn(hairpin), chords[3]);
    EXPECT_EQ(AliasCount(Bar(2)), 0);
    EXPECT_EQ(hairpin->GetAliasCount(), 1);
    hairpin->SetAttribute(back, 1, nullptr);
    hairpin->SetAttribute(back, 1, nullptr);
    EXPECT_EQ(LeanedOn(hairpin), chords[1]);
    const int endTime = hairpin->GetEndTimeSlice();
    hairpin->SetAttribute(back, 1, nullptr);
    EXPECT_EQ(hairpin->GetEndTimeSlice(), endTime) << "the end never passes the start";
    EXPECT_GE(hairpin->GetEndX(), hairpin->GetPosX());
}

// An arrow key carries a spanner whose start stands at a system's right end into the next system's first
// bar: a new spanner takes its place, its pieces keep their heights, and one undo brings the old one back.
TEST_F(LineSpannersAcrossBarsTest, ANudgePastTheSystemsEndMovesTheSpannerIntoTheNextSystem)
{
    auto* octave = Span<CSc8VABMsg>(3, 0, 3, 0);
    const int right = Bar(3)->GetBarRealWidth();
    ASSERT_GT(right, 8);
    octave->AttachStartAt(right - 2, -24);
    octave->SetEndAtPosX(right - 1);
    octave->GetStartAlias()->SetPosY(-6);
    score.GetSelect()->SelectObject(octave, 0, false);

    CMPtrArray results;
    CScMoveRequest request{&results, 4, CMPoint()};
    CMString name(QStringLiteral("Nudge"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OffX"), &score, &name, true));
    octave->SetAttribute(MakeActionCode("OffX"), 0, &request);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);

    ASSERT_EQ(results.GetSize(), 1);
    auto* result = static_cast<CScMoveResult*>(results.GetAt(0));
    auto* moved = qobject_cast<CSc8VABMsg*>(result->pNewObject);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(result->pTargetBar, Bar(4));
    EXPECT_EQ(moved->GetStartBar(), Bar(4));
    EXPECT_EQ(moved->GetPosY(), octave->GetPosY());
    EXPECT_EQ(moved->GetStartAlias()->GetPosY(), -6);
    EXPECT_TRUE(octave->IsDeleted());
    EXPECT_EQ(AliasCount(Bar(3)), 0);
    EXPECT_EQ(moved->GetAliasCount(), moved->GetInterBarNum() + 1);
    delete result;

    score.Undo();
    EXPECT_FALSE(octave->IsDeleted());
    EXPECT_EQ(FirstIn<CSc8VABMsg>(Bar(3)), octave);
    EXPECT_EQ(FirstIn<CSc8VABMsg>(Bar(4)), nullptr);
    EXPECT_EQ(AliasCount(Bar(3)), 1);
}

// Up and down the spanner moves by its start: the copy stands the nudge lower in the same bar, its end the
// same distance lower.
TEST_F(LineSpannersAcrossBarsTest, AVerticalNudgeMovesTheWholeLineAndAPieceAlone)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 480);
    hairpin->SetPosY(48);
    hairpin->SetEndStepFromY(60);
    const int endY = hairpin->GetEndPoint().y();
    score.GetSelect()->SelectObject(hairpin, 0, false);
    CMPtrArray results;
    CScMoveRequest request{&results, 4, CMPoint()};
    hairpin->SetAttribute(MakeActionCode("OffY"), 0, &request);
    ASSERT_EQ(results.GetSize(), 1);
    auto* result = static_cast<CScMoveResult*>(results.GetAt(0));
    auto* moved = qobject_cast<CScCrescendoMsg*>(result->pNewObject);
    delete result;
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetStartBar(), Bar(1));
    EXPECT_EQ(moved->GetPosY(), 52);
    EXPECT_EQ(moved->GetEndPoint().y(), endY + 4);
    EXPECT_EQ(moved->GetInterBarNum(), 1);
    EXPECT_TRUE(hairpin->IsDeleted());

    // A piece nudged on its own moves alone (the record's distance, not its pointer).
    CScMultiBarMsgAlias* piece = moved->GetAliasInBar(Bar(2));
    const int before = piece->GetPosY();
    piece->SetAttribute(MakeActionCode("OffY"), 0, &request);
    EXPECT_EQ(piece->GetPosY(), before + 4);
    EXPECT_EQ(moved->GetPosY(), 52);
}

// A selected spanner shows arrows from its ends to the times they are anchored at; their area is refreshed
// with it and drawn only on screen.
TEST_F(LineSpannersAcrossBarsTest, ASelectedSpannerShowsItsAnchorLinks)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 480);
    hairpin->SetPosY(-72);
    hairpin->SetEndStepFromY(-72);
    CScMultiBarMsgAlias* start = hairpin->GetStartAlias();
    ASSERT_EQ(hairpin->GetSegmentKind(start), CScMultiBarMsg::SegmentWhole);
    CMPoint p1;
    CMPoint p2;
    hairpin->GetSegmentPoints(start, &p1, &p2, CScMultiBarMsg::SegmentWhole);
    const CMRect links = start->GetAnchorLineRect();
    // The start's arrow runs from the line down to the bar's bottom line: the area reaches both.
    EXPECT_TRUE(links.PtInRect(p1));
    EXPECT_TRUE(links.PtInRect(p2));
    EXPECT_GE(links.bottom(), -start->GetPosY());
    EXPECT_TRUE(hairpin->GetAliasInBar(Bar(2))->GetAnchorLineRect().IsRectEmpty()) << "a bar showing nothing";

    // Drawn: only while it is selected the ink reaches down from the line to the staff's bottom line.
    auto inkBottom = [&] {
        kit::Canvas canvas(600, 200);
        canvas.DC()->SetWindowOrg(CMPoint(40, 400));
        start->DrawAlias(canvas.DC(), &score);
        return kit::InkBounds(canvas.Finish()).bottom();
    };
    const int plain = inkBottom();
    score.GetSelect()->SelectObject(hairpin, 0, false);
    // The canvas draws at a quarter: the bottom line lies 72 units, 18 pixels, below the line.
    EXPECT_GT(inkBottom(), plain + 12);
}

// A hairpin dropped far above a staff belongs under the staff above; nearer, it stays in the bar it was
// dropped in.
TEST_F(LineSpannersAcrossBarsTest, AHairpinDroppedFarAboveAStaffGoesToTheStaffAbove)
{
    CScScore own;
    kit::BuildParts(&own, {2}, 8);
    CScPage* page = kit::AppendPage(&own);
    kit::AppendSystem(page, 4);
    kit::AppendSystem(page, 4);
    CScBar* lower = own.GetStaffAt(1)->GetBarAt(2);
    const int half = lower->GetSuperSystemStaff()->GetStaffHeightPt() / 2;
    ASSERT_GT(half, 0);
    EXPECT_EQ(CScCrescendoMsg::GetDropBar(nullptr, nullptr), nullptr);
    CMPoint near(10, -8 * half);
    EXPECT_EQ(CScCrescendoMsg::GetDropBar(lower, &near), lower);
    EXPECT_EQ(near, CMPoint(10, -8 * half));
    CMPoint far(10, -9 * half);
    const CMPoint onPages = lower->GetPositionOnPages() + far;
    CScBar* upper = CScCrescendoMsg::GetDropBar(lower, &far);
    EXPECT_EQ(upper, own.GetStaffAt(0)->GetBarAt(2));
    EXPECT_EQ(upper->GetPositionOnPages() + far, onPages) << "the point rewritten into the bar found";
    // The first staff of the second system looks into the last staff of the first system.
    CScBar* top = own.GetStaffAt(0)->GetBarAt(4);
    CMPoint farther(10, -9 * half);
    EXPECT_EQ(CScCrescendoMsg::GetDropBar(top, &farther)->GetSuperSystemStaff(),
              own.GetStaffAt(1)->GetBarAt(0)->GetSuperSystemStaff());
}

// An Alt-drag copy of a spanner starts at the bar under the pointer, keeps its length in ticks and gets its
// pieces there, in one step that undo takes back; the original stays.
TEST_F(LineSpannersAcrossBarsTest, ACopyDraggedToAnotherBarKeepsItsLengthInOneStep)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 2, 960);
    const int length = hairpin->CalcInterDuration();
    score.GetSelect()->SelectObject(hairpin, 0, false);
    const CMPoint at = Bar(5)->GetPositionOnPages() + CMPoint(Bar(5)->GetBarRealWidth() / 8, hairpin->GetPosY());
    QPoint point(at.x(), at.y());
    ASSERT_TRUE(score.GetSelect()->CopyDragSingleObject(&point, &score));
    auto* copy = FirstIn<CScCrescendoMsg>(Bar(5));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hairpin);
    EXPECT_FALSE(hairpin->IsDeleted());
    EXPECT_EQ(copy->CalcInterDuration(), length);
    EXPECT_EQ(copy->GetAliasCount(), copy->GetInterBarNum() + 1);
    EXPECT_GE(copy->GetInterBarNum(), 1);
    score.Undo();
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(5)), nullptr);
    EXPECT_EQ(AliasCount(Bar(6)), 0);
    EXPECT_EQ(hairpin->GetAliasCount(), 2);
}

// A volta bracket draws its line with the start hook and label in its first piece and the end hook in its
// last; the break of line type 4 leaves the bars between the first and the last bar without a line.
TEST_F(LineSpannersAcrossBarsTest, AVoltaDrawsItsHooksLabelAndBreakByLineType)
{
    auto makeVolta = [&](int from, int to, unsigned char type) {
        auto* volta = Span<CScEndingMsg>(from, 0, to, 0);
        volta->SetPosY(-7 * 24);
        volta->SetEndStepFromY(-7 * 24);
        volta->SetStaHeight(48);
        volta->SetEndHeight(48);
        volta->SetLabelPos(12, 48);
        volta->SetLabel(QStringLiteral("1. "));
        volta->SetLineType(type);
        CScBar* end = volta->GetEndBar();
        volta->SetEndTimeSlice(end->GetGuideBarMaxDuration());
        volta->SetEndAtPosX(end->GetBarRealWidth() - 12);
        return volta;
    };
    // Across the break after bar 3: the first piece in bar 2 has the start hook and the label, the last in
    // bar 5 the end hook.
    auto* across = makeVolta(2, 5, 0);
    auto draw = [&](CScMultiBarMsgAlias* alias, int originX) {
        kit::Canvas canvas(800, 120);
        canvas.DC()->SetWindowOrg(CMPoint(originX, 360));
        alias->DrawAlias(canvas.DC(), &score);
        return canvas.Finish();
    };
    const QImage first = draw(across->GetAliasInBar(Bar(2)), 40);
    const QRect firstInk = kit::InkBounds(first);
    ASSERT_FALSE(firstInk.isNull());
    // Line at -168, hook to -120, the label's text below the line: the ink reaches from row 48 to past 60.
    EXPECT_LE(firstInk.top(), (360 - 168) / 4 + 1);
    EXPECT_GE(firstInk.bottom(), (360 - 120) / 4 - 1);
    EXPECT_FALSE(across->GetLabelRect().IsRectEmpty()) << "the label was drawn";
    EXPECT_EQ(kit::InkCount(draw(across->GetAliasInBar(Bar(4)), 40)), 0) << "inside the last system's piece";
    const QImage last = draw(across->GetAliasInBar(Bar(5)), 40 + Bar(5)->GetPosX());
    EXPECT_GT(kit::InkCount(last), 20);
    across->Delete(false);

    // Type 4 over bars 0 to 3 of one system with the break from the end of bar 0 to the left edge of bar 3.
    auto* broken = makeVolta(0, 3, 4);
    broken->SetBrkStaTimeSlice(static_cast<short>(Bar(0)->GetSuperGuideBar()->GetBarDuration()));
    broken->SetBrkEndTimeSlice(-1);
    const QImage whole = draw(broken->GetStartAlias(), 40);
    auto inkOver = [&](int bar) {
        const int x0 = (Bar(bar)->GetPosX() - Bar(0)->GetPosX() + 40) / 4 + 3;
        const int x1 = (Bar(bar)->GetPosX() - Bar(0)->GetPosX() + Bar(bar)->GetBarRealWidth() + 40) / 4 - 3;
        return kit::InkCount(whole, QRect(x0, 0, x1 - x0, whole.height()));
    };
    EXPECT_GT(inkOver(0), 0);
    EXPECT_EQ(inkOver(1), 0);
    EXPECT_EQ(inkOver(2), 0);
    EXPECT_GT(inkOver(3), 0);
    // Break counts outside the bracket (a file written elsewhere) draw the line whole instead.
    broken->SetBrkEndInterBarNum(9);
    const QImage unbroken = draw(broken->GetStartAlias(), 40);
    const int x0 = (Bar(1)->GetPosX() - Bar(0)->GetPosX() + 40) / 4 + 3;
    EXPECT_GT(kit::InkCount(unbroken, QRect(x0, 0, 20, unbroken.height())), 0);
}

// The volta's own edits: its label from its passes, its line type stepped on every staff's bracket of the
// same bars, sizes scaled with the staff, and nudges that leave it in its bars.
TEST_F(LineSpannersAcrossBarsTest, AVoltaStepsItsLineTypeOnEveryStaffAndStaysInItsBars)
{
    EXPECT_EQ(QString(CScEndingMsg::MakeDefaultLabel(5)), QStringLiteral("1. 3. "));
    EXPECT_EQ(QString(CScEndingMsg::MakeDefaultLabel(0)), QString());
    EXPECT_EQ(QString(CScEndingMsg::MakeDefaultLabel(0x82)), QStringLiteral("2. 8. "));

    CScScore own;
    kit::BuildParts(&own, {2}, 8);
    CScPage* page = kit::AppendPage(&own);
    kit::AppendSystem(page, 4);
    kit::AppendSystem(page, 4);
    QVector<CScEndingMsg*> voltas;
    for (int s = 0; s < 2; ++s) {
        CScBar* bar = own.GetStaffAt(s)->GetBarAt(2);
        auto* volta = new CScEndingMsg(bar);
        bar->AddSubObject(volta);
        volta->SetInterBarNum(1);
        volta->CreateAliases(false);
        voltas.append(volta);
    }
    QVector<int> visited;
    for (int i = 0; i < 4; ++i) {
        voltas[0]->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
        visited.append(voltas[0]->GetLineType());
        EXPECT_EQ(voltas[1]->GetLineType(), voltas[0]->GetLineType()) << "the other staff's bracket follows";
    }
    EXPECT_EQ(visited, (QVector<int>{2, 4, 5, 0}));
    voltas[0]->SetLineType(1);
    voltas[0]->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
    EXPECT_EQ(voltas[0]->GetLineType(), 3);
    voltas[0]->SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
    EXPECT_EQ(voltas[0]->GetLineType(), 1);

    CScEndingMsg* volta = voltas[0];
    volta->SetStaHeight(48);
    volta->SetEndHeight(40);
    volta->SetLabelPos(12, 48);
    volta->SetFont(CMString(QStringLiteral("Times New Roman")), 12, 0);
    int sizes = 4 * 1000 + 3;
    volta->SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    EXPECT_EQ(volta->GetStaHeight(), 36);
    EXPECT_EQ(volta->GetEndHeight(), 30);
    EXPECT_EQ(volta->GetLabelPos(), CMPoint(9, 36));
    EXPECT_EQ(volta->GetFontSize(), 9);

    // A nudge sideways leaves it; one up or down moves its pieces and keeps the bracket's own height.
    CMPtrArray results;
    CScMoveRequest request{&results, 4, CMPoint()};
    own.GetSelect()->SelectObject(volta, 0, false);
    const int y = volta->GetPosY();
    const int aliasY = volta->GetAliasInBar(own.GetStaffAt(0)->GetBarAt(3))->GetPosY();
    volta->SetAttribute(MakeActionCode("OffX"), 0, &request);
    volta->SetAttribute(MakeActionCode("EdBk"), 0, nullptr);
    EXPECT_EQ(results.GetSize(), 0);
    EXPECT_FALSE(volta->IsDeleted());
    EXPECT_EQ(volta->GetInterBarNum(), 1);
    volta->SetAttribute(MakeActionCode("OffY"), 0, &request);
    EXPECT_EQ(volta->GetPosY(), y);
    EXPECT_EQ(volta->GetAliasInBar(own.GetStaffAt(0)->GetBarAt(3))->GetPosY(), aliasY + 4);
}

namespace {

// Two staves of twelve bars in systems of four.
struct TwoStaffVoltas
{
    TwoStaffVoltas()
    {
        kit::BuildParts(&score, {2}, 12);
        CScPage* page = kit::AppendPage(&score);
        for (int i = 0; i < 3; ++i)
            kit::AppendSystem(page, 4);
    }
    CScBar* Bar(int staff, int number) { return score.GetStaffAt(staff)->GetBarAt(number); }
    CScEndingMsg* Volta(int staff, int from, int to, int verses)
    {
        CScBar* bar = Bar(staff, from);
        auto* volta = new CScEndingMsg(bar);
        bar->AddSubObject(volta);
        volta->SetVerses(verses);
        volta->SetLabel(CScEndingMsg::MakeDefaultLabel(verses));
        volta->SetInterBarNum(to - from);
        volta->CreateAliases(false);
        volta->UpdateGuideBarVerses();
        return volta;
    }
    // (first bar, last bar, passes) of the live brackets of a staff, in bar order.
    QVector<QVector<int>> Brackets(int staff)
    {
        QVector<QVector<int>> found;
        for (int b = 0; b < 12; ++b) {
            for (CScObject* sub = Bar(staff, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* volta = qobject_cast<CScEndingMsg*>(sub);
                if (!volta || volta->IsDeleted())
                    continue;
                found.append({b, b + volta->GetInterBarNum(), volta->GetVerses()});
                EXPECT_EQ(volta->GetAliasCount(), volta->GetInterBarNum() + 1) << "one piece per bar";
            }
        }
        return found;
    }
    CScScore score;
};

} // namespace

// A new bracket makes the other staff's brackets agree with it: one of other passes reaching into its bars is
// cut back or split around them, one of the same passes grows over the whole run.
TEST(VoltaStaffSyncTest, OtherStavesBracketsAreCutSplitOrExtendedToTheRun)
{
    struct Case
    {
        const char* name;
        int from, to, verses;                   // staff 2's bracket before
        QVector<QVector<int>> after;            // staff 2's brackets after
        int first, last;                        // the run
    };
    const QVector<Case> cases = {
        {"other passes ending inside: cut", 3, 6, 1, {{3, 4, 1}}, 5, 6},
        {"other passes past the run: split", 3, 9, 1, {{3, 4, 1}, {7, 9, 1}}, 5, 6},
        {"same passes from before: grows over the run", 3, 5, 2, {{3, 6, 2}}, 3, 6},
        {"other passes inside the run: takes the run", 5, 5, 1, {{5, 6, 2}}, 5, 6},
        {"other passes from inside past the run: after it", 6, 8, 1, {{7, 8, 1}}, 5, 6},
    };
    for (const Case& c : cases) {
        TwoStaffVoltas fixture;
        fixture.Volta(1, c.from, c.to, c.verses);
        CScEndingMsg* placed = fixture.Volta(0, 5, 6, 2);
        int first = -1;
        int last = -1;
        placed->SyncStaves(&first, &last);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
        EXPECT_EQ(fixture.Brackets(1), c.after) << c.name;
        EXPECT_EQ(fixture.Brackets(0), (QVector<QVector<int>>{{5, 6, 2}})) << c.name << ": the placed one stays";
    }
}

// In its own staff no other bracket starts in the run, and one with the same passes before it goes.
TEST(VoltaStaffSyncTest, TheOwnStaffKeepsOnlyTheNewBracketInItsRun)
{
    TwoStaffVoltas fixture;
    fixture.Volta(0, 3, 4, 2);
    fixture.Volta(0, 6, 6, 1);
    CScEndingMsg* placed = fixture.Volta(0, 5, 6, 2);
    placed->SyncStaves(nullptr, nullptr);
    EXPECT_EQ(fixture.Brackets(0), (QVector<QVector<int>>{{5, 6, 2}}));
    // The saved score reads back: every bracket has one alias per bar.
    bool ok = false;
    kit::Written([&](QIODevice* device) { return fixture.score.WriteObject(device, nullptr); }, &ok);
    EXPECT_TRUE(ok);
}

// Brackets in consecutive bars of one system leave a gap at the bar line between them.
TEST(VoltaStaffSyncTest, BracketsInNeighbouringBarsLeaveAGap)
{
    TwoStaffVoltas fixture;
    CScEndingMsg* first = fixture.Volta(0, 1, 1, 1);
    CScBar* bar = fixture.Bar(0, 1);
    first->SetEndPoint(bar, CMPoint(bar->GetBarRealWidth(), 0));
    ASSERT_EQ(first->GetEndX(), bar->GetBarRealWidth());
    CScEndingMsg* second = fixture.Volta(0, 2, 2, 2);
    second->AdjustToNeighbours();
    EXPECT_EQ(second->GetPosX(), 8);
    EXPECT_EQ(first->GetEndX(), bar->GetBarRealWidth() - 12);
    // Placed again: the gaps are there already and stay as they are.
    second->AdjustToNeighbours();
    first->AdjustToNeighbours();
    EXPECT_EQ(second->GetPosX(), 8);
    EXPECT_EQ(first->GetEndX(), bar->GetBarRealWidth() - 12);
    // At a system's start a bracket starts where the notes start, with no neighbour before it.
    CScEndingMsg* opening = fixture.Volta(0, 4, 4, 1);
    opening->AdjustToNeighbours();
    EXPECT_EQ(opening->GetPosX(), fixture.Bar(0, 4)->GetSuperGuideBar()->GetNoteStart());
}

// A glissando draws its wave on both sides of a break, inside the band around its line, and is hit anywhere
// on that band.
TEST_F(LineSpannersAcrossBarsTest, AGlissandoDrawsItsWaveOnBothSidesOfABreakAndIsHitOnIt)
{
    auto* glissando = Span<CScGlissandoMsg>(2, 0, 5, 960);
    glissando->SetStaffStep(-4);
    glissando->SetEndStaffStep(-4);
    for (int b : {2, 5}) {
        CScMultiBarMsgAlias* alias = glissando->GetAliasInBar(Bar(b));
        kit::Canvas canvas(600, 120);
        canvas.DC()->SetWindowOrg(CMPoint(40 + (b == 5 ? Bar(5)->GetPosX() : 0), 240));
        alias->DrawAlias(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        EXPECT_GT(kit::InkCount(image), 20) << "bar " << b;
        // The wave stays inside its band: the line at -48, half a band of 8 above and below.
        const QRect ink = kit::InkBounds(image);
        const int half = glissando->WaveHalfHeight();
        EXPECT_GE(ink.top(), (240 - 48 - half) / 4 - 1) << b;
        EXPECT_LE(ink.bottom(), (240 - 48 + half) / 4 + 1) << b;
    }
    EXPECT_EQ(kit::InkCount([&] {
                  kit::Canvas canvas(600, 120);
                  canvas.DC()->SetWindowOrg(CMPoint(40, 240));
                  glissando->GetAliasInBar(Bar(3))->DrawAlias(canvas.DC(), &score);
                  return canvas.Finish();
              }()),
              0);
    // A point a little off the line, still on the band, is the body; one well clear of it is not.
    CScMultiBarMsgAlias* first = glissando->GetStartAlias();
    QPoint onBand(glissando->GetPosX() + 60, glissando->GetPosY() + glissando->WaveHalfHeight() / 2);
    EXPECT_EQ(first->HitPart(nullptr, &onBand), 0);
    QPoint clear(glissando->GetPosX() + 60, glissando->GetPosY() + 40);
    EXPECT_EQ(first->HitPart(nullptr, &clear), -1);
}

// A glissando made between two notes slides from head to head: its drawn pieces start right of the first
// note's top head at that head's height and end left of the last note's top head at its height, within a bar,
// across bars and across a system break (bars 3 and 4 stand in different systems).
TEST_F(LineSpannersAcrossBarsTest, AGlissandoBetweenTwoNotesRunsFromHeadToHead)
{
    const auto chordOf = [](CScBar* bar, int time, std::initializer_list<int> steps) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chord->UpdateStemLayout();
        return chord;
    };
    struct Case
    {
        const char* name;
        int fromBar;
        std::initializer_list<int> fromSteps;
        int toBar;
        int toTime;
        std::initializer_list<int> toSteps;
    } cases[] = {
        {"rising in one bar", 1, {39}, 1, 480, {45}},
        {"falling into the next bar", 1, {45}, 2, 0, {37}},
        {"from the top head of a chord", 1, {35, 39}, 2, 480, {42}},
        {"across a system break", 3, {44}, 4, 0, {36}},
    };
    for (const Case& c : cases) {
        CScScore own;
        kit::BuildParts(&own, {1}, 8);
        CScPage* page = kit::AppendPage(&own);
        kit::AppendSystem(page, 4);
        kit::AppendSystem(page, 4);
        const auto bar = [&own](int number) { return own.GetStaffAt(0)->GetBarAt(number); };
        for (int b = 0; b < 8; ++b)
            bar(b)->SetClefType(1);
        const int space = bar(0)->GetLineSpace();
        ASSERT_GT(space, 2);
        CScStem* from = chordOf(bar(c.fromBar), 0, c.fromSteps);
        CScStem* to = chordOf(bar(c.toBar), c.toTime, c.toSteps);
        const int fromY = from->GetFirstNoteHead()->GetPosY();
        const int toY = to->GetFirstNoteHead()->GetPosY();
        ASSERT_NE(fromY, toY) << c.name;
        CScGlissandoMsg templ;
        ASSERT_TRUE(own.CreateSpannerBetweenNotes(&templ, from, to)) << c.name;
        auto* glissando = FirstIn<CScGlissandoMsg>(bar(c.fromBar));
        ASSERT_NE(glissando, nullptr) << c.name;
        ASSERT_EQ(glissando->GetEndBar(), bar(c.toBar)) << c.name;

        // Where the pieces are drawn: in the bars of the aliases that draw them, moved by their heights.
        CScMultiBarMsgAlias* first = glissando->GetStartAlias();
        CScMultiBarMsgAlias* last = glissando->GetEndAlias();
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_NE(last, nullptr) << c.name;
        const int firstKind = glissando->GetSegmentKind(first);
        EXPECT_EQ(firstKind == CScMultiBarMsg::SegmentFirst, c.fromBar == 3) << c.name;
        CMPoint start;
        CMPoint unused;
        glissando->GetSegmentPoints(first, &start, &unused, firstKind);
        CMPoint end;
        CScMultiBarMsgAlias* endDrawer = first;
        if (firstKind == CScMultiBarMsg::SegmentWhole) {
            glissando->GetSegmentPoints(first, &unused, &end, firstKind);
            end -= CMPoint(bar(c.toBar)->GetPosX() - bar(c.fromBar)->GetPosX(), 0);
        } else {
            glissando->GetSegmentPoints(last, &unused, &end, glissando->GetSegmentKind(last));
            endDrawer = last;
        }
        EXPECT_EQ(start.y() + first->GetPosY(), fromY) << c.name;
        EXPECT_EQ(end.y() + endDrawer->GetPosY(), toY) << c.name;
        EXPECT_GT(start.x(), from->GetPosX()) << c.name << ": right of the first head";
        EXPECT_LE(start.x(), from->GetPosX() + 3 * space) << c.name;
        EXPECT_LE(end.x(), to->GetPosX()) << c.name << ": left of the last head";
        EXPECT_GE(end.x(), to->GetPosX() - space) << c.name;

        // Saved and read back it stays on the heads.
        bool ok = false;
        const QByteArray bytes = Written(&own, &ok);
        ASSERT_TRUE(ok) << c.name;
        std::unique_ptr<CScScore> back = Read(bytes, &ok);
        ASSERT_TRUE(ok) << c.name;
        auto* read = FirstIn<CScGlissandoMsg>(back->GetStaffAt(0)->GetBarAt(c.fromBar));
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->GetStaffStep(), glissando->GetStaffStep()) << c.name;
        EXPECT_EQ(read->GetEndStaffStep(), glissando->GetEndStaffStep()) << c.name;
        ASSERT_NE(read->GetEndAlias(), nullptr) << c.name;
        EXPECT_EQ(read->GetEndAlias()->GetStaffStep(), last->GetStaffStep()) << c.name;
    }
}

// A wavy glissando between heads of different heights draws its waves along the slanting line: ink near its
// start, its middle and its end, none in the corners of its box away from the line.
TEST_F(LineSpannersAcrossBarsTest, AWavyGlissandoFollowsItsSlantFromHeadToHead)
{
    auto* glissando = Span<CScGlissandoMsg>(1, 0, 1, 1440);
    glissando->SetStaffStep(8);
    glissando->SetEndStaffStep(-8);
    CScMultiBarMsgAlias* alias = glissando->GetStartAlias();
    CMPoint s;
    CMPoint e;
    glissando->GetSegmentPoints(alias, &s, &e, CScMultiBarMsg::SegmentWhole);
    ASSERT_GT(e.x() - s.x(), 200);
    ASSERT_LT(e.y(), s.y() - 150);
    kit::Canvas canvas(800, 200);
    // The window origin is added to a point: the start lands 40 units in, the end 80 units down.
    const CMPoint origin(s.x() - 40, e.y() - 80);
    canvas.DC()->SetWindowOrg(CMPoint(-origin.x(), -origin.y()));
    alias->DrawAlias(canvas.DC(), &score);
    const QImage& image = canvas.Finish();
    const int h = glissando->WaveHalfHeight();
    // A pixel square around a point of the line, a quarter of the way along the line and so on (4 units a
    // pixel).
    const auto around = [&](double along, int radius) {
        const int x = static_cast<int>(s.x() + along * (e.x() - s.x()) - origin.x()) / 4;
        const int y = static_cast<int>(s.y() + along * (e.y() - s.y()) - origin.y()) / 4;
        return QRect(x - radius, y - radius, 2 * radius + 1, 2 * radius + 1);
    };
    const int radius = (h + 3) / 4 + 1;
    for (double along : {0.1, 0.5, 0.9})
        EXPECT_GT(kit::InkCount(image, around(along, radius)), 0) << "at " << along << " of the line";
    // The corner above the start and the one below the end lie far from the line.
    const QRect aboveStart((s.x() - origin.x()) / 4, (e.y() - origin.y()) / 4, 10, 10);
    const QRect belowEnd((e.x() - origin.x()) / 4 - 10, (s.y() - origin.y()) / 4 - 10, 10, 10);
    EXPECT_EQ(kit::InkCount(image, aboveStart), 0);
    EXPECT_EQ(kit::InkCount(image, belowEnd), 0);
}

// "ChKn" turns a wavy glissando straight and back, "GlDT" sets it (1 straight), each undoable; a straight one
// draws a thin line, where the wave fills its band.
TEST_F(LineSpannersAcrossBarsTest, AGlissandoTurnsStraightByItsAttributesAndDrawsAThinLine)
{
    auto* glissando = Span<CScGlissandoMsg>(1, 0, 1, 960);
    EXPECT_FALSE(glissando->IsSolid());
    auto inkRows = [&] {
        kit::Canvas canvas(600, 120);
        canvas.DC()->SetWindowOrg(CMPoint(40, 240));
        glissando->GetStartAlias()->DrawAlias(canvas.DC(), &score);
        return kit::InkBounds(canvas.Finish()).height();
    };
    const int waveRows = inkRows();
    CScActionManager* undo = score.GetActionManager();
    CMString name("kind");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("ChKn"), &score, &name, true));
    EXPECT_EQ(glissando->SetAttribute(MakeActionCode("ChKn"), 0, nullptr), 0);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_TRUE(glissando->IsSolid());
    const int lineRows = inkRows();
    EXPECT_GT(lineRows, 0);
    EXPECT_LT(lineRows, waveRows);
    // The straight glissando still writes its flag and reads back straight.
    bool ok = false;
    const QByteArray bytes = Written(&score, &ok);
    ASSERT_TRUE(ok);
    std::unique_ptr<CScScore> back = Read(bytes, &ok);
    ASSERT_TRUE(ok);
    auto* read = FirstIn<CScGlissandoMsg>(back->GetStaffAt(0)->GetBarAt(1));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsSolid());

    ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(glissando->IsSolid());
    for (const auto& [value, solid] : {std::pair<int, bool>{1, true}, {0, false}, {2, false}}) {
        int data = value;
        glissando->SetAttribute(MakeActionCode("GlDT"), 0, &data);
        EXPECT_EQ(glissando->IsSolid(), solid) << value;
    }
}

// A glissando made in a score is wavy, plays whole tones from the notes at its ends, takes the score's
// glissando text and writes of its own tags only its font; a label and a font read back as written.
TEST_F(LineSpannersAcrossBarsTest, ANewGlissandoTakesTheScoresTextAndWritesOnlyItsFont)
{
    CScScoreHeadFont* fonts = score.GetHeadFont();
    ASSERT_NE(fonts, nullptr);
    fonts->SetFontGlissText(CMFont(CMString("Georgia"), 14, 2));
    auto* glissando = Span<CScGlissandoMsg>(1, 0, 1, 960);
    EXPECT_FALSE(glissando->IsSolid());
    EXPECT_EQ(glissando->GetPlayMode(), 0);
    EXPECT_EQ(glissando->GetStartPitch(), CScGlissandoMsg::kAtNote);
    EXPECT_EQ(glissando->GetEndPitch(), CScGlissandoMsg::kAtNote);
    EXPECT_TRUE(glissando->GetLabel().IsEmpty());
    EXPECT_EQ(glissando->GetFont().GetFaceName(), CMString("Georgia"));
    EXPECT_EQ(glissando->GetFont().GetSize(), 14);
    EXPECT_EQ(glissando->GetColor(), fonts->GetColorGlissText());

    bool ok = false;
    const QByteArray own = kit::Written([&](QIODevice* device) { return glissando->WriteProperties(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(static_cast<unsigned char>(own[0]), CScGlissandoMsg::kPropFont);
    kit::ReadDevice device(own.mid(1));
    CMFont font;
    ASSERT_TRUE(font.Read(device.get(), 0));
    char next = 0;
    ASSERT_TRUE(device.get()->getChar(&next));
    EXPECT_LT(static_cast<unsigned char>(next), 100) << "a glissando tag after the font";

    glissando->SetLabel(CMString("gliss."));
    glissando->SetFont(CMFont(CMString("Arial"), 10, 1));
    const QByteArray bytes = Written(&score, &ok);
    ASSERT_TRUE(ok);
    std::unique_ptr<CScScore> back = Read(bytes, &ok);
    ASSERT_TRUE(ok);
    auto* read = FirstIn<CScGlissandoMsg>(back->GetStaffAt(0)->GetBarAt(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), CMString("gliss."));
    EXPECT_EQ(read->GetFont().GetFaceName(), CMString("Arial"));
    EXPECT_EQ(read->GetFont().GetSize(), 10);
    EXPECT_EQ(read->GetFont().GetStyle(), 1);
}

// "ChME" carries play mode, pitches, straightness and label over to a related glissando but not the font;
// "ChSS" scales the font, "FtSz" with -1 leaves it.
TEST_F(LineSpannersAcrossBarsTest, AGlissandoTakesAnEditedOnesValuesButKeepsItsFont)
{
    auto* edited = Span<CScGlissandoMsg>(1, 0, 1, 960);
    auto* related = Span<CScGlissandoMsg>(3, 0, 3, 960);
    edited->SetPlayMode(2);
    edited->SetStartPitch(60);
    edited->SetEndPitch(67);
    edited->SetSolid(true);
    edited->SetLabel(CMString("gl."));
    edited->SetFont(CMFont(CMString("Arial"), 20, 0));
    related->SetFont(CMFont(CMString("Georgia"), 12, 0));
    related->CompleteAction(MakeActionCode("ChME"), edited);
    EXPECT_EQ(related->GetPlayMode(), 2);
    EXPECT_EQ(related->GetStartPitch(), 60);
    EXPECT_EQ(related->GetEndPitch(), 67);
    EXPECT_TRUE(related->IsSolid());
    EXPECT_EQ(related->GetLabel(), CMString("gl."));
    EXPECT_EQ(related->GetFont().GetFaceName(), CMString("Georgia"));

    int sizes = 100075;
    related->SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    EXPECT_EQ(related->GetFont().GetSize(), 9);
    int below = 75;
    related->SetAttribute(MakeActionCode("ChSS"), 0, &below);
    EXPECT_EQ(related->GetFont().GetSize(), 9);
    EXPECT_EQ(related->SetAttribute(MakeActionCode("FtSz"), -1, nullptr), 0);
    EXPECT_EQ(related->GetFont().GetSize(), 9);
    EXPECT_EQ(related->SetAttribute(MakeActionCode("FtSz"), 16, nullptr), 0);
    EXPECT_EQ(related->GetFont().GetSize(), 16);
}

// The label stands centred over the middle of the line, lifted off it; a continuation too short for it
// shows none, a first piece shows it whatever its length.
TEST_F(LineSpannersAcrossBarsTest, AGlissandoLabelStandsOverTheLineMiddleAndOnlyWhereItFits)
{
    auto* glissando = Span<CScGlissandoMsg>(1, 0, 1, 960);
    glissando->SetLabel(CMString("glissando"));
    glissando->SetFont(CMFont(CMString("Arial"), 12, 0));
    kit::Canvas canvas(600, 200);
    const CMRect level = glissando->DrawLabel(canvas.DC(), CMPoint(0, 400), CMPoint(800, 400), CScMultiBarMsg::SegmentWhole, 4);
    ASSERT_FALSE(level.IsRectEmpty());
    EXPECT_NEAR((level.left() + level.right()) / 2, 400, 2);
    EXPECT_LT(level.bottom(), 400 - 4);
    EXPECT_GT(level.bottom(), 400 - 4 - level.Height());
    const struct
    {
        int kind;
        int length;
        bool shown;
    } cases[] = {{CScMultiBarMsg::SegmentLast, 40, false},   {CScMultiBarMsg::SegmentMiddle, 40, false},
                 {CScMultiBarMsg::SegmentFirst, 40, true},   {CScMultiBarMsg::SegmentLast, level.Width() + 40, true}};
    for (const auto& c : cases) {
        const CMRect rect = glissando->DrawLabel(canvas.DC(), CMPoint(0, 400), CMPoint(c.length, 400), c.kind, 4);
        EXPECT_EQ(!rect.IsRectEmpty(), c.shown) << c.kind << ' ' << c.length;
    }
}

// What an octave line adds to the outline of its system staff: its line, 4 above and below, and its sign;
// the hook that reaches down from the end is left out.
TEST_F(LineSpannersAcrossBarsTest, AnOctaveLineAddsItsLineAndSignToTheOutlineButNotItsHook)
{
    auto* line = Span<CSc8VABMsg>(1, 0, 1, 960);
    CScMultiBarMsgAlias* piece = line->GetAliasInBar(Bar(1));
    ASSERT_TRUE(piece);
    ASSERT_EQ(line->GetSegmentKind(piece), CScMultiBarMsg::SegmentWhole);
    CMPoint s;
    CMPoint e;
    line->GetSegmentPoints(piece, &s, &e, CScMultiBarMsg::SegmentWhole);
    const CMRect sign = line->GetOwnerLabelRect(piece);
    ASSERT_FALSE(sign.IsRectEmpty());
    ASSERT_GT(line->GetStickHeight(), 4);
    CMRectsBound outline;
    piece->AddToOutline(&outline, CMPoint(0, 0), false);
    EXPECT_EQ(outline.GetTop(), std::min(s.y() - 4, sign.top()));
    EXPECT_EQ(outline.GetBottom(), std::max(e.y() + 4, sign.bottom()));
    EXPECT_LT(outline.GetBottom(), e.y() + line->GetStickHeight());
    // A hidden line adds nothing.
    CMRectsBound none;
    piece->SetVisible(false);
    piece->AddToOutline(&none, CMPoint(0, 0), false);
    EXPECT_TRUE(none.IsEmpty());
}

// A hairpin adds its wedge to the outline, without the room its drawing leaves for handles.
TEST_F(LineSpannersAcrossBarsTest, AHairpinAddsItsWedgeWithoutItsHandleRoomToTheOutline)
{
    auto* wedge = Span<CScCrescendoMsg>(1, 0, 1, 960);
    CScMultiBarMsgAlias* piece = wedge->GetAliasInBar(Bar(1));
    ASSERT_TRUE(piece);
    const CMRect drawn = piece->GetBoundRect();
    const int margin = std::max(1, wedge->GetHandleMargin());
    ASSERT_GT(drawn.Height(), 2 * margin);
    CMRectsBound outline;
    piece->AddToOutline(&outline, CMPoint(0, 0), false);
    EXPECT_EQ(outline.GetTop(), drawn.top() + margin);
    EXPECT_EQ(outline.GetBottom(), drawn.bottom() - margin);
}

// A volta bracket adds its line and, in its first piece, its label to the outline; its hooks are left out.
TEST_F(LineSpannersAcrossBarsTest, AVoltaAddsItsLineAndLabelToTheOutlineButNotItsHooks)
{
    auto* volta = Span<CScEndingMsg>(1, 0, 1, 960);
    volta->SetLabel(QStringLiteral("1."));
    CScMultiBarMsgAlias* piece = volta->GetAliasInBar(Bar(1));
    ASSERT_TRUE(piece);
    ASSERT_EQ(volta->GetSegmentKind(piece), CScMultiBarMsg::SegmentWhole);
    CMPoint p1;
    CMPoint p2;
    volta->GetSegmentPoints(piece, &p1, &p2, CScMultiBarMsg::SegmentWhole);
    const CMRect label = volta->MeasureLabelRect(p1);
    ASSERT_FALSE(label.IsRectEmpty());
    const CMRect drawn = piece->GetBoundRect();
    CMRectsBound outline;
    piece->AddToOutline(&outline, CMPoint(0, 0), false);
    EXPECT_EQ(outline.GetTop(), std::min(std::min(p1.y(), p2.y()) - 4, label.top()));
    EXPECT_EQ(outline.GetBottom(), std::max(std::max(p1.y(), p2.y()) + 4, label.bottom()));
    // The hooks reach further down than the line and label.
    EXPECT_LT(outline.GetBottom(), drawn.bottom());
}

// A hairpin dragged onto a syllable under the staff is where the user wants it: placing the system again
// leaves it there instead of pushing it clear of the words, and undo brings the old one back.
TEST_F(LineSpannersAcrossBarsTest, AHairpinDraggedOntoAVerseStaysWhereItIsDropped)
{
    CScScore own;
    kit::BuildParts(&own, {1}, 4);
    CScSystem* system = kit::AppendSystem(kit::AppendPage(&own), 4);
    CScBar* bar = own.GetStaffAt(0)->GetBarAt(1);
    auto* lyric = new CScLyricMsg(bar);
    lyric->SetVerse(0);
    bar->AddSubObject(lyric);
    lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("Wasserfluth"));
    lyric->SetPosY(400);
    auto* hairpin = new CScCrescendoMsg(bar);
    bar->AddSubObject(hairpin);
    hairpin->SetEndTimeSlice(480);
    hairpin->CreateAliases(false);
    hairpin->AttachToBar(0, 130);
    MarkPlacement::PlaceSystem(system);
    const auto drawnY = [](CScMultiBarMsg* spanner) {
        return spanner->GetStartBar()->GetPositionOnPages().y() + spanner->GetPosY() +
               spanner->GetStartAlias()->GetPosY();
    };
    const int before = drawnY(hairpin);
    // The body is pressed where it is drawn and released over the syllable.
    const int dy = bar->GetPositionOnPages().y() + 380 - before;
    ASSERT_GT(dy, 0);
    const CMPoint press = bar->GetPositionOnPages() + hairpin->GetOffsetPoint() +
                          CMPoint(10, hairpin->GetStartAlias()->GetPosY());
    own.GetSelect()->SetDragStartPos(press);
    hairpin->SetHitPartID(0);
    hairpin->SetEditStarted(true);
    const CMPoint release = press + CMPoint(0, dy) - bar->GetPositionOnPages() - hairpin->GetOffsetPoint();
    QPoint p(release.x(), release.y());
    ASSERT_TRUE(hairpin->MouseUp(nullptr, &p, 0));
    auto* moved = FirstIn<CScCrescendoMsg>(bar);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved, hairpin);
    ASSERT_EQ(drawnY(moved), before + dy);
    MarkPlacement::PlaceSystem(system);
    EXPECT_EQ(drawnY(moved), before + dy) << "the placement leaves a dragged hairpin where it was dropped";
    own.Undo();
    EXPECT_FALSE(hairpin->IsDeleted());
    MarkPlacement::PlaceSystem(system);
    EXPECT_EQ(drawnY(hairpin), before);
}

// A piece of a line selected alone (a continuation on a later system) is hidden by a delete, not taken out of
// the line: the line keeps its bars and its other pieces, and undo shows the piece again.
TEST_F(LineSpannersAcrossBarsTest, DeletingASelectedPieceHidesItAndKeepsTheLine)
{
    auto* hairpin = Span<CScCrescendoMsg>(1, 0, 6, 960);
    CScMultiBarMsgAlias* piece = hairpin->GetAliasInBar(Bar(4));
    ASSERT_NE(piece, nullptr);
    const int aliases = hairpin->GetAliasCount();
    CScSelect* select = score.GetSelect();
    ASSERT_NE(select, nullptr);
    select->SelectObject(piece, 0, true);
    ASSERT_TRUE(piece->IsSelected());

    CMString name(QStringLiteral("Delete"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), &score, &name, true));
    ScDeletionRecord record;
    score.DeleteSelectedObjects(&record, false);
    CScActionProcess::EndProcess(true, &score, nullptr, true);

    EXPECT_FALSE(hairpin->IsDeleted());
    EXPECT_FALSE(piece->IsDeleted());
    EXPECT_FALSE(piece->IsVisible());
    EXPECT_EQ(hairpin->GetAliasCount(), aliases);
    EXPECT_EQ(hairpin->GetAliasInBar(Bar(4)), piece);
    EXPECT_TRUE(hairpin->GetAliasInBar(Bar(5))->IsVisible());
    score.Undo();
    EXPECT_TRUE(piece->IsVisible());
}
