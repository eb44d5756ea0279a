/*
 * Checks the rhythm pattern symbol first by itself and then inside a bar of a score. The stream
 * tests turn a symbol into bytes with BodyOf, read them back with ReadBody and compare the records
 * with SameMessages, at the current version and at version 1023. The bar tests share a fixture
 * whose four rests give the bar a length and a spacing, so that a time can be turned into an x
 * position and back. They place, draw, scale, nudge and drag the symbol. The last two send press,
 * move and release through the selection and then look at the undo history.
 */
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSoundCatalogue.h"
#include "settings/strings/StringTables.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Gives the bare property bytes with no header or length in front, which is why ReadBody has to
// pass the size itself.
QByteArray BodyOf(CScObject* object)
{
    CScStreamContext context;
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, &context); });
}

// Reads a body as if it came from a stream of the given version. The version must be in the
// context before the read, because it decides the record layout: a message takes 13 bytes at the
// default version but 12 at 1023, where its first data value is a single byte. A damaged body
// gives false.
bool ReadBody(CScObject* object, const QByteArray& body, unsigned short version = CScStreamContext::kWriteVersion)
{
    CScStreamContext context;
    context.nVersion = version;
    kit::ReadDevice in(body);
    return object->ReadObject(in.get(), body.size(), &context);
}

// Narrows each int to the width of its field, so callers must keep to those ranges. The tests hand
// the result straight to AddMidiMsg and do not delete it.
_MidiMsg* Message(int staff, int bar, int pos, int length, int status, int data1, int data2, int data3)
{
    auto* message = new _MidiMsg;
    message->nStaff = static_cast<short>(staff);
    message->nBar = static_cast<short>(bar);
    message->nPos = static_cast<short>(pos);
    message->nLength = static_cast<short>(length);
    message->byStatus = static_cast<unsigned char>(status);
    message->nData1 = static_cast<short>(data1);
    message->byData2 = static_cast<unsigned char>(data2);
    message->byData3 = static_cast<unsigned char>(data3);
    return message;
}

// The casts wrap: a transpose of -2 is held as 254 and written as fe. The program keeps 16 bits,
// since it may be larger than a byte, such as 300, or -1 where a staff has no program.
_STAFFINFO* Staff(int volume, int channel, int program, int transpose)
{
    auto* info = new _STAFFINFO;
    info->byVolume = static_cast<unsigned char>(volume);
    info->byChannel = static_cast<unsigned char>(channel);
    info->nProgram = static_cast<short>(program);
    info->byTranspose = static_cast<unsigned char>(transpose);
    return info;
}

// Compares the records and their order; name, size and bar count are left to the caller. The
// counts must be compared first, because GetMidiMsg gives null for an index past the end and the
// loops use the pointers without a check.
bool SameMessages(const CScRhythmMsg& a, const CScRhythmMsg& b)
{
    if (a.GetMidiMsgCount() != b.GetMidiMsgCount() || a.GetStaffInfoCount() != b.GetStaffInfoCount())
        return false;
    for (int i = 0; i < a.GetMidiMsgCount(); ++i) {
        const _MidiMsg* x = a.GetMidiMsg(i);
        const _MidiMsg* y = b.GetMidiMsg(i);
        if (x->nStaff != y->nStaff || x->nBar != y->nBar || x->nPos != y->nPos || x->nLength != y->nLength ||
            x->byStatus != y->byStatus || x->nData1 != y->nData1 || x->byData2 != y->byData2 ||
            x->byData3 != y->byData3)
            return false;
    }
    for (int i = 0; i < a.GetStaffInfoCount(); ++i) {
        const _STAFFINFO* x = a.GetStaffInfo(i);
        const _STAFFINFO* y = b.GetStaffInfo(i);
        if (x->byVolume != y->byVolume || x->byChannel != y->byChannel || x->nProgram != y->nProgram ||
            x->byTranspose != y->byTranspose)
            return false;
    }
    return true;
}

TEST(CScRhythmMsgStream, ANewSymbolWritesItsSizeAndBarCountOnly)
{
    CScRhythmMsg symbol;
    // Tag 33 carries the size, 64 hex being 100 percent, and tag 34 a four-byte bar count of 1. An
    // empty name and empty lists write no tag, so a reader has to cope with their absence.
    EXPECT_EQ(kit::Hex(BodyOf(&symbol)), QStringLiteral("33 64 00 34 01 00 00 00"));
    EXPECT_TRUE(symbol.IsEmpty());
    CScRhythmMsg copy;
    ASSERT_TRUE(ReadBody(&copy, BodyOf(&symbol)));
    EXPECT_EQ(copy.GetBarCount(), 1);
    EXPECT_EQ(copy.GetSizePercent(), 100);
    EXPECT_EQ(copy.GetMidiMsgCount(), 0);
}

TEST(CScRhythmMsgStream, NameMessagesAndStaffRecordsTravelInTheirFixedWidths)
{
    CScRhythmMsg symbol;
    symbol.SetName(QStringLiteral("Pop"));
    symbol.AddMidiMsg(Message(0, 0, 256, 256, 0x90, 60, 100, 64));
    symbol.AddMidiMsg(Message(0, 0, 0, 0, 0xB0, 10, 64, 0));
    symbol.AddStaffInfo(Staff(100, 2, 300, -2));
    const QByteArray body = BodyOf(&symbol);
    // Numbers are little-endian, so 256 reads 00 01. The name is a count of 3 followed by UTF-16
    // units. A message takes two bytes each for staff, bar, position and length, one for the
    // status, two for data 1 and one each for data 2 and data 3. The staff record is volume 64,
    // channel 02, program 2c 01 for 300 and transpose fe for -2.
    const QByteArray expected = kit::FromHex("32 03 00 50 00 6f 00 70 00 "
                                             "33 64 00 "
                                             "34 01 00 00 00 "
                                             "35 02 00 "
                                             "00 00 00 00 00 01 00 01 90 3c 00 64 40 "
                                             "00 00 00 00 00 00 00 00 b0 0a 00 40 00 "
                                             "36 01 00 64 02 2c 01 fe");
    EXPECT_EQ(kit::Hex(body), kit::Hex(expected));
    CScRhythmMsg copy;
    ASSERT_TRUE(ReadBody(&copy, body));
    EXPECT_EQ(QString(copy.GetName()), QStringLiteral("Pop"));
    // The staff program comes back as 300 because the pattern holds no program change; reading
    // lets an early one replace the program in the staff record.
    EXPECT_TRUE(SameMessages(copy, symbol));
    EXPECT_EQ(BodyOf(&copy), body);
    EXPECT_FALSE(copy.IsEmpty());
}

TEST(CScRhythmMsgStream, DamagedCountsAndCutRecordsFailTheObject)
{
    // As a signed 16-bit number ff ff is -1. The second body has the 13 bytes of one message where
    // its count says two. Running out of data must fail the whole object, not just end the list
    // early.
    const char* hostile[] = {
        "35 ff ff",                                     // a negative count
        "35 02 00 00 00 00 00 00 00 00 00 b0 0a 00 40 00", // two messages announced, one there
        "35 01 00 00 00 00 00 00 00 00 00 b0 0a",       // a message cut short
        "36 01 00 64 02 2c",                            // a staff record cut short
        "34 01 00",                                     // a bar count cut short
    };
    for (const char* bytes : hostile) {
        CScRhythmMsg symbol;
        EXPECT_FALSE(ReadBody(&symbol, kit::FromHex(bytes))) << bytes;
    }
}

TEST(CScRhythmMsgStream, AnOldStreamGetsPatchIdsAndStaffIndexesForItsPresetsAndChannels)
{
    // Version 1023: one-byte programs. A program change on channel 3 naming preset 40; a melodic record on
    // channel 3 with the one-based preset 1, a drum record on channel 9.
    const QByteArray body = kit::FromHex("35 01 00 00 00 00 00 00 00 00 00 c3 28 00 00 "
                                         "36 02 00 64 03 01 00 50 09 07 00");
    CScRhythmMsg symbol;
    ASSERT_TRUE(ReadBody(&symbol, body, 1023));
    const int violin = CScMIDIEventEffect::GetPresetPatchID(40);
    // The id must exist, and must differ from that of preset 0, which the staff record names.
    // Otherwise the check of nProgram below could not tell the program change from the record's
    // own preset.
    ASSERT_GE(violin, 0);
    ASSERT_NE(violin, CScMIDIEventEffect::GetPresetPatchID(0));
    const _MidiMsg* program = symbol.GetMidiMsg(0);
    ASSERT_NE(program, nullptr);
    // The low half of the old status c3 is a channel. Reading looks for the staff record with
    // channel 3, stores its index 0 in nStaff and leaves the bare status c0.
    EXPECT_EQ(program->byStatus, 0xC0);
    EXPECT_EQ(program->nStaff, 0) << "the record of channel 3";
    EXPECT_EQ(program->nData1, violin);
    // The melodic staff takes the program change that comes before its first note; the drums have none.
    EXPECT_EQ(symbol.GetStaffInfo(0)->nProgram, violin);
    EXPECT_EQ(symbol.GetStaffInfo(1)->nProgram, -1);
    EXPECT_EQ(symbol.GetStaffInfo(1)->byVolume, 0x50);
}

TEST(CScRhythmMsgStream, AnOldPresetOutsideTheListLeavesTheProgramAsItIs)
{
    // Preset 5 is not in the catalogue; the staff record's byte 0 would be preset 255.
    ASSERT_LT(CScMIDIEventEffect::GetPresetPatchID(5), 0);
    const QByteArray body = kit::FromHex("35 01 00 00 00 00 00 00 00 00 00 c0 05 00 00 "
                                         "36 02 00 64 00 01 00 64 01 00 00");
    CScRhythmMsg symbol;
    ASSERT_TRUE(ReadBody(&symbol, body, 1023));
    // The -1 also keeps this message from taking over its staff's program, although no note comes
    // before it: record 0 stays with preset 0, its one-based byte being 1. A staff record with an
    // unknown preset gets the fallback program instead of -1.
    EXPECT_EQ(symbol.GetMidiMsg(0)->nData1, -1) << "names no sound";
    EXPECT_EQ(symbol.GetStaffInfo(0)->nProgram, CScMIDIEventEffect::GetPresetPatchID(0));
    EXPECT_EQ(symbol.GetStaffInfo(1)->nProgram, ScSoundCatalogue::kFallbackProgram);
}

TEST(CScRhythmMsgStream, AStaffKeepsItsProgramWhenItsProgramChangeComesAfterItsFirstNote)
{
    // Staff 0 sounds at 0 and changes program at 512, so its record keeps 12. Staff 1 changes at 0
    // and has no note at all, so 70 replaces 13. The rule is applied on reading, at the current
    // version too, so the result is looked up in the copy that went through the stream.
    CScRhythmMsg symbol;
    symbol.AddMidiMsg(Message(0, 0, 0, 256, 0x90, 60, 100, 0));
    symbol.AddMidiMsg(Message(0, 0, 512, 0, 0xC0, 40, 0, 0));
    symbol.AddMidiMsg(Message(1, 0, 0, 0, 0xC0, 70, 0, 0));
    symbol.AddStaffInfo(Staff(100, 0, 12, 0));
    symbol.AddStaffInfo(Staff(100, 1, 13, 0));
    CScRhythmMsg copy;
    ASSERT_TRUE(ReadBody(&copy, BodyOf(&symbol)));
    EXPECT_EQ(copy.GetStaffInfo(0)->nProgram, 12);
    EXPECT_EQ(copy.GetStaffInfo(1)->nProgram, 70);
}

TEST(CScRhythmMsgModel, ACopyOwnsRecordsOfItsOwnAndTheRegistryMakesTheKind)
{
    CScRhythmMsg symbol;
    symbol.SetName(QStringLiteral("Waltz"));
    symbol.SetSizePercent(80);
    symbol.AddMidiMsg(Message(0, 1, 0, 128, 0x90, 48, 90, 0));
    symbol.AddStaffInfo(Staff(90, 0, 5, 0));
    // The class table returns the base type, so the cast below both proves the kind and gives
    // access to the pattern, while the smart pointer keeps ownership.
    std::unique_ptr<CScObject> made(VRObjectClassTable::CreateObject(ScKind::kRhythm, nullptr));
    auto* copy = qobject_cast<CScRhythmMsg*>(made.get());
    ASSERT_NE(copy, nullptr);
    copy->CopyData(&symbol);
    EXPECT_TRUE(SameMessages(*copy, symbol));
    EXPECT_NE(copy->GetMidiMsg(0), symbol.GetMidiMsg(0));
    EXPECT_EQ(copy->GetSizePercent(), 80);
    // Emptying the source shows that the copy does not lean on its records. The copy still has one
    // message, and the indexes 1 and -1, just outside its lists, give null.
    symbol.RemoveAllPatternData();
    EXPECT_EQ(copy->GetMidiMsgCount(), 1);
    EXPECT_EQ(copy->GetMidiMsg(1), nullptr);
    EXPECT_EQ(copy->GetStaffInfo(-1), nullptr);
}

// Puts a named symbol into a bar that has a real length and spacing, as snapping to beats needs
// both. The symbol joins the bar's chain, and the tests do not delete it.
class CScRhythmMsgBarTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        // The base has to build the score first, since Bar and Column are used right after it.
        GuideSymbolsTest::SetUp();
        symbol = new CScRhythmMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(symbol);
        symbol->SetName(QStringLiteral("Bossa"));
        // Four quarter rests give the bar its length of 1,920 ticks.
        for (int beat = 0; beat < 4; ++beat) {
            auto* rest = new CScRest(Bar(0, 1));
            rest->SetTimePosition(beat * 480);
            rest->SetNoteDuration(3, 0);
            Bar(0, 1)->AddSubObject(rest);
        }
        // The rests must be in the bar before its time slices are collected, and the slices must
        // exist before spacing gives them their x positions. XAt reads that result, so a test that
        // adds notes repeats both calls.
        Column(1)->UpdateTimeSlicesFromBar(Bar(0, 1));
        Column(1)->CalcSpacing();
    }
    int XAt(int column, int time) { return Column(column)->GetPosXAtTime(time, 0); }
    // Paints the symbol alone on a fresh canvas, with its left end near x 100 and its baseline
    // near y 150. The image is copied because the canvas ends with the call.
    QImage Draw(bool printing)
    {
        kit::Canvas canvas(800, 300);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(100, 150);
        canvas.dc.SetPrintingState(printing);
        symbol->Draw(&canvas.dc, &score);
        return canvas.Finish().copy();
    }

    CScRhythmMsg* symbol = nullptr;
};

TEST_F(CScRhythmMsgBarTest, PlacementSnapsToTheBeatGridOrToANearerNote)
{
    ASSERT_EQ(Bar(0, 1)->GetGuideBarMaxDuration(), 1920);
    // The time 650 is 170 ticks after 480 and 310 before 960, so it snaps back; 800 is only 160
    // before 960, so it snaps forward. The height is taken as given.
    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 650), -60));
    EXPECT_EQ(symbol->GetTimePosition(), 480);
    EXPECT_EQ(symbol->GetPosY(), -60);
    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 800), -60));
    EXPECT_EQ(symbol->GetTimePosition(), 960);

    auto* chord = new CScStem(Bar(0, 1));
    chord->SetTimePosition(720);
    chord->SetNoteDuration(4, 0);
    Bar(0, 1)->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetMIDIKey(60);
    chord->InsertNoteHead(head);
    // The chord needs a slice and an x position of its own before GetPosX is read below. Its time,
    // 720, lies midway between the grid points 480 and 960, so only the chord can lead the symbol
    // there.
    Column(1)->UpdateTimeSlicesFromBar(Bar(0, 1));
    Column(1)->CalcSpacing();
    symbol->PlaceInBar(Bar(0, 1), CMPoint(chord->GetPosX() - 2, -60));
    EXPECT_EQ(symbol->GetTimePosition(), 720) << "the chord lies nearer than the grid point";
}

TEST_F(CScRhythmMsgBarTest, TheNameShowsOnTheScreenInTheNotationLayoutOnly)
{
    symbol->SetColor(CMColorRef(0, 0, 0), false);
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    const QRect ink = kit::InkBounds(screen);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), 100, 6);
    EXPECT_LT(ink.top(), 150);
    EXPECT_NEAR(ink.bottom(), 150, 4) << "the name stands on the baseline";
    // Must follow Draw, since drawing is what measures the name.
    const CMRect body = symbol->GetBoundRect();
    EXPECT_NEAR(body.Width(), ink.width(), 8);
    QPoint inside(body.left() + 2, body.top() + 2);
    EXPECT_EQ(symbol->HitPart(nullptr, &inside), -1) << "no context: nothing shown";

    symbol->SetSizePercent(200);
    const QRect twice = kit::InkBounds(Draw(false));
    EXPECT_NEAR(twice.height(), 2 * ink.height(), 4);

    EXPECT_EQ(kit::InkCount(Draw(true)), 0) << "never printed";
    score.SetScoreLocked(true);
    EXPECT_EQ(kit::InkCount(Draw(false)), 0) << "a locked score";
    // Unlocked again so that the empty picture below is owed to the scan layout alone.
    score.SetScoreLocked(false);
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_EQ(kit::InkCount(Draw(false)), 0) << "the scan layout";
}

TEST_F(CScRhythmMsgBarTest, ASelectedSymbolTakesTheSelectionColour)
{
    score.GetSelect()->AddSelectObject(symbol, true);
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    EXPECT_GT(kit::ColourCount(screen, gColorSelection.rgb()), 0);
}

TEST_F(CScRhythmMsgBarTest, TheAttributesScaleResizeAndNudge)
{
    symbol->SetStaffStepOffsetY(-50);
    // Packs two percentages into one int, the first times 1000 plus the second. Going from 100 to
    // 80 takes the offset from -50 to -50 * 80 / 100 = -40.
    int change = 100 * 1000 + 80;
    symbol->SetAttribute(MakeActionCode("ChSS"), 0, &change);
    EXPECT_EQ(symbol->GetStaffStepOffsetY(), -40);
    int size = 55;
    symbol->SetAttribute(MakeActionCode("SymZ"), 0, &size);
    EXPECT_EQ(symbol->GetSizePercent(), 55);

    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 480), -60));
    ASSERT_EQ(symbol->GetTimePosition(), 480);
    // Arrow keys nudge what is selected.
    score.GetSelect()->AddSelectObject(symbol, true);
    CScMoveRequest move;
    // The step is the exact distance between two beats, so the symbol lands on 960 and its x
    // position has no remainder left over.
    move.nStep = XAt(1, 960) - XAt(1, 480);
    symbol->SetAttribute(MakeActionCode("OffX"), 0, &move);
    EXPECT_EQ(symbol->GetTimePosition(), 960) << "a nudge snaps to the grid again";
    EXPECT_EQ(symbol->GetPosX(), XAt(1, 960));
}

TEST_F(CScRhythmMsgBarTest, ADraggedSymbolSnapsToTheBeatGridOfTheBarItIsOver)
{
    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 480), -60));
    ASSERT_EQ(symbol->GetTimePosition(), 480);
    score.GetSelect()->AddSelectObject(symbol, true);
    const CMPoint bar = Bar(0, 1)->GetPositionOnPages();
    // Both modes must give the same result. Each round ends by dragging the symbol back to 480, so
    // the second starts from the same place as the first. The drag takes page coordinates, hence
    // the bar's page position in each target.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Between the third and fourth beats, nearer the third.
        symbol->DragMoveTo(&score, bar + CMPoint(XAt(1, 1100), -60), 0, mode);
        EXPECT_EQ(symbol->GetSuperObject(), Bar(0, 1));
        EXPECT_EQ(symbol->GetTimePosition(), 960);
        // It shows where it was dropped: the way from the beat is its offset from the time slice.
        EXPECT_EQ(symbol->GetPosX(), XAt(1, 1100));
        EXPECT_EQ(symbol->GetTimeSliceOffsetX(), XAt(1, 1100) - XAt(1, 960));
        symbol->DragMoveTo(&score, bar + CMPoint(XAt(1, 480), -60), 0, mode);
        EXPECT_EQ(symbol->GetTimePosition(), 480);
    }
}

TEST_F(CScRhythmMsgBarTest, ADropWhereAnotherPatternStartsReplacesItInOneMoveStep)
{
    CreateStringTableRegistry();
    auto* other = new CScRhythmMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(other);
    other->SetName(QStringLiteral("Samba"));
    // Over the staff, clear of the rests; each name reaches far to the right of its beat.
    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 480), -120));
    other->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 1440), -120));
    ASSERT_EQ(symbol->GetTimePosition(), 480);
    ASSERT_EQ(other->GetTimePosition(), 1440);
    CScActionManager* history = score.GetActionManager();
    // The name is hit on the screen only, where it was drawn and so measured.
    kit::Canvas canvas(800, 300);
    CMDC* dc = &canvas.dc;
    symbol->Draw(dc, &score);
    const CMRect box = symbol->GetBoundRect();
    // Near its left end, left of the other name.
    const CMPoint start = GetPositionOnPages(symbol) + CMPoint(box.left() + 4, box.center().y());
    QPoint press(start.x(), start.y());
    ASSERT_TRUE(score.GetSelect()->MouseDown(dc, &press, 0));
    ASSERT_EQ(CScObject::GetCurrentEditObject(), symbol);
    // Dragged onto the other's beat.
    const int way = XAt(1, 1460) - XAt(1, 480);
    for (int step = 1; step <= 3; ++step) {
        QPoint moved(press.x() + step * way / 3, press.y());
        score.GetSelect()->MouseMove(dc, &moved, 0);
    }
    EXPECT_FALSE(other->IsDeleted()) << "only the drop replaces";
    QPoint release(press.x() + way, press.y());
    score.GetSelect()->MouseUp(dc, &release, 0);
    EXPECT_EQ(symbol->GetSuperObject(), Bar(0, 1));
    EXPECT_EQ(symbol->GetTimePosition(), 1440);
    EXPECT_TRUE(other->IsDeleted());
    // The press selected it in a step of its own; the drop is one step, named for the pattern.
    EXPECT_EQ(QString(history->GetUndoName(history->GetPosition())), QStringLiteral("Move Rhythm Pattern"));
    // The replaced pattern is marked as deleted but still exists, so it can be asked about above
    // and be brought back here. One Undo reverses both the move and the replacement.
    score.Undo();
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(symbol->GetTimePosition(), 480);
}

// Collects warning texts in order of arrival instead of showing them, so that a test can count and
// compare them.
class WarningHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { warnings.append(message); }
    QStringList warnings;
};

TEST_F(CScRhythmMsgBarTest, ADropBeyondEveryStaffIsRefusedAndLeavesNoStep)
{
    CreateStringTableRegistry();
    WarningHost host;
    // The host is a local of this test; Reset at the end takes it out of use again.
    ScEditorHost::Register(&host);
    symbol->PlaceInBar(Bar(0, 1), CMPoint(XAt(1, 480), -120));
    ASSERT_EQ(symbol->GetTimePosition(), 480);
    const CMPoint before = symbol->GetOffsetPoint();
    CScActionManager* history = score.GetActionManager();
    kit::Canvas canvas(800, 300);
    CMDC* dc = &canvas.dc;
    symbol->Draw(dc, &score);
    const CMRect box = symbol->GetBoundRect();
    const CMPoint start = GetPositionOnPages(symbol) + CMPoint(box.left() + 4, box.center().y());
    QPoint press(start.x(), start.y());
    ASSERT_TRUE(score.GetSelect()->MouseDown(dc, &press, 0));
    ASSERT_EQ(CScObject::GetCurrentEditObject(), symbol);
    // Taken after the press, because selecting the symbol may add a step of its own that has
    // nothing to do with the drop.
    const int stepsBefore = history->GetActionCount();
    const int positionBefore = history->GetPosition();
    // Down past the lowest staff by many staff heights, into the empty part of the page.
    const int lowest = Bar(2, 1)->GetPositionOnPages().y();
    // Measured from the press point: down to the top of the lowest staff's bar and then ten staff
    // heights further. The moves cover it in quarters.
    const int depth = lowest + 10 * staves[2]->GetBarAt(0)->GetSuperSystemStaff()->GetStaffHeight() - start.y();
    for (int step = 1; step <= 4; ++step) {
        QPoint moved(press.x(), press.y() + step * depth / 4);
        score.GetSelect()->MouseMove(dc, &moved, 0);
    }
    ASSERT_FALSE(symbol->IsOverAStaff()) << "the drag must have left every staff behind";
    QPoint release(press.x(), press.y() + depth);
    score.GetSelect()->MouseUp(dc, &release, 0);
    ASSERT_EQ(host.warnings.size(), 1);
    // The expected text comes from the same string table, so the check does not depend on the
    // wording; the registry created at the start supplies it.
    EXPECT_EQ(host.warnings[0], QString(LoadTableString(5, 89)));
    EXPECT_FALSE(symbol->IsDeleted());
    EXPECT_EQ(symbol->GetSuperObject(), Bar(0, 1));
    EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(symbol), 0) << "still in its bar's chain: drawn and saved";
    EXPECT_EQ(symbol->GetTimePosition(), 480);
    EXPECT_EQ(symbol->GetOffsetPoint(), before);
    EXPECT_EQ(history->GetActionCount(), stepsBefore) << "the refused drop leaves no step to undo or redo";
    EXPECT_EQ(history->GetPosition(), positionBefore);
    ScEditorHost::Reset();
}

} // namespace
