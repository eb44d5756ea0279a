#include "EditorFixture.h"

#include "editor/services/EditorHost.h"
#include "foundation/core/CMFraction.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"

using namespace editortest;

namespace {

class ListingHost : public HeadlessEditorHost
{
public:
    bool AskContinueCorrection(const QString&, const QString& bars, const QString&) override
    {
        asked = true;
        list = bars;
        return true;
    }
    bool asked = false;
    QString list;
};

struct Meter
{
    int up;
    int down;
};

void SetMeter(CScBar* bar, Meter meter)
{
    auto* sign = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    ASSERT_NE(sign, nullptr);
    sign->SetTimeUp(meter.up);
    sign->SetTimeDn(meter.down);
}

void AddWholeRest(CScBar* bar)
{
    auto* rest = new CScRest(bar);
    rest->SetTimePosition(0);
    rest->SetNoteDuration(1, 0);
    rest->SetVoice(1);
    bar->AddSubObject(rest);
}

// A chord of one head, in voice 1 unless said.
CScStem* AddChord(CScBar* bar, int time, unsigned char type, unsigned char dots = 0, unsigned char voice = 1)
{
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(time);
    chord->SetNoteDuration(type, dots);
    chord->SetVoice(voice);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(35);
    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
    chord->InsertNoteHead(head);
    return chord;
}

// count chords of one value in voice 1, one after the other from the bar's start.
void FillBar(CScScore* score, CScBar* bar, int count, unsigned char type, unsigned char dots)
{
    const int ticks = score->GetNoteTicks(type, static_cast<char>(dots));
    for (int i = 0; i < count; ++i)
        AddChord(bar, i * ticks, type, dots);
}

class MeasureCheckTest : public EditorTest
{
};

// How the third bar of one staff is filled; the other bars hold three notes of the staff's beat.
enum class Third
{
    kFull,
    kShort,     // a note less
    kWholeRest, // a whole rest alone
    kDuplet,    // two notes of the beat, then two quarters as a duplet in the time of a beat
};

// A voice in 3/2 over a piano in 9/4 with shared bar lines: three halves fill the voice's bar as three dotted
// halves fill the piano's, whichever of the two meters the column counts in. Each staff is judged by its own
// meter, so full bars are not named and a short bar of either staff still is. A whole rest alone rests
// through its bar in either meter, and a duplet's two quarters take the time of three.
TEST_F(MeasureCheckTest, EachStaffIsJudgedByItsOwnMeter)
{
    const Meter threeHalves{3, 2};
    const Meter nineQuarters{9, 4};
    struct Case
    {
        const char* name;
        Meter column;
        int staff; // 0 voice, 1 and 2 piano: the staff whose third bar is filled as third says
        Third third;
        QString listed;
    };
    const QString third = QStringLiteral("\n3.\n\n\n");
    const Case cases[] = {
        {"column in 9/4, all full", nineQuarters, 0, Third::kFull, QString()},
        {"column in 3/2, all full", threeHalves, 0, Third::kFull, QString()},
        {"column in 9/4, voice short", nineQuarters, 0, Third::kShort, third},
        {"column in 3/2, voice short", threeHalves, 0, Third::kShort, third},
        {"column in 9/4, left hand short", nineQuarters, 2, Third::kShort, third},
        {"column in 3/2, right hand short", threeHalves, 1, Third::kShort, third},
        {"column in 9/4, voice rests", nineQuarters, 0, Third::kWholeRest, QString()},
        {"column in 3/2, voice rests", threeHalves, 0, Third::kWholeRest, QString()},
        {"column in 3/2, left hand rests", threeHalves, 2, Third::kWholeRest, QString()},
        {"column in 9/4, right hand duplet", nineQuarters, 1, Third::kDuplet, QString()},
        {"column in 3/2, right hand duplet", threeHalves, 1, Third::kDuplet, QString()},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 2}, 4);
        kit::AppendSystem(kit::AppendPage(score.get()), 4);
        for (int b = 0; b < 4; ++b)
            score->GetPartList()->GetGuideBarAt(b)->SetBarTime(CMFraction(c.column.up, c.column.down), false);
        const QVector<CScStaff*> staves = kit::AllStaves(score.get());
        ASSERT_EQ(staves.size(), 3);
        for (int s = 0; s < 3; ++s) {
            // The voice's beat is a half, the piano's a dotted half.
            const unsigned char dots = s == 0 ? 0 : 1;
            for (int b = 0; b < 4; ++b) {
                CScBar* bar = staves[s]->GetBarAt(b);
                SetMeter(bar, s == 0 ? threeHalves : nineQuarters);
                const Third fill = s == c.staff && b == 2 ? c.third : Third::kFull;
                if (fill == Third::kWholeRest) {
                    AddWholeRest(bar);
                } else if (fill == Third::kDuplet) {
                    FillBar(score.get(), bar, 2, 2, dots);
                    const int start = 2 * score->GetNoteTicks(2, static_cast<char>(dots));
                    const int quarter = score->GetNoteTicks(3, 0);
                    CScStem* first = AddChord(bar, start, 3);
                    CScStem* second = AddChord(bar, start + quarter, 3);
                    auto* duplet =
                        qobject_cast<CScTuplet*>(first->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
                    ASSERT_NE(duplet, nullptr);
                    duplet->SetNotes(first, second);
                    duplet->SetKind(2, 3);
                    ASSERT_EQ(first->GetTupletCount(), 1) << c.name;
                } else {
                    FillBar(score.get(), bar, fill == Third::kShort ? 2 : 3, 2, dots);
                }
            }
        }
        score->UpdateVoiceInfo();
        const bool named = !c.listed.isEmpty();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), named) << c.name;
        EXPECT_EQ(host.asked, named) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// A bar is named when its voices do not add up as written: a voice holds more than the bar, or no voice
// fills it with what it writes. A second voice that stops early, or whose silence recognition held with hidden
// rests (which the file writes as no rest), is right beside a voice that fills the bar; an overfull voice is
// wrong whatever hidden rests it holds.
TEST_F(MeasureCheckTest, ABarIsNamedWhenItsVoicesDoNotAddUpAsWritten)
{
    const unsigned char half = 2;
    const unsigned char quarter = 3;
    struct Note
    {
        unsigned char voice;
        unsigned char type;
        unsigned char dots;
        bool filler; // a hidden rest holding the voice's silence
    };
    struct Case
    {
        const char* name;
        std::vector<Note> notes; // the second bar's, each voice's one after the other from the bar's start
        QString listed;
    };
    const QString wrong = QStringLiteral("\n2.\n\n\n");
    // Short as written, with the silence that recognition filled in: the second list, after the hidden rests'
    // text.
    const QString filled = QStringLiteral("\n\n2.\n\n");
    const Note q1{1, quarter, 0, false};
    const Case cases[] = {
        {"three quarters", {q1, q1, q1}, QString()},
        {"a second voice with filler rests", {q1, q1, q1, {2, quarter, 0, false}, {2, half, 0, true}}, QString()},
        {"a second voice stopping early", {q1, q1, q1, {2, half, 0, false}}, QString()},
        {"a first voice stopping early beside a full second one", {q1, {2, half, 1, false}}, QString()},
        {"a second voice of five beats", {q1, q1, q1, {2, half, 1, false}, {2, half, 0, false}}, wrong},
        {"a second voice over the bar with a filler rest",
         {q1, q1, q1, {2, quarter, 0, true}, {2, half, 1, false}}, wrong},
        {"filler rests and no voice full as written", {q1, {1, half, 0, true}}, filled},
        {"filler rests beside a short voice", {q1, {1, half, 0, true}, {2, half, 0, false}}, wrong},
        {"a short voice alone", {{1, half, 0, false}}, wrong},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1}, 3);
        kit::AppendSystem(kit::AppendPage(score.get()), 3);
        for (int b = 0; b < 3; ++b)
            score->GetPartList()->GetGuideBarAt(b)->SetBarTime(CMFraction(3, 4), false);
        CScStaff* staff = kit::AllStaves(score.get()).front();
        for (int b = 0; b < 3; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            SetMeter(bar, Meter{3, 4});
            if (b != 1) {
                FillBar(score.get(), bar, 3, quarter, 0);
                continue;
            }
            int times[9] = {};
            for (const Note& n : c.notes) {
                if (n.filler) {
                    auto* rest = new CScRest(bar);
                    rest->SetTimePosition(times[n.voice]);
                    rest->SetNoteDuration(n.type, n.dots);
                    rest->SetVoice(n.voice);
                    rest->SetVisible(false);
                    rest->SetHoldsSilence(true);
                    bar->AddSubObject(rest);
                } else {
                    AddChord(bar, times[n.voice], n.type, n.dots, n.voice);
                }
                times[n.voice] += score->GetNoteTicks(n.type, static_cast<char>(n.dots));
            }
        }
        score->UpdateVoiceInfo();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), !c.listed.isEmpty()) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// A pick-up ends where its longest voice ends, whatever the meter: a quarter before the first bar of 4/4 is
// not short, a voice that ends before the pick-up's other voices still is. Later bars count the meter.
TEST_F(MeasureCheckTest, APickUpIsAsLongAsItsLongestVoice)
{
    const unsigned char eighth = 4;
    const unsigned char quarter = 3;
    struct Case
    {
        const char* name;
        unsigned char upper; // the value of the upper staff's one note in the pick-up, 0 for a whole rest
        unsigned char lower;
        QString listed;
    };
    const Case cases[] = {
        {"a quarter on both staves", quarter, quarter, QString()},
        {"a whole rest over a quarter", 0, quarter, QString()},
        // The pick-up is bar 0, as the view and the export number it.
        {"an eighth over a quarter", eighth, quarter, QStringLiteral("\n0.\n\n\n")},
        {"a quarter over an eighth", quarter, eighth, QStringLiteral("\n0.\n\n\n")},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 1}, 3);
        kit::AppendSystem(kit::AppendPage(score.get()), 3);
        for (int b = 0; b < 3; ++b)
            score->GetPartList()->GetGuideBarAt(b)->SetBarTime(CMFraction(4, 4), false);
        score->GetPartList()->GetGuideBarAt(0)->SetUpbeatBar(true);
        const QVector<CScStaff*> staves = kit::AllStaves(score.get());
        ASSERT_EQ(staves.size(), 2);
        for (int s = 0; s < 2; ++s) {
            SetMeter(staves[s]->GetBarAt(0), Meter{4, 4});
            const unsigned char value = s == 0 ? c.upper : c.lower;
            if (value == 0)
                AddWholeRest(staves[s]->GetBarAt(0));
            else
                AddChord(staves[s]->GetBarAt(0), 0, value);
            for (int b = 1; b < 3; ++b) {
                SetMeter(staves[s]->GetBarAt(b), Meter{4, 4});
                FillBar(score.get(), staves[s]->GetBarAt(b), 4, quarter, 0);
            }
        }
        score->UpdateVoiceInfo();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), !c.listed.isEmpty()) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// A bar divided by a double or repeat bar line is printed as two short bars that fill the meter together; a
// single bar line between two short bars divides nothing, and halves that do not add up stay named.
TEST_F(MeasureCheckTest, ABarDividedByADoubleBarLineFillsItsMeterInTwoHalves)
{
    const unsigned char eighth = 4;
    struct Case
    {
        const char* name;
        unsigned char line; // the end bar line of the second bar
        int before;         // eighths before the line
        int after;          // eighths after it
        QString listed;
    };
    const Case cases[] = {
        {"five and one across a double bar line", 5, 5, 1, QString()},
        {"two and four across an end repeat", 3, 2, 4, QString()},
        {"five and one across a single bar line", 1, 5, 1, QStringLiteral("\n2, 3.\n\n\n")},
        {"five and two across a double bar line", 5, 5, 2, QStringLiteral("\n2, 3.\n\n\n")},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 1}, 4);
        kit::AppendSystem(kit::AppendPage(score.get()), 4);
        for (int b = 0; b < 4; ++b)
            score->GetPartList()->GetGuideBarAt(b)->SetBarTime(CMFraction(6, 8), false);
        for (CScStaff* staff : kit::AllStaves(score.get())) {
            const int eighths[] = {6, c.before, c.after, 6};
            for (int b = 0; b < 4; ++b) {
                SetMeter(staff->GetBarAt(b), Meter{6, 8});
                FillBar(score.get(), staff->GetBarAt(b), eighths[b], eighth, 0);
            }
        }
        // Read on the upper staff only, as recognition may leave the lower one's line plain.
        kit::AllStaves(score.get())[0]->GetBarAt(1)->SetEndBarLineKind(c.line);
        score->UpdateVoiceInfo();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), !c.listed.isEmpty()) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// A second voice that stops early, or enters late, under a first voice filling the bar is written so; the bar
// is named where the first voice itself falls short.
TEST_F(MeasureCheckTest, ASecondVoiceMayHoldLessThanTheBarItsFirstVoiceFills)
{
    const unsigned char quarter = 3;
    struct Case
    {
        const char* name;
        int firstQuarters;
        int secondStart; // in quarters
        int secondQuarters;
        QString listed;
    };
    const Case cases[] = {
        {"second voice stops early", 4, 0, 2, QString()},
        {"second voice enters late", 4, 2, 2, QString()},
        {"first voice short too", 3, 0, 2, QStringLiteral("\n2.\n\n\n")},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1}, 3);
        kit::AppendSystem(kit::AppendPage(score.get()), 3);
        CScStaff* staff = kit::AllStaves(score.get())[0];
        const int ticks = score->GetNoteTicks(quarter, 0);
        for (int b = 0; b < 3; ++b)
            FillBar(score.get(), staff->GetBarAt(b), b == 1 ? c.firstQuarters : 4, quarter, 0);
        for (int i = 0; i < c.secondQuarters; ++i)
            AddChord(staff->GetBarAt(1), (c.secondStart + i) * ticks, quarter, 0, 2);
        score->UpdateVoiceInfo();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), !c.listed.isEmpty()) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// The warning names a bar by the number the view shows over it, the one the user looks for: a pick-up is bar
// 0, a divided bar is one bar, and numbers read from the page count on from theirs.
TEST_F(MeasureCheckTest, TheWarningNamesABarByTheNumberTheViewShows)
{
    const unsigned char quarter = 3;
    struct Case
    {
        const char* name;
        std::vector<int> quarters; // per bar; the last bar is one short
        bool pickUp;
        bool divided; // a double line after the second bar
        short offset; // of the bar numbers, as read from the page
        QString listed;
    };
    const Case cases[] = {
        {"plain bars", {4, 4, 4, 3}, false, false, 0, QStringLiteral("\n4.\n\n\n")},
        {"after a pick-up", {1, 4, 4, 3}, true, false, 0, QStringLiteral("\n3.\n\n\n")},
        {"after a divided bar", {4, 3, 1, 4, 3}, false, true, 0, QStringLiteral("\n4.\n\n\n")},
        {"numbers read from the page", {4, 4, 4, 3}, false, false, 12, QStringLiteral("\n16.\n\n\n")},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        const int bars = int(c.quarters.size());
        kit::BuildParts(score.get(), {1}, bars);
        kit::AppendSystem(kit::AppendPage(score.get()), bars);
        CScStaff* staff = kit::AllStaves(score.get())[0];
        for (int b = 0; b < bars; ++b)
            FillBar(score.get(), staff->GetBarAt(b), c.quarters[size_t(b)], quarter, 0);
        if (c.pickUp) {
            score->GetPartList()->GetGuideBarAt(0)->SetBarTime(CMFraction(1, 4), false);
            score->GetPartList()->GetGuideBarAt(0)->SetUpbeatBar(true);
        }
        if (c.divided)
            staff->GetBarAt(1)->SetEndBarLineKind(5);
        CScScoreHeadView* view = score->GetHeadView();
        ASSERT_NE(view, nullptr);
        view->SetViewFlag0(true);
        view->SetViewFlag4(false);
        view->SetViewValue(1);
        score->UpdateBarNumberMsgs();
        for (int b = 0; b < bars; ++b) {
            if (auto* number = qobject_cast<CScBarNumberMsg*>(
                    score->GetPartList()->GetGuideBarAt(b)->FindSubObject(ScKind::kBarNumber)))
                number->SetOffsetNumber(c.offset);
        }
        score->UpdateVoiceInfo();
        EXPECT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get())) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

// The check judges the bars as they stand when it runs: a note taken out since the voices were last looked at
// leaves its bar short, and a short bar filled since is right again.
TEST_F(MeasureCheckTest, TheBarsAreJudgedAsTheyStandWhenTheCheckRuns)
{
    const unsigned char quarter = 3;
    ListingHost host;
    EditorHost::Register(&host);
    auto score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {1}, 3);
    kit::AppendSystem(kit::AppendPage(score.get()), 3);
    CScStaff* staff = kit::AllStaves(score.get())[0];
    FillBar(score.get(), staff->GetBarAt(0), 4, quarter, 0);
    FillBar(score.get(), staff->GetBarAt(1), 4, quarter, 0);
    FillBar(score.get(), staff->GetBarAt(2), 3, quarter, 0);
    score->UpdateVoiceInfo();
    ASSERT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    ASSERT_EQ(host.list.toStdString(), "\n3.\n\n\n");
    // The second bar loses its last quarter, the third gets its fourth.
    CScBar* second = staff->GetBarAt(1);
    CScObject* last = second->GetSubObjectAt(second->GetSubObjectCount() - 1);
    ASSERT_NE(qobject_cast<CScStem*>(last), nullptr);
    second->RemoveSubObject(last, true);
    AddChord(staff->GetBarAt(2), 3 * score->GetNoteTicks(quarter, 0), quarter);
    EXPECT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    EXPECT_EQ(host.list.toStdString(), "\n2.\n\n\n");
    EditorHost::Register(nullptr);
}

} // namespace
