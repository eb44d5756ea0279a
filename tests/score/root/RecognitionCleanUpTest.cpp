// The passes that clean a score fresh from recognition: hyphens read as syllables, stray strokes read as
// words beside bars, empty page texts, unset staff names and long rests that stand for several bars.
#include "ScoreWalksFixture.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// Most tests here work on m_score, a fresh score of one staff and six bars; tests that need
// several staves, or a fresh score for each row of a table, build their own. The static helpers
// put recognised material straight into an object's list, so a test controls both its place and
// its order there.
class RecognitionCleanUpTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        // GoogleTest runs just the most derived SetUp, so the base fixture has to be set up by
        // hand, and before the score is built.
        ScoreWalksTest::SetUp();
        m_score = kit::MakeNewScore({"Voice"}, 6);
        // A fatal failure in SetUp keeps the test body from running, so the page tests use
        // GetFirstPageWithSystem() without checking it for null again.
        ASSERT_NE(m_score->GetFirstPageWithSystem(), nullptr);
    }

    // The index counts from 0, so Bar(1) is the second bar of the single staff.
    CScBar* Bar(int index) { return m_score->GetStaffAt(0)->GetBarAt(index); }

    // Verses count from 0. The lyric goes to the end of the bar's list, so the order of the calls
    // is the order in which JoinHyphenLyrics meets the syllables and LyricTexts returns them.
    static CScLyricMsg* AddLyric(CScBar* bar, const QString& text, short verse, int x, int y)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetText(text);
        lyric->SetVerse(verse);
        lyric->SetPosX(x);
        lyric->SetPosY(y);
        bar->AddSubObject(lyric);
        return lyric;
    }

    // The list is taken as a plain CScObject so that bars and pages can both be passed, but the
    // static_cast is unchecked: the argument must really be a CScObjectList. The text gets no
    // position here; tests that depend on its place set it afterwards.
    static CScTextMsg* AddText(CScObject* list, const QString& text, int kind)
    {
        auto* message = new CScTextMsg(list);
        message->SetKind(static_cast<unsigned char>(kind));
        message->SetText(CMString(text));
        static_cast<CScObjectList*>(list)->AddSubObject(message);
        return message;
    }

    // Reads the lyrics back in list order and passes over the chords and texts that share the
    // bar's list. Comparing the whole list shows in one check what was joined, what was removed
    // and what kept its place.
    static QStringList LyricTexts(CScBar* bar)
    {
        QStringList texts;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                texts.append(lyric->GetText());
        }
        return texts;
    }

    // Owns the whole score. The bars, pages and messages that tests hold as raw pointers belong to
    // its tree and must not be used after it is gone.
    std::unique_ptr<CScScore> m_score;
};

// ---- hyphens

struct HyphenCase
{
    const char* name;
    QString hyphen;
    int beforeY; // the hyphen stands at y 100
    // The hyphen and the syllable after it are in verse 0, so a 1 here puts the syllable before
    // the hyphen in a different verse.
    short beforeVerse;
    int afterY;
    QStringList expected;
};

// A suite of its own, so that the hyphen cases are instantiated for this test alone while it still
// uses the helpers of the shared fixture.
class HyphenJoinTest : public RecognitionCleanUpTest, public ::testing::WithParamInterface<HyphenCase>
{
};

TEST_P(HyphenJoinTest, ALoneHyphenJoinsTheSyllableBeforeItOfItsVerse)
{
    const HyphenCase& c = GetParam();
    CScBar* bar = Bar(1);
    AddChord(bar, 0);
    AddChord(bar, 480);
    AddLyric(bar, QStringLiteral("Hal"), c.beforeVerse, 40, c.beforeY);
    // The list order is syllable, hyphen, syllable. With beforeY 140 and afterY 96 the hyphen is
    // 40 units from "Hal" and 4 from "lo", yet the result is "Hal -": order and verse decide, not
    // the vertical distance.
    AddLyric(bar, c.hyphen, 0, 120, 100);
    AddLyric(bar, QStringLiteral("lo"), 0, 200, c.afterY);
    m_score->JoinHyphenLyrics();
    EXPECT_EQ(LyricTexts(bar), c.expected);
}

// A joined hyphen is written as a space and a plain "-", even when the full-width U+FF0D was read.
// Where the syllable before is of another verse, the hyphen stays a lyric by itself and is not
// handed on to "lo". The lambda turns the case name into part of the test name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HyphenJoinTest,
    ::testing::Values(HyphenCase{"BeforeIsNearer",
                                 QStringLiteral("-"),
                                 100,
                                 0,
                                 130,
                                 {QStringLiteral("Hal -"), QStringLiteral("lo")}},
                      HyphenCase{"AfterIsNearerAndTheOneBeforeStillTakesIt",
                                 QStringLiteral("-"),
                                 140,
                                 0,
                                 96,
                                 {QStringLiteral("Hal -"), QStringLiteral("lo")}},
                      HyphenCase{"EqualDistanceTakesTheEarlier",
                                 QStringLiteral("-"),
                                 90,
                                 0,
                                 110,
                                 {QStringLiteral("Hal -"), QStringLiteral("lo")}},
                      HyphenCase{"FullWidthHyphen",
                                 QString(QChar(0xFF0D)),
                                 100,
                                 0,
                                 130,
                                 {QStringLiteral("Hal -"), QStringLiteral("lo")}},
                      HyphenCase{"NearerInAnotherVerseKeepsTheHyphen",
                                 QStringLiteral("-"),
                                 100,
                                 1,
                                 130,
                                 {QStringLiteral("Hal"), QStringLiteral("-"), QStringLiteral("lo")}},
                      HyphenCase{"TwoCharactersAreNoHyphen",
                                 QStringLiteral("--"),
                                 100,
                                 0,
                                 130,
                                 {QStringLiteral("Hal"), QStringLiteral("--"), QStringLiteral("lo")}}),
    [](const ::testing::TestParamInfo<HyphenCase>& info) { return std::string(info.param.name); });

// Two verses under the same notes: the bar holds their syllables mixed, the second verse's "wo" between the
// first verse's "fal" and its hyphen, and the first verse's "len" after.
TEST_F(RecognitionCleanUpTest, AHyphenJoinsTheSyllableBeforeItOfItsOwnVerse)
{
    CScBar* bar = Bar(1);
    AddChord(bar, 0);
    AddChord(bar, 480);
    AddLyric(bar, QStringLiteral("fal"), 0, 40, 104);
    AddLyric(bar, QStringLiteral("wo"), 1, 40, 130);
    // The lyric directly before this hyphen in the list is "wo" of verse 1. The search has to step
    // back over it to "fal", although "fal" stands 4 units lower than the hyphen.
    AddLyric(bar, QStringLiteral("-"), 0, 120, 100);
    AddLyric(bar, QStringLiteral("len"), 0, 200, 100);
    AddLyric(bar, QStringLiteral("hin"), 1, 200, 130);
    m_score->JoinHyphenLyrics();
    EXPECT_EQ(LyricTexts(bar), (QStringList{QStringLiteral("fal -"), QStringLiteral("wo"),
                                            QStringLiteral("len"), QStringLiteral("hin")}));
}

// A dash of several hyphens under a long note: the syllable before it carries one hyphen on, the others go.
TEST_F(RecognitionCleanUpTest, ARunOfHyphensJoinsTheSyllableBeforeItOnce)
{
    CScBar* bar = Bar(1);
    AddChord(bar, 0);
    AddChord(bar, 480);
    AddLyric(bar, QStringLiteral("Sleep,"), 0, 40, 100);
    // The first hyphen turns the syllable into "Sleep, -". The other two find a syllable that
    // already carries one and are dropped; appending them as well would give "Sleep, - - -".
    for (int x : {90, 120, 150})
        AddLyric(bar, QStringLiteral("-"), 0, x, 100);
    AddLyric(bar, QStringLiteral("sleep,"), 0, 200, 100);
    m_score->JoinHyphenLyrics();
    EXPECT_EQ(LyricTexts(bar), (QStringList{QStringLiteral("Sleep, -"), QStringLiteral("sleep,")}));
}

// There is no hyphen in this bar: JoinHyphenLyrics also sets the time positions of the syllables,
// and that part of its work is tested alone here.
TEST_F(RecognitionCleanUpTest, ASyllableTakesTheTimeOfTheNoteUnderIt)
{
    CScBar* bar = Bar(2);
    AddChord(bar, 0);
    CScStem* second = AddChord(bar, 960);
    CScLyricMsg* lyric = AddLyric(bar, QStringLiteral("la"), 0, 0, 100);
    // The x is taken from the laid-out chord, since the layout decides where time 960 stands in
    // the bar.
    lyric->SetPosX(second->GetPosX());
    m_score->JoinHyphenLyrics();
    EXPECT_EQ(lyric->GetTimePosition(), 960);
}

// ---- stray strokes beside bars of staff-line kind 2

TEST(DiscardableTextTest, StrokesAndWordsGoDynamicsAndChordNamesStay)
{
    // Empty text and text of nothing but white space can go, as can ordinary words. A dynamic is
    // still known with a space inside it ("m f"), and a chord name with a bass note after a slash
    // ("G/B"). "mff" looks like a dynamic but is not accepted as one, so it goes.
    const struct
    {
        const char* text;
        bool discardable;
    } cases[] = {
        {"I", true},    {"l", true},     {"|", true},    {"!", true},   {"", true},     {" \t ", true},
        {"word", true}, {"Allegro", true}, {"mf", false}, {"m f", false}, {"pp", false}, {"sf", false},
        {"Am7", false}, {"G/B", false},  {"mff", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScScore::IsDiscardableText(QString::fromUtf8(c.text)), c.discardable) << c.text;
}

// Distances are given in line spaces, the unit of the limits under test, so the cases hold
// whatever size the staff is laid out in.
struct StrayCase
{
    const char* name;
    const char* text;
    int spacesRight; // from the bar's right edge, in line spaces
    int spacesDown;  // from the bar's position, in line spaces
    // The kind given to the bar before the pass runs; texts are taken from beside bars of kind 2
    // and left beside the bar of kind 0.
    int lineKind;
    bool removed;
};

class StrayTextTest : public RecognitionCleanUpTest, public ::testing::WithParamInterface<StrayCase>
{
};

TEST_P(StrayTextTest, WordsBesideABarOfLineKindTwoGoUnlessTheyAreDynamicsOrChordNames)
{
    const StrayCase& c = GetParam();
    CScBar* bar = Bar(2);
    bar->SetStaffLineKind(c.lineKind);
    const int space = bar->GetLineSpace();
    // With a line space of 0 all the distances would collapse onto one point and the cases would
    // no longer differ.
    ASSERT_GT(space, 0);
    CScTextMsg* text = AddText(bar, QString::fromUtf8(c.text), 1);
    // Place the text by its absolute position relative to the bar's.
    const CMRect rect = bar->GetAbsoluteRect();
    // Negative values of spacesDown lead upwards: the case {2, -8} stands two spaces right of the
    // bar's right edge and eight spaces above its position.
    const int wantX = rect.right() + c.spacesRight * space;
    const int wantY = bar->GetAbsolutePos().y() + c.spacesDown * space;
    // SetPosX and SetPosY are relative to the parent. With both at 0 the absolute position is the
    // parent's origin for this text, and subtracting that from the wanted point gives the relative
    // position to set.
    text->SetPosX(0);
    text->SetPosY(0);
    const CMPoint origin = text->GetAbsolutePos();
    text->SetPosX(wantX - origin.x());
    text->SetPosY(wantY - origin.y());
    // Confirms the conversion, so that a later failure speaks of the pass and not of a misplaced
    // text.
    ASSERT_EQ(text->GetAbsolutePos(), CMPoint(wantX, wantY));
    // A second bar of kind 2 holds a stroke that could be discarded by its wording, but 20 line
    // spaces above. It must outlive every case, which shows that the kind of the bar does not
    // suffice without nearness.
    CScBar* other = Bar(4);
    other->SetStaffLineKind(2);
    CScTextMsg* far = AddText(other, QStringLiteral("I"), 1);
    far->SetPosY(-20 * space);

    // Nearness is geometry alone: it holds for "mf" and for the bar of kind 0 too, though neither
    // text is removed. Both limits are inclusive, so 2 spaces beside and 8 above still count as at
    // the bar.
    ASSERT_TRUE(m_score->IsTextAtBar(text, bar) ==
                (qAbs(c.spacesRight) <= 2 && qAbs(c.spacesDown) <= 8));
    m_score->RemoveStrayTexts();
    // A negative index means that the object is no longer in the list.
    EXPECT_EQ(bar->GetSubObjectIndex(text) < 0, c.removed);
    EXPECT_GE(other->GetSubObjectIndex(far), 0);
}

// The cases come in pairs around each limit: 2 spaces beside goes and 3 stays, 8 spaces away goes
// and 9 stays. The last case is a stroke near enough to go, kept because its bar is of another
// line kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrayTextTest,
    ::testing::Values(StrayCase{"StrokeBesideTheBar", "I", 1, 0, 2, true},
                      StrayCase{"BarLineStroke", "|", 0, 3, 2, true},
                      StrayCase{"WordEightSpacesAbove", "xq", 2, -8, 2, true},
                      StrayCase{"DynamicStays", "mf", 1, 0, 2, false},
                      StrayCase{"ChordNameStays", "Am7", 1, 0, 2, false},
                      StrayCase{"ThreeSpacesBesideStays", "I", 3, 0, 2, false},
                      StrayCase{"NineSpacesBelowStays", "I", 0, 9, 2, false},
                      StrayCase{"OtherLineKindStays", "I", 1, 0, 0, false}),
    [](const ::testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

TEST_F(RecognitionCleanUpTest, APageTextFindsTheBarOfLineKindTwoBesideIt)
{
    CScBar* bar = Bar(3);
    bar->SetStaffLineKind(2);
    const int space = bar->GetLineSpace();
    CScPage* page = m_score->GetFirstPageWithSystem();
    // One space left of the bar and four above it, well within the limits of two and eight, so the
    // nearness of the text is not in doubt.
    const CMPoint want(bar->GetAbsoluteRect().left() - space, bar->GetAbsolutePos().y() - 4 * space);
    QList<CScTextMsg*> texts;
    // Both texts get the same spot, so their wording is all that can make their fates differ.
    for (const char* word : {"I", "mf"}) {
        CScTextMsg* text = AddText(page, QString::fromUtf8(word), 0);
        text->SetPosX(0);
        text->SetPosY(0);
        const CMPoint origin = text->GetAbsolutePos();
        text->SetPosX(want.x() - origin.x());
        text->SetPosY(want.y() - origin.y());
        texts.append(text);
    }
    // A text in the page's list has no bar as its parent, so the bar has to be found from its
    // position before the line kind can be looked at.
    ASSERT_EQ(m_score->FindBarNearText(texts[0]), bar);
    m_score->RemoveStrayTexts();
    EXPECT_LT(page->GetSubObjectIndex(texts[0]), 0);
    EXPECT_GE(page->GetSubObjectIndex(texts[1]), 0);
}

TEST_F(RecognitionCleanUpTest, AStrayLyricGoesLikeAText)
{
    CScBar* bar = Bar(1);
    bar->SetStaffLineKind(2);
    // Lyrics are judged by the same wording rules as texts: the stroke "l" goes, while "ff" is a
    // dynamic and stays even though it was read as a syllable.
    CScLyricMsg* stroke = AddLyric(bar, QStringLiteral("l"), 0, 10, 0);
    CScLyricMsg* word = AddLyric(bar, QStringLiteral("ff"), 0, 10, 0);
    ASSERT_TRUE(m_score->IsTextAtBar(stroke, bar));
    m_score->RemoveStrayTexts();
    EXPECT_LT(bar->GetSubObjectIndex(stroke), 0);
    EXPECT_GE(bar->GetSubObjectIndex(word), 0);
}

// ---- empty page texts and staff names

TEST_F(RecognitionCleanUpTest, EmptyPageTextsGoAndTextsOfSpacesStay)
{
    CScPage* page = m_score->GetFirstPageWithSystem();
    // Empty means without a single character here. The text of three spaces stays, unlike in
    // IsDiscardableText, where white space alone counts as discardable. The kind matters as well:
    // the text of kind 2 is just as empty as this one and stays.
    CScTextMsg* empty = AddText(page, QString(), 3);
    CScTextMsg* spaces = AddText(page, QStringLiteral("   "), 0);
    CScTextMsg* title = AddText(page, QStringLiteral("Lied"), 3);
    CScTextMsg* comment = AddText(page, QString(), 2);
    m_score->RemoveEmptyTexts();
    EXPECT_LT(page->GetSubObjectIndex(empty), 0);
    EXPECT_GE(page->GetSubObjectIndex(spaces), 0);
    EXPECT_GE(page->GetSubObjectIndex(title), 0);
    // Comments are not page texts of the recognition.
    EXPECT_GE(page->GetSubObjectIndex(comment), 0);
}

struct StaffNameCase
{
    const char* name;
    QString secondName; // of the first staff; the second staff starts without any name
    int firstStaffNames;
    // The value expected from GetShowStaffName afterwards: 1 when no second name with text is
    // left, 3 when there is one.
    unsigned char mode;
};

class StaffNameFixTest : public RecognitionCleanUpTest, public ::testing::WithParamInterface<StaffNameCase>
{
};

TEST_P(StaffNameFixTest, EmptySecondNamesGoMissingNamesAreAddedAndTheModeFollowsRealSecondNames)
{
    const StaffNameCase& c = GetParam();
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute", "Oboe"}, 4);
    const CMString empty;
    CMString abbreviation;
    CScStaff* first = score->GetStaffAt(0);
    CScStaff* second = score->GetStaffAt(1);
    // Deleting the name at index 0 moves the next one up, so the loop ends once the list is empty.
    // The second staff must start without a name, so that the one found later can only come from
    // the pass.
    while (second->GetStaffNameCount() > 0)
        second->GetStaffNameAt(0)->Delete(false);
    // Whatever names a new score brings, the first staff is cut down to its main name, or given
    // one if it has none. Adding the second name then makes exactly two, which the assertions
    // below make sure of.
    first->RemoveExtraStaffNames();
    if (first->GetStaffNameCount() == 0)
        first->AddStaffName(CMString(QStringLiteral("Flute")), empty, empty, empty, 0, 0, abbreviation, 0);
    first->AddStaffName(CMString(c.secondName), empty, empty, empty, 0, 0, abbreviation, 0);
    ASSERT_EQ(first->GetStaffNameCount(), 2);
    ASSERT_EQ(second->GetStaffNameCount(), 0);

    score->FixRecognisedStaffNames();
    EXPECT_EQ(first->GetStaffNameCount(), c.firstStaffNames);
    // The added name is a blank one: the staff gets an entry but no invented text.
    ASSERT_EQ(second->GetStaffNameCount(), 1);
    EXPECT_TRUE(second->GetStaffNameAt(0)->GetFullName(0).isEmpty());
    EXPECT_EQ(score->GetHeadView()->GetShowStaffName(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaffNameFixTest,
                         ::testing::Values(StaffNameCase{"EmptySecondName", QString(), 1, 1},
                                           StaffNameCase{"RealSecondName", QStringLiteral("Fl."), 2, 3}),
                         [](const ::testing::TestParamInfo<StaffNameCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RecognitionCleanUpTest, LyricsAboveTheStaffBecomeTextsAndLyricsBelowStay)
{
    CScBar* bar = Bar(2);
    const int space = bar->GetLineSpace();
    const int top = bar->GetAbsolutePos().y();
    // Read syllables stand where they were found (their own y) until their verse lines are fitted.
    const auto place = [&](CScLyricMsg* lyric, int y) {
        // The lyric's y counts from the bar's position, so the absolute y has to be reduced by the
        // bar's top before it is set.
        lyric->SetPosY(y - top);
        // The qualified call reads the y stored by the base class, without going through any
        // override in CScLyricMsg.
        ASSERT_EQ(top + lyric->CScObject::GetPosY(), y);
    };
    place(AddLyric(bar, QStringLiteral("rit."), 0, 10, 0), top - 3 * space);
    place(AddLyric(bar, QStringLiteral("dolce"), 0, 200, 0), top - space);
    place(AddLyric(bar, QStringLiteral("Ah"), 0, 10, 0), top + 8 * space);
    // A tenuto read as a hyphen over the staff is neither a syllable nor a text.
    place(AddLyric(bar, QStringLiteral("-"), 0, 120, 0), top - 2 * space);
    m_score->ConvertLyricsAboveStaves();
    // "rit.", "dolce" and the hyphen stood 3, 1 and 2 line spaces above the bar's top and have
    // left the lyrics. The two words return below as texts of kind 0; the hyphen appears in
    // neither list.
    EXPECT_EQ(LyricTexts(bar), QStringList{QStringLiteral("Ah")});
    QStringList texts;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
            EXPECT_EQ(text->GetKind(), 0);
            EXPECT_LT(text->GetAbsolutePos().y(), top);
            texts.append(text->GetText());
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("rit."), QStringLiteral("dolce")}));
    // The conversion must leave nothing selected behind.
    EXPECT_EQ(m_score->GetSelect()->GetSelectedCount(), 0);
}

// ---- chord symbols, voice tables and texts under rehearsal marks

TEST_F(RecognitionCleanUpTest, AChordSymbolTakesTheTimeOfTheNoteUnderIt)
{
    CScBar* bar = Bar(3);
    AddChord(bar, 0);
    CScStem* second = AddChord(bar, 1440);
    auto* symbol = new CScChordSymbolMsg(bar);
    bar->AddSubObject(symbol);
    // Two units off the note's x, so the pass must accept a note that is near and cannot rely on
    // equal positions.
    symbol->SetPosX(second->GetPosX() + 2);
    m_score->SnapChordSymbolsToNotes();
    EXPECT_EQ(symbol->GetTimePosition(), 1440);
}

TEST_F(RecognitionCleanUpTest, VoiceTablesAreRecomputedForEveryShownBar)
{
    CScBar* bar = Bar(4);
    AddChord(bar, 0);
    bar->UpdateVoiceInfo(true);
    // The expected value comes from a direct update of the same bar. It must not be 0, otherwise a
    // table left cleared could pass for one computed again.
    const unsigned char expected = bar->GetVoiceInfo(1);
    ASSERT_NE(expected, 0);
    bar->ClearVoiceInfo();
    m_score->UpdateAllVoiceInfo();
    EXPECT_EQ(bar->GetVoiceInfo(1), expected);
}

// ---- voices

struct VoiceGapCase
{
    QVector<int> quarters; // the times of voice 1's quarter chords in a bar of 4/4
    // The form VoiceLine writes: n for a note, r for a shown rest, h for a hidden one, then the
    // time, a slash and the note value, with 1 a whole, 2 a half, 3 a quarter and a dot for a
    // dotted value. "r480/2." is a dotted half rest from 480 to the bar's end at 1920.
    std::string expected;
};

TEST_F(RecognitionCleanUpTest, AVoiceGetsRestsForTheTimeItsNotesLeaveOpenBeforeBetweenAndAfterThem)
{
    // A quarter lasts 480, so a lone chord at 480 leaves 0 to 480 open before it, a quarter rest,
    // and 960 to 1920 after it, a half rest. Chords at 0 and 1440 leave 960 between them, again
    // one half rest.
    const QVector<VoiceGapCase> cases = {
        {{480}, "r0/3 n480/3 r960/2"},
        {{0, 1440}, "n0/3 r480/2 n1440/3"},
        {{0}, "n0/3 r480/2."},
        {{960, 1440}, "r0/2 n960/3 n1440/3"},
        {{0, 480, 960, 1440}, "n0/3 n480/3 n960/3 n1440/3"},
    };
    for (const VoiceGapCase& test : cases) {
        std::unique_ptr<CScScore> score = kit::MakeNewScore({"Voice"}, 1);
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        for (int time : test.quarters)
            AddChord(bar, time);
        // Voice 2 holds a single quarter and so has three quarters open. It must stay that way, as
        // the call names voice 1.
        AddChord(bar, 0, {4}, 2);
        // The return value tells whether rests were added; four quarters fill the bar and give
        // false.
        EXPECT_EQ(bar->FillGapsWithRests(1), test.quarters.size() < 4) << test.expected;
        EXPECT_EQ(VoiceLine(bar, 1), test.expected);
        EXPECT_EQ(VoiceLine(bar, 2), "n0/3") << "another voice is not filled";
    }
}

TEST_F(RecognitionCleanUpTest, AVoiceIsNotFilledInTheScanLayoutWhereTimesAreReadFromPlaces)
{
    CScBar* bar = Bar(0);
    AddChord(bar, 480);
    // The mode is shared by the whole program, so it is set back right after the call. Left at
    // kScan it would carry over into the checks below and the tests that follow.
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_FALSE(bar->FillGapsWithRests(1));
    ApplicationMode::Set(ApplicationMode::kNotation);
    EXPECT_EQ(VoiceLine(bar, 1), "n480/3");
}

TEST_F(RecognitionCleanUpTest, AVoiceWithoutNotesOrOfAWholeRestIsNotFilled)
{
    CScBar* bar = Bar(0);
    // A whole rest at 0 fills voice 1, while voice 2 has nothing from which gaps could be
    // measured. Both calls return false and add nothing.
    AddRest(bar, 0, 1);
    EXPECT_FALSE(bar->FillGapsWithRests(1));
    EXPECT_FALSE(bar->FillGapsWithRests(2));
    EXPECT_EQ(VoiceLine(bar, 1), "r0/1");
    EXPECT_EQ(VoiceLine(bar, 2), "");
}

struct VoiceCleanUpCase
{
    const char* name;
    QVector<int> voice1; // quarter chords
    QVector<int> voice2; // quarter chords
    int restAt;          // a quarter rest of voice 1, or -1
    bool restShown;
    std::string expected1;
    std::string expected2;
    // Defaults to false, so rows without such a rest can leave it out.
    bool holdsSilence = false; // the hidden rest is one recognition held the voice's silence with
};

TEST_F(RecognitionCleanUpTest, TheCleanUpTakesHiddenRestsFromAVoiceThatHoldsMoreThanItsBarOnly)
{
    // The bar holds 1920. Four quarters and a rest make 2400, so the hidden rest is taken out and
    // 1920 remains. Three quarters and a hidden rest make exactly 1920, and the rest stays. In the
    // last row the voice comes to 2400 as well, but the rest holds a silence recognition read, so
    // it is kept and the voice remains overfull.
    const QVector<VoiceCleanUpCase> cases = {
        {"overfull with a hidden rest", {0, 480, 960, 1440}, {}, 1920, false, "n0/3 n480/3 n960/3 n1440/3", ""},
        {"overfull with a shown rest", {0, 480, 960, 1440}, {}, 1920, true,
         "n0/3 n480/3 n960/3 n1440/3 r1920/3", ""},
        {"full with a hidden rest", {0, 480, 1440}, {}, 960, false, "n0/3 n480/3 h960/3 n1440/3", ""},
        {"short beside a full voice", {0, 480, 960, 1440}, {480}, -1, false, "n0/3 n480/3 n960/3 n1440/3",
         "n480/3"},
        {"overfull holding recognition's silence", {0, 480, 1440, 1920}, {}, 960, false,
         "n0/3 n480/3 h960/3 n1440/3 n1920/3", "", true},
    };
    ApplicationMode::Set(ApplicationMode::kScan);
    for (const VoiceCleanUpCase& test : cases) {
        std::unique_ptr<CScScore> score = kit::MakeNewScore({"Voice"}, 1);
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        // Chords and the rest are added in one walk through the times, so that the rest stands in
        // its place between the chords in the bar's list. The walk includes 1920, the end of a 4/4
        // bar, where anything placed makes the voice overfull.
        for (int time = 0; time <= 1920; time += 480) {
            if (test.voice1.contains(time))
                AddChord(bar, time);
            if (time == test.restAt) {
                CScRest* rest = AddRest(bar, time);
                rest->SetVisible(test.restShown);
                rest->SetHoldsSilence(test.holdsSilence);
            }
        }
        for (int time : test.voice2)
            AddChord(bar, time, {2}, 2);
        score->CleanUpRecognisedScore(false);
        EXPECT_EQ(VoiceLine(bar, 1), test.expected1) << test.name;
        EXPECT_EQ(VoiceLine(bar, 2), test.expected2) << test.name;
        // The stored voice states must match what the notes give after rests were taken out, for
        // the empty second voice too.
        for (unsigned char v = 1; v <= 2; ++v)
            EXPECT_EQ(bar->GetVoiceInfo(v), bar->VoiceInfoFromNotes(v)) << test.name << ": the states follow";
    }
    ApplicationMode::Set(ApplicationMode::kNotation);
}

// Laid out again from a bar, as the eraser asks, the system leaves the score's voices tidied as an opened
// file has them.
TEST_F(RecognitionCleanUpTest, ASystemLaidOutAgainFromABarTakesHiddenRestsFromAnOverfullVoice)
{
    struct Case
    {
        const char* name;
        bool restShown;
        std::string expected;
    } cases[] = {
        {"hidden", false, "n0/3 n480/3 n960/3 n1440/3"},
        {"shown", true, "n0/3 n480/3 n960/3 n1440/3 r1920/3"},
    };
    for (const Case& test : cases) {
        std::unique_ptr<CScScore> score = kit::MakeNewScore({"Voice"}, 1);
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        // Four quarters fill the bar to 1920, and the rest added below at that time is what makes
        // the voice too long.
        for (int time = 0; time < 1920; time += 480)
            AddChord(bar, time);
        AddRest(bar, 1920)->SetVisible(test.restShown);
        bar->UpdateVoiceInfo(true);
        auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
        ASSERT_NE(system, nullptr);
        system->Relayout(bar->GetBarNo());
        EXPECT_EQ(VoiceLine(bar, 1), test.expected) << test.name;
    }
}

TEST_F(RecognitionCleanUpTest, APageTextReadInsideARehearsalMarkGoesAndOneBesideItStays)
{
    CScBar* bar = Bar(1);
    // The mark itself belongs to the guide bar in the part list. The staff's bar holds an alias
    // that refers to it through SetOriginalMsg, and the alias is what has a position on the page
    // to compare texts with.
    auto* mark = new CScRehearsalMark(m_score->GetPartList()->GetGuideBarAt(1));
    m_score->GetPartList()->GetGuideBarAt(1)->AddSubObject(mark);
    auto* alias = new CScGuideMsgAlias(bar);
    alias->SetOriginalMsg(mark);
    bar->AddSubObject(alias);
    CScPage* page = m_score->GetFirstPageWithSystem();
    const auto placeAt = [&](CScTextMsg* text, CMPoint want) {
        text->SetPosX(0);
        text->SetPosY(0);
        const CMPoint origin = text->GetAbsolutePos();
        text->SetPosX(want.x() - origin.x());
        text->SetPosY(want.y() - origin.y());
        ASSERT_EQ(text->GetAbsolutePos(), want);
    };
    const CMPoint at = alias->GetAbsolutePos();
    CScTextMsg* inside = AddText(page, QStringLiteral("A"), 0);
    // One unit inside the alias on both axes, while the other text starts 200 units to its right
    // and must stay.
    placeAt(inside, CMPoint(at.x() + 1, at.y() + 1));
    CScTextMsg* beside = AddText(page, QStringLiteral("Andante"), 0);
    placeAt(beside, CMPoint(at.x() + 200, at.y()));
    m_score->RemoveTextsUnderRehearsalMarks();
    EXPECT_LT(page->GetSubObjectIndex(inside), 0);
    EXPECT_GE(page->GetSubObjectIndex(beside), 0);
}

// Recognised texts anchored in the bar under a rehearsal mark, not yet drawn: those over the mark go
// whatever their kind, one beside it stays.
TEST_F(RecognitionCleanUpTest, BarTextsReadInsideARehearsalMarkGoAndOneBesideItStays)
{
    CScBar* bar = Bar(1);
    auto* mark = new CScRehearsalMark(m_score->GetPartList()->GetGuideBarAt(1));
    mark->SetText(QStringLiteral("B"), false);
    m_score->GetPartList()->GetGuideBarAt(1)->AddSubObject(mark);
    auto* alias = new CScGuideMsgAlias(bar);
    alias->SetOriginalMsg(mark);
    bar->AddSubObject(alias);
    // The points below are taken from the mark's rectangle widened by 2 on every side. The bar
    // number at left() + 1 and top() + 1 therefore stands one unit outside the mark's own corner
    // and must still go.
    CMRect area = alias->GetAbsoluteRect();
    area.InflateRect(2, 2);
    const auto placeAt = [&](CScTextMsg* text, CMPoint want) {
        text->SetPosX(0);
        text->SetPosY(0);
        const CMPoint origin = text->GetAbsolutePos();
        text->SetPosX(want.x() - origin.x());
        text->SetPosY(want.y() - origin.y());
        ASSERT_EQ(text->GetAbsolutePos(), want);
    };
    struct Case
    {
        const char* text;
        int kind;
        CMPoint at;
        bool removed;
    };
    const Case cases[] = {
        {"B", 1, area.CenterPoint(), true},
        {"12", CScTextMsg::kKindBarNumber, CMPoint(area.left() + 1, area.top() + 1), true},
        {"Coda", 1, CMPoint(area.right() + 40, area.top()), false},
    };
    // All texts are in place before the single pass runs, so they are judged together. They are
    // kept in the order of the cases, which lets one index serve both lists in the check.
    QList<CScTextMsg*> texts;
    for (const Case& c : cases) {
        texts.append(AddText(bar, QString::fromUtf8(c.text), c.kind));
        placeAt(texts.last(), c.at);
    }
    m_score->RemoveTextsUnderRehearsalMarks();
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(bar->GetSubObjectIndex(texts[i]) < 0, cases[i].removed) << cases[i].text;
}

// ---- long rests of the scan layout

TEST_F(RecognitionCleanUpTest, ALongRestMergingFourBarsBecomesFourRealBarsUnderOneLongRestOfFour)
{
    CScGuideBar* column = m_score->GetPartList()->GetGuideBarAt(1);
    // The rest starts out covering its own bar alone; the 4 set below is the number of bars that
    // the recognised rest stands for.
    column->MakeLongRest(1, true);
    CScLongRest* merged = column->GetLongRest();
    ASSERT_NE(merged, nullptr);
    merged->SetMergedBarCount(4);
    // Remembered by pointer, so that the check after the insertion proves that the same column
    // moved on and was not replaced.
    CScGuideBar* after = m_score->GetPartList()->GetGuideBarAt(2);

    m_score->ExpandMergedLongRests();

    // The rest already has one real bar, so four merged bars need three more: 6 + 3 = 9. The rest
    // stays at index 1, the new columns take 2 to 4, and the column from index 2 moves to 5.
    EXPECT_EQ(m_score->GetBarCount(), 9);
    CScLongRest* rest = m_score->GetPartList()->GetGuideBarAt(1)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetBarCount(), 4);
    // The merged count is used up by the expansion. At 0 the rest is left alone, so running the
    // pass again would not insert the bars a second time.
    EXPECT_EQ(rest->GetMergedBarCount(), 0);
    EXPECT_EQ(m_score->GetPartList()->GetGuideBarAt(1)->GetLongRestBarCount(), 4);
    // The bar that followed the rest now follows the three bars inserted under it.
    EXPECT_EQ(m_score->GetPartList()->GetGuideBarAt(5), after);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(m_score->GetPartList()->GetGuideBarAt(i)->GetLongRest(), nullptr) << i;
    // The staff must have gained the same bars as the part list, or columns and staff bars would
    // no longer match by index.
    EXPECT_EQ(m_score->GetStaffAt(0)->GetBarCount(), 9);
}

TEST_F(RecognitionCleanUpTest, ALongRestWithoutMergedBarsIsLeftAlone)
{
    CScGuideBar* column = m_score->GetPartList()->GetGuideBarAt(2);
    // A rest that already covers three real bars and has no merged ones: neither the number of
    // bars in the score nor the rest's own span may change.
    column->MakeLongRest(3, true);
    column->GetLongRest()->SetMergedBarCount(0);
    m_score->ExpandMergedLongRests();
    EXPECT_EQ(m_score->GetBarCount(), 6);
    EXPECT_EQ(column->GetLongRestBarCount(), 3);
}

// ---- verse lines

TEST_F(RecognitionCleanUpTest, VersesReadFarBelowTheirSystemAreStackedUnderTheStaff)
{
    CScSystemStaff* staff = Bar(0)->GetSuperSystemStaff();
    ASSERT_NE(staff, nullptr);
    CScLyricMsg* first = AddLyric(Bar(0), "Hal", 0, 10, 100);
    CScLyricMsg* stray = AddLyric(Bar(1), "lo", 0, 10, 140);
    // Verses 1 and 2 have their syllables in different bars. Their lines are still stacked
    // together, since a verse line runs through the system and not through one bar.
    CScLyricMsg* second = AddLyric(Bar(0), "Da", 1, 10, 20000);
    CScLyricMsg* third = AddLyric(Bar(1), "so", 2, 10, 20090);
    m_score->FitLyricVersePositions();
    const int staffHeight = staff->GetStaffHeight();
    // Verse 0 lies inside the system and keeps its line, which its stray syllable now shares.
    EXPECT_EQ(first->CScObject::GetPosY(), 100);
    EXPECT_EQ(stray->CScObject::GetPosY(), 100);
    // Verse 1 goes a staff height below it, verse 2 keeps the 90 units it was read below verse 1.
    EXPECT_EQ(second->CScObject::GetPosY(), 100 + staffHeight);
    EXPECT_EQ(third->CScObject::GetPosY(), 100 + staffHeight + 90);
}

TEST_F(RecognitionCleanUpTest, AFirstVerseReadFarBelowMovesToTheStaffHeight)
{
    CScSystemStaff* staff = Bar(0)->GetSuperSystemStaff();
    ASSERT_NE(staff, nullptr);
    // No verse above gives a line to measure from, so verse 0 itself goes to the staff height.
    // Verse 1 keeps the 20100 - 20000 = 100 units it was read below verse 0.
    CScLyricMsg* first = AddLyric(Bar(0), "Hal", 0, 10, 20000);
    CScLyricMsg* second = AddLyric(Bar(0), "Da", 1, 10, 20100);
    m_score->FitLyricVersePositions();
    EXPECT_EQ(first->CScObject::GetPosY(), staff->GetStaffHeight());
    EXPECT_EQ(second->CScObject::GetPosY(), staff->GetStaffHeight() + 100);
}

TEST_F(RecognitionCleanUpTest, AHiddenSystemStaffEndsTheVerseWalkOfItsSystem)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Voice", "Piano"}, 2);
    CScBar* upper = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* lower = score->GetStaffAt(1)->GetBarAt(0);
    ASSERT_TRUE(upper && lower && upper->GetSuperSystemStaff() && lower->GetSuperSystemStaff());
    // Hiding the upper staff stops the walk before it reaches the staff below, so the lyric there
    // keeps its y of 20000 although that staff is visible.
    upper->GetSuperSystemStaff()->SetVisible(false);
    CScLyricMsg* below = AddLyric(lower, "Hal", 0, 10, 20000);
    score->FitLyricVersePositions();
    EXPECT_EQ(below->CScObject::GetPosY(), 20000);
    // The same score with the upper staff shown again: the lyric now moves to the staff height,
    // which proves that the hidden staff held it back before.
    upper->GetSuperSystemStaff()->SetVisible(true);
    score->FitLyricVersePositions();
    EXPECT_EQ(below->CScObject::GetPosY(), lower->GetSuperSystemStaff()->GetStaffHeight());
}

} // namespace

namespace {

TEST(LongRestCopyTest, ACopyCoversAsManyBarsAndKeepsItsMergedCount)
{
    // The two counts differ from each other, so a copy that mixed them up or took over just one
    // would fail. Neither rest needs a score or a parent for this.
    CScLongRest source;
    source.SetBarCount(5);
    source.SetMergedBarCount(3);
    CScLongRest copy;
    copy.CopyData(&source);
    EXPECT_EQ(copy.GetBarCount(), 5);
    EXPECT_EQ(copy.GetMergedBarCount(), 3);
}

} // namespace
