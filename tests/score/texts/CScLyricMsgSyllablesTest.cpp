// A lyric's syllables as singing reads them: the pieces of a hyphenated word, numbers that are not sung,
// and the kind kept through the score stream.

#include "kit/Bytes.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CScLyricMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void SetText(CScLyricMsg* lyric, const QString& text, const QString& face = QStringLiteral("Times"))
{
    QByteArray block;
    auto append = [&block](const QString& s) {
        block.append(static_cast<char>(s.size() & 0xFF)).append(static_cast<char>(s.size() >> 8));
        for (const QChar c : s)
            block.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    };
    append(face);
    block.append('\0').append('\x0D').append('\x00').append(QByteArray("\0\0\0\xFF", 4));
    append(text);
    lyric->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
}

TEST(CScLyricMsgSyllables, AWordSplitsAtItsHyphensAndNumbersAloneAreNoSyllables)
{
    const struct
    {
        const char* text;
        QStringList syllables;
        bool numberOnly;
    } cases[] = {
        {"Hal-le-lu-jah", {"Hal", "le", "lu", "jah"}, false},
        {"  glo - ri -- a  ", {"glo", "ri", "a"}, false},
        {"-", {}, false},
        {"--", {}, false},
        {"glo - - ry", {"glo", "", "ry"}, false},
        {"Lord,", {"Lord,"}, false},
        {"12", {"12"}, true},
        {"12a", {"12a"}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        CScLyricMsg lyric;
        SetText(&lyric, QString::fromLatin1(c.text));
        EXPECT_EQ(lyric.GetSyllables(), c.syllables) << c.text;
        EXPECT_EQ(lyric.IsNumber(), c.numberOnly) << c.text;
    }
}

// A run stored without a font name is read in Verdana: its properties, its measuring and its display view
// all take the same face.
TEST(CScLyricMsgSyllables, ARunWithoutAFontNameReadsInVerdana)
{
    CScLyricMsg lyric;
    SetText(&lyric, QStringLiteral("la"), QString());
    ASSERT_EQ(lyric.GetRuns().size(), 1);
    EXPECT_EQ(lyric.GetRuns().front().face, QStringLiteral("Verdana"));
    EXPECT_EQ(QString(lyric.GetTextProperty().GetFontName()), QStringLiteral("Verdana"));
    EXPECT_EQ(lyric.GetText(), QStringLiteral("la"));
    SetText(&lyric, QStringLiteral("la"));
    EXPECT_EQ(QString(lyric.GetTextProperty().GetFontName()), QStringLiteral("Times"));
}

TEST(CScLyricMsgSyllables, TheKindIsKeptInTheStream)
{
    CScLyricMsg lyric;
    SetText(&lyric, QStringLiteral("a-men"));
    lyric.SetKind(1);
    auto back = std::make_unique<CScLyricMsg>();
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return lyric.WriteBody(device, nullptr); }));
    ASSERT_TRUE(back->ReadBody(in.get(), nullptr));
    EXPECT_EQ(back->GetKind(), 1);
    EXPECT_EQ(back->GetSyllables(), QStringList({"a", "men"}));
    // Without a bar there is nothing to sing on.
    EXPECT_TRUE(back->GetNoteList().isEmpty());
    EXPECT_EQ(back->GetFollowingHyphen(), nullptr);
}

} // namespace

// A block cut inside a run (a damaged file) still gives that run: the fields it reached, the rest from the
// run before or, for the first, from the reader's start values.
TEST(CScLyricMsgSyllables, ARunTheBlockEndsInsideKeepsWhatItReached)
{
    CScLyricMsg::Run hal;
    hal.face = QStringLiteral("Arial");
    hal.size = 20;
    hal.style = 1;
    hal.color = CMColorRef(200, 0, 0);
    hal.text = QStringLiteral("Hal");
    CScLyricMsg::Run le;
    le.face = QStringLiteral("Times");
    le.size = 16;
    le.text = QStringLiteral("le");
    const QByteArray first = CScLyricMsg::BlockOfRuns({hal});
    const QByteArray both = CScLyricMsg::BlockOfRuns({hal, le});
    const int faceBytes = 2 + 2 * 5;
    struct Case
    {
        const char* name;
        QByteArray block;
        QString face;
        short size;
        unsigned char style;
        CMColorRef color;
        QString text;
        int runs;
    } cases[] = {
        {"whole", both, "Times", 16, 0, CMColorRef(0, 0, 0), "le", 2},
        {"first cut inside its size", first.left(faceBytes + 1), "Arial", 13, 0, CMColorRef(0, 0, 0), "", 1},
        {"second cut after its name", both.left(first.size() + faceBytes), "Times", 20, 1, CMColorRef(200, 0, 0),
         "", 2},
        {"second cut inside its text", both.left(both.size() - 1), "Times", 16, 0, CMColorRef(0, 0, 0), "", 2},
    };
    for (const Case& c : cases) {
        const QVector<CScLyricMsg::Run> runs = CScLyricMsg::RunsOfBlock(c.block);
        ASSERT_EQ(runs.size(), c.runs) << c.name;
        const CScLyricMsg::Run& last = runs.back();
        EXPECT_EQ(last.face, c.face) << c.name;
        EXPECT_EQ(last.size, c.size) << c.name;
        EXPECT_EQ(last.style, c.style) << c.name;
        EXPECT_EQ(last.color, c.color) << c.name;
        EXPECT_EQ(last.text, c.text) << c.name;
        if (c.runs == 2) {
            EXPECT_EQ(runs.front().text, QStringLiteral("Hal")) << c.name;
        }
    }
}
