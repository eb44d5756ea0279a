// The lyric editor's write-back at one place after another: what it creates, changes, deletes, and the
// places it leaves as they were.
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScLyricMsg.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <memory>

namespace {

class CLyricEditTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        for (int time : {0, 480, 960}) {
            auto* chord = new CScStem(m_bar);
            chord->SetTimePosition(time);
            m_bar->AddSubObject(chord);
        }
    }

    std::unique_ptr<CLyricEdit> Open(int time, CScLyricMsg* syllable = nullptr)
    {
        auto edit = std::make_unique<CLyricEdit>(m_score.get());
        edit->SetLyricPos(m_bar, static_cast<short>(time), 0, true, syllable);
        edit->PrepareEdit(nullptr, nullptr);
        return edit;
    }
    CScLyricMsg* AddSyllable(int time, const QString& text)
    {
        auto* lyric = new CScLyricMsg(m_bar);
        lyric->SetTextRun(QStringLiteral("Liberation Serif"), 11, 2, CMColorRef(0, 0, 120), text);
        lyric->SetTimePosition(time);
        lyric->SetPosY(120);
        m_bar->AddSubObject(lyric);
        return lyric;
    }
    QList<CScLyricMsg*> Syllables() const
    {
        QList<CScLyricMsg*> found;
        for (CScObject* sub = m_bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub); lyric && !lyric->IsDeleted())
                found.append(lyric);
        return found;
    }
    int Steps() const { return m_score->GetActionManager()->GetActionCount(); }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
};

} // namespace

// "Hal", Tab, "lo" and closing make two syllables at the chords' times, one undo step each, with exactly the
// typed words; one undo takes the second away.
TEST_F(CLyricEditTest, TypedWordsBecomeOneSyllablePerChordOneStepEach)
{
    const int steps = Steps();
    auto edit = Open(0);
    EXPECT_EQ(QString(edit->GetText()), QString()) << "no placeholder";
    edit->InsertText(QStringLiteral("Hal"));
    EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Tab, 0));
    EXPECT_EQ(edit->GetTime(), 480);
    EXPECT_EQ(Steps(), steps + 1);
    edit->InsertText(QStringLiteral("lo"));
    edit->CloseEdit();
    EXPECT_EQ(Steps(), steps + 2);
    const QList<CScLyricMsg*> syllables = Syllables();
    ASSERT_EQ(syllables.size(), 2);
    EXPECT_EQ(syllables[0]->GetText(), QStringLiteral("Hal"));
    EXPECT_EQ(syllables[0]->GetTimePosition(), 0);
    EXPECT_EQ(syllables[1]->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(syllables[1]->GetTimePosition(), 480);
    EXPECT_EQ(syllables[1]->GetVerse(), 0);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(Syllables().size(), 1);
}

// Places left as they were record nothing: an empty place stepped over creates no syllable, a syllable
// stepped over keeps its own runs, and Shift+Tab steps back.
TEST_F(CLyricEditTest, PlacesLeftAsTheyWereRecordNothing)
{
    CScLyricMsg* kept = AddSyllable(480, QStringLiteral("le"));
    const QByteArray block = kept->GetTextBlock();
    const int steps = Steps();
    auto edit = Open(0);
    EXPECT_TRUE(edit->MoveToNextLyric());
    EXPECT_EQ(edit->GetSyllable(), kept);
    EXPECT_TRUE(kept->IsUnDrawed()) << "the box stands over the syllable";
    EXPECT_TRUE(edit->MoveToNextLyric());
    EXPECT_FALSE(kept->IsUnDrawed());
    EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(edit->GetTime(), 480);
    EXPECT_EQ(edit->GetSyllable(), kept);
    edit->CloseEdit();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Syllables().size(), 1);
    EXPECT_EQ(kept->GetTextBlock(), block);
}

// Emptying a syllable deletes it alone in one step, whatever else is selected; changing one keeps its face.
TEST_F(CLyricEditTest, AnEmptiedSyllableGoesAloneAndAChangedOneKeepsItsFace)
{
    CScLyricMsg* emptied = AddSyllable(0, QStringLiteral("Hal"));
    CScLyricMsg* changed = AddSyllable(480, QStringLiteral("le"));
    CScLyricMsg* selected = AddSyllable(960, QStringLiteral("lu"));
    const int steps = Steps();
    auto edit = Open(0, emptied);
    m_score->GetSelect()->AddSelectObject(selected, true);
    edit->ReplaceText(QString());
    edit->MoveToNextLyric();
    EXPECT_TRUE(emptied->IsDeleted());
    EXPECT_FALSE(selected->IsDeleted());
    EXPECT_EQ(Steps(), steps + 1);
    edit->ReplaceText(QStringLiteral("lo"));
    edit->CloseEdit();
    EXPECT_EQ(changed->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(changed->GetRuns().first().face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Steps(), steps + 2);
    m_score->GetActionManager()->Undo();
    m_score->GetActionManager()->Undo();
    EXPECT_FALSE(emptied->IsDeleted());
    EXPECT_EQ(changed->GetText(), QStringLiteral("le"));
}

// The box spaces the letters as the page does: a syllable's own character spacing, else the score's for
// lyrics; a syllable typed where none stood keeps the spacing it was typed with, a changed one its own.
TEST_F(CLyricEditTest, TheBoxAndANewSyllableTakeTheCharacterSpacing)
{
    CMFontProperty* lyrics = m_score->GetHeadFont()->GetGlobalLyricFontProperties();
    ASSERT_NE(lyrics, nullptr);
    lyrics->SetHSpace(3);
    CScLyricMsg* spaced = AddSyllable(480, QStringLiteral("le"));
    int five = 5;
    spaced->SetAttribute(MakeActionCode("HSpc"), 0, &five);
    struct Case
    {
        int time;
        int shown;
    };
    for (const Case& c : {Case{0, 3}, Case{480, 5}}) {
        SCOPED_TRACE(c.time);
        auto edit = Open(c.time, c.time == 480 ? spaced : nullptr);
        EXPECT_EQ(edit->GetHSpace(), c.shown) << "the box shows the spacing";
        edit->ReplaceText(QStringLiteral("la"));
        edit->CloseEdit();
    }
    const QList<CScLyricMsg*> made = Syllables();
    ASSERT_EQ(made.size(), 2);
    for (CScLyricMsg* syllable : made) {
        SCOPED_TRACE(syllable->GetTimePosition());
        EXPECT_EQ(syllable->GetText(), QStringLiteral("la"));
        EXPECT_EQ(syllable->GetHSpace(), syllable == spaced ? 5 : 3);
    }
}

// Only what an emptied box leaves behind is blank: a syllable of two spaces was typed and stays.
TEST_F(CLyricEditTest, TwoSpacesAreWordsAndOneOrThreeAreBlank)
{
    struct Case
    {
        const char* typed;
        bool kept;
    };
    for (const Case& c : {Case{" ", false}, Case{"  ", true}, Case{"   ", false}}) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        CScLyricMsg* syllable = AddSyllable(0, QStringLiteral("Hal"));
        auto edit = Open(0, syllable);
        edit->ReplaceText(QString::fromLatin1(c.typed));
        edit->CloseEdit();
        EXPECT_EQ(syllable->IsDeleted(), !c.kept);
        if (c.kept) {
            EXPECT_EQ(syllable->GetText(), QString::fromLatin1(c.typed));
        }
        syllable->SetNoUndoable(true);
        m_bar->RemoveSubObject(syllable, true);
    }
}

// A syllable that goes while its box is open (an undo, a conversion) is not brought back by an untouched
// box; words typed into the box are kept as a new syllable at its place.
TEST_F(CLyricEditTest, ASyllableThatWentWhileItsBoxWasOpenComesBackOnlyWithTypedWords)
{
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        CScLyricMsg* syllable = AddSyllable(480, QStringLiteral("le"));
        auto edit = Open(480, syllable);
        if (typed)
            edit->ReplaceText(QStringLiteral("la"));
        m_bar->RemoveSubObject(syllable, true);
        edit->CloseEdit();
        const QList<CScLyricMsg*> left = Syllables();
        if (!typed) {
            EXPECT_TRUE(left.isEmpty());
            continue;
        }
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left.first()->GetText(), QStringLiteral("la"));
        EXPECT_EQ(left.first()->GetTimePosition(), 480);
        left.first()->SetNoUndoable(true);
        m_bar->RemoveSubObject(left.first(), true);
    }
}

// Words typed under eighth notes that stood close together: the bar is spaced again for them, so that "a"
// and "long" stand as two words, a word space apart at the least, and not as "along".
TEST_F(CLyricEditTest, TypedWordsWidenTheirNotesSoThatTheyStandApart)
{
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    for (int i = 0; i < 8; ++i) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(i * 240);
        chord->SetNoteDuration(4, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(37 + i % 3));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(37 + i % 3), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
    }
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(system, nullptr);
    system->AutoLayout(false, true, system->GetFirstBarNo());

    auto edit = std::make_unique<CLyricEdit>(m_score.get());
    edit->SetLyricPos(bar, 0, 0, true, nullptr);
    edit->PrepareEdit(nullptr, nullptr);
    const QStringList words = {QStringLiteral("a"), QStringLiteral("long"), QStringLiteral("and"),
                               QStringLiteral("winding"), QStringLiteral("way")};
    for (const QString& word : words) {
        edit->InsertText(word);
        EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Tab, 0));
    }
    edit->CloseEdit();

    QList<CScLyricMsg*> syllables;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub); lyric && !lyric->IsDeleted())
            syllables.append(lyric);
    ASSERT_EQ(syllables.size(), words.size());
    std::sort(syllables.begin(), syllables.end(),
              [](CScLyricMsg* a, CScLyricMsg* b) { return a->GetTimePosition() < b->GetTimePosition(); });
    for (int i = 0; i + 1 < syllables.size(); ++i) {
        const int right = syllables[i]->GetPosX() + syllables[i]->GetBoundRect().right();
        const int left = syllables[i + 1]->GetPosX() + syllables[i + 1]->GetBoundRect().left();
        EXPECT_GE(left - right, 12) << syllables[i]->GetText().toStdString() << " and "
                                    << syllables[i + 1]->GetText().toStdString();
    }
}

// Each write-back is an undo step named from the string tables: a syllable made, changed, emptied away, and the
// taking up of a syllable of an old file, named after the syllable's kind.
TEST_F(CLyricEditTest, EachWriteBackIsAStepNamedFromTheStringTables)
{
    CScLyricMsg* changed = AddSyllable(480, QStringLiteral("le"));
    CScLyricMsg* emptied = AddSyllable(960, QStringLiteral("lu"));
    CScLyricMsg* olded = AddSyllable(0, QStringLiteral("Hal"));
    olded->SetOlded(true);
    struct Case
    {
        int time;
        CScLyricMsg* syllable;
        const char* typed;
        int entry;
    };
    CScActionManager* manager = m_score->GetActionManager();
    for (const Case& c : {Case{480, changed, "lo", 129}, Case{960, emptied, "", 128}}) {
        SCOPED_TRACE(c.entry);
        auto edit = Open(c.time, c.syllable);
        edit->ReplaceText(QString::fromLatin1(c.typed));
        const int steps = Steps();
        edit->CloseEdit();
        ASSERT_EQ(Steps(), steps + 1);
        const CMString name = LoadTableString(4, c.entry);
        ASSERT_FALSE(name.IsEmpty());
        EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(name));
    }
    // A place without a syllable: the words typed there make one.
    {
        auto edit = Open(960);
        edit->InsertText(QStringLiteral("la"));
        edit->CloseEdit();
        EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(LoadTableString(4, 130)));
    }
    const int steps = Steps();
    auto edit = Open(0, olded);
    ASSERT_EQ(Steps(), steps + 1) << "taking up an old file's syllable is a change of its own";
    EXPECT_FALSE(olded->IsOlded());
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())),
              QString(olded->GetKindName() + LoadTableString(4, 0)));
}

// The run the editor writes is plain and black in the syllable's face and the box's size; the syllable written
// back keeps its own style, colour and line spacing, which reach it from what the box shows.
TEST_F(CLyricEditTest, TheRunIsPlainAndBlackAndTheSyllableKeepsItsLook)
{
    CScLyricMsg* syllable = AddSyllable(480, QStringLiteral("le"));
    struct
    {
        qint32 nMode;
        double fValue;
    } spacing{0, 30.0};
    syllable->SetAttribute(MakeActionCode("VSpc"), 0, &spacing);
    const CMTE_Property before = syllable->GetTextProperty();
    ASSERT_FALSE(before.GetVSpaceMode());
    auto edit = Open(480, syllable);
    // Typed at the caret, after the words, as the keys do.
    edit->InsertText(QStringLiteral("lo"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_EQ(edit->WriteLyricRun(&buffer), 1);
    const QVector<CScLyricMsg::Run> runs = CScLyricMsg::RunsOfBlock(buffer.data());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(runs[0].size, 11);
    EXPECT_EQ(runs[0].style, 0);
    EXPECT_EQ(runs[0].color, CMColorRef(0, 0, 0));
    EXPECT_EQ(runs[0].text, QStringLiteral("lelo"));
    edit->CloseEdit();
    const CScLyricMsg::Run kept = syllable->GetRuns().value(0);
    EXPECT_EQ(kept.text, QStringLiteral("lelo"));
    EXPECT_EQ(kept.style, 2);
    EXPECT_EQ(kept.color, CMColorRef(0, 0, 120));
    const CMTE_Property after = syllable->GetTextProperty();
    EXPECT_EQ(after.GetVSpaceMode(), before.GetVSpaceMode());
    EXPECT_EQ(after.GetVSpaceValue(), before.GetVSpaceValue());

    // An empty box writes a run without its text.
    auto empty = Open(0);
    QBuffer bare;
    bare.open(QIODevice::ReadWrite);
    EXPECT_EQ(empty->WriteLyricRun(&bare), 1);
    const QString face = CScLyricMsg::RunsOfBlock(bare.data()).value(0).face;
    EXPECT_EQ(bare.data().size(), 2 + 2 * face.size() + 7);
}

// Storing writes the box into the syllable and shows it again, with no undo step; without a syllable nothing.
TEST_F(CLyricEditTest, StoringWritesTheBoxWithoutAStep)
{
    CScLyricMsg* syllable = AddSyllable(480, QStringLiteral("le"));
    auto edit = Open(480, syllable);
    ASSERT_TRUE(syllable->IsUnDrawed());
    edit->ReplaceText(QStringLiteral("lu"));
    const int steps = Steps();
    edit->StoreLyric();
    EXPECT_EQ(syllable->GetText(), QStringLiteral("lu"));
    EXPECT_FALSE(syllable->IsUnDrawed());
    EXPECT_EQ(syllable->GetRuns().value(0).style, 2);
    EXPECT_EQ(Steps(), steps);
    auto none = Open(0);
    none->InsertText(QStringLiteral("la"));
    none->StoreLyric();
    EXPECT_EQ(Syllables().size(), 1);
    EXPECT_EQ(Steps(), steps);
}

// The verse steps go to the nearest verse with a line, what was typed written back first, and put the text of
// the box at the new verse's place; there is no verse above the first.
TEST_F(CLyricEditTest, AVerseStepGoesToTheNearestVerseWithALine)
{
    CScLyricMsg* third = AddSyllable(0, QStringLiteral("drei"));
    third->SetVerse(2);
    third->SetPosY(300);
    auto edit = Open(0);
    EXPECT_FALSE(edit->MoveToPrevVerse());
    EXPECT_EQ(edit->GetVerse(), 0);
    edit->InsertText(QStringLiteral("eins"));
    const int steps = Steps();
    ASSERT_TRUE(edit->MoveToNextVerse());
    EXPECT_EQ(edit->GetVerse(), 2) << "verse 2 has no line";
    EXPECT_EQ(edit->GetSyllable(), third);
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("drei"));
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Syllables().size(), 2);
    EXPECT_EQ(Syllables().last()->GetText(), QStringLiteral("eins"));
    CMRect place = edit->CalcEditRect(nullptr);
    place.NormalizeRect();
    EXPECT_EQ(edit->pos() + edit->GetTextWidget()->pos(), QPoint(place.left(), place.top()));
    EXPECT_FALSE(edit->MoveToNextVerse()) << "no verse below the third has a line";
    EXPECT_EQ(edit->GetVerse(), 2);
}

// A run block is shown as the plain text of its last run, in that run's font, the text sized to it; without
// a block the text is empty and 24 wide.
TEST_F(CLyricEditTest, ARunBlockIsShownAsItsLastRunsText)
{
    auto edit = Open(0);
    const auto shown = [&](const QVector<CScLyricMsg::Run>& runs) {
        QBuffer buffer;
        buffer.setData(CScLyricMsg::BlockOfRuns(runs));
        buffer.open(QIODevice::ReadOnly);
        edit->LoadLyricRuns(&buffer);
        return edit->GetTextWidget()->width();
    };
    CScLyricMsg::Run first;
    first.face = QStringLiteral("Liberation Serif");
    first.size = 11;
    first.text = QStringLiteral("ab");
    CScLyricMsg::Run last;
    last.face = QStringLiteral("Liberation Sans");
    last.size = 20;
    last.style = 1;
    last.text = QStringLiteral("word");
    const int shortWidth = shown({first, last});
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("word"));
    EXPECT_EQ(QString(edit->GetFontName()), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(edit->GetFontSize(), 20);
    EXPECT_EQ(edit->GetFontStyle(), 1);
    last.text = QStringLiteral("wordwordword");
    const int longWidth = shown({last});
    EXPECT_GT(longWidth, shortWidth + 20);
    EXPECT_GT(shortWidth, 24);
    QBuffer none;
    none.open(QIODevice::ReadWrite);
    edit->LoadLyricRuns(&none);
    EXPECT_EQ(QString(edit->GetText()), QString());
    EXPECT_EQ(edit->GetTextWidget()->width(), 24);
}

// A syllable passed once through the editor (the texts corrector's lyric) is written back as the editor writes
// it although nothing was typed: its runs become one run in its first run's look, in one step.
TEST_F(CLyricEditTest, ASyllablePassedThroughTheEditorIsWrittenBackAsOneRun)
{
    CScLyricMsg* syllable = AddSyllable(480, QString());
    CScLyricMsg::Run bold;
    bold.face = QStringLiteral("Liberation Serif");
    bold.size = 11;
    bold.style = 1;
    bold.color = CMColorRef(0, 0, 120);
    bold.text = QStringLiteral("Hal");
    CScLyricMsg::Run plain = bold;
    plain.style = 0;
    plain.text = QStringLiteral("lo");
    const QByteArray block = CScLyricMsg::BlockOfRuns({bold, plain});
    syllable->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    ASSERT_EQ(syllable->GetRuns().size(), 2);
    ScEditorRequest request;
    request.nKind = ScEditorRequest::kLyric;
    request.pScore = m_score.get();
    request.pObject = syllable;
    request.pBar = m_bar;
    request.nTime = 480;
    request.bFlag = true;
    request.bLoadOnly = true;
    const int steps = Steps();
    std::unique_ptr<ScInPlaceEditor> edit(CLyricEdit::Make(request));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(static_cast<CLyricEdit*>(edit.get())->isVisible());
    edit->CloseEdit();
    edit.reset();
    const QVector<CScLyricMsg::Run> runs = syllable->GetRuns();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].text, QStringLiteral("Hallo"));
    EXPECT_EQ(runs[0].face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(runs[0].style, 1);
    EXPECT_EQ(runs[0].color, CMColorRef(0, 0, 120));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(syllable->IsUnDrawed());
}

// A recognised page keeps the places its image gave: words typed under its notes in the scan layout leave the
// notes where the page has them, or they would no longer stand over the original they are compared with.
TEST_F(CLyricEditTest, WordsTypedInTheScanLayoutLeaveTheNotesWhereThePageHasThem)
{
    struct ModeGuard
    {
        ModeGuard() { ApplicationMode::Set(ApplicationMode::kScan); }
        ~ModeGuard() { ApplicationMode::Reset(); }
    } scan;
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    QVector<CScStem*> chords;
    for (int i = 0; i < 4; ++i) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(i * 480);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(37);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(37, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        chord->SetBasePosX(150 + 70 * i);
        chords.append(chord);
    }
    // The page gave the bar its place, not the spacing of the notation layout.
    bar->SetPosX(bar->GetPosX() + 37);
    const int barX = bar->GetPosX();
    auto edit = std::make_unique<CLyricEdit>(m_score.get());
    edit->SetLyricPos(bar, 0, 0, true, nullptr);
    edit->PrepareEdit(nullptr, nullptr);
    for (const QString& word : {QStringLiteral("everlasting"), QStringLiteral("wanderings")}) {
        edit->InsertText(word);
        EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Tab, 0));
    }
    edit->CloseEdit();

    for (int i = 0; i < chords.size(); ++i)
        EXPECT_EQ(chords[i]->GetPosX(), 150 + 70 * i) << "chord " << i;
    EXPECT_EQ(bar->GetPosX(), barX);
    // Nor does the spacing place the new syllables: each stands under its chord's head by its own x.
    int sung = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsDeleted())
            continue;
        const int chord = lyric->GetTimePosition() / 480;
        ASSERT_LT(chord, 2);
        SCOPED_TRACE(lyric->GetText().toStdString());
        EXPECT_GT(lyric->GetTimeSliceOffsetX(), 0) << "half a head";
        EXPECT_EQ(lyric->GetPosX(), chords[chord]->GetPosX() + lyric->GetTimeSliceOffsetX());
        ++sung;
    }
    EXPECT_EQ(sung, 2);
}

// The box aligns what is typed as the score's text settings align lyrics; a syllable's own look holds no
// alignment, so over one the words start at the left.
TEST_F(CLyricEditTest, TheBoxAlignsTheWordsAsTheScoresLyricSettingsDo)
{
    CMFontProperty* lyrics = m_score->GetHeadFont()->GetGlobalLyricFontProperties();
    ASSERT_NE(lyrics, nullptr);
    lyrics->SetLineAdjust(1);
    CScLyricMsg* sung = AddSyllable(480, QStringLiteral("le"));
    EXPECT_EQ(Open(0)->GetLineAdjust(), 1);
    EXPECT_EQ(Open(480, sung)->GetLineAdjust(), 0);
}
