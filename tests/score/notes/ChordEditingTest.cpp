#include "NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/strings/CMStringList.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/core/CScActionManager.h"
#include "score/effects/CScPlayEvent.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "settings/env/CIniFile_Chord.h"
#include "settings/strings/StringTables.h"

#include <QFile>

namespace {

// Keeps what the chords asked to sound.
class RecordingPreview : public HeadlessScNotePreview
{
public:
    bool HasPlayer() const override { return true; }
    void PlayNotes(short program, const unsigned char* keys, const unsigned char*, int count, int durationMs,
                   unsigned char channel, QVector<void*>* messages) override
    {
        calls.append(QVector<int>(keys, keys + count));
        lastProgram = program;
        lastDuration = durationMs;
        lastChannel = channel;
        // The caller frees its messages after the call: keep what they said.
        lastMessages.clear();
        for (void* message : messages ? *messages : QVector<void*>()) {
            const auto* event = static_cast<const CScPlayEvent*>(message);
            const int value = event->m_nStatus == 0xC0 ? event->m_nProgram : event->m_nData2;
            lastMessages.append({event->m_nStatus, event->m_nData1, value});
        }
    }
    QVector<QVector<int>> calls;
    int lastProgram = -1;
    int lastDuration = 0;
    int lastChannel = -1;
    // Status, first data byte, and the program of a program change or the second data byte.
    QVector<QVector<int>> lastMessages;
};

class Silent : public HeadlessScPreferenceStates
{
public:
    bool GetState_EditingNotePlay() const override { return false; }
};

class ChordEditingTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ScNotePreview::Register(&preview);
    }
    void TearDown() override
    {
        kit::UseHeadless<ScNotePreview, HeadlessScNotePreview>();
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        NotesTest::TearDown();
    }
    CScPage* Page() { return qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage)); }
    // The input chord of note entry: a quarter with one head, living on the page while the score is in edit
    // status.
    CScStem* InputChord()
    {
        auto* chord = new CScStem(Page());
        chord->SetNoteDuration(3, 0);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(41);
        chord->InsertNoteHead(head);
        score.SetEditStatusObject(chord);
        return chord;
    }
    static CScStem* OnlyChord(CScBar* bar)
    {
        CScStem* found = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                EXPECT_EQ(found, nullptr) << "one chord in the bar";
                found = chord;
            }
        }
        return found;
    }

    RecordingPreview preview;
};

TEST_F(ChordEditingTest, TheInputChordInsertsAtTheStepSnappedFromTheMouseAndSoundsIt)
{
    std::unique_ptr<CScStem> input(InputChord());
    const int s = LineSpace();
    struct Case
    {
        int bar;
        int y;
        int steps; // above the bottom line
    };
    // A quarter space either way of a line snaps to the next step, not to the line.
    const Case cases[] = {{0, 0, 0}, {1, -s / 4, 1}, {2, s / 4, -1}, {3, -s, 2}};
    int bottomLine = -1;
    for (const Case& c : cases) {
        CScBar* bar = Bar(c.bar);
        QPoint press = CScPage::GetBarOriginOnPage(bar) + CMPoint(bar->GetBarRealWidth() / 2, c.y);
        ASSERT_TRUE(input->MouseDown(nullptr, &press, 0)) << c.y;
        CScStem* inserted = OnlyChord(bar);
        ASSERT_TRUE(inserted) << c.y;
        const int diat = inserted->GetFirstNoteHead()->GetDiat();
        if (bottomLine < 0)
            bottomLine = diat;
        EXPECT_EQ(diat, bottomLine + c.steps) << "mouse y " << c.y;
        EXPECT_EQ(inserted->GetFirstNoteHead()->GetPosY(), -c.steps * s / 2) << "mouse y " << c.y;
        EXPECT_EQ(input->GetSuperObject(), Page()) << "the input chord goes back to the page";
    }
    ASSERT_EQ(preview.calls.size(), 4);
    EXPECT_EQ(preview.calls[1], QVector<int>{OnlyChord(Bar(1))->GetFirstNoteHead()->GetMIDIKey()});
    EXPECT_EQ(preview.lastDuration, 500);

    // Playing while editing switched off: silent.
    Silent silent;
    ScPreferenceStates::Register(&silent);
    Bar(0)->DeleteAllSubObjects();
    QPoint press = CScPage::GetBarOriginOnPage(Bar(0)) + CMPoint(Bar(0)->GetBarRealWidth() / 2, 0);
    ASSERT_TRUE(input->MouseDown(nullptr, &press, 0));
    EXPECT_TRUE(OnlyChord(Bar(0)));
    EXPECT_EQ(preview.calls.size(), 4);
    score.SetEditStatusObject(nullptr);
}

TEST_F(ChordEditingTest, ThePreviewSoundsAtMostSixteenKeys)
{
    QVector<int> steps;
    for (int i = 0; i < 20; ++i)
        steps.append(20 + 2 * i);
    CScStem* cluster = AddChord(Bar(0), 0, 3, steps);
    ASSERT_EQ(cluster->GetNoteHeadCount(), 20);
    cluster->PlayNotesWhenEditing();
    ASSERT_EQ(preview.calls.size(), 1);
    EXPECT_EQ(preview.calls[0].size(), ScNotePreview::kMaxKeys);
}

TEST_F(ChordEditingTest, APreviewSendsTheChannelMessagesInForceAtItsChordFirst)
{
    upper->GetPart()->SetProgramNo(33);
    auto message = [&](int time, int shortMsg) {
        auto* symbol = new CScMIDIEventMsg(Bar(1));
        symbol->SetTimePosition(time);
        symbol->SetShortMsg(shortMsg);
        Bar(1)->AddSubObject(symbol);
    };
    message(0, 0xB0 | 7 << 8 | 100 << 16);  // volume 100
    message(0, 0xE0 | 0 << 8 | 80 << 16);   // a pitch bend sets up nothing
    CScStem* chord = AddChord(Bar(1), 240, 3, {30});
    message(240, 0xB0 | 11 << 8 | 64 << 16); // at the chord's time: played before it
    message(480, 0xB0 | 10 << 8 | 0 << 16);  // after it
    // Another bar's message is not in force here.
    auto* elsewhere = new CScMIDIEventMsg(Bar(0));
    elsewhere->SetShortMsg(0xB0 | 1 << 8 | 5 << 16);
    Bar(0)->AddSubObject(elsewhere);

    // Controllers only: the part's program still comes first, since the device then sends none of its own.
    const QVector<QVector<int>> expected = {{0xC0, 33, 33}, {0xB0, 7, 100}, {0xB0, 11, 64}};
    chord->PlayNotesWhenEditing();
    EXPECT_EQ(preview.lastMessages, expected);
    chord->GetFirstNoteHead()->PlayOnEdit();
    ASSERT_EQ(preview.calls.size(), 2);
    EXPECT_EQ(preview.lastMessages, expected) << "a head sounds as its chord";

    // A drum staff sounds its kit's program alone.
    upper->SetStaffType(CScStaff::kTypeDrum1, false);
    chord->PlayNotesWhenEditing();
    EXPECT_EQ(preview.lastMessages, (QVector<QVector<int>>{{0xC0, 33, 33}}));
    EXPECT_EQ(preview.lastChannel, CScStaff::kDrumChannel);
}

// The chord-type table holds the plain major chord (and a minor one that matches none of the cases).
class ChordNamingTest : public ChordEditingTest
{
protected:
    void SetUp() override
    {
        ChordEditingTest::SetUp();
        CIniFile_Chord table;
        table.RemoveAll();
        table.AddAllChordCount(2);
        table.AddAllChord(0, CMString(QStringLiteral("(major)")), 43);
        table.AddAllChord(1, CMString(QStringLiteral("m")), 34);
        ASSERT_TRUE(table.Save());
        path = table.GetPath();
    }
    void TearDown() override
    {
        QFile::remove(path);
        ChordEditingTest::TearDown();
    }
    // Heads by MIDI key, each on its natural step.
    CScStem* ChordOfKeys(CScBar* bar, int time, const QVector<int>& keys)
    {
        static const int kStepOfPitchClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        for (int key : keys) {
            // Middle C (60) is step 35.
            const int step = 35 + (key / 12 - 5) * 7 + kStepOfPitchClass[key % 12];
            AddHead(chord, step, key);
        }
        return chord;
    }
    QString path;
};

TEST_F(ChordNamingTest, TheLowestHeadThatCarriesTheChordNamesItAndALowerOneIsTheBass)
{
    struct Case
    {
        QVector<int> keys;
        QString name;
    };
    const Case cases[] = {
        {{60, 64, 67}, QStringLiteral("C")},       // C4-E4-G4
        {{52, 60, 64, 67}, QStringLiteral("C/E")}, // E3-C4-E4-G4: E does not carry a major chord, C does
        {{64, 72, 79}, QString()},                 // E4-C5-G5: no head has its chord tones above it
        {{60, 63, 67}, QStringLiteral("Cm")},
    };
    int time = 0;
    for (const Case& c : cases) {
        CScStem* chord = ChordOfKeys(Bar(0), time, c.keys);
        time += 480;
        EXPECT_EQ(QString(chord->GetChordName()), c.name);
    }
}

TEST_F(ChordNamingTest, ChordSymbolsStandOnTheChosenBeatsOfTheScoresOwnTicks)
{
    // A resolution other than 480 to the quarter tells the score's beats from fixed ones.
    ASSERT_TRUE(CScScoreHeadPlay::IsValidQuarterTicks(960));
    score.GetHeadPlay()->SetQuarterDeltaTime(960);
    const int quarter = score.GetNoteTicks(3, 0);
    ASSERT_EQ(quarter, 960);
    struct Case
    {
        const char* choice;
        int quarters2; // time in half quarters
        bool added;
    };
    // Every quarter (3), every half (1) or every dotted quarter (2); the bar's start always.
    const Case cases[] = {{"3-0", 3, false}, {"2-0", 3, true}, {"1-0", 2, false}, {"1-0", 4, true},
                          {"3-0", 2, true},  {"5-0", 0, true}, {"5-0", 2, false}};
    for (const Case& c : cases) {
        Bar(0)->DeleteAllSubObjects();
        CScStem* chord = ChordOfKeys(Bar(0), c.quarters2 * quarter / 2, {60, 64, 67});
        CMString choice(QString::fromLatin1(c.choice));
        EXPECT_EQ(chord->AddChordSymbol(&choice), c.added) << c.choice << " at " << c.quarters2;
        bool found = false;
        for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* symbol = qobject_cast<CScChordSymbolMsg*>(sub)) {
                found = true;
                EXPECT_EQ(symbol->GetRootKeyChar(), 'C');
            }
        }
        EXPECT_EQ(found, c.added);
    }
    // Two heads never make a chord symbol.
    Bar(0)->DeleteAllSubObjects();
    CMString choice(QStringLiteral("3-0"));
    EXPECT_FALSE(ChordOfKeys(Bar(0), 0, {60, 64})->AddChordSymbol(&choice));
}

TEST_F(ChordNamingTest, TheOnceABarChoiceNamesEachChordOnlyOnceInItsBar)
{
    const int quarter = score.GetNoteTicks(3, 0);
    struct Case
    {
        const char* choice;
        bool secondC;
    };
    for (const Case& c : {Case{"3-1", false}, Case{"3-0", true}}) {
        Bar(0)->DeleteAllSubObjects();
        CMString choice(QString::fromLatin1(c.choice));
        EXPECT_TRUE(ChordOfKeys(Bar(0), 0, {60, 64, 67})->AddChordSymbol(&choice)) << c.choice;
        EXPECT_EQ(ChordOfKeys(Bar(0), quarter, {60, 64, 67})->AddChordSymbol(&choice), c.secondC) << c.choice;
        // Another chord is named whatever the choice.
        EXPECT_TRUE(ChordOfKeys(Bar(0), 2 * quarter, {60, 63, 67})->AddChordSymbol(&choice)) << c.choice;
    }
}

} // namespace

namespace {

// The accidental glyph of note input on the page of a chord C sharp (a sharp against C major).
class AccidentalGlyphTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        CreateStringTableRegistry();
        chord = AddChord(Bar(1), 0, 3, {42});
        head = chord->GetFirstNoteHead();
        head->SetMIDIKey(73);
        head->SetVarietyShow(true);
        chord->ArrangeVarieties();
        ASSERT_EQ(head->CalcVarietyKind(true), 1);
        auto* page = qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage));
        glyph = new CScVarietyMsg(page);
        score.SetEditStatusObject(glyph);
    }
    void TearDown() override
    {
        score.SetEditStatusObject(nullptr);
        delete glyph;
        NotesTest::TearDown();
    }
    QPoint OnHead() { return PagePointOf(head); }

    CScStem* chord = nullptr;
    CScNoteHead* head = nullptr;
    CScVarietyMsg* glyph = nullptr;
};

TEST_F(AccidentalGlyphTest, AClickWithTheAccidentalAHeadShowsTakesItAwayInOneStep)
{
    glyph->SetVarietyKind(1);
    const int undoBefore = score.GetActionManager()->GetActionCount();
    QPoint at = OnHead();
    ASSERT_TRUE(glyph->MouseDown(nullptr, &at, 0));
    EXPECT_EQ(head->CalcVarietyKind(true), 0);
    EXPECT_EQ(head->GetMIDIKey(), 72) << "the step sounds as C major has it";
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), undoBefore + 1);
    ASSERT_FALSE(LoadTableString(4, 37).IsEmpty());
    EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(undoBefore + 1)),
              QString(LoadTableString(4, 37)));

    score.GetActionManager()->Undo();
    EXPECT_EQ(head->GetMIDIKey(), 73);
    EXPECT_EQ(head->CalcVarietyKind(true), 1);

    // Another accidental replaces it; a click beside every head changes nothing and records nothing.
    glyph->SetVarietyKind(2);
    ASSERT_TRUE(glyph->MouseDown(nullptr, &at, 0));
    EXPECT_EQ(head->GetMIDIKey(), 71);
    EXPECT_EQ(head->CalcVarietyKind(true), 2);
    const int count = score.GetActionManager()->GetActionCount();
    QPoint away = at + QPoint(0, 20 * LineSpace());
    EXPECT_FALSE(glyph->MouseDown(nullptr, &away, 0));
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), count);
}

TEST_F(AccidentalGlyphTest, AHeadOfADrumStaffKeepsItsInstrumentAndTheClickRecordsNothing)
{
    upper->SetStaffType(CScStaff::kTypeDrum1, false);
    ASSERT_TRUE(head->IsOnDrumStaff());
    glyph->SetVarietyKind(2);
    const int count = score.GetActionManager()->GetActionCount();
    QPoint at = OnHead();
    EXPECT_FALSE(glyph->MouseDown(nullptr, &at, 0));
    EXPECT_EQ(head->GetMIDIKey(), 73);
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), count);
}

TEST_F(AccidentalGlyphTest, ADefaultGlyphWritesNoTagsOfItsOwn)
{
    CScVarietyMsg plain(nullptr);
    CScObject base(nullptr);
    EXPECT_EQ(OwnProperties(&plain), OwnProperties(&base));
    plain.SetVarietyKind(5);
    plain.SetVarietyParenthKind(3);
    const QByteArray bytes = OwnProperties(&plain);
    CScVarietyMsg read(nullptr);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    while (!buffer.atEnd()) {
        char tag = 0;
        ASSERT_TRUE(buffer.getChar(&tag));
        ASSERT_TRUE(read.ReadProperty(&buffer, tag, nullptr)) << int(tag);
    }
    EXPECT_EQ(read.GetVarietyKind(), 5);
    EXPECT_EQ(read.GetVarietyParenthKind(), 3);
}

} // namespace
