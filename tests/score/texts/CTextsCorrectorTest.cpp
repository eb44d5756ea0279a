// Recognised words given another role: texts, lyrics, expressions, note marks and rehearsal marks turned into
// one another and into chord symbols, alone or as the whole selection in one undo step.
#include "score/texts/CTextsCorrector.h"
#include "../root/ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "kit/HeadlessHost.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QStringList>

#include <functional>

namespace {

// Collects what the converter would show the user, so a test can compare the exact wording or
// demand that nothing was said. Without it a refused chord name could not be told from one that
// was refused silently.
class WarningHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { warnings.append(message); }
    QStringList warnings;
};

// Each test gets a fresh score with one staff and four bars. The tests that call a conversion
// method directly open an edit step themselves, while those that call an On... slot leave the step
// to the slot and check the undo position afterwards.
class TextsCorrectorTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_score = kit::MakeNewScore({"Voice"}, 4);
        m_page = m_score->GetFirstPageWithSystem();
        ASSERT_NE(m_page, nullptr);
        // The host is registered by address and is a member of this fixture, so it must be
        // replaced before the fixture is destroyed. TearDown does that by putting the plain
        // headless host back.
        ScEditorHost::Register(&m_host);
    }
    void TearDown() override { kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>(); }

    // The index counts from 0, so Bar(1), which most tests use, is the second bar. With the four
    // bars made in SetUp the valid range is 0 to 3.
    CScBar* Bar(int index) { return m_score->GetStaffAt(0)->GetBarAt(index); }

    // A text of the kind in a bar or on the page, standing over the bar's first line space.
    static CScTextMsg* AddText(CScObject* container, const QString& text, unsigned char kind = 0)
    {
        auto* message = new CScTextMsg(container);
        message->SetKind(kind);
        message->SetText(CMString(text));
        message->SetPosX(40);
        // Y grows downwards and is measured from the container's origin, so a negative value
        // stands above it. AddLyric uses +200 in the same way to put a syllable below.
        message->SetPosY(-300);
        // The cast is unchecked: the container has to be an object list, as the bars and the page
        // passed by the tests are.
        static_cast<CScObjectList*>(container)->AddSubObject(message);
        return message;
    }

    // A text on the page just above a bar of the first system.
    CScTextMsg* AddPageTextOver(CScBar* bar, const QString& text)
    {
        CScTextMsg* message = AddText(m_page, text);
        // A page text is placed relative to the page, not to the bar, so the bar's origin on the
        // page is added first. The text then stands 20 to the right of that origin and 300 above
        // it, in the same units AddText uses.
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        message->SetPosX(origin.x() + 20);
        message->SetPosY(origin.y() - 300);
        return message;
    }

    // Syllables are added outside any edit step, so they are part of the starting state: a later
    // Undo takes back the conversion or the setting, not the syllable itself.
    static CScLyricMsg* AddLyric(CScBar* bar, const QString& text, short verse)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetText(text);
        lyric->SetVerse(verse);
        lyric->SetPosY(200);
        bar->AddSubObject(lyric);
        return lyric;
    }

    // An object deleted in an edit step can remain in its container's list with only its deleted
    // mark set, so that undo can bring it back. Counting the list alone would therefore find
    // converted sources as well. The result keeps the order of the list, which callers using
    // first() or last() depend on.
    template <class T> static QVector<T*> Live(CScObjectList* list)
    {
        QVector<T*> found;
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub); object && !object->IsDeleted())
                found.append(object);
        }
        return found;
    }

    // The parameter's element type turns the callers' text, lyric and chord pointers into
    // CScObject pointers before they enter the list, so a mixed selection can be passed in one
    // call.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray list;
        for (CScObject* object : objects)
            list.Add(object);
        m_score->GetSelect()->SelectObjects(1, &list, false);
    }

    // Tests read this before and after a command and compare the difference. One step more means
    // that the whole command can be undone at once, however many objects it changed.
    int UndoPosition() { return m_score->GetActionManager()->GetPosition(); }

    std::unique_ptr<CScScore> m_score;
    // Belongs to the score, so it is valid only as long as m_score is.
    CScPage* m_page = nullptr;
    WarningHost m_host;
};

// ---- one object at a time

struct OneConversion
{
    const char* name;
    const char* sourceText;
    // Chooses the method whose result is checked. For "TEXT" it is the result of ConvertText with
    // textKind; for the other codes that result is replaced by the one of the specific method.
    int target;
    // The rows with another target than "TEXT" pass 255 here. ConvertText is called for them too
    // and must leave the source alone, because the specific conversion still needs it and the
    // refused rows expect it undeleted.
    unsigned char textKind;
    int expectedKind; // 0: nothing converted
};

class OneConversionTest : public TextsCorrectorTest, public ::testing::WithParamInterface<OneConversion>
{
};

// What a converted object reads: its text, a note mark the text of its kind.
CMString TextOf(CScObject* object)
{
    CMString text;
    // GetObjectText is static and fills its second argument, so any object can be read back,
    // whatever object a corrector was built for.
    CTextsCorrector::GetObjectText(object, text);
    return text;
}

TEST_P(OneConversionTest, ATextInABarBecomesItsTargetWithItsWordsOrStaysAsItWas)
{
    const OneConversion& c = GetParam();
    CScTextMsg* source = AddText(Bar(1), QString::fromUtf8(c.sourceText));
    CMString name(QStringLiteral("Convert"));
    // The conversion methods are called directly here, so the test opens the step. The step also
    // keeps a replaced source in memory: outside of one it may be freed at once, and asking it
    // IsDeleted() further down would read a dead object.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    CTextsCorrector corrector(source);
    CScObject* result = corrector.ConvertText(source, c.textKind, false);
    if (c.target != MakeKindCode("TEXT")) {
        switch (c.target) {
        // The codes serve as case labels, so MakeKindCode has to stay usable in constant
        // expressions.
        case MakeKindCode("Atic"):
            result = corrector.ConvertToNoteMark(source);
            break;
        case MakeKindCode("Expr"):
            result = corrector.ConvertToExpression(source);
            break;
        case MakeKindCode("LYRI"):
            result = corrector.ConvertToLyric(source);
            break;
        default:
            break;
        }
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    if (c.expectedKind == 0) {
        // A refusal has three signs: a null result, a source that is still alive, and exactly one
        // text in the bar. The count rules out a new text that was added although null was
        // returned.
        EXPECT_EQ(result, nullptr);
        EXPECT_FALSE(source->IsDeleted());
        EXPECT_EQ(Live<CScTextMsg>(Bar(1)).size(), 1);
        return;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetObjectKind(), c.expectedKind);
    EXPECT_TRUE(source->IsDeleted());
    // The words must survive unchanged, line breaks included: "la\nlu" is still two lines when
    // read from the one syllable. A note mark stores no words, so for "tr" and "V" this compares
    // the text that belongs to its kind.
    EXPECT_EQ(QString(TextOf(result)), QString::fromUtf8(c.sourceText));
}

// Note mark names are matched exactly: "tr" is found, while "TR" and "tr " with a trailing blank
// are not. Text kinds 1 and 9 do not give a text at all but an expression and a syllable. The
// table checks kind and words only; where a title or a highlight is placed is checked by tests of
// their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneConversionTest,
    ::testing::Values(
        OneConversion{"TrillWordIsANoteMark", "tr", MakeKindCode("Atic"), 255, ScKind::kNoteMark},
        OneConversion{"UpBowIsTheFirstRowOfItsText", "V", MakeKindCode("Atic"), 255, ScKind::kNoteMark},
        OneConversion{"CapitalTrNamesNoMark", "TR", MakeKindCode("Atic"), 255, 0},
        OneConversion{"TrailingBlankNamesNoMark", "tr ", MakeKindCode("Atic"), 255, 0},
        OneConversion{"ExpressKindMakesAnExpression", "dolce", MakeKindCode("TEXT"), 1, ScKind::kExpression},
        OneConversion{"LyricTextKindMakesASyllable", "la", MakeKindCode("TEXT"), 9, ScKind::kLyric},
        OneConversion{"HighlightStaysInTheBar", "solo", MakeKindCode("TEXT"), 2, ScKind::kText},
        OneConversion{"TitleGoesToThePage", "Sonata", MakeKindCode("TEXT"), 3, ScKind::kText},
        OneConversion{"KindTwelveConvertsNothing", "x", MakeKindCode("TEXT"), 12, 0},
        OneConversion{"TwoLinesStayOneSyllable", "la\nlu", MakeKindCode("LYRI"), 255, ScKind::kLyric}),
    [](const ::testing::TestParamInfo<OneConversion>& info) { return std::string(info.param.name); });

TEST_F(TextsCorrectorTest, ATitleGoesToThePageWithItsKindAndLeavesTheBar)
{
    CScTextMsg* source = AddText(Bar(1), QStringLiteral("Sonata\nin C"));
    CMString name(QStringLiteral("Convert"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    CTextsCorrector corrector(source);
    // The cast gives null both for a refused conversion and for a result that is no text, so the
    // single null check below covers the two.
    auto* title = qobject_cast<CScTextMsg*>(corrector.ConvertToText(source, 3, false));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetSuperObject(), m_page);
    EXPECT_EQ(title->GetKind(), 3);
    // The line break has to arrive as two lines, not as one line with the break lost or turned
    // into a blank.
    EXPECT_EQ(title->GetLines(), QStringList({QStringLiteral("Sonata"), QStringLiteral("in C")}));
    EXPECT_TRUE(Live<CScTextMsg>(Bar(1)).isEmpty());
}

// A word the page holds over a staff, made a technique text or a highlight of the bar under it, stays where
// it was read: its rectangle begins where the word's began, above the staff. A bar belongs to its staff, not
// to the system that shows it, and measured by that the new symbol once came out a system's height lower,
// under the staves.
TEST_F(TextsCorrectorTest, APageWordMadeASymbolOfItsBarKeepsItsPlaceOverTheStaff)
{
    const struct
    {
        const char* name;
        // The methods differ in their arguments, ConvertToHilite also taking a text kind. Wrapping
        // each call lets all cases run through the same position checks.
        std::function<CScObject*(CTextsCorrector&, CScObject*)> convert;
        int kind;
    } cases[] = {
        {"technique text", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToExpression(s); },
         ScKind::kExpression},
        {"highlight", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToHilite(s, 2); },
         ScKind::kText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* source = AddPageTextOver(Bar(1), QStringLiteral("pizz."));
        const CMPoint page = m_page->GetAbsolutePos();
        // Measured before the conversion, while the source still stands in its place. The bounding
        // rectangle is relative to the object's own position, so the object's position and the
        // page's are added to get a rectangle that can be compared with that of the new symbol.
        CMRect before = source->GetBoundRect();
        before.OffsetRect(page.x() + source->GetPosX(), page.y() + source->GetPosY());
        CMString name(QStringLiteral("Convert"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
        CTextsCorrector corrector(source);
        CScObject* made = c.convert(corrector, source);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObjectKind(), c.kind);
        ASSERT_EQ(made->GetSuperObject(), Bar(1));
        // Where the page draws it: the bar's origin on the page and the symbol's place in the bar.
        const CMPoint origin = CScPage::GetBarOriginOnPage(Bar(1));
        // The source stood at the bar's origin plus (20, -300), and the new symbol is positioned
        // from that origin. The equal corners therefore require its x plus its rectangle's left to
        // be 20 plus the source rectangle's left, and its y plus its top to be -300 plus the
        // source's top.
        CMRect after = made->GetBoundRect();
        after.OffsetRect(page.x() + origin.x() + made->GetPosX(), page.y() + origin.y() + made->GetPosY());
        EXPECT_EQ(after.left(), before.left());
        EXPECT_EQ(after.top(), before.top());
        EXPECT_LT(after.bottom(), page.y() + origin.y()) << "above the staff's top line";
    }
}

// A MusicXML import keeps the page's words in the page's holder bar, which belongs to no staff. A word there
// made a symbol of a bar goes to the bar of the staff under it; it once stayed in the holder bar, where a
// rehearsal mark made of it was drawn nowhere.
TEST_F(TextsCorrectorTest, AWordOfThePagesHolderBarBecomesASymbolOfTheStaffUnderIt)
{
    // The words are put into this bar by hand, which gives the same arrangement as an import
    // without reading a file.
    CScBar* holder = m_page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    const struct
    {
        // Each word is one its target accepts, such as "tr" for the note mark and "Am7" for the
        // chord symbol. A null result thus points to the handling of the holder bar and not to the
        // word.
        const char* name;
        const char* text;
        std::function<CScObject*(CTextsCorrector&, CScObject*)> convert;
    } cases[] = {
        {"rehearsal mark", "B", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToRehearsalMark(s); }},
        {"lyric", "la", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToLyric(s); }},
        {"technique text", "dolce",
         [](CTextsCorrector& c, CScObject* s) { return c.ConvertToExpression(s); }},
        {"note mark", "tr", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToNoteMark(s); }},
        {"highlight", "pizz.", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToHilite(s, 2); }},
        {"chord symbol", "Am7",
         [](CTextsCorrector& c, CScObject* s) { return c.ConvertToChord(s, false, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* word = AddText(holder, QString::fromUtf8(c.text));
        const CMPoint from = CScPage::GetBarOriginOnPage(holder);
        const CMPoint over = CScPage::GetBarOriginOnPage(Bar(1));
        // The word's position counts from the holder bar, so the distance between the two bar
        // origins is added. With the holder at (100, 50) and the target bar at (700, 400) the word
        // gets (620, 50), which is (720, 100) on the page: 20 right of the target bar's origin and
        // 300 above it.
        word->SetPosX(over.x() - from.x() + 20);
        word->SetPosY(over.y() - from.y() - 300);
        CMString name(QStringLiteral("Convert"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
        CTextsCorrector corrector(word);
        CScObject* made = c.convert(corrector, word);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetSuperObject(), Bar(1));
        EXPECT_TRUE(word->IsDeleted());
    }
}

// A score read from MusicXML or made new has no text styles: a text made a title or a composer takes the
// program's style of its kind instead of an empty family at size 0.
TEST_F(TextsCorrectorTest, ATextMadeATitleOrComposerInAScoreWithoutStylesTakesTheProgramsStyle)
{
    struct Case
    {
        // The text kind and the style must name the same heading, since the style's record is the
        // one emptied and the text kind is the one converted to: 3 goes with the title, 7 with the
        // composer.
        unsigned char textKind;
        CScScoreHeadFont::GlobalKind style;
        CMFont (*programDefault)();
    };
    const Case cases[] = {
        {3, CScScoreHeadFont::kGlobalTitle, CScScoreHeadFont::GetDefaultFontTitle},
        {7, CScScoreHeadFont::kGlobalComposer, CScScoreHeadFont::GetDefaultFontComposer},
    };
    for (const Case& c : cases) {
        CMFontProperty* record = m_score->GetHeadFont()->GetGlobalFontProperties(c.style);
        // An empty family together with size 0 is the state in which the program's own style has
        // to step in. It is set here explicitly, so the test does not depend on what a new score
        // starts with.
        record->SetFontName(CMString());
        record->SetFontSize(0);
        CScTextMsg* source = AddText(Bar(1), QStringLiteral("Sonata"));
        CMString name(QStringLiteral("Convert"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
        CTextsCorrector corrector(source);
        auto* converted = qobject_cast<CScTextMsg*>(corrector.ConvertToText(source, c.textKind, false));
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        // The kind is an unsigned char and would be printed as a character; the cast makes a
        // failure message show the number.
        ASSERT_NE(converted, nullptr) << int(c.textKind);
        const CMFont expected = c.programDefault();
        EXPECT_EQ(QString(converted->GetFontInfo().faceName).toStdString(),
                  QString(expected.GetFaceName()).toStdString())
            << int(c.textKind);
        EXPECT_EQ(converted->GetFontInfo().nSize, expected.GetSize()) << int(c.textKind);
    }
}

TEST_F(TextsCorrectorTest, ANoteMarkReadsBackAsTheTextOfItsKindAndAnUnlistedKindHasNone)
{
    auto* upBow = new CScNoteMarkMsg(Bar(1));
    upBow->SetKind(28);
    Bar(1)->AddSubObject(upBow);
    // Several kinds can share one text. Kind 28 reads as "V", but looking "V" up gives kind 0, the
    // first entry with that text. Turning such a mark into a text and back can therefore end in
    // another kind.
    EXPECT_EQ(QString(TextOf(upBow)), QStringLiteral("V"));
    EXPECT_EQ(CTextsCorrector::FindNoteMarkKind(CMString(QStringLiteral("V"))), 0);

    auto* unlisted = new CScNoteMarkMsg(Bar(1));
    // Kind 5 has no text, so there are no words a syllable could take. The conversion has to
    // return null and keep the mark; deleting it first would lose it with nothing in its place.
    unlisted->SetKind(5);
    Bar(1)->AddSubObject(unlisted);
    CTextsCorrector corrector(unlisted);
    EXPECT_EQ(corrector.ConvertToLyric(unlisted), nullptr);
    EXPECT_FALSE(unlisted->IsDeleted());
}

TEST_F(TextsCorrectorTest, ARehearsalMarkConvertedToItselfStaysAndOneConvertedToALyricGoesWhole)
{
    CScTextMsg* letter = AddText(Bar(1), QStringLiteral("B"));
    CTextsCorrector corrector(letter);
    CMString name(QStringLiteral("Convert"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    // The object returned is not the mark itself but the one that stands for it, of kind
    // kGuideMsgAlias. GetRehearsalMark leads from it to the mark that holds the text and the font.
    CScObject* mark = corrector.ConvertToRehearsalMark(letter);
    ASSERT_NE(mark, nullptr);
    CScRehearsalMark* original = CTextsCorrector::GetRehearsalMark(mark);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(QString(original->GetText()), QStringLiteral("B"));
    // What is converted is the argument, not the object the corrector was built for. Here it
    // already is a rehearsal mark, so the same object comes back and no second mark is made.
    EXPECT_EQ(corrector.ConvertToRehearsalMark(mark), mark);

    // Converting the standing object must also delete the mark behind it, or a mark would be left
    // with nothing in the bar referring to it. Both conversions run in the same step, so the mark
    // can still be asked for its state afterwards.
    CScObject* lyric = corrector.ConvertToLyric(mark);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(lyric, nullptr);
    EXPECT_TRUE(original->IsDeleted());
    EXPECT_EQ(QString(TextOf(lyric)), QStringLiteral("B"));
}

// ---- the menu

struct MenuCase
{
    const char* name;
    int sourceKind; // "TEXT" with textKind, or "LYRI"
    unsigned char textKind;
    const char* text;
    QStringList present;
    QStringList absent;
};

class CorrectorMenuTest : public TextsCorrectorTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(CorrectorMenuTest, TheMenuOffersWhatTheObjectCanBecome)
{
    const MenuCase& c = GetParam();
    CScObject* object = nullptr;
    if (c.sourceKind == MakeKindCode("LYRI"))
        object = AddLyric(Bar(1), QString::fromUtf8(c.text), 0);
    else
        object = AddText(Bar(1), QString::fromUtf8(c.text), c.textKind);
    CTextsCorrector corrector(object);
    QStringList shown;
    // The entries are compared by their source text, not by what a translated menu would show, so
    // the test holds in any interface language.
    for (const CTextsCorrector::MenuEntry& entry : corrector.GetConvertEntries())
        shown.append(QString::fromLatin1(entry.sourceText));
    EXPECT_EQ(shown.first(), QStringLiteral("Chord Symbol"));
    for (const QString& entry : c.present)
        EXPECT_TRUE(shown.contains(entry)) << entry.toStdString();
    for (const QString& entry : c.absent)
        EXPECT_FALSE(shown.contains(entry)) << entry.toStdString();
}

// What the object already is gets left out: "Common" for a text of kind 0, "Title" for kind 3,
// "LyricText" for kind 9 and "Lyric" for a syllable. A text of kind 9 and a syllable are different
// things, so each is offered the other. "NoteMark" appears only for a word that names a mark,
// which "tr" does and "Tr" does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectorMenuTest,
    ::testing::Values(
        MenuCase{"TrillWord", MakeKindCode("TEXT"), 0, "tr", {"NoteMark", "Lyric", "Title"}, {"Common"}},
        MenuCase{"CapitalTrillWord", MakeKindCode("TEXT"), 0, "Tr", {"Lyric"}, {"NoteMark"}},
        MenuCase{"Title",
                 MakeKindCode("TEXT"),
                 3,
                 "Sonata",
                 {"SubTitle", "Common", "RehearsalMark"},
                 {"Title", "NoteMark"}},
        MenuCase{"LyricTextKind", MakeKindCode("TEXT"), 9, "la", {"Lyric"}, {"LyricText"}},
        MenuCase{"Syllable", MakeKindCode("LYRI"), 0, "la", {"LyricText", "Expression", "Title"}, {"Lyric"}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// ---- the selection

TEST_F(TextsCorrectorTest, ThreeSelectedTextsBecomeLyricsInOneUndoStepAndComeBackWithIt)
{
    CScStem* chord = AddChord(Bar(1), 0);
    QVector<CScObject*> texts = {AddText(Bar(1), QStringLiteral("A")), AddText(Bar(1), QStringLiteral("ma")),
                                 AddText(Bar(2), QStringLiteral("zing"))};
    QVector<CScObject*> selection = texts;
    // A chord is added to the selection to show that an object with no text neither stops the
    // command nor is changed by it.
    selection.append(chord);
    Select(selection);
    const int before = UndoPosition();

    // The corrector is built for the first text only, as the menu builds it for the object it was
    // opened on. Since there is a selection, the slot converts all the texts in it.
    CTextsCorrector corrector(texts.first());
    corrector.OnLyric();

    // Three conversions in two bars count as one step, because the slot opens the step around the
    // whole loop and not for each object.
    EXPECT_EQ(UndoPosition(), before + 1);
    const QVector<CScLyricMsg*> inFirst = Live<CScLyricMsg>(Bar(1));
    ASSERT_EQ(inFirst.size(), 2);
    QStringList words = {inFirst[0]->GetText(), inFirst[1]->GetText()};
    // Sorted because the order of the new syllables in the bar's list is not part of what is
    // promised here.
    words.sort();
    EXPECT_EQ(words, QStringList({QStringLiteral("A"), QStringLiteral("ma")}));
    ASSERT_EQ(Live<CScLyricMsg>(Bar(2)).size(), 1);
    EXPECT_TRUE(Live<CScTextMsg>(Bar(1)).isEmpty());
    // The chord was no text: it stays as it was and leaves the selection; the syllables are selected.
    EXPECT_FALSE(chord->IsDeleted());
    EXPECT_FALSE(m_score->GetSelect()->IsObjectSelected(chord));
    // The two syllables of the first bar and the one of the second: the new objects take the
    // places of their sources in the selection.
    EXPECT_EQ(m_score->GetSelect()->GetSelectedCount(), 3);
    EXPECT_TRUE(m_score->GetSelect()->IsObjectSelected(inFirst[0]));

    m_score->Undo();
    EXPECT_TRUE(Live<CScLyricMsg>(Bar(1)).isEmpty());
    EXPECT_TRUE(Live<CScLyricMsg>(Bar(2)).isEmpty());
    EXPECT_EQ(Live<CScTextMsg>(Bar(1)).size(), 2);
    EXPECT_EQ(Live<CScTextMsg>(Bar(2)).size(), 1);
}

TEST_F(TextsCorrectorTest, WithNothingSelectedTheMenusObjectIsConverted)
{
    CScTextMsg* text = AddText(Bar(1), QStringLiteral("dolce"));
    // Select is not called, so the slot falls back on the object given to the constructor.
    CTextsCorrector corrector(text);
    corrector.OnExpression();
    const QVector<CScExpressionMsg*> expressions = Live<CScExpressionMsg>(Bar(1));
    ASSERT_EQ(expressions.size(), 1);
    EXPECT_EQ(QString(expressions.first()->GetText()), QStringLiteral("dolce"));
    EXPECT_TRUE(text->IsDeleted());
}

TEST_F(TextsCorrectorTest, ConvertingATextObjectKeepsItsKindCodeAndTakesTheNewTextKind)
{
    CScTextMsg* text = AddText(m_page, QStringLiteral("J. S. Bach"));
    m_score->ConvertTextObject(text, 7, false);
    const QVector<CScTextMsg*> texts = Live<CScTextMsg>(m_page);
    ASSERT_FALSE(texts.isEmpty());
    // A new object goes to the end of its container's list, so the last live text is the converted
    // one. Kind 7 is the composer, the same number the style test above pairs with the composer's
    // record.
    EXPECT_EQ(texts.last()->GetKind(), 7);
    EXPECT_EQ(QString(texts.last()->GetText()), QStringLiteral("J. S. Bach"));
    EXPECT_TRUE(text->IsDeleted());
}

struct StepNameCase
{
    const char* name;
    const char* text;
    // A pointer to the slot itself, so that the test takes the same way as a menu command, the
    // opening and naming of the step included.
    void (CTextsCorrector::*slot)();
    // An index into string table 4. The expected name is loaded from there instead of being
    // written out, so the test holds for whatever language the table is in.
    int nameEntry; // of the edit-action names
    int resultKind;
};

class StepNameTest : public TextsCorrectorTest, public ::testing::WithParamInterface<StepNameCase>
{
};

TEST_P(StepNameTest, TheUndoListShowsOneStepNamedByTheTarget)
{
    const StepNameCase& c = GetParam();
    CScTextMsg* text = AddText(Bar(1), QString::fromUtf8(c.text));
    Select({text});
    const int before = UndoPosition();
    CTextsCorrector corrector(text);
    (corrector.*c.slot)();
    ASSERT_EQ(UndoPosition(), before + 1);
    // Undo names are looked up by position. With the position at before + 1 after the command,
    // that is also the position of the step it added, which is why the position is asserted first.
    EXPECT_EQ(QString(m_score->GetActionManager()->GetUndoName(before + 1)),
              QString(LoadTableString(4, c.nameEntry)));
    ASSERT_EQ(m_score->GetSelect()->GetSelectedCount(), 1);
    EXPECT_EQ(m_score->GetSelect()->GetSelectedObject(0)->GetObjectKind(), c.resultKind);
}

// The rehearsal mark's row expects kGuideMsgAlias, since the selection holds the object standing
// in the bar and not the mark behind it. The title's row expects a plain text, because a title
// differs from other texts only in its text kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepNameTest,
    ::testing::Values(
        StepNameCase{"Lyric", "la", &CTextsCorrector::OnLyric, 130, ScKind::kLyric},
        StepNameCase{"Expression", "dolce", &CTextsCorrector::OnExpression, 191, ScKind::kExpression},
        StepNameCase{"NoteMark", "tr", &CTextsCorrector::OnNoteMark, 181, ScKind::kNoteMark},
        StepNameCase{"ChordSymbol", "G7", &CTextsCorrector::OnChordSymbol, 172, ScKind::kChordSymbol},
        StepNameCase{"Title", "Sonata", &CTextsCorrector::OnTitle, 126, ScKind::kText},
        StepNameCase{"RehearsalMark", "A", &CTextsCorrector::OnRehearsalMark, 173, ScKind::kGuideMsgAlias}),
    [](const ::testing::TestParamInfo<StepNameCase>& info) { return std::string(info.param.name); });

// ---- chord symbols

TEST_F(TextsCorrectorTest, AChordNameBecomesAChordSymbolAtTheTimeItsXGivesInItsBar)
{
    CScBar* bar = Bar(1);
    AddChord(bar, 0);
    AddChord(bar, 960);
    // Horizontal spacing belongs to the guide bar above the bar, so both the recalculation and the
    // x of a time are asked there and not of the bar itself.
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    // Spaced as a laid-out bar is: the second beat has a slice of its own, so that its x gives its time
    // exactly (between slices one x unit spans several ticks).
    column->RecalcSpacing();
    ASSERT_NE(column->FindTimeSlice(960), nullptr);
    CScTextMsg* text = AddText(bar, QStringLiteral("Am7"));
    const int target = bar->GetAbsoluteRect().left() + column->GetPosXAtTime(960, 0);
    // The target is an absolute x while the text's position is relative, so the text is moved by
    // the difference. A text at 40 with an absolute x of 540 and a target of 900 goes to 40 + 900
    // - 540 = 400, and its absolute x is then 900.
    text->SetPosX(text->GetPosX() + target - text->GetAbsolutePos().x());
    Select({text});

    CTextsCorrector corrector(text);
    corrector.OnChordSymbol();

    const QVector<CScChordSymbolMsg*> chords = Live<CScChordSymbolMsg>(bar);
    ASSERT_EQ(chords.size(), 1);
    EXPECT_EQ(QString(chords.first()->GetChordText()), QStringLiteral("Am7"));
    // The time comes from where the text stood, not from the bar's start: the x of 960 was set
    // above, and 960 is what the chord symbol must carry.
    EXPECT_EQ(chords.first()->GetTimePosition(), 960);
    EXPECT_TRUE(chords.first()->GetFlag(CScChordSymbolMsg::kFlag8));
    EXPECT_TRUE(text->IsDeleted());
    EXPECT_TRUE(m_host.warnings.isEmpty());

    m_score->Undo();
    EXPECT_TRUE(Live<CScChordSymbolMsg>(bar).isEmpty());
    // Compares pointers: undo has to bring back the very same text object, not a new one with the
    // same words, because other undo steps and callers may still refer to it.
    EXPECT_EQ(Live<CScTextMsg>(bar), QVector<CScTextMsg*>({text}));
}

TEST_F(TextsCorrectorTest, AWordThatIsNoChordNameIsReportedAndStaysAText)
{
    // The word begins with A, a valid chord root. It is refused because the whole word has to be a
    // chord name, not just its beginning.
    CScTextMsg* text = AddText(Bar(1), QStringLiteral("Amazing"));
    Select({text});
    CTextsCorrector corrector(text);
    corrector.OnChordSymbol();
    EXPECT_FALSE(text->IsDeleted());
    EXPECT_TRUE(Live<CScChordSymbolMsg>(Bar(1)).isEmpty());
    EXPECT_EQ(m_host.warnings, QStringList({QStringLiteral("Invalid chord name:\n\"Amazing\"")}));

    // Asked to keep quiet, it reports nothing.
    m_host.warnings.clear();
    EXPECT_EQ(corrector.ConvertToChord(text, false, false), nullptr);
    EXPECT_TRUE(m_host.warnings.isEmpty());
}

TEST_F(TextsCorrectorTest, TheChordTakesTheFirstLineAndTheOtherLinesStayAText)
{
    // Only the first line is read as a chord name. Tried as a whole, "C\nFine" would be refused;
    // split, "C" gives the chord symbol and "Fine" remains as a text in the same bar.
    CScTextMsg* text = AddText(Bar(1), QStringLiteral("C\nFine"));
    Select({text});
    const int before = UndoPosition();
    CTextsCorrector corrector(text);
    corrector.OnChordSymbol();
    const QVector<CScChordSymbolMsg*> chords = Live<CScChordSymbolMsg>(Bar(1));
    ASSERT_EQ(chords.size(), 1);
    EXPECT_EQ(QString(chords.first()->GetChordText()), QStringLiteral("C"));
    const QVector<CScTextMsg*> texts = Live<CScTextMsg>(Bar(1));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(QString(texts.first()->GetText()), QStringLiteral("Fine"));

    m_score->Undo();
    // The new chord symbol and the shortened text belong to one step, so a single undo removes the
    // one and restores both lines of the other.
    EXPECT_EQ(UndoPosition(), before);
    EXPECT_TRUE(Live<CScChordSymbolMsg>(Bar(1)).isEmpty());
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("C\nFine"));
}

// ---- verses of new syllables

struct VerseCase
{
    const char* name;
    // These syllables go into bar 2 while the text stands over bar 1, so a verse counts as taken
    // when any bar of the staff in this system uses it, not just the bar the new syllable goes to.
    QVector<short> taken; // verses of syllables already in the system staff
    short expected;
};

class LyricVerseTest : public TextsCorrectorTest, public ::testing::WithParamInterface<VerseCase>
{
};

TEST_P(LyricVerseTest, APageTextBecomesASyllableOfTheFirstFreeVerse)
{
    const VerseCase& c = GetParam();
    for (short verse : c.taken)
        AddLyric(Bar(2), QStringLiteral("la"), verse);
    CScTextMsg* text = AddPageTextOver(Bar(1), QStringLiteral("word"));
    Select({text});
    CTextsCorrector corrector(text);
    corrector.OnLyric();
    QVector<CScLyricMsg*> made;
    // Searches all four bars, so the test depends only on the verse and not on which bar takes the
    // syllable. The text "word" sets it apart from the "la" syllables added before.
    for (int b = 0; b < 4; ++b) {
        for (CScLyricMsg* lyric : Live<CScLyricMsg>(Bar(b))) {
            if (lyric->GetText() == QStringLiteral("word"))
                made.append(lyric);
        }
    }
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->GetVerse(), c.expected);
    EXPECT_TRUE(text->IsDeleted());
}

// The new syllable gets the lowest free verse counting from 1. Verse 0 is not given even when it
// is free: with nothing taken the result is 1, and with only verse 1 taken it is 2. With 0 and 2
// taken the gap at 1 is used instead of going on to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LyricVerseTest,
    ::testing::Values(VerseCase{"NoSyllables", {}, 1}, VerseCase{"VerseZeroTaken", {0}, 1},
                      VerseCase{"VersesZeroAndOneTaken", {0, 1}, 2},
                      VerseCase{"AGapIsFilledFirst", {0, 2}, 1}, VerseCase{"OnlyVerseOneTaken", {1}, 2}),
    [](const ::testing::TestParamInfo<VerseCase>& info) { return std::string(info.param.name); });

// ---- the look a converted text takes

// A text's character spacing, line spacing and alignment live in its block, not in its font record: a page
// text or a highlight made from it once kept only family, size, style and colour.
TEST_F(TextsCorrectorTest, AConvertedTextTakesTheSpacingAndLineSettingsOfItsLook)
{
    // The expected values 30, false, 40 and 2 are the same in every case; only the place they come
    // from changes. In the first two cases this block is put on the source, in the third the
    // common record holds the values.
    CMTE_Property spaced;
    spaced.SetFontName(CMString(QStringLiteral("Liberation Serif")));
    spaced.SetFontSize(14);
    spaced.SetHSpace(30);
    spaced.SetVSpaceMode(false);
    spaced.SetVSpaceValue(40);
    spaced.SetLineAdjust(2);
    CMFontProperty* common = m_score->GetHeadFont()->GetGlobalFontProperties(CScScoreHeadFont::kGlobalCommon);
    const struct
    {
        const char* name;
        std::function<CScObject*(CTextsCorrector&, CScObject*)> convert;
        bool fromSource; // the source's look, else the score's common look
    } cases[] = {
        {"page text keeping its font",
         [](CTextsCorrector& c, CScObject* s) { return c.ConvertToText(s, 0, true); }, true},
        {"highlight", [](CTextsCorrector& c, CScObject* s) { return c.ConvertToHilite(s, 2); }, true},
        {"page text in the kind's look",
         [](CTextsCorrector& c, CScObject* s) { return c.ConvertToText(s, 0, false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // When the source's look is expected, the common record is given opposite values (0, true,
        // 0, 0), so a conversion that read the wrong place would fail every check. In the other
        // case the source gets no look of its own and the record holds the expected one.
        common->SetHSpace(c.fromSource ? 0 : 30);
        common->SetVSpaceMode(c.fromSource);
        common->SetVSpaceValue(c.fromSource ? 0 : 40);
        common->SetLineAdjust(c.fromSource ? 0 : 2);
        CScTextMsg* source = AddText(Bar(1), QStringLiteral("poco\na poco"));
        if (c.fromSource)
            source->SetAttribute(MakeActionCode("FtUp"), 0, &spaced);
        CMString name(QStringLiteral("Convert"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
        CTextsCorrector corrector(source);
        auto* made = qobject_cast<CScTextMsg*>(c.convert(corrector, source));
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        ASSERT_NE(made, nullptr);
        // Read through the text property and not the font info, because spacing and alignment are
        // kept in the text's block.
        const CMTE_Property look = made->GetTextProperty();
        EXPECT_EQ(look.GetHSpace(), 30);
        EXPECT_FALSE(look.GetVSpaceMode());
        EXPECT_EQ(look.GetVSpaceValue(), 40);
        EXPECT_EQ(look.GetLineAdjust(), 2);
        EXPECT_EQ(made->GetLines(), QStringList({QStringLiteral("poco"), QStringLiteral("a poco")}));
    }
}

// A page text that keeps its font keeps what of it can be shown: a family that is not installed gives way to
// the kind's, a size of 0 to the kind's size, and each keeps the other where that is usable.
TEST_F(TextsCorrectorTest, APageTextKeepingItsFontTakesTheKindsFamilyOrSizeOnlyWhereItsOwnIsUnusable)
{
    CMFontProperty* common = m_score->GetHeadFont()->GetGlobalFontProperties(CScScoreHeadFont::kGlobalCommon);
    common->SetFontName(CMString(QStringLiteral("Liberation Sans")));
    common->SetFontSize(11);
    const struct
    {
        const char* name;
        const char* family;
        int size;
        const char* madeFamily;
        int madeSize;
    } cases[] = {
        {"FamilyNotInstalled", "Qzx Nowhere Grotesk", 37, "Liberation Sans", 37},
        {"NoSize", "DejaVu Serif", 0, "DejaVu Serif", 11},
        {"BothUsable", "DejaVu Serif", 15, "DejaVu Serif", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* source = AddText(Bar(1), QStringLiteral("cresc."));
        CMTE_Property own;
        own.SetFontName(CMString(QString::fromLatin1(c.family)));
        own.SetFontSize(c.size);
        source->SetAttribute(MakeActionCode("FtUp"), 0, &own);
        // Makes sure the source really holds the unusable family or size. If setting the attribute
        // had already replaced it, the test would pass without the conversion doing anything.
        ASSERT_EQ(QString(source->GetFontInfo().faceName), QString::fromLatin1(c.family));
        ASSERT_EQ(source->GetFontInfo().nSize, c.size);
        CMString name(QStringLiteral("Convert"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
        CTextsCorrector corrector(source);
        auto* made = qobject_cast<CScTextMsg*>(corrector.ConvertToText(source, 0, true));
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString(made->GetFontInfo().faceName), QString::fromLatin1(c.madeFamily));
        EXPECT_EQ(made->GetFontInfo().nSize, c.madeSize);
    }
}

// A text of a bar made a page text begins where the text began, though it takes another size: its rectangle
// on the page keeps its corner.
TEST_F(TextsCorrectorTest, ABarTextMadeAPageTextKeepsTheCornerOfItsRectangle)
{
    CMFontProperty* common = m_score->GetHeadFont()->GetGlobalFontProperties(CScScoreHeadFont::kGlobalCommon);
    common->SetFontName(CMString(QStringLiteral("Liberation Sans")));
    common->SetFontSize(11);
    CScTextMsg* source = AddText(Bar(1), QStringLiteral("Allegro\nassai"));
    CMTE_Property large;
    large.SetFontName(CMString(QStringLiteral("DejaVu Serif")));
    // Size 40 against the common 11: the new text is much smaller than its source. Taking over the
    // position alone may then move the visible corner, since the rectangle need not begin at the
    // position. That is why rectangles are compared and not positions.
    large.SetFontSize(40);
    source->SetAttribute(MakeActionCode("FtUp"), 0, &large);
    // Where the page draws it: the bar's origin on the page and the text's place in the bar.
    const CMPoint page = m_page->GetAbsolutePos();
    const CMPoint origin = CScPage::GetBarOriginOnPage(Bar(1));
    CMRect before = source->GetBoundRect();
    before.OffsetRect(page.x() + origin.x() + source->GetPosX(), page.y() + origin.y() + source->GetPosY());
    CMString name(QStringLiteral("Convert"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    CTextsCorrector corrector(source);
    CScObject* made = corrector.ConvertToText(source, 0, false);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetSuperObject(), m_page);
    CMRect after = made->GetBoundRect();
    // The new text lies directly on the page, so unlike for the source no bar origin is added.
    after.OffsetRect(page.x() + made->GetPosX(), page.y() + made->GetPosY());
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.top(), before.top());
}

// A syllable keeps its font in its runs; a highlight made of it is written in that font, not in the score's
// lyric font.
TEST_F(TextsCorrectorTest, AHighlightMadeOfASyllableKeepsTheSyllablesFont)
{
    CScLyricMsg* lyric = AddLyric(Bar(1), QStringLiteral("rit."), 0);
    // The font is given to the run and not to the syllable as a whole. The conversion has to look
    // into the runs to find family, size 13 and style 2, all three of which are checked on the
    // highlight.
    lyric->SetTextRun(QStringLiteral("DejaVu Serif"), 13, 2, CMColorRef(0, 0, 0), QStringLiteral("rit."));
    CMString name(QStringLiteral("Convert"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    CTextsCorrector corrector(lyric);
    auto* made = qobject_cast<CScTextMsg*>(corrector.ConvertToHilite(lyric, 2));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QString(made->GetFontInfo().faceName).toStdString(), "DejaVu Serif");
    EXPECT_EQ(made->GetFontInfo().nSize, 13);
    EXPECT_EQ(made->GetFontInfo().nStyle, 2);
}

// The further text kinds have no look of their own: a conversion gives them the common text's, not that of
// the heading the score files them with.
TEST_F(TextsCorrectorTest, TheFurtherTextKindsTakeTheCommonLook)
{
    CScScoreHeadFont* fonts = m_score->GetHeadFont();
    const struct
    {
        CScScoreHeadFont::GlobalKind record;
        // All sizes differ, so the size alone tells which record a text kind was given its look
        // from.
        int size;
    } looks[] = {{CScScoreHeadFont::kGlobalCommon, 11},
                 {CScScoreHeadFont::kGlobalTitle, 31},
                 {CScScoreHeadFont::kGlobalSubTitle, 23},
                 {CScScoreHeadFont::kGlobalComposer, 13}};
    for (const auto& look : looks) {
        CMFontProperty* record = fonts->GetGlobalFontProperties(look.record);
        record->SetFontName(CMString(QStringLiteral("Liberation Sans")));
        record->SetFontSize(look.size);
    }
    const struct
    {
        int textKind;
        int size;
    } cases[] = {{0, 11}, {3, 31}, {4, 23}, {5, 11}, {6, 11}, {7, 13}, {8, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(CTextsCorrector::GetDefaultTextProperty(m_score.get(), c.textKind).GetFontSize(), c.size)
            << c.textKind;
}

// A rehearsal mark made from a letter looks as the score sets its rehearsal marks; it once kept the
// program's built-in mark font whatever the score said.
TEST_F(TextsCorrectorTest, ARehearsalMarkMadeFromATextTakesTheScoresMarkFont)
{
    CMFontProperty* style =
        m_score->GetHeadFont()->GetGlobalFontProperties(CScScoreHeadFont::kGlobalRehearsalMark);
    // The style is set before the conversion because the mark takes its font when it is made.
    // Family, size and style are all checked on the mark behind the returned object, which is
    // where the font is kept.
    style->SetFontName(CMString(QStringLiteral("DejaVu Sans")));
    style->SetFontSize(21);
    style->SetFontStyle(2);
    CScTextMsg* letter = AddText(Bar(1), QStringLiteral("C"));
    CMString name(QStringLiteral("Convert"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    CTextsCorrector corrector(letter);
    CScRehearsalMark* mark = CTextsCorrector::GetRehearsalMark(corrector.ConvertToRehearsalMark(letter));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(QString(mark->GetFont().GetFaceName()).toStdString(), "DejaVu Sans");
    EXPECT_EQ(mark->GetFontSize(), 21);
    EXPECT_EQ(mark->GetFont().GetStyle(), 2);
}

// ---- the syllable's settings

TEST_F(TextsCorrectorTest, TheSyllablesSettersAreTakenBackByUndo)
{
    CScLyricMsg* lyric = AddLyric(Bar(1), QStringLiteral("la"), 0);
    CMString name(QStringLiteral("Settings"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CLtP"), m_score.get(), &name, true));
    // Each setter records its old value in the open step, so the one Undo below takes all of them
    // back together.
    lyric->SetVerse(3);
    lyric->SetLyricType(1);
    lyric->SetVoice(2);
    lyric->SetSizePercent(80);
    // A size of 0 percent would make the syllable vanish. The setter ignores it and keeps the 80
    // set just before, which is what the check after the step expects.
    lyric->SetSizePercent(0); // refused
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(lyric->GetVerse(), 3);
    EXPECT_EQ(lyric->GetLyricType(), 1);
    EXPECT_EQ(lyric->GetVoice(), 2);
    EXPECT_EQ(lyric->GetSizePercent(), 80);

    m_score->Undo();
    EXPECT_EQ(lyric->GetVerse(), 0);
    EXPECT_EQ(lyric->GetLyricType(), 0);
    EXPECT_EQ(lyric->GetVoice(), 0);
    // The size was never set before the step, so 100 is the value a new syllable starts with.
    EXPECT_EQ(lyric->GetSizePercent(), 100);
}

} // namespace

// ---- the corrector the score's clean-up asks

// The clean-up converts inside a step it has open: the conversion adds to that step instead of opening one of
// its own, so one undo takes back the whole command, conversion included.
TEST_F(TextsCorrectorTest, TheScoresCorrectorConvertsTheSelectionInsideTheCallersStep)
{
    CScLyricMsg* lyric = AddLyric(Bar(1), QStringLiteral("Andante"), 0);
    Select({lyric});
    const int before = UndoPosition();
    CMString name(QStringLiteral("clean-up"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgCr"), m_score.get(), &name, true));
    // Unlike CTextsCorrector it is not built for an object: the selection, the target kind and the
    // text kind are passed with the call.
    ScoreTextsCorrector corrector;
    corrector.ConvertSelection(m_score->GetSelect(), ScKind::kText, 0, false);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);

    // Only the caller's step is counted. Had the conversion opened one of its own, the position
    // would be two further and a single undo would leave half of the command in place.
    EXPECT_EQ(UndoPosition(), before + 1);
    EXPECT_TRUE(lyric->IsDeleted());
    // A text of the first kind stands on the page or in the bar, as the kind's place is.
    QVector<CScTextMsg*> texts = Live<CScTextMsg>(Bar(1)) + Live<CScTextMsg>(m_page);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(QString(texts.first()->GetText()), QStringLiteral("Andante"));
    EXPECT_TRUE(m_score->GetSelect()->IsObjectSelected(texts.first()));

    m_score->Undo();
    EXPECT_EQ(UndoPosition(), before);
    EXPECT_TRUE(Live<CScTextMsg>(Bar(1)).isEmpty());
    EXPECT_TRUE(Live<CScTextMsg>(m_page).isEmpty());
    // The same syllable object has to be back, and the position has returned to where it was
    // before the step, so nothing of the command is left to undo.
    EXPECT_EQ(Live<CScLyricMsg>(Bar(1)), QVector<CScLyricMsg*>({lyric}));
}

// A lyric that loading reads as a chord name becomes a chord symbol; the loader asks to keep its height, and
// a word that is no chord name stays without a warning.
TEST_F(TextsCorrectorTest, TheScoresCorrectorMakesAChordOfALyricAndKeepsItsHeightWhenAsked)
{
    struct Case
    {
        const char* word;
        bool bKeepPosition;
        bool bChord;
    };
    ScoreTextsCorrector corrector;
    // "Gloria" begins with the chord root G but is no chord name as a whole, so it has to stay a
    // syllable. "Dm" is converted without asking for the height to be kept.
    for (const Case& c : {Case{"G7", true, true}, Case{"Dm", false, true}, Case{"Gloria", true, false}}) {
        CScLyricMsg* lyric = AddLyric(Bar(2), QLatin1String(c.word), 0);
        // A height that differs from the 200 AddLyric sets, so a chord symbol found at 345 can
        // only have taken it from this syllable.
        lyric->SetBasePosY(345);
        // Outside an edit step a replaced lyric is freed at once: the guard, not the lyric, is asked.
        const QPointer<CScLyricMsg> guard(lyric);
        CScObject* made = corrector.ConvertToChord(lyric, c.bKeepPosition, false);
        EXPECT_EQ(made != nullptr, c.bChord) << c.word;
        // A replaced syllable is either freed, which clears the guard, or still there with its
        // deleted mark; both count as gone. For "Gloria" the guard must still point to a live
        // syllable.
        EXPECT_EQ(!guard || guard->IsDeleted(), c.bChord) << c.word;
        EXPECT_TRUE(m_host.warnings.isEmpty()) << c.word;
        if (auto* chord = qobject_cast<CScChordSymbolMsg*>(made)) {
            EXPECT_EQ(QString(chord->GetChordText()), QLatin1String(c.word));
            // The height is compared only when it was asked for. Without the request the chord
            // symbol may be placed elsewhere, and the test leaves that open.
            if (c.bKeepPosition) {
                EXPECT_EQ(chord->GetBasePosY(), 345) << c.word;
            }
        } else {
            EXPECT_EQ(made, nullptr) << c.word;
        }
    }
}
