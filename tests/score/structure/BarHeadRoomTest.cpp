// The room at a bar's head after edits that change what stands there: a key or time change inside a system,
// a signature hidden by the bar's display mode, and bars inserted before a system's first bar and taken out
// again by Undo. The notes of every bar must start behind its clef, key and time signature, and where nothing
// stands at a bar's head, the score's space before notes after the bar line; a score read back keeps that.
#include "../barattributes/SignatureDrawing.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QRgb>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class BarHeadRoomTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        PrepareMusicDrawing();
        ApplicationMode::Set(ApplicationMode::kNotation);
        // Eighteen bars for one flute, laid out in systems as a new score is; the first is empty, so that its
        // head is the only ink at its start, the others hold four quarters each.
        score = kit::MakeNewScore({"Flute"}, 18);
        CScStaff* staff = score->GetStaffAt(0);
        for (int b = 1; b < staff->GetBarCount(); ++b) {
            for (int q = 0; q < 4; ++q)
                AddQuarter(staff->GetBarAt(b), q * 480, 35 + q);
        }
        for (int b = 0; b < staff->GetBarCount(); ++b)
            score->GetPartList()->GetGuideBarAt(b)->RecalcSpacing();
        CScPage* page = score->GetPage(0);
        ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
        ASSERT_GE(Systems().size(), 2);
    }
    void TearDown() override
    {
        score.reset();
        ApplicationMode::Reset();
    }

    static void AddQuarter(CScBar* bar, int time, int step)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
    }

    QVector<CScSystem*> Systems() const
    {
        QVector<CScSystem*> systems;
        for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem())
            systems.append(system);
        return systems;
    }
    // A bar in the middle of the first system, so that its head holds no clef.
    CScBar* BarInsideFirstSystem() const
    {
        CScSystem* first = score->GetFirstSystem();
        EXPECT_GE(first->GetBarCount(), 3);
        return score->GetStaffAt(0)->GetBarAt(first->GetFirstBarNo() + first->GetBarCount() / 2);
    }
    int LineSpace() const { return score->GetFirstSystem()->GetSystemStaffAt(0)->GetStaffHeightPt(); }
    // Where the bar's first note stands, from the bar's left edge (as the chord draws itself).
    static int FirstNoteX(CScBar* bar) { return bar->GetSuperGuideBar()->GetPosXAtTime(0, 0); }

    // In every system, each bar's notes start where the bar's head (as measured and drawn now) ends.
    void ExpectEveryBarsNotesStartBehindItsHead() const
    {
        for (CScSystem* system : Systems()) {
            for (int i = 0; i < system->GetBarCount(); ++i) {
                CScGuideBar* column = system->GetBarColumn(i);
                ASSERT_NE(column, nullptr);
                EXPECT_EQ(column->GetPosNoteStart(), system->GetBarHeadWidth(i))
                    << "bar " << system->GetFirstBarNo() + i + 1;
            }
        }
    }

    // Where the chord at the bar's first beat stands, from the bar's left edge; -1 without one.
    static int FirstChordX(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kStem) && sub->GetTimePosition() == 0)
                return sub->GetPosX();
        }
        return -1;
    }

    std::unique_ptr<CScScore> score;
};

// The score written as a chunk and read into a fresh score, as a saved project is opened.
std::unique_ptr<CScScore> ReadBack(CScScore* score)
{
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, nullptr); }, &ok);
    EXPECT_TRUE(ok);
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    EXPECT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind));
    EXPECT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    auto copy = std::make_unique<CScScore>();
    EXPECT_TRUE(copy->ReadObject(device.get(), length, nullptr));
    return copy;
}

// Bars that change nothing at their heads, laid out by the spring model and by the simple placement: the
// first note of each stands the score's space before notes (a wider one than the default, so that no gap of
// the glyphs' own covers it) past the bar line, not on it; the system's first bars keep their clef room.
TEST_F(BarHeadRoomTest, EveryBarsFirstNoteStandsTheSpaceBeforeNotesPastTheBarLine)
{
    score->GetHeadSpacing()->SetSpaceBeforeNote(8);
    const int space = LineSpace() * 8 / 4;
    for (const bool springs : {true, false}) {
        SCOPED_TRACE(springs ? "spring model" : "simple placement");
        score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(springs);
        CScStaff* staff = score->GetStaffAt(0);
        for (int b = 0; b < staff->GetBarCount(); ++b)
            score->GetPartList()->GetGuideBarAt(b)->RecalcSpacing();
        CScPage* page = score->GetPage(0);
        ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
        for (CScSystem* system : Systems()) {
            ASSERT_GE(system->GetBarCount(), 2);
            for (int i = 0; i < system->GetBarCount(); ++i) {
                CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + i);
                if (bar->GetBarNo() == 0)
                    continue; // the fixture's empty bar
                SCOPED_TRACE(bar->GetBarNo() + 1);
                if (i == 0)
                    EXPECT_GE(FirstChordX(bar), 3 * LineSpace()) << "behind the clef";
                else
                    EXPECT_GE(FirstChordX(bar), space);
            }
        }
        ExpectEveryBarsNotesStartBehindItsHead();
    }
}

// A saved score opened again: the bars stand where they were saved, and their notes where they were drawn,
// behind the heads (the note starts are not stored; without them the notes stood on the clefs and bar lines).
TEST_F(BarHeadRoomTest, AScoreReadBackKeepsItsBarsAndItsNotesBehindTheHeads)
{
    struct Place
    {
        int barX;
        int barWidth;
        int noteX;
        bool operator==(const Place& o) const
        {
            return barX == o.barX && barWidth == o.barWidth && noteX == o.noteX;
        }
    };
    auto places = [](CScScore* s) {
        QVector<Place> all;
        CScStaff* staff = s->GetStaffAt(0);
        for (int b = 1; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            all.append({bar->GetAbsoluteRect().left(), bar->GetAbsoluteRect().Width(), FirstChordX(bar)});
        }
        return all;
    };
    const QVector<Place> saved = places(score.get());
    score = ReadBack(score.get());
    EXPECT_TRUE(places(score.get()) == saved);
    ExpectEveryBarsNotesStartBehindItsHead();
    const int space = LineSpace() * score->GetHeadSpacing()->GetSpaceBeforeNote() / 4;
    EXPECT_GE(FirstChordX(BarInsideFirstSystem()), space);
}

// A key of two sharps from a bar inside a system: the bar widens so that its first note stands behind the
// sharps (a space each, after the space before the key), and one Undo gives the room back.
TEST_F(BarHeadRoomTest, AKeyChangeInsideASystemPushesTheFirstNoteBehindTheSharps)
{
    CScBar* bar = BarInsideFirstSystem();
    const int s = LineSpace();
    const int noteBefore = FirstNoteX(bar);
    ASSERT_LT(noteBefore, s / 4 + 2 * s) << "the fixture's bar must be too narrow for the key";

    CScKeySignMsg key;
    key.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
    key.SetAcciKind(1);
    key.SetAcciCount(2);
    score->ApplyKeySignChange(bar, &key, 4, false, false, 0, false, false, 0);
    ASSERT_EQ(bar->GetKeyAcciCount(), 2);
    EXPECT_TRUE(bar->ShowsKeySignAtHead(false));
    EXPECT_GE(FirstNoteX(bar), s / 4 + 2 * s);
    ExpectEveryBarsNotesStartBehindItsHead();

    score->Undo();
    EXPECT_EQ(bar->GetKeyAcciCount(), 0);
    EXPECT_EQ(FirstNoteX(bar), noteBefore);
    ExpectEveryBarsNotesStartBehindItsHead();
}

// D major from a bar inside a system of F major, the cancelling natural asked before the key: the natural
// stands before the two sharps, and the first note behind all three; Undo gives the bar its room back.
TEST_F(BarHeadRoomTest, AKeyChangeAfterAFlatKeyMakesRoomForTheNaturalAndTheSharps)
{
    CScBar* bar = BarInsideFirstSystem();
    const int s = LineSpace();
    CScBar* first = score->GetStaffAt(0)->GetBarAt(0);
    CScKeySignMsg flat;
    flat.CopyKeySign(qobject_cast<CScKeySignMsg*>(first->GetKeySign()));
    flat.SetAcciKind(2);
    flat.SetAcciCount(1);
    score->ApplyKeySignChange(first, &flat, score->GetStaffAt(0)->GetBarCount(), false, false, 0, false, false,
                              0);
    ASSERT_EQ(bar->GetKeyAcciCount(), 1);
    score->GetActionManager()->Reset();
    const int noteBefore = FirstNoteX(bar);

    CScKeySignMsg sharps;
    sharps.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
    sharps.SetAcciKind(1);
    sharps.SetAcciCount(2);
    // The naturals asked for before the new key, at the head of its bar.
    score->ApplyKeySignChange(bar, &sharps, 4, false, false, 0, false, true, 3);
    ASSERT_EQ(bar->GetKeyAcciCount(), 2);
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    const int drawn = key->MeasureKeySignWidth(score.get(), bar->GetSuperSystemStaff());
    // Three glyphs side by side: wider than the two sharps alone take.
    EXPECT_GT(drawn, 2 * s + s / 2) << "the natural is not drawn before the sharps";
    EXPECT_GE(FirstNoteX(bar), s / 4 + drawn) << "the key meets the first note";
    ExpectEveryBarsNotesStartBehindItsHead();

    score->Undo();
    EXPECT_EQ(bar->GetKeyAcciCount(), 1);
    EXPECT_EQ(FirstNoteX(bar), noteBefore);
    ExpectEveryBarsNotesStartBehindItsHead();
}

// The key of every bar set to three flats, with nothing recorded for undo.
void SetFlatKeyEverywhere(CScScore* score)
{
    CScStaff* staff = score->GetStaffAt(0);
    CScBar* first = staff->GetBarAt(0);
    CScKeySignMsg flats;
    flats.CopyKeySign(qobject_cast<CScKeySignMsg*>(first->GetKeySign()));
    flats.SetAcciKind(2);
    flats.SetAcciCount(3);
    score->ApplyKeySignChange(first, &flats, staff->GetBarCount(), false, false, 0, false, false, 0);
    score->GetActionManager()->Reset();
}

// The system holding a bar drawn on a canvas at a model unit a pixel, its left edge at device x 20.
std::unique_ptr<kit::Canvas> DrawSystemOf(CScScore* score, CScBar* bar)
{
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    const int s = systemStaff->GetStaffHeightPt();
    auto canvas = std::make_unique<kit::Canvas>(system->GetWidth() + 40, systemStaff->GetOffsetPoint().y() + 6 * s);
    canvas->dc.SetZoom(400);
    canvas->dc.SetViewportOrg(20, 0);
    system->Draw(canvas->DC(), score);
    return canvas;
}

// D major from a bar inside a system of E flat major, with the score's default for the naturals (at the end
// of the bar before): the three naturals stand before that bar's closing line, in room of their own that its
// last note keeps out of, and one Undo takes them away with their room.
TEST_F(BarHeadRoomTest, AKeyChangeWithTheDefaultNaturalsDrawsThemBeforeTheBarLineInRoomOfTheirOwn)
{
    SetFlatKeyEverywhere(score.get());
    CScBar* bar = BarInsideFirstSystem();
    CScBar* before = bar->GetPrevBar();
    ASSERT_EQ(before->GetSuperSystemStaff(), bar->GetSuperSystemStaff());
    const int s = LineSpace();
    CScKeySignMsg sharps;
    sharps.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
    sharps.SetAcciKind(1);
    sharps.SetAcciCount(2);
    score->ApplyKeySignChange(bar, &sharps, 4, false, false, 0, false, true, 0);
    ASSERT_EQ(bar->GetKeyAcciCount(), 2);

    auto* oldKey = qobject_cast<CScKeySignMsg*>(before->GetKeySign());
    const int naturals = oldKey->MeasureEndNaturalsWidth(score.get(), before->GetSuperSystemStaff());
    ASSERT_GT(naturals, 3 * s) << "three naturals and their distance from the line";
    CScGuideBar* column = before->GetSuperGuideBar();
    EXPECT_EQ(column->GetWidthPreview(), naturals);
    // The last quarter's head (about a space and a third wide) ends before the naturals.
    const int lineX = before->GetBarRealWidth();
    int lastChordX = -1;
    for (CScObject* sub = before->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem))
            lastChordX = std::max(lastChordX, sub->GetPosX());
    }
    ASSERT_GE(lastChordX, 0);
    EXPECT_LE(lastChordX + 3 * s / 2, lineX - naturals);
    ExpectEveryBarsNotesStartBehindItsHead();

    // Drawn where they were measured: the same layout with the warning turned off leaves the room empty.
    const int left = 20 + before->GetPosX() + lineX - naturals;
    const int right = 20 + before->GetPosX() + lineX - s / 2;
    const QRect room(left, 0, right - left, 10000);
    const int withNaturals = kit::InkCount(DrawSystemOf(score.get(), before)->Finish(), room);
    bar->SetViewAttrFlag7(false);
    const int without = kit::InkCount(DrawSystemOf(score.get(), before)->Finish(), room);
    bar->SetViewAttrFlag7(true);
    EXPECT_GT(withNaturals, without + s) << "no naturals drawn before the bar line";

    score->Undo();
    EXPECT_EQ(bar->GetKeyAcciCount(), 3);
    EXPECT_EQ(column->GetWidthPreview(), 0);
    ExpectEveryBarsNotesStartBehindItsHead();
}

// C major from a bar inside a system of E flat major, the naturals asked for at the new key: though the key
// has no accidentals of its own, the naturals stand at the bar's head and the first note behind them.
TEST_F(BarHeadRoomTest, AChangeToAKeyWithoutAccidentalsShowsItsNaturalsAtTheBarsHead)
{
    SetFlatKeyEverywhere(score.get());
    CScBar* bar = BarInsideFirstSystem();
    const int s = LineSpace();
    CScKeySignMsg none;
    none.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
    none.SetAcciKind(0);
    none.SetAcciCount(0);
    score->ApplyKeySignChange(bar, &none, 4, false, false, 0, false, true, 3);
    ASSERT_EQ(bar->GetKeyAcciCount(), 0);
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    const int drawn = key->MeasureKeySignWidth(score.get(), bar->GetSuperSystemStaff());
    ASSERT_GT(drawn, 2 * s) << "three naturals";
    EXPECT_GE(FirstNoteX(bar), s / 4 + drawn) << "the naturals meet the first note";
    ExpectEveryBarsNotesStartBehindItsHead();

    // Drawn at the head: ink between the bar line and the first note beyond the staff lines' own.
    const int left = 20 + bar->GetPosX() + s / 4;
    const QRect head(left, 0, drawn, 10000);
    const int withNaturals = kit::InkCount(DrawSystemOf(score.get(), bar)->Finish(), head);
    bar->SetViewAttrField16(1);
    const int hidden = kit::InkCount(DrawSystemOf(score.get(), bar)->Finish(), head);
    EXPECT_GT(withNaturals, hidden + s) << "no naturals drawn at the head";
}

// A meter change inside a system: the signature, as wide as it is drawn, stands before the first note. A
// compound "3+2+2" over 8 is far wider than a plain one.
TEST_F(BarHeadRoomTest, AMeterChangeInsideASystemPushesTheFirstNoteBehindTheSignature)
{
    struct Case
    {
        const char* text;
        int up;
        int down;
        bool symbol; // common or cut time
    };
    // The last changes only how the 4/4 is written, not the bar's length: it is a change all the same.
    for (const Case& c : {Case{"3", 3, 4, false}, Case{"3+2+2", 7, 8, false}, Case{"4", 4, 4, true}}) {
        SCOPED_TRACE(c.text);
        CScBar* bar = BarInsideFirstSystem();
        const int s = LineSpace();
        CScTimeSignMsg time(bar);
        time.CopyTimeSign(qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()));
        time.SetTimeText(CMString(QString::fromLatin1(c.text)));
        time.SetTimeUp(c.up);
        time.SetTimeDn(c.down);
        time.SetStyleFlag1(c.symbol);
        ScTimeSignRecord record;
        record.pBar = bar;
        record.pTimeSign = &time;
        record.nStartBar = static_cast<short>(bar->GetBarNo());
        record.nBarCount = 2;
        record.bWholeScore = true;
        CMString name(QStringLiteral("Meter"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("TimS"), score.get(), &name, true));
        score->ApplyTimeSignChange(&record);
        CScActionProcess::EndProcess(true, score.get(), &record, true);

        auto* shown = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
        ASSERT_NE(shown, nullptr);
        const int width = shown->MeasureTimeSignWidth(s);
        ASSERT_GT(width, 0);
        // The signature is drawn at least a quarter space into the bar.
        EXPECT_GE(FirstNoteX(bar), s / 4 + width);
        ExpectEveryBarsNotesStartBehindItsHead();
        score->Undo();
        ExpectEveryBarsNotesStartBehindItsHead();
    }
}

// "3+2+2" measures what its five glyphs take: more than the two spaces of a one-digit signature, and the
// drawing has no ink beyond the measured width.
TEST_F(BarHeadRoomTest, ACompoundSignatureMeasuresTheWidthItIsDrawnWith)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    const int s = LineSpace();
    auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    ASSERT_NE(time, nullptr);
    time->SetTimeText(CMString(QStringLiteral("3+2+2")));
    time->SetTimeUp(7);
    time->SetTimeDn(8);
    const int width = time->MeasureTimeSignWidth(s);
    EXPECT_GT(width, 4 * s);
    SignatureCanvas canvas(s, 2 * SignatureCanvas::kOriginX + 8 * s);
    time->DrawTimeSignAt(canvas.DC(), score.get(), s, true);
    EXPECT_GT(canvas.InkInColumns(SignatureCanvas::kOriginX, SignatureCanvas::kOriginX + width), s * s);
    EXPECT_EQ(canvas.InkInColumns(SignatureCanvas::kOriginX + width + s / 4, canvas.image.width()), 0);
}

// The time of the score's first bar hidden by the bar's display mode: no room is kept for it and the drawing
// leaves the place of the 4/4 empty; one Undo shows it again.
TEST_F(BarHeadRoomTest, AnAlwaysHiddenTimeSignatureTakesNoRoomAndIsNotDrawn)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScSystem* system = score->GetFirstSystem();
    const int s = LineSpace();
    const int headBefore = system->GetBarHeadWidth(0);
    auto inkWhereTheTimeStands = [&]() {
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        kit::Canvas canvas(score->GetPage(0)->GetWidth(), origin.y() + 4 * s);
        canvas.DC()->SetZoom(400);
        score->GetPage(0)->Draw(canvas.DC(), score.get());
        // Behind the clef (three spaces), in the lowest space, where the lower 4 stands between the lines.
        return kit::InkCount(canvas.Finish(),
                             QRect(origin.x() + 3 * s + s / 4, origin.y() - s + s / 4, 2 * s, s / 2));
    };
    ASSERT_GT(inkWhereTheTimeStands(), s * s / 8);

    score->GetActionManager()->StartAction(CMString(QStringLiteral("Bar Properties")), true);
    bar->SetTimeSignMode(3);
    score->JustifySystemsWithChangedBarHeads();
    score->GetActionManager()->EndAction();
    EXPECT_FALSE(bar->ShowsTimeSignAtHead(true));
    EXPECT_LT(system->GetBarHeadWidth(0), headBefore);
    ExpectEveryBarsNotesStartBehindItsHead();
    EXPECT_EQ(inkWhereTheTimeStands(), 0);

    score->Undo();
    EXPECT_EQ(system->GetBarHeadWidth(0), headBefore);
    ExpectEveryBarsNotesStartBehindItsHead();
    EXPECT_GT(inkWhereTheTimeStands(), s * s / 8);
}

// A staff that hides its opening clef, its key or its time signature (its view mode): no bar head of the
// staff keeps room for the sign, the drawing leaves its place empty, and one Undo shows it again.
TEST_F(BarHeadRoomTest, AStaffHidingASignKeepsNoRoomForItAtAnyBarHead)
{
    const int s = LineSpace();
    const struct
    {
        unsigned char mode;
        int keySharps;
        // Where only this sign leaves ink, from the first bar's origin (on the bottom line), in model units.
        QRect place;
    } cases[] = {
        // The treble clef's tail below the bottom line.
        {CScStaff::kViewHideStartClef, 0, QRect(s / 4, s / 4, 2 * s, s)},
        // The lower 4 of the time, behind the clef, in the lowest space.
        {CScStaff::kViewHideTimeSign, 0, QRect(3 * s + s / 4, -s + s / 4, 2 * s, s / 2)},
        // The sharps move the time right; hidden, the time takes their place.
        {CScStaff::kViewHideKeySign, 2, QRect()},
    };
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScStaff* staff = score->GetStaffAt(0);
    CScSystem* system = score->GetFirstSystem();
    auto ink = [&](const QRect& place) {
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        kit::Canvas canvas(score->GetPage(0)->GetWidth(), origin.y() + 4 * s);
        canvas.DC()->SetZoom(400);
        score->GetPage(0)->Draw(canvas.DC(), score.get());
        return kit::InkCount(canvas.Finish(), place.translated(origin.x(), origin.y()));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.keySharps > 0) {
            CScKeySignMsg key;
            key.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
            key.SetAcciKind(1);
            key.SetAcciCount(static_cast<unsigned char>(c.keySharps));
            score->ApplyKeySignChange(bar, &key, 4, false, false, 0, false, false, 0);
            ASSERT_EQ(bar->GetKeyAcciCount(), c.keySharps);
        }
        const int headBefore = system->GetBarHeadWidth(0);
        if (!c.place.isNull()) {
            ASSERT_GT(ink(c.place), s * s / 16);
        }

        score->GetActionManager()->StartAction(CMString(QStringLiteral("Staff Properties")), true);
        staff->SetViewMode(c.mode, true);
        score->JustifySystemsWithChangedBarHeads();
        score->GetActionManager()->EndAction();
        EXPECT_LT(system->GetBarHeadWidth(0), headBefore - s);
        ExpectEveryBarsNotesStartBehindItsHead();
        if (!c.place.isNull()) {
            EXPECT_EQ(ink(c.place), 0);
        }
        EXPECT_EQ(bar->ShowsOpeningClef(), c.mode != CScStaff::kViewHideStartClef);
        EXPECT_EQ(bar->ShowsTimeSignAtHead(true), c.mode != CScStaff::kViewHideTimeSign);
        EXPECT_EQ(bar->ShowsKeySignAtHead(true), c.mode != CScStaff::kViewHideKeySign);

        score->Undo();
        EXPECT_FALSE(staff->GetViewMode(c.mode));
        EXPECT_EQ(system->GetBarHeadWidth(0), headBefore);
        ExpectEveryBarsNotesStartBehindItsHead();
    }
}

// Two empty bars inserted before bar 1 and taken out by one Undo: the bars that open the systems again get
// their room for the clef and time back.
TEST_F(BarHeadRoomTest, UndoingBarsInsertedBeforeTheFirstGivesTheSystemsOpeningBarsTheirRoomBack)
{
    const int bars = score->GetBarCount();
    QVector<int> openings;
    for (CScSystem* system : Systems())
        openings.append(FirstNoteX(score->GetStaffAt(0)->GetBarAt(system->GetFirstBarNo())));

    CMString name(QStringLiteral("Insert Bars"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ABar"), score.get(), &name, true);
    qint32 insert[3] = {1, 0, 2};
    score->CompleteAction(MakeActionCode("ABar"), insert);
    if (opened)
        CScActionProcess::EndProcess(true, score.get(), insert, true);
    ASSERT_EQ(score->GetBarCount(), bars + 2);

    score->Undo();
    ASSERT_EQ(score->GetBarCount(), bars);
    ExpectEveryBarsNotesStartBehindItsHead();
    QVector<int> after;
    for (CScSystem* system : Systems())
        after.append(FirstNoteX(score->GetStaffAt(0)->GetBarAt(system->GetFirstBarNo())));
    EXPECT_EQ(after, openings);
}

// The opening bars of the second system deleted as the Bar menu deletes bars: the bar that opens the system
// now gets the room for its clef that the deleted one had, and one Undo gives it its place inside the system
// back.
TEST_F(BarHeadRoomTest, TheBarThatOpensASystemOnceItsOpeningBarsAreDeletedGetsRoomForTheClef)
{
    CScSystem* second = Systems().at(1);
    ASSERT_GE(second->GetBarCount(), 3);
    const int opening = second->GetFirstBarNo();
    const int clefRoom = FirstNoteX(score->GetStaffAt(0)->GetBarAt(opening));
    CScBar* third = score->GetStaffAt(0)->GetBarAt(opening + 2);
    const int inside = FirstNoteX(third);
    ASSERT_GT(clefRoom, inside);

    CMString name(QStringLiteral("Delete Bars"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("DBar"), score.get(), &name, true);
    qint32 range[2] = {opening, 2};
    score->CompleteAction(MakeActionCode("DBar"), range);
    if (opened)
        CScActionProcess::EndProcess(true, score.get(), range, true);
    ASSERT_EQ(score->GetStaffAt(0)->GetBarAt(opening), third);
    ASSERT_EQ(Systems().at(1)->GetFirstBarNo(), opening);
    EXPECT_EQ(FirstNoteX(third), clefRoom);
    EXPECT_GE(FirstChordX(third), clefRoom);
    ExpectEveryBarsNotesStartBehindItsHead();

    score->Undo();
    EXPECT_EQ(FirstNoteX(third), inside);
    ExpectEveryBarsNotesStartBehindItsHead();
}

// The columns of a drawing's ink that the other drawing of the same place lacks: [first, last], or (-1, -1).
// A glyph drawn in both need not match to the last grey step at its edges: the painter's process-wide glyph
// cache renders a glyph a few steps lighter or darker once another drawing (a print) filled it, so only a
// pixel clearly darker than the other drawing's counts as ink of its own.
std::pair<int, int> ColumnsOfOwnInk(const QImage& with, const QImage& without)
{
    constexpr int kOwnInkContrast = 32;
    int first = -1;
    int last = -1;
    for (int x = 0; x < with.width(); ++x) {
        for (int y = 0; y < with.height(); ++y) {
            if (qGray(without.pixel(x, y)) - qGray(with.pixel(x, y)) > kOwnInkContrast) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A meter, a key or both changed at a bar inside a system, drawn: the signs keep the score's space before
// them from the bar line, and the bar's first note keeps a space from them, as printed music leaves them;
// the signs drawn a quarter space past the line touched it with their first digit or accidental.
TEST_F(BarHeadRoomTest, ASignatureChangedInsideASystemStandsClearOfTheBarLineAndTheFirstNote)
{
    struct Case
    {
        const char* name;
        bool meter;
        bool key;
    };
    const int s = LineSpace();
    for (const Case& c :
         {Case{"meter", true, false}, Case{"key", false, true}, Case{"key and meter", true, true}}) {
        SCOPED_TRACE(c.name);
        CScBar* bar = BarInsideFirstSystem();
        const int steps = score->GetActionManager()->GetPosition();
        if (c.key) {
            CScKeySignMsg sharps;
            sharps.CopyKeySign(qobject_cast<CScKeySignMsg*>(bar->GetKeySign()));
            sharps.SetAcciKind(1);
            sharps.SetAcciCount(2);
            score->ApplyKeySignChange(bar, &sharps, 4, false, false, 0, false, false, 0);
            ASSERT_EQ(bar->GetKeyAcciCount(), 2);
        }
        if (c.meter) {
            CScTimeSignMsg time(bar);
            time.CopyTimeSign(qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()));
            time.SetTimeText(CMString(QStringLiteral("3")));
            time.SetTimeUp(3);
            time.SetTimeDn(4);
            ScTimeSignRecord record;
            record.pBar = bar;
            record.pTimeSign = &time;
            record.nStartBar = static_cast<short>(bar->GetBarNo());
            record.nBarCount = 2;
            record.bWholeScore = true;
            CMString name(QStringLiteral("Meter"));
            ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("TimS"), score.get(), &name, true));
            score->ApplyTimeSignChange(&record);
            CScActionProcess::EndProcess(true, score.get(), &record, true);
        }
        ASSERT_EQ(bar->GetSuperSystemStaff(), BarInsideFirstSystem()->GetSuperSystemStaff());
        ExpectEveryBarsNotesStartBehindItsHead();

        // The signs' own ink: the drawing with them less the same layout with them hidden.
        const QImage shown = DrawSystemOf(score.get(), bar)->Finish();
        const int keyMode = bar->GetKeySignMode();
        const int timeMode = bar->GetTimeSignMode();
        bar->SetKeySignMode(3);
        bar->SetTimeSignMode(3);
        const QImage hidden = DrawSystemOf(score.get(), bar)->Finish();
        bar->SetKeySignMode(keyMode);
        bar->SetTimeSignMode(timeMode);
        const int line = 20 + bar->GetPosX();
        const std::pair<int, int> signs = ColumnsOfOwnInk(shown, hidden);
        ASSERT_GE(signs.first, 0) << "no signs drawn";

        CScStem* firstChord = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub && !firstChord; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kStem) && sub->GetTimePosition() == 0)
                firstChord = static_cast<CScStem*>(sub);
        }
        ASSERT_NE(firstChord, nullptr);
        const int note = line + firstChord->GetPosX() + firstChord->GetChordRect(false, true, true).left();

        const int before = (c.key ? score->GetHeadSpacing()->GetSpaceBeforeKey()
                                  : score->GetHeadSpacing()->GetSpaceBeforeTime()) *
                           s / 4;
        EXPECT_GE(signs.first - line, before) << "the signs stand on the bar line";
        EXPECT_LT(signs.first - line, before + s / 2) << "the signs stand off far from the bar line";
        EXPECT_GE(note - signs.second, s) << "the first note meets the signs";

        // A recognised page keeps its signs a quarter space past the line, in the room its image gave.
        ApplicationMode::Set(ApplicationMode::kScan);
        const QImage scanned = DrawSystemOf(score.get(), bar)->Finish();
        bar->SetKeySignMode(3);
        bar->SetTimeSignMode(3);
        const QImage scannedHidden = DrawSystemOf(score.get(), bar)->Finish();
        bar->SetKeySignMode(keyMode);
        bar->SetTimeSignMode(timeMode);
        ApplicationMode::Set(ApplicationMode::kNotation);
        EXPECT_EQ(ColumnsOfOwnInk(scanned, scannedHidden).first, signs.first - (before - s / 4));

        while (score->GetActionManager()->GetPosition() > steps)
            score->Undo();
        ExpectEveryBarsNotesStartBehindItsHead();
    }
}

} // namespace
