// What the lyric editor and the other scores of a book do with a syllable's words: blank tests, plain-text
// rewrites, the copies' merge that keeps their own styling, the score's lyric style, and the notes a
// syllable is sung on once one of them is deleted.
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

#include "foundation/draw/CMFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LyricRun = CScLyricMsg::Run;

LyricRun MakeRun(const QString& face, short size, unsigned char style, CMColorRef color, const QString& text)
{
    LyricRun run;
    run.face = face;
    run.size = size;
    run.style = style;
    run.color = color;
    run.text = text;
    return run;
}

class LyricCompletionTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 1);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        m_lyric = new CScLyricMsg(m_bar);
        const QByteArray block =
            CScLyricMsg::BlockOfRuns({MakeRun("Liberation Sans", 13, 1, CMColorRef(10, 20, 30), "Hal"),
                                      MakeRun("Liberation Serif", 9, 2, CMColorRef(0, 90, 0), "le")});
        m_lyric->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
        m_bar->AddSubObject(m_lyric);
    }

    void InTransaction(const char (&code)[5], const std::function<void()>& change)
    {
        CMString name(QStringLiteral("Step"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(code), m_score.get(), &name, true));
        change();
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
    CScLyricMsg* m_lyric = nullptr;
};

} // namespace

// Nothing, one space or three are no words; two spaces, a hyphen or a letter are.
TEST(LyricBlankTest, ABlockHoldsWordsUnlessEveryRunIsBlank)
{
    const struct
    {
        QStringList texts;
        bool words;
    } cases[] = {
        {{}, false},         {{""}, false},        {{" "}, false},  {{"   "}, false},
        {{" ", "   "}, false}, {{"  "}, true},     {{"-"}, true},   {{" ", "a"}, true},
    };
    for (const auto& each : cases) {
        QVector<LyricRun> runs;
        for (const QString& text : each.texts)
            runs.append(MakeRun("Verdana", 13, 0, CMColorRef(0, 0, 0), text));
        EXPECT_EQ(CScLyricMsg::HasText(CScLyricMsg::BlockOfRuns(runs)), each.words) << each.texts.join('|').toStdString();
    }
    EXPECT_FALSE(CScLyricMsg::HasText(QByteArray()));
}

// New words go in as one run in the first run's font: no run repeats them.
TEST_F(LyricCompletionTest, PlainTextOfASyllableOfTwoRunsIsOneRunOfTheFirstRunsFont)
{
    InTransaction("MOFS", [&] { m_lyric->SetPlainText(QStringLiteral("lo")); });
    ASSERT_EQ(m_lyric->GetRuns().size(), 1);
    EXPECT_EQ(m_lyric->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(m_lyric->GetRuns().first().face, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(m_lyric->GetRuns().first().size, 13);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(m_lyric->GetText(), QStringLiteral("Halle"));
}

// A copy in another score takes the edited words run by run and keeps its own font, size, style and colour
// of each run (its last run's for a run it lacks); the edited syllable itself and same words change nothing.
TEST_F(LyricCompletionTest, ACopyTakesTheEditedWordsKeepingItsOwnStyling)
{
    CScLyricMsg edited(m_bar);
    const QByteArray block = CScLyricMsg::BlockOfRuns({MakeRun("Verdana", 20, 0, CMColorRef(0, 0, 0), "Lu"),
                                                       MakeRun("Verdana", 20, 0, CMColorRef(0, 0, 0), "ja"),
                                                       MakeRun("Verdana", 20, 0, CMColorRef(0, 0, 0), "h")});
    edited.SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    InTransaction("MOFS", [&] { m_lyric->CompleteAction(MakeActionCode("MOFS"), &edited); });
    const QVector<LyricRun> runs = m_lyric->GetRuns();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(m_lyric->GetText(), QStringLiteral("Lujah"));
    EXPECT_EQ(runs[0].face, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(runs[0].size, 13);
    EXPECT_EQ(runs[0].color, CMColorRef(10, 20, 30));
    EXPECT_EQ(runs[1].face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(runs[2].style, 2);
    EXPECT_EQ(runs[2].color, CMColorRef(0, 90, 0));

    const QByteArray before = m_lyric->GetTextBlock();
    m_lyric->CompleteAction(MakeActionCode("MOFS"), m_lyric);
    m_lyric->MergeTextKeepStyle(block);
    EXPECT_EQ(m_lyric->GetTextBlock(), before);
}

// Taking a syllable of an old file up clears its flag and selects it; deleting the edited syllable deletes
// the copy, and only it.
TEST_F(LyricCompletionTest, TakingUpSelectsAndADeletionReachesTheCopy)
{
    m_lyric->SetFlag(CScLyricMsg::kFlagOlded, true, false);
    auto* other = new CScLyricMsg(m_bar);
    other->SetTextRun(QStringLiteral("Verdana"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("x"));
    m_bar->AddSubObject(other);
    InTransaction("OSel", [&] { m_lyric->CompleteAction(MakeActionCode("OSel"), nullptr); });
    EXPECT_FALSE(m_lyric->IsOlded());
    EXPECT_TRUE(m_lyric->IsSelected());

    CScLyricMsg edited(m_bar);
    edited.SetFlag(CScObject::kFlagDeleted, true, false);
    InTransaction("MgMv", [&] { m_lyric->CompleteAction(MakeActionCode("MgMv"), &edited); });
    EXPECT_TRUE(m_lyric->IsDeleted());
    EXPECT_FALSE(other->IsDeleted());
    m_score->GetActionManager()->Undo();
    EXPECT_FALSE(m_lyric->IsDeleted());
}

// "LyDs" gives every run the score's lyric font and the syllable its colour; "ChSS" 100080 makes 13 pt 10.
TEST_F(LyricCompletionTest, TheScoresLyricStyleAndAStaffSizeChangeRewriteTheRuns)
{
    CScScoreHeadFont* fonts = m_score->GetHeadFont();
    ASSERT_NE(fonts, nullptr);
    const CMFont* font = fonts->GetFontLyric();
    InTransaction("LyDs", [&] { m_lyric->SetAttribute(MakeActionCode("LyDs"), 0, nullptr); });
    for (const LyricRun& run : m_lyric->GetRuns()) {
        EXPECT_EQ(run.face, QString(font->GetFaceName()));
        EXPECT_EQ(run.size, font->GetSize());
        EXPECT_EQ(run.color, fonts->GetColorLyric());
    }
    EXPECT_EQ(m_lyric->GetText(), QStringLiteral("Halle"));

    auto* single = new CScLyricMsg(m_bar);
    single->SetTextRun(QStringLiteral("Verdana"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("la"));
    m_bar->AddSubObject(single);
    int change = 100080;
    InTransaction("ChSS", [&] { single->SetAttribute(MakeActionCode("ChSS"), 0, &change); });
    EXPECT_EQ(single->GetRuns().first().size, 10);
    // The size travels big-endian: 0x00 0x0A after the face.
    const QByteArray block = single->GetTextBlock();
    const int at = 2 + 2 * QStringLiteral("Verdana").size();
    EXPECT_EQ(static_cast<quint8>(block[at]), 0);
    EXPECT_EQ(static_cast<quint8>(block[at + 1]), 10);
}

// A syllable is never sung on a deleted chord: drawn after the chord went, it points at the one left.
TEST_F(LyricCompletionTest, ASyllableDrawnAfterItsChordWasDeletedPointsAtNoDeletedNote)
{
    auto* first = new CScStem(m_bar);
    first->SetTimePosition(0);
    m_bar->AddSubObject(first);
    auto* second = new CScStem(m_bar);
    second->SetTimePosition(480);
    m_bar->AddSubObject(second);
    ASSERT_EQ(m_lyric->GetNoteList().size(), 1);
    CScObject* sungOn = m_lyric->GetNoteList().first();
    InTransaction("DelO", [&] { sungOn->Delete(true); });
    ASSERT_TRUE(sungOn->IsDeleted());
    kit::Canvas canvas(200, 200);
    m_lyric->Draw(canvas.DC(), m_score.get());
    canvas.Finish();
    const QVector<CScBaseNote*> notes = m_lyric->GetNoteList();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_FALSE(notes.first()->IsDeleted());
    EXPECT_NE(static_cast<CScObject*>(notes.first()), sungOn);
}

// Lone hyphens of files written before hyphen runs existed stay ordinary syllables: such syllables read
// olded, later ones not; a read syllable is drawn whatever it was before.
TEST(LyricStreamTest, ASyllableOfAFileBefore786ReadsOlded)
{
    CScLyricMsg syllable;
    syllable.SetTextRun(QStringLiteral("Verdana"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("-"));
    const QByteArray bytes = kit::Written([&](QIODevice* device) { return syllable.WriteBody(device, nullptr); });
    ASSERT_GT(bytes.size(), 4);
    for (unsigned short version : {785, 786}) {
        CScStreamContext context;
        context.nVersion = version;
        kit::ReadDevice in(bytes.mid(4));
        CScLyricMsg back;
        back.SetUnDrawed(true);
        ASSERT_TRUE(back.ReadObject(in.get(), bytes.size() - 4, &context)) << version;
        EXPECT_EQ(back.IsOlded(), version < 786) << version;
        EXPECT_FALSE(back.IsUnDrawed());
        EXPECT_EQ(back.GetText(), QStringLiteral("-"));
    }
}
