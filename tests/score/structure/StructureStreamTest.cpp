/*
 * Takes structure objects through a write and a read and checks that nothing stored is lost. The
 * staff and page tests compare the two trees node by node, then write the copy again and expect
 * identical bytes. FillStaff and PageScene supply well-filled trees, while the smaller tests build
 * theirs in place. The parameterised tests run once in the plain and once in the compact form, and
 * a write and its read must use the same context. The last test covers view aliases, which a write
 * drops.
 */
#include "StructureFixture.h"

#include "score/core/CScObjectAlias.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <memory>

namespace {

class StructureStreamTest : public StructureTest, public ::testing::WithParamInterface<StreamForm>
{
protected:
    void SetUp() override
    {
        // The registry must be filled first: the holder copies its kinds when it is built, and the
        // compact form writes indexes into that copy.
        StructureTest::SetUp();
        m_holder = std::make_unique<StreamContextHolder>(GetParam().bCompact);
    }
    void* Context() { return m_holder->Get(); }

    // Owns the kind table that the compact context points into, so it has to live as long as
    // Context() is in use.
    std::unique_ptr<StreamContextHolder> m_holder;
};

// A staff with every kind of stored value: its own properties, bars with attributes, two staff names and a
// percussion map.
void FillStaff(CScStaff* staff)
{
    staff->SetStaffType(CScStaff::kTypeDrum2, true);
    staff->SetStaffConnection(1, CScStaff::kConnectStart);
    staff->SetStaffConnection(5, CScStaff::kConnectSingle);
    staff->SetVolume(90);
    staff->SetPan(-20);
    staff->SetSpecialMode(2);
    staff->SetStaffValue61(75);
    staff->SetMuteFlag(true);
    staff->SetTransposeInCopy(-3);
    staff->SetTransposeDiatInCopy(-2);
    staff->SetGuideMsgShow(true);
    staff->SetViewMode(CScStaff::kViewHideKeySign, true);
    // The staff comes from BuildParts with 0 bars, so these are its only three. Just the middle
    // one is changed; its neighbours keep their start values, which would expose attributes read
    // into the wrong bar.
    staff->AddBars(3);
    CScBar* bar = staff->GetBarAt(1);
    bar->SetClefType(2);
    bar->SetStartBarLineKind(2);
    bar->SetEndBarLineKind(3);
    bar->SetKeySignMode(3);
    bar->SetTimeSignMode(1);
    bar->SetViewAttrFlag7(false);
    bar->SetImplicitBarType(1);
    bar->SetStaffLineKind(2);
    bar->SetAutoFillSuppressed(true);
    bar->SetFreeTimeFlag(true);
    // Nests the stream one level deeper: staff, bar list, bar, text.
    auto* text = new CScTextMsg(bar);
    text->SetTimePosition(480);
    bar->AddSubObject(text);
    staff->AddStaffName(CMString("Flute"), CMString("in G"), CMString(), CMString(), 1, 4, CMString("Fl."),
                        2);
    staff->AddStaffName(CMString("Fl."), CMString(), CMString(), CMString("x"), 0, 0, CMString(), 0);
    staff->GetPercInfoList()->AddPercInfo(38, 1, 33, false);
    staff->GetPercInfoList()->AddPercInfo(40, 2, 33, true);
}

TEST_P(StructureStreamTest, StaffReadsBackWithItsBarsNamesAndPercussionMap)
{
    CScScore score;
    BuildParts(&score, {1}, 0);
    CScStaff* staff = AllStaves(&score).first();
    FillStaff(staff);

    const QByteArray bytes = WriteObjectBytes(staff, Context());
    std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, Context()));
    auto* copy = qobject_cast<CScStaff*>(read.get());
    ASSERT_NE(copy, nullptr);
    // A fatal failure inside this helper ends only the helper, not the test, so the checks below
    // still run and need their own guards.
    ExpectSameTree(staff, copy);

    // The embedded members are filled in place and the bar array follows them.
    ASSERT_EQ(copy->GetBarCount(), 3);
    EXPECT_EQ(copy->GetBarAt(1)->GetClefType(), 2);
    EXPECT_TRUE(copy->GetBarAt(1)->IsFreeTimeFlag());
    EXPECT_EQ(copy->GetBarAt(1)->GetSubObjectCount(), 1);
    EXPECT_EQ(copy->GetStaffType(), CScStaff::kTypeDrum2);
    // FillStaff never sets a channel; the drum channel goes with the staff type.
    EXPECT_EQ(copy->GetStaffChannelNo(), CScStaff::kDrumChannel);
    EXPECT_EQ(copy->GetPan(), -20);
    EXPECT_TRUE(copy->GetMuteFlag());
    EXPECT_TRUE(copy->GetViewMode(CScStaff::kViewHideKeySign));
    EXPECT_EQ(copy->GetStaffNameAt(0)->GetAbbrevName(), CMString("Fl."));
    EXPECT_EQ(copy->GetStaffNameAt(1)->GetStringLine4(), CMString("x"));
    // The lookup goes by diat value, not by position: 4 must lead to the second entry of
    // FillStaff, key 40.
    EXPECT_EQ(copy->GetPercInfoList()->FindByDiat(4)->GetMIDIKey(), 40);
    // The tree comparison looks at properties in the plain form; this one also covers the lengths,
    // the order and the kinds as the form under test writes them.
    EXPECT_EQ(WriteObjectBytes(copy, Context()).toHex(), bytes.toHex());
}

// A staff value of 0 where a new staff starts otherwise (a tag left out reads as that start value) keeps its 0
// through a save.
TEST_P(StructureStreamTest, StaffValuesOfZeroThatANewStaffLacksReadBackAsZero)
{
    struct Case
    {
        const char* name;
        void (*set)(CScStaff*);
        int (*get)(CScStaff*);
    };
    const Case cases[] = {
        {"new-score clef", [](CScStaff* s) { s->SetClefTypeNewScore(0); },
         [](CScStaff* s) { return int(s->GetClefTypeNewScore()); }},
        {"volume", [](CScStaff* s) { s->SetVolume(0); }, [](CScStaff* s) { return s->GetVolume(); }},
        {"display rate", [](CScStaff* s) { s->SetStaffValue61(0); },
         [](CScStaff* s) { return int(s->GetStaffValue61()); }},
    };
    // Every case gets a fresh score, so a zero set by one case cannot hide the start value that
    // the next one depends on.
    for (const Case& c : cases) {
        CScScore score;
        BuildParts(&score, {1}, 1);
        CScStaff* staff = AllStaves(&score).first();
        // The case proves something only if a new staff starts with another value. If the writer
        // left out a 0 as if it were the default, the reader would fall back to that start value
        // and the check on the copy would fail.
        ASSERT_NE(c.get(staff), 0) << c.name;
        c.set(staff);
        const QByteArray bytes = WriteObjectBytes(staff, Context());
        std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, Context()));
        auto* copy = qobject_cast<CScStaff*>(read.get());
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(c.get(copy), 0) << c.name;
        EXPECT_EQ(WriteObjectBytes(copy, Context()).toHex(), bytes.toHex()) << c.name;
    }
}

// A score of two parts (2 + 1 staves) over six bars, one page with two systems of three bars, staff names
// shown by the first system, an ossia system and a text in the holder bar of the page's auxiliary system.
struct PageScene
{
    // Owns the whole tree; page only points into it, so the scene must outlive each use of the
    // page.
    CScScore score;
    CScPage* page = nullptr;

    PageScene()
    {
        BuildParts(&score, {2, 1}, 6);
        page = AppendPage(&score);
        page->SetSemDpi(300);
        page->SetSemZoom(1.25f);
        page->SetRecognizedPageWidth(2480);
        page->SetMaxSystemCountForInsertValue(5);
        // The systems take three bars each in turn, so the second one starts at bar number 3,
        // counted from 0.
        CScSystem* first = AppendSystem(page, 3);
        CScSystem* second = AppendSystem(page, 3);
        second->SetAboveSpaceDeltaY(200);
        second->SetViewLayoutMark_Left(1);
        QVector<CScStaff*> staves = AllStaves(&score);
        // The name has to exist in the staff before the system staff can refer to it. It stays
        // with the staff, and a reader must find it there again.
        CScStaffNameMsg* name = staves[0]->AddStaffName(CMString("Piano"), CMString(), CMString(), CMString(),
                                                        1, 0, CMString("Pno."), 2);
        first->GetSystemStaffAt(0)->SetStaffNameAlias(name);
        first->GetSystemStaffAt(2)->SetVisible(false);
        first->GetSystemStaffAt(2)->SetClosedRoom(312);
        first->GetSystemStaffAt(1)->SetPlacementShiftY(37);
        first->GetSystemStaffAt(1)->SetJustifyShiftY(52);
        // The ossia system is a sub-object of the page like the two systems, but its staff and two
        // bars live in a part list of its own, outside the score's.
        auto* ossia = new CScOssiaSystem(page);
        page->AddSubObject(ossia);
        ossia->CreateStaffWithBars(2, 0);
        ossia->SetOffsetPoint(400, 900);
        auto* text = new CScTextMsg(page->GetAuxiSystemFirstBar());
        page->GetAuxiSystemFirstBar()->AddSubObject(text);
    }
};

TEST_P(StructureStreamTest, PageReadsBackWithSystemsOssiaAndAuxiliarySystem)
{
    PageScene scene;
    const QByteArray bytes = WriteObjectBytes(scene.page, Context());

    // Read into the same score's page list, where its systems find the staves they show.
    std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, scene.score.GetPageList(), Context()));
    // The copy's system staves point at staves of scene.score. Since read is declared after scene,
    // it is destroyed first and those pointers do not outlive their targets.
    auto* copy = qobject_cast<CScPage*>(read.get());
    ASSERT_NE(copy, nullptr);
    ExpectSameTree(scene.page, copy);
    EXPECT_EQ(WriteObjectBytes(copy, Context()).toHex(), bytes.toHex());

    EXPECT_EQ(copy->GetSemDpi(), 300);
    EXPECT_FLOAT_EQ(copy->GetSemZoom(), 1.25f);
    // The ossia system on the same page is not included in this count.
    ASSERT_EQ(copy->GetSystemCount(), 2);
    CScSystem* second = copy->GetSystemAt(1);
    EXPECT_EQ(second->GetFirstBarNo(), 3);
    EXPECT_EQ(second->GetBarCount(), 3);
    // System staves are linked again to the staves and parts of the part list, and the name alias to its
    // name.
    const QVector<CScStaff*> staves = AllStaves(&scene.score);
    CScSystemStaff* top = copy->GetSystemAt(0)->GetSystemStaffAt(0);
    EXPECT_EQ(top->GetStaff(), staves[0]);
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(2)->GetStaff(), staves[2]);
    EXPECT_EQ(top->GetPart()->GetPartID(), 1);
    // Staff numbers run on through the parts: the only staff of the second part is number 2, not
    // 0.
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(2)->GetStaffNo(), 2);
    ASSERT_NE(top->GetStaffNameAlias(), nullptr);
    EXPECT_EQ(top->GetDisplayStaffName(), CMString("Piano"));
    EXPECT_EQ(top->GetStaffNameText(), CMString("Pno."));
    EXPECT_FALSE(copy->GetSystemAt(0)->GetSystemStaffAt(2)->IsVisible());
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(2)->GetClosedRoom(), 312);
    EXPECT_EQ(top->GetClosedRoom(), 0);
    // The room the second staff was moved down by for the marks above it stays; the others had none.
    const int storedY = scene.page->GetSystemAt(0)->GetSystemStaffAt(1)->GetBasePosY();
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(1)->GetPlacementShiftY(), 37);
    // The position includes the placement shift but not the justify shift. With a base of 1000 it
    // would be 1037, not 1089, although the 52 is stored and read back as well.
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(1)->GetPosY(), storedY + 37);
    EXPECT_EQ(top->GetPlacementShiftY(), 0);
    // So does what the page's spreading moved it by, for the page stacked again after the reopen.
    EXPECT_EQ(copy->GetSystemAt(0)->GetSystemStaffAt(1)->GetJustifyShiftY(), 52);
    EXPECT_EQ(top->GetJustifyShiftY(), 0);
    // The ossia system brought its own part list; the holder bar keeps its flag and its text.
    ASSERT_NE(copy->GetOssiaSystemAt(0), nullptr);
    EXPECT_EQ(copy->GetOssiaSystemAt(0)->GetSystemStaffAt(0)->GetBarCount(), 2);
    CScBar* holder = copy->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetFlag(CScBar::kFlagAuxiliaryBar));
    EXPECT_EQ(holder->GetSubObjectCount(), 1);
    EXPECT_EQ(copy->GetAuxiSystem()->GetSystemStaffAt(0)->GetStaffHeightPt(), 24);
}

TEST_P(StructureStreamTest, SmallRecordsReadBack)
{
    // Keeps the originals alive to the end of the test, so the raw pointer spacing can still be
    // used after the loop.
    std::vector<std::unique_ptr<CScObject>> objects;
    auto* beams = new CScAutoBeamData(nullptr);
    beams->SetRule(0, CMString("3,3,2"));
    // Rules 0 and 4 are set and those between are left alone, so a rule that comes back under
    // another index shows up as a difference.
    beams->SetRule(4, CMString("2,2"));
    objects.emplace_back(beams);
    auto* spacing = new CScScoreDefNoteSpace(nullptr);
    spacing->SetAutoSpacing(false);
    spacing->SetFactorSet(CScScoreDefNoteSpace::kUserFactorSet);
    spacing->SetUserFactor(2, 7, 333);
    objects.emplace_back(spacing);
    auto* entry = new CScPercInfo(nullptr);
    entry->SetEntry(42, 3, -4, true);
    objects.emplace_back(entry);
    auto* pageList = new CScPageList(nullptr);
    pageList->AddSubObject(new CScPage(pageList));
    objects.emplace_back(pageList);

    for (auto& object : objects) {
        const QByteArray bytes = WriteObjectBytes(object.get(), Context());
        // No super is needed here, unlike in the page test: the one page in the list has no
        // systems that would have to find their staves.
        std::unique_ptr<CScObject> copy(ReadObjectBytes(bytes, nullptr, Context()));
        ASSERT_NE(copy, nullptr) << KindCodeText(object->GetObjectKind()).toStdString();
        ExpectSameTree(object.get(), copy.get());
    }
    std::unique_ptr<CScObject> copy(
        ReadObjectBytes(WriteObjectBytes(spacing, Context()), nullptr, Context()));
    auto* spacingCopy = qobject_cast<CScScoreDefNoteSpace*>(copy.get());
    // The factor is stored in hundredths, and the getter's second argument is one higher than the
    // setter's: 333 set at (2, 7) is read as 3.33 at (2, 8).
    EXPECT_FLOAT_EQ(spacingCopy->GetNoteSpaceFactor(2, 8), 3.33f);
    EXPECT_FALSE(spacingCopy->IsAutoSpacing());
}

// FormName turns the second member into the test name's suffix, so a failure shows which form
// broke.
INSTANTIATE_TEST_SUITE_P(Forms, StructureStreamTest,
                         ::testing::Values(StreamForm{false, "Full"}, StreamForm{true, "Compact"}), FormName);

} // namespace

namespace {

using StructureAliasStreamTest = StructureTest;

TEST_F(StructureAliasStreamTest, ViewAliasesInAStaffsBarAreLeftOutOfTheStream)
{
    CScScore score;
    BuildParts(&score, {1}, 1);
    CScStaff* staff = AllStaves(&score).first();
    CScBar* bar = staff->GetBarAt(0);
    // The alias goes in ahead of the text, so the test also shows that leaving it out does not
    // cost the sub-object that follows.
    bar->AddSubObject(new CScObjectAlias(bar));
    auto* text = new CScTextMsg(bar);
    bar->AddSubObject(text);
    // Both objects must be in the chain before the write; otherwise the count of 1 below would say
    // nothing about the stream.
    ASSERT_EQ(bar->GetSubObjectCount(), 2);

    std::unique_ptr<CScObject> copy(ReadObjectBytes(WriteObjectBytes(staff, nullptr), nullptr, nullptr));
    auto* readStaff = qobject_cast<CScStaff*>(copy.get());
    ASSERT_NE(readStaff, nullptr);
    ASSERT_EQ(readStaff->GetBarAt(0)->GetSubObjectCount(), 1);
    EXPECT_EQ(readStaff->GetBarAt(0)->GetFirstSubObject()->GetObjectKind(), text->GetObjectKind());
}

} // namespace
