/*
 * Exercises rests from placement and glyph choice to storage, copying, deletion and dot dragging.
 * Most cases put a rest into a fixture bar with AddRest, change one property and query it again,
 * so results have to follow the current state of the rest and its bar. A rest shown in another
 * staff keeps its own bar as parent; the view bar shifts the drawing, and an alias in the other
 * bar stands for it there. Stream cases go through Properties and ReadBodyInto, and a stored staff
 * number becomes a view bar only in ResolveViewBarsAfterRead.
 */
#include "NotesFixture.h"

#include "kit/Bytes.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/ObjectStream.h"
#include "score/notes/CScRest.h"
#include "score/notes/NoteGlyphBoxes.h"

namespace {

class CScRestTest : public NotesTest
{
protected:
    // Time, duration and voice are set before the rest joins the bar, so the bar never receives a
    // half-configured rest.
    CScRest* AddRest(CScBar* bar, int time, unsigned char type, unsigned char voice = 1,
                     unsigned char dots = 0)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, dots);
        rest->SetVoice(voice);
        bar->AddSubObject(rest);
        return rest;
    }
    // Walks the bar's direct children only and counts every match, so an expected 1 also catches
    // an alias that was added twice.
    int AliasCount(CScBar* bar, CScObject* original)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScObjectAlias*>(sub);
            if (alias && sub->IsKindOf(ScKind::kAlias) && alias->GetOriginalObject() == original)
                ++count;
        }
        return count;
    }
};

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

// Puts a four-byte length in front of the tags, as ReadBody expects. The length counts the tags
// without itself: the five bytes 66 09 00 00 00 get the prefix 5. With a truncated tag the prefix
// still matches the bytes present, so a failure comes from the short value and not from the
// length.
bool ReadBodyInto(CScObject* object, const QByteArray& tags)
{
    QByteArray body(4, '\0');
    const qint32 length = tags.size();
    memcpy(body.data(), &length, 4);
    kit::ReadDevice in(body + tags);
    return object->ReadBody(in.get(), nullptr);
}

TEST_F(CScRestTest, RestPositionsByVoicePlacementAndLineKind)
{
    const int s = LineSpace();
    struct Row
    {
        unsigned char lineKind;
        int placement;
        int halves[10]; // y in half line spaces for note types 0..8 and one beyond
    };
    const Row rows[] = {
        {6, 1, {-6, -4, -6, -6, -6, -8, -8, -10, -10, 0}},
        {6, 2, {8, 8, 6, 8, 8, 6, 8, 8, 10, 0}},
        {6, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 0, {0, 2, 0, -1, -1, -3, -3, -5, -5, 0}},
        {2, 1, {0, 0, -1, -3, -3, -5, -5, -7, -7, 0}},
        {2, 2, {2, 3, 2, 4, 3, 3, 5, 5, 7, 0}},
        {7, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {6, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // One rest serves all rows: line kind and note type change under it, so an offset kept from an
    // earlier call would show up here.
    CScRest* rest = AddRest(Bar(0), 0, 4);
    for (const Row& row : rows) {
        Bar(0)->SetStaffLineKind(row.lineKind);
        for (int type = 0; type <= 9; ++type) {
            rest->SetNoteDuration(static_cast<unsigned char>(type), 0);
            // Multiplying before halving matters for odd line spaces: -3 halves at a space of 5
            // give -15 / 2 = -7, whereas -3 * (5 / 2) would give -6.
            EXPECT_EQ(rest->GetVoiceOffsetY(row.placement), row.halves[type] * s / 2)
                << "kind " << int(row.lineKind) << " placement " << row.placement << " type " << type;
        }
    }
    // Outside a bar there is no placement.
    auto* loose = new CScRest(nullptr);
    EXPECT_EQ(loose->GetVoiceOffsetY(1), 0);
    delete loose;
}

TEST_F(CScRestTest, GlyphOffsetsByNoteTypeAndRestType)
{
    const int s = LineSpace();
    CScRest* rest = AddRest(Bar(0), 0, 0);
    // Indexed by note type. Types 1 and 2 share a glyph but not an offset, and type 9 lies beyond
    // the known range and gets 0.
    const int expected[] = {(-s * 4) / 2, (-s * 5) / 2, (-s * 4) / 2 + 1, -2 * s, -2 * s, -s, -s, 0, 0, 0};
    for (int type = 0; type <= 9; ++type) {
        rest->SetNoteDuration(static_cast<unsigned char>(type), 0);
        // A start value that no row expects proves that the offset is written even where the
        // answer is 0.
        int offset = 12345;
        const QChar glyph = rest->GetRestGlyph(&offset);
        EXPECT_EQ(offset, expected[type]) << type;
        // Types 3 to 8 run consecutively, from 0xF0B6 for 3 to 0xF0BB for 8; types 0 and 9 both
        // end at 0xF0B3.
        EXPECT_EQ(glyph.unicode(), type == 1 || type == 2   ? 0xF0B4
                                   : type >= 3 && type <= 8 ? 0xF0B3 + type
                                                            : 0xF0B3);
    }
    // The note type is still 9 from the loop, so rest type 1 picks its glyph and offset without a
    // usable note type.
    rest->SetRestType(1);
    int offset = 0;
    EXPECT_EQ(rest->GetRestGlyph(&offset).unicode(), 0xF0DA);
    EXPECT_EQ(offset, -s);
    // Rest type 7 takes the glyph of the note type like an ordinary rest, but its offset is 0
    // where type 3 otherwise has -2 * s.
    rest->SetRestType(7);
    rest->SetNoteDuration(3, 0);
    EXPECT_EQ(rest->GetRestGlyph(&offset).unicode(), 0xF0B6);
    EXPECT_EQ(offset, 0);
}

TEST_F(CScRestTest, WholeBarRestRule)
{
    CScRest* whole = AddRest(Bar(0), 0, 1);
    EXPECT_TRUE(whole->IsMeasureRest());

    whole->SetNoteDuration(1, 1);
    EXPECT_FALSE(whole->IsMeasureRest()) << "dotted";
    whole->SetNoteDuration(1, 0);

    // A note of another voice does not count; one of its own voice does.
    AddChord(Bar(0), 480, 3, {37})->SetVoice(2);
    EXPECT_TRUE(whole->IsMeasureRest());
    AddRest(Bar(0), 960, 3, 1);
    EXPECT_FALSE(whole->IsMeasureRest());

    // Needs a fresh bar, since Bar(0) now holds a second rest of voice 1 and would answer false in
    // either mode.
    CScRest* other = AddRest(Bar(1), 0, 1);
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_FALSE(other->IsMeasureRest());
    ApplicationMode::Set(ApplicationMode::kNotation);
    EXPECT_TRUE(other->IsMeasureRest());
    auto* loose = new CScRest(nullptr);
    loose->SetNoteDuration(1, 0);
    EXPECT_FALSE(loose->IsMeasureRest());
    delete loose;
}

TEST_F(CScRestTest, WholeBarRestIsCentredInTheNoteArea)
{
    CScRest* whole = AddRest(Bar(1), 0, 1);
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    const int centre = column->GetPosNoteStart() + column->GetPakWidth() / 2;
    const CMPoint offset = whole->GetDrawOffset();
    // The drawing offset is relative to the rest's position, so both are added before comparing.
    // With a note start of 100, a width of 201 and a rest 21 wide, the centre is 200 and the left
    // edge has to land on 190.
    EXPECT_EQ(whole->GetPosX() + offset.x() + whole->GetRestWidth() / 2, centre);
    EXPECT_EQ(offset.y(), 0);
    EXPECT_GT(whole->GetRestWidth(), 0);

    // A half rest is drawn where it stands.
    CScRest* half = AddRest(Bar(2), 0, 2);
    EXPECT_EQ(half->GetDrawOffset(), CMPoint(0, 0));
}

TEST_F(CScRestTest, ViewBarMovesTheDrawingIntoTheOtherStaff)
{
    CScRest* rest = AddRest(Bar(2), 0, 3);
    rest->SetViewBarInStaffStep(Bar(2, lower));
    const CMPoint shown = Bar(2, lower)->GetPositionOnPages();
    const CMPoint own = Bar(2)->GetPositionOnPages();
    // If both staves had the same y, a vertical offset of 0 would pass without showing anything.
    ASSERT_NE(shown.y(), own.y());
    EXPECT_EQ(rest->GetDrawOffset(), CMPoint(shown.x() - own.x(), shown.y() - own.y()));
    EXPECT_EQ(rest->GetShownBar(), Bar(2, lower));
}

TEST_F(CScRestTest, StreamWritesTypeSizeAndViewStaffInThatOrder)
{
    CScScore big;
    BuildParts(&big, {4}, 1);
    AppendSystem(AppendPage(&big), 1);
    QVector<CScStaff*> staves = AllStaves(&big);
    auto* rest = new CScRest(staves[0]->GetBarAt(0));
    staves[0]->GetBarAt(0)->AddSubObject(rest);

    EXPECT_EQ(kit::Hex(Properties(rest)), "") << "a default rest writes no tags";
    rest->SetRestType(1);
    rest->SetSizePercent(80);
    rest->SetViewBarInStaffStep(staves[3]->GetBarAt(0));
    // Only values that differ from the default are written: 65 with one byte for the rest type, 64
    // with two bytes for the size (0x50 is 80), 66 with four bytes for the staff index 3, low byte
    // first.
    EXPECT_EQ(kit::Hex(Properties(rest)), "65 01 64 50 00 66 03 00 00 00");

    // Round trip: the staff number waits in its own member until every staff exists.
    big.CreateTempArrays();
    auto* back = new CScRest(staves[1]->GetBarAt(0));
    staves[1]->GetBarAt(0)->AddSubObject(back);
    ASSERT_TRUE(ReadBodyInto(back, Properties(rest)));
    EXPECT_EQ(back->GetRestType(), 1);
    EXPECT_EQ(back->GetSizePercent(), 80);
    EXPECT_TRUE(back->HasPendingViewStaff());
    EXPECT_EQ(back->GetViewBarInStaffStep(), nullptr);
    // Has to run while the temporary arrays still exist. It turns index 3 into the bar of that
    // staff and also adds the alias, which the rest's own tags do not contain.
    CScRest::ResolveViewBarsAfterRead(&big);
    big.DeleteTempArrays();
    EXPECT_FALSE(back->HasPendingViewStaff());
    EXPECT_EQ(back->GetViewBarInStaffStep(), staves[3]->GetBarAt(0));
    EXPECT_EQ(AliasCount(staves[3]->GetBarAt(0), back), 1);
}

TEST_F(CScRestTest, AStaffNumberNamingNoStaffLeavesTheRestInItsOwnBar)
{
    score.CreateTempArrays();
    CScRest* rest = AddRest(Bar(1), 0, 3);
    // The read itself succeeds with an index that has no staff; only resolving finds that out, and
    // it clears the pending number all the same.
    ASSERT_TRUE(ReadBodyInto(rest, kit::FromHex("66 09 00 00 00")));
    EXPECT_TRUE(rest->HasPendingViewStaff());
    CScRest::ResolveViewBarsAfterRead(&score);
    score.DeleteTempArrays();
    EXPECT_FALSE(rest->HasPendingViewStaff());
    EXPECT_EQ(rest->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(rest->GetShownBar(), Bar(1));

    // Without the read-time list the number is consumed and dropped.
    CScRest* other = AddRest(Bar(2), 0, 3);
    ASSERT_TRUE(ReadBodyInto(other, kit::FromHex("66 01 00 00 00")));
    EXPECT_FALSE(other->HasPendingViewStaff());
    // A short value fails the read.
    EXPECT_FALSE(ReadBodyInto(other, kit::FromHex("66 01 00")));
}

TEST_F(CScRestTest, DeletingARestShownInAnotherStaffTakesItsAliasAndUndoBringsBothBack)
{
    CScRest* rest = AddRest(Bar(1), 0, 3);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Move"), true);
    rest->SetViewBarInStaffStep(Bar(1, lower));
    // Takes no bar as argument, so the view bar has to be set first.
    rest->AddViewBarAlias();
    manager->EndAction();
    ASSERT_EQ(AliasCount(Bar(1, lower), rest), 1);

    manager->StartAction(CMString("Delete"), true);
    rest->Delete(true);
    manager->EndAction();
    EXPECT_EQ(AliasCount(Bar(1, lower), rest), 0);

    // Undoes the delete action alone. The move before it stays done, which is why the view bar is
    // still the lower staff's.
    manager->Undo();
    EXPECT_EQ(rest->GetSuperObject(), Bar(1));
    EXPECT_EQ(rest->GetViewBarInStaffStep(), Bar(1, lower));
    EXPECT_EQ(AliasCount(Bar(1, lower), rest), 1);
}

TEST_F(CScRestTest, CopiesKeepSizeAndTypeButNotTheViewBar)
{
    CScRest* rest = AddRest(Bar(0), 0, 3);
    rest->SetSizePercent(75);
    rest->SetRestType(1);
    rest->SetViewBarInStaffStep(Bar(0, lower));
    rest->SetMeasRestInCopy(true);
    // The copy is given a bar as parent but never added to it, so the test deletes it itself.
    auto* copy = new CScRest(Bar(3));
    copy->CopyData(rest);
    EXPECT_EQ(copy->GetSizePercent(), 75);
    EXPECT_EQ(copy->GetRestType(), 1);
    EXPECT_EQ(copy->GetViewBarInStaffStep(), nullptr);
    EXPECT_FALSE(copy->IsMeasRestInCopy());
    delete copy;
}

TEST_F(CScRestTest, BoundRectangleComesFromTheGlyphBox)
{
    const int s = LineSpace();
    CScRest* rest = AddRest(Bar(2), 0, 3);
    CMRect box = NoteGlyphBoxes::GetScaledGlyphBox(0xF0B6, 4 * s);
    // The box is moved by the same -2 * s that GetRestGlyph reports for note type 3. The rest's
    // position is not added, so the rectangle is relative to the rest.
    box.OffsetRect(0, -2 * s);
    EXPECT_EQ(rest->GetBoundRect(), box);
    // A slash sits half its width to the right.
    rest->SetRestType(1);
    CMRect slash = NoteGlyphBoxes::GetScaledGlyphBox(0xF0DA, 4 * s);
    slash.OffsetRect(slash.Width() / 2, -s);
    EXPECT_EQ(rest->GetBoundRect(), slash);
}

} // namespace

namespace {

class CScRestDotHandleTest : public CScRestTest
{
};

// The dot handle stops four line spaces at the rest's size from the rest, as a chord's does, in both
// layouts; left of the rest it keeps the dots just right of the origin.
TEST_F(CScRestDotHandleTest, DraggingTheDotsStopsAtFourLineSpacesAtTheRestSize)
{
    for (auto mode : {ApplicationMode::kNotation, ApplicationMode::kScan}) {
        ApplicationMode::Set(mode);
        // Read after the mode is set, so the expected values belong to the layout under test.
        const int s = LineSpace();
        struct Row
        {
            short percent;
            int dx;
            int expected;
        };
        // With a line space of 8, a drag of 80 stops at 32 for full size and at 4 * 8 * 75 / 100 =
        // 24 for 75 percent. A drag of 0 stays 0; only a negative one is raised to 1.
        const Row rows[] = {
            {100, 10 * s, 4 * s}, {75, 10 * s, 4 * s * 75 / 100}, {100, s, s}, {100, -5, 1}, {100, 0, 0},
        };
        for (const Row& row : rows) {
            CScRest* rest = AddRest(Bar(2), 0, 3, 1, 1);
            rest->SetSizePercent(row.percent);
            rest->DragDotHandle(rest->GetAbsolutePos().x() + row.dx);
            EXPECT_EQ(rest->GetDotPosX(), row.expected) << "mode " << mode << " dx " << row.dx;
            // Removed after each row, so rests at the same time and voice do not pile up in the
            // bar.
            Bar(2)->RemoveSubObject(rest, true);
        }
    }
}

TEST_F(CScRestDotHandleTest, TheDotHandleIsHitAroundTheDotsOnly)
{
    const int s = LineSpace();
    CScRest* rest = AddRest(Bar(0), 0, 3, 1, 1);
    rest->SetDotPosX(static_cast<short>(2 * s));
    QPoint onDots(2 * s + s / 3, rest->GetDotOffsetY());
    EXPECT_EQ(rest->HitPart(nullptr, &onDots), CScRest::kPartDotHandle);
    QPoint offDots(2 * s + s / 3, rest->GetDotOffsetY() + s);
    EXPECT_NE(rest->HitPart(nullptr, &offDots), CScRest::kPartDotHandle);
    // Same dot position and same point but no dots: the stored x alone must not make a handle.
    CScRest* plain = AddRest(Bar(1), 0, 3);
    plain->SetDotPosX(static_cast<short>(2 * s));
    EXPECT_NE(plain->HitPart(nullptr, &onDots), CScRest::kPartDotHandle);
    EXPECT_EQ(rest->GetDotOffsetY(), (-5 * s) / 2);
}

} // namespace
