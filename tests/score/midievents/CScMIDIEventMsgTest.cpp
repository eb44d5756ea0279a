/*
 * Checks the symbol that places a MIDI message in a score: its text, drawing, hit testing and
 * dragging, and the model beneath. A message is one integer with the status in the lowest byte and
 * the two data bytes above it, so 0x6407B0 is status B0, controller 7, value 100. SetShortMsg
 * keeps it in an effect of the symbol, and both the stream and playback take it from there. The
 * drawing tests share a fixture with one symbol in a bar and a preference object that shows or
 * hides messages.
 */
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "kit/Bytes.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/effects/CScPlayEvent.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"
#include "score/services/ScEditorHost.h"
#include "score/core/CScActionManager.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(CScMIDIEventMsgText, EachMessageTypeShowsItsOwnText)
{
    struct Row
    {
        int message;
        const char* text;
    };
    // Controller and pitch bend show their data bytes in decimal: 0x4000E3 has the bytes 00 and
    // 40, shown as 0,64. A program change shows nothing. The other types show all three bytes in
    // hex, so the 64 in the fourth row stands for 100.
    const Row rows[] = {
        {0x6407B0, "(Controller7, Value100)"},
        {0x4000E3, "(PitchBend 0,64)"},
        {0x0005C0, ""},
        {0x643C90, "(90, 3C,64)"},
        {0x007FA1, "(A1, 7F,00)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QString(CScMIDIEventMsg::GetMessageText(row.message)), QString::fromLatin1(row.text))
            << std::hex << row.message;
}

// The view option that shows MIDI messages, switched on.
class MessagesShown : public HeadlessScPreferenceStates
{
public:
    // Reads the member at every call, so a test can switch the option after registration and the
    // next drawing or hit test follows it.
    bool GetState_MIDIMessageVisible() const override { return shown; }
    bool shown = true;
};

class CScMIDIEventMsgDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the bar that receives the symbol comes from it.
        GuideSymbolsTest::SetUp();
        ScPreferenceStates::Register(&preferences);
        // The symbol is given its bar as parent and also added to it; the fixture keeps a plain
        // pointer and does not delete it.
        symbol = new CScMIDIEventMsg(Bar(0, 2));
        Bar(0, 2)->AddSubObject(symbol);
        symbol->SetShortMsg(0x6407B0);
    }
    void TearDown() override
    {
        // The registered preferences are a member of this fixture, so they are taken out of the
        // service before the fixture goes away.
        ScPreferenceStates::Register(nullptr);
        GuideSymbolsTest::TearDown();
    }

    // One model unit to a pixel, the symbol's origin at device (100, 100).
    QImage Draw(bool printing)
    {
        kit::Canvas canvas(1000, 200);
        canvas.dc.SetZoom(400);
        // The origin is moved into the image because the text rises to negative y and an arrow may
        // run to negative x; at (0, 0) both would be cut off.
        canvas.dc.SetViewportOrg(100, 100);
        canvas.dc.SetPrintingState(printing);
        symbol->Draw(&canvas.dc, &score);
        // A deep copy, so the image stays valid after the local canvas is gone.
        return canvas.Finish().copy();
    }

    MessagesShown preferences;
    CScMIDIEventMsg* symbol = nullptr;
};

TEST_F(CScMIDIEventMsgDrawingTest, TheTextStandsOnTheBaselineInTheSymbolsColourOnTheScreenOnly)
{
    // Black is set explicitly, so that any pixel in the selection colour could only come from the
    // symbol being treated as selected.
    symbol->SetColor(CMColorRef(0, 0, 0), false);
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    const QRect ink = kit::InkBounds(screen);
    ASSERT_FALSE(ink.isNull());
    // Starts at the origin and rises above the baseline, with the parenthesis' tail below it.
    EXPECT_NEAR(ink.left(), 100, 6);
    EXPECT_LT(ink.top(), 100);
    EXPECT_GT(ink.bottom(), 100);
    EXPECT_GT(ink.width(), 100) << "the whole controller text";
    EXPECT_EQ(kit::ColourCount(screen, gColorSelection.rgb()), 0);

    // The remembered body rectangle is the text's, in the symbol's frame.
    const CMRect body = symbol->GetBoundRect();
    EXPECT_EQ(body.left(), 0);
    // With one unit to a pixel, the ink can be compared with the rectangle directly; taking off
    // 100 leads from the device back to the symbol's frame.
    EXPECT_NEAR(body.left() + body.Width(), ink.right() - 100, 8);
    EXPECT_LT(body.top(), 0);
    EXPECT_GT(body.bottom(), 0);

    EXPECT_EQ(kit::InkCount(Draw(true)), 0) << "never printed";
    preferences.shown = false;
    EXPECT_EQ(kit::InkCount(Draw(false)), 0) << "hidden with the view option";
}

TEST_F(CScMIDIEventMsgDrawingTest, ASelectedSymbolTakesTheSelectionColourAndPointsToItsTime)
{
    // The comma makes the drawing happen first, so the rectangle read after it is that of the
    // unselected symbol without its arrow.
    const CMRect plainCached = (Draw(false), symbol->GetCachedRect());
    // Moves the text 400 units right and 200 up from its place in the bar. Without such a distance
    // the arrow would have no length and the rectangle would hardly grow.
    symbol->SetOffsetPoint(400, -200);
    score.GetSelect()->AddSelectObject(symbol, true);
    ASSERT_TRUE(symbol->IsSelected());
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    EXPECT_GT(kit::ColourCount(screen, gColorSelection.rgb()), 0);
    // The arrow runs back to the bar at the symbol's time, left of and below the text.
    const CMRect cached = symbol->GetCachedRect();
    EXPECT_LT(cached.left(), plainCached.left() - 100);
    EXPECT_GT(cached.bottom(), plainCached.bottom() + 100);
    EXPECT_EQ(kit::ColourCount(Draw(true), gColorSelection.rgb()), 0);
}

TEST_F(CScMIDIEventMsgDrawingTest, ADoubleClickOnOneOfSeveralSelectedMessagesSelectsItAlone)
{
    auto* other = new CScMIDIEventMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(other);
    other->SetShortMsg(0x4000E0);
    // Sets the second message apart from the first, so that the two texts do not start at the same
    // place.
    other->SetOffsetPoint(300, 0);
    CScSelect* select = score.GetSelect();
    select->AddSelectObject(symbol, true);
    select->AddSelectObject(other, true);
    ASSERT_TRUE(select->IsMultiSelected());
    const CMRect box = symbol->GetBoundRect();
    // The rectangle is in the symbol's own frame, and the click is given in that frame too, not in
    // page or device coordinates.
    QPoint inside((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    EXPECT_TRUE(symbol->MouseDoubleClick(nullptr, &inside, 0));
    EXPECT_FALSE(select->IsMultiSelected());
    EXPECT_TRUE(symbol->IsSelected());
    EXPECT_FALSE(other->IsSelected());

    // Beside the text nothing is met and the selection stays.
    select->AddSelectObject(other, true);
    QPoint beside(box.right() + 200, box.bottom() + 200);
    EXPECT_FALSE(symbol->MouseDoubleClick(nullptr, &beside, 0));
    EXPECT_TRUE(select->IsMultiSelected());
}

// A message dropped beyond every staff would sound nowhere: it goes back to its bar, the user is told, and the
// drag leaves no step. Dropped on another staff it moves there in one step.
TEST_F(CScMIDIEventMsgDrawingTest, ADropBeyondEveryStaffIsRefusedAndOneOnAStaffMovesTheMessage)
{
    // The expected warning is loaded from a string table, so the tables have to exist before the
    // drop.
    CreateStringTableRegistry();
    struct WarningHost : HeadlessScEditorHost
    {
        void ShowWarning(const QString& message) override { warnings.append(message); }
        QStringList warnings;
    } host;
    ScEditorHost::Register(&host);
    kit::Canvas canvas(800, 300);
    CMDC* dc = &canvas.dc;
    symbol->Draw(dc, &score);
    const CMRect box = symbol->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());
    CScActionManager* history = score.GetActionManager();
    const struct
    {
        const char* name;
        bool beyond;
    } cases[] = {{"beyond every staff", true}, {"on the staff below", false}};
    // The refused drop comes first because it leaves the symbol in its bar, which is where the
    // second case starts from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.warnings.clear();
        const CMPoint before = symbol->GetOffsetPoint();
        // The press is in page coordinates: the symbol's position plus a point 4 units inside the
        // left edge of its box at half height. It is worked out anew in each case.
        const CMPoint start = GetPositionOnPages(symbol) + CMPoint(box.left() + 4, box.center().y());
        QPoint press(start.x(), start.y());
        ASSERT_TRUE(score.GetSelect()->MouseDown(dc, &press, 0));
        // Counted after the press and before any movement, so the difference at the end is what
        // the drag and the drop added.
        const int steps = history->GetActionCount();
        const int below = Bar(2, 2)->GetPositionOnPages().y() - Bar(0, 2)->GetPositionOnPages().y();
        // The bar with first index 2 gives the distance down to another staff. Twelve more staff
        // heights below it lie outside every staff.
        const int depth = c.beyond ? below + 12 * Bar(2, 2)->GetSuperSystemStaff()->GetStaffHeight() : below;
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last move land exactly on the depth: for 203
            // the moves are 50, 101, 152 and 203.
            QPoint moved(press.x(), press.y() + step * depth / 4);
            score.GetSelect()->MouseMove(dc, &moved, 0);
        }
        QPoint release(press.x(), press.y() + depth);
        score.GetSelect()->MouseUp(dc, &release, 0);
        if (c.beyond) {
            // An ASSERT, because the next line reads the first warning and would run past an empty
            // list.
            ASSERT_EQ(host.warnings.size(), 1);
            EXPECT_EQ(host.warnings[0], QString(LoadTableString(5, 87)));
            EXPECT_FALSE(symbol->IsDeleted());
            EXPECT_EQ(symbol->GetSuperObject(), Bar(0, 2));
            EXPECT_EQ(symbol->GetOffsetPoint(), before);
            EXPECT_EQ(history->GetActionCount(), steps) << "no step to undo";
        } else {
            EXPECT_TRUE(host.warnings.isEmpty());
            EXPECT_EQ(history->GetActionCount(), steps + 1);
            EXPECT_NE(Bar(2, 2)->FindSubObject(ScKind::kMIDIEvent), nullptr);
        }
    }
    // The host is a local object, so the service has to let go of it before the test returns.
    ScEditorHost::Reset();
}

TEST_F(CScMIDIEventMsgDrawingTest, AProgramChangeShowsNothingAndANewMessageIsMeasuredAfresh)
{
    // Nothing is drawn before these calls, so the width has to be right without a drawing, and
    // each new message has to replace the measure of the old one.
    auto width = [this] { return symbol->GetBoundRect().Width(); };
    const int controllerWidth = width();
    EXPECT_GT(controllerWidth, 0);
    symbol->SetShortMsg(0x0040E0);
    const int bendWidth = width();
    EXPECT_GT(bendWidth, 0);
    EXPECT_LT(bendWidth, controllerWidth);
    symbol->SetShortMsg(0x0005C0);
    EXPECT_EQ(kit::InkCount(Draw(false)), 0);
    EXPECT_EQ(width(), 0);
}

} // namespace

namespace {

// The body of an object as the stream holds it, and the object read back from such a body.
QByteArray BodyOf(CScObject* object)
{
    CScStreamContext context;
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, &context); });
}

bool ReadBody(CScObject* object, const QByteArray& body)
{
    CScStreamContext context;
    kit::ReadDevice in(body);
    return object->ReadObject(in.get(), body.size(), &context);
}

TEST(CScMIDIEventMsgModel, WithoutAnEffectTheMessageIsZeroAndASetMessageTravelsInTheEffect)
{
    CScMIDIEventMsg symbol;
    EXPECT_EQ(symbol.GetShortMsg(), 0);
    EXPECT_EQ(symbol.GetEffect(), nullptr);
    // -2 is the answer when the symbol has no program change with a known preset; a missing effect
    // counts as that too.
    EXPECT_EQ(symbol.GetProgramPatchID(), -2);

    symbol.SetShortMsg(0x6407B0);
    CScBaseEffect* installed = symbol.GetEffect();
    ASSERT_NE(installed, nullptr);
    symbol.SetShortMsg(0x6407B0);
    // Compares the pointers: an effect replaced by an equal one would pass a comparison of
    // messages but fail here.
    EXPECT_EQ(symbol.GetEffect(), installed) << "the same message again installs no new effect";

    const QByteArray body = BodyOf(&symbol);
    EXPECT_EQ(static_cast<unsigned char>(body.at(0)), CScObject::kPropEffect) << "only the base's effect block";
    CScMIDIEventMsg copy;
    ASSERT_TRUE(ReadBody(&copy, body));
    EXPECT_EQ(copy.GetShortMsg(), 0x6407B0);

    // A message of 0 without an effect is still installed: the symbol then has an effect of its own.
    CScMIDIEventMsg zero;
    // Without an effect GetShortMsg already returns 0, so skipping the call whenever old and new
    // message are equal would leave this symbol without an effect.
    zero.SetShortMsg(0);
    EXPECT_NE(zero.GetEffect(), nullptr);
}

TEST(CScMIDIEventMsgModel, AProgramChangeSoundsThePresetsPatchAndAPresetOutsideTheListChangesNothing)
{
    const int violin = CScMIDIEventEffect::GetPresetPatchID(40);
    // Both checks secure the table below: preset 40 has to exist and preset 5 has to be missing,
    // otherwise the rows would not test what they are meant to.
    ASSERT_GE(violin, 0);
    ASSERT_LT(CScMIDIEventEffect::GetPresetPatchID(5), 0) << "the catalogue lacks preset 5";
    struct Row
    {
        int message;
        int patch;   // GetProgramPatchID
        int program; // the play event's sound afterwards; it held 999
    } rows[] = {
        {0x0028C3, violin, violin},
        {0x0005C0, -2, 999},
        // Bit 15 set: no MIDI program, taken as preset 0.
        {0x0080C0, CScMIDIEventEffect::GetPresetPatchID(0), CScMIDIEventEffect::GetPresetPatchID(0)},
        {0x6407B0, -2, 999},
    };
    for (const Row& row : rows) {
        CScMIDIEventMsg symbol;
        symbol.SetShortMsg(row.message);
        EXPECT_EQ(symbol.GetProgramPatchID(), row.patch) << std::hex << row.message;
        CScPlayEvents events;
        auto* event = new CScPlayEvent;
        event->m_nProgram = 999;
        event->m_nChannel = 4;
        events.Add(event);
        symbol.GetEffect()->Apply(&events);
        EXPECT_EQ(event->m_nProgram, row.program) << std::hex << row.message;
        // The low half of the status byte is dropped: C3 arrives as C0, and the event's own
        // channel 4 stays.
        EXPECT_EQ(event->m_nStatus, row.message & 0xF0) << "the type only: the staff gives the channel";
        EXPECT_EQ(event->m_nChannel, 4);
        events.DeleteAll();
    }
}

TEST(CScMIDIEventMsgModel, AnOldMessageTagIsReadAndACutOneFailsTheObject)
{
    CScMIDIEventMsg symbol;
    // Hex 32 is tag 50, followed by the message as four bytes, lowest first: b0 0a 40 00 gives
    // 0x00400AB0.
    ASSERT_TRUE(ReadBody(&symbol, kit::FromHex("32 b0 0a 40 00")));
    EXPECT_EQ(symbol.GetShortMsg(), 0x400AB0);
    // The search looks at every byte of the body, so the message used here must not contain the
    // value 32 hex itself.
    EXPECT_FALSE(BodyOf(&symbol).contains('\x32')) << "tag 50 is never written";

    CScMIDIEventMsg cut;
    // Only two of the four message bytes are there; the read has to fail rather than accept a
    // partial message.
    EXPECT_FALSE(ReadBody(&cut, kit::FromHex("32 b0 0a")));
}

TEST(CScMIDIEventMsgModel, TheByteAttributesChangeOneByteEach)
{
    // MDFB sets the lowest byte, MDMB the middle one and MDBB the upper one: 3C as MDMB turns
    // 0x0A4090 into 0x0A3C90.
    struct Row
    {
        const char* code;
        int value;
        int before;
        int after;
    } rows[] = {
        {"MDFB", 0x91, 0x0A4090, 0x0A4091},
        {"MDMB", 0x3C, 0x0A4090, 0x0A3C90},
        {"MDBB", 0x7F, 0x0A4090, 0x7F4090},
        // The status attribute also clears whatever stood above the three bytes.
        {"MDFB", 0xB0, 0x7F0A4090, 0x0A40B0},
    };
    for (const Row& row : rows) {
        CScMIDIEventMsg symbol;
        symbol.SetShortMsg(row.before);
        int value = row.value;
        // Elsewhere MakeActionCode gets a literal of four letters and a terminator; row.code is
        // only a pointer, so its letters are copied into an array of that size.
        const char code[5] = {row.code[0], row.code[1], row.code[2], row.code[3], 0};
        EXPECT_EQ(symbol.SetAttribute(MakeActionCode(code), 0, &value), 0);
        EXPECT_EQ(symbol.GetShortMsg(), row.after) << row.code << " " << std::hex << row.before;
    }
}

TEST(CScMIDIEventMsgModel, AStaffSizeChangeScalesTheOffsetAndAZeroOldSizeChangesNothing)
{
    CScMIDIEventMsg symbol;
    symbol.SetStaffStepOffsetY(-40);
    // Old and new staff size travel in one number, old * 1000 + new. From 100 to 75 the offset
    // becomes -40 * 75 / 100 = -30.
    int change = 100 * 1000 + 75;
    symbol.SetAttribute(MakeActionCode("ChSS"), 0, &change);
    EXPECT_EQ(symbol.GetStaffStepOffsetY(), -30);
    // 75 alone means an old size of 0, by which the offset cannot be divided, so it stays at -30.
    change = 75;
    symbol.SetAttribute(MakeActionCode("ChSS"), 0, &change);
    EXPECT_EQ(symbol.GetStaffStepOffsetY(), -30);
}

TEST(CScMIDIEventMsgModel, CompletingAChangeTakesTheOtherSymbolsMessage)
{
    CScMIDIEventMsg symbol;
    symbol.SetShortMsg(0x0040E0);
    CScMIDIEventMsg edited;
    edited.SetShortMsg(0x0A07B0);
    symbol.CompleteAction(MakeActionCode("MOFS"), &edited);
    EXPECT_EQ(symbol.GetShortMsg(), 0x0A07B0);
    // This action comes without a second symbol; the null pointer has to be accepted and the
    // message kept.
    symbol.CompleteAction(MakeActionCode("MgMv"), nullptr);
    EXPECT_EQ(symbol.GetShortMsg(), 0x0A07B0);
}

TEST_F(CScMIDIEventMsgDrawingTest, HiddenMessagesAreNeitherHitNorTakenByARubberBand)
{
    // Points are in the symbol's frame: 4 units to the right of the origin and 4 above the
    // baseline, which is inside the text.
    QPoint inside(4, -4);
    ASSERT_EQ(symbol->HitPart(nullptr, &inside), 0);
    QPoint outside(-40, -4);
    EXPECT_EQ(symbol->HitPart(nullptr, &outside), -1);
    preferences.shown = false;
    EXPECT_EQ(symbol->HitPart(nullptr, &inside), -1);
    // The band reaches 1000 units to every side and would surely enclose the text, so only the
    // hidden state can keep the symbol unselected.
    symbol->IntersectsRect(CMRect(-1000, -1000, 1000, 1000));
    EXPECT_FALSE(symbol->IsSelected());
    preferences.shown = true;
    symbol->IntersectsRect(CMRect(-1000, -1000, 1000, 1000));
    EXPECT_TRUE(symbol->IsSelected()) << "shown, a band around it takes it";
    score.GetSelect()->ClearSelection(false);

    // A program change has no width: it is hit only on its own vertical line.
    preferences.shown = true;
    symbol->SetShortMsg(0x0005C0);
    QPoint onLine(0, -2);
    QPoint beside(2, -2);
    EXPECT_EQ(symbol->HitPart(nullptr, &onLine), 0);
    EXPECT_EQ(symbol->HitPart(nullptr, &beside), -1);
}

} // namespace
