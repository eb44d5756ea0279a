/*
 * Round-trip tests for the stream bodies of score symbols: texts, lyrics, chord symbols, endings,
 * codas, dynamics, tempo and rehearsal marks. Most tests fill an object through its setters, pass
 * it to ReadBack and compare the getters of the fresh object with what was set. Tests of damaged
 * input write the body to bytes themselves, shorten or patch those bytes, and call ReadBody
 * directly to see its result. No state is shared between tests, so they can run in any order.
 */
#include "kit/Bytes.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <gtest/gtest.h>

namespace {

// Writes the object's body and reads it into a fresh object of the same class.
template <class T> std::unique_ptr<T> ReadBack(T* object)
{
    auto back = std::make_unique<T>();
    // WriteBody and ReadBody both get a null second argument, so a class tested here must manage
    // without it. The read check is not fatal: after a failed read the object is still returned,
    // and the caller's comparisons show which values were lost.
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return object->WriteBody(device, nullptr); }));
    EXPECT_TRUE(back->ReadBody(in.get(), nullptr));
    return back;
}

TEST(RecognisedSymbolStreamTest, TextsKeepTheirTextFontFrameAndBlock)
{
    CScTextMsg text;
    CMTE_FontInfo font;
    font.faceName = CMString("Arial");
    font.nSize = 12;
    // Style 1 is the bold bit, which the last check sees through GetFont().bold() as well as
    // through the raw number.
    font.nStyle = 1;
    text.SetFontInfo(font);
    text.SetText(CMString("Allegro."));
    text.SetKind(1);
    text.SetWidth(300);
    text.SetHeight(60);
    // The block comes from a real edit view, so it already has the current stored form and must
    // come back byte for byte, unlike the older form in the next test.
    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("Allegro."));
    QByteArray block;
    view.SaveRichText(&block);
    text.SetBuffer(block);
    const auto back = ReadBack(&text);
    EXPECT_EQ(back->GetText(), CMString("Allegro."));
    EXPECT_EQ(back->GetKind(), 1);
    EXPECT_EQ(back->GetWidth(), 300);
    EXPECT_EQ(back->GetHeight(), 60);
    EXPECT_EQ(back->GetBuffer(), block);
    EXPECT_EQ(back->GetFontInfo().faceName, CMString("Arial"));
    EXPECT_EQ(back->GetFontInfo().nSize, 12);
    EXPECT_EQ(back->GetFontInfo().nStyle, 1);
    EXPECT_TRUE(back->GetFont().bold());
}

TEST(RecognisedSymbolStreamTest, ABlockOfTheEarlierRecognitionFormReadsAsAStoredBlock)
{
    // What the builder of earlier builds stored: "CTXB", version 1, "mf" at 20 pt, two paragraph records.
    QByteArray legacy("CTXB\x01", 5);
    // fromHex skips the spaces, which only group the bytes. Numbers are little-endian: 6d00 6600
    // is "mf" and 1400 is the 20 that GetFontSize returns below.
    legacy += QByteArray::fromHex("02000000 6d006600 14000100 14000100 02000000 0000000001000000 0100000001000000");
    struct Case
    {
        QByteArray stored;
        // False for a block cut to 10 bytes: "CTXB", the version byte and five bytes more, too few
        // for the text to be complete.
        bool converted;
    } cases[] = {{legacy, true}, {legacy.left(10), false}};
    for (const Case& c : cases) {
        CScTextMsg text;
        text.SetBuffer(c.stored);
        const auto back = ReadBack(&text);
        if (!c.converted) {
            // What cannot be read whole is kept as it was read.
            EXPECT_EQ(back->GetBuffer(), c.stored);
            continue;
        }
        // A converted block carries its signature at offset 14, so finding it there shows that the
        // old form was replaced and not just passed through.
        EXPECT_EQ(back->GetBuffer().mid(4 + 6 + 4, 8), QByteArray("VREDIT10"));
        CTextEditView view;
        ASSERT_TRUE(view.LoadRichText(back->GetBuffer()));
        // The view's text ends in a 0x1A character after the words, so the expected string needs
        // it too.
        EXPECT_EQ(view.GetText(), CMString(QStringLiteral("mf") + QChar(0x1A)));
        EXPECT_EQ(view.GetStyleAt(0)->GetFontSize(), 20);
    }
}

TEST(RecognisedSymbolStreamTest, ATextBlockLongerThanTheStreamIsRefused)
{
    CScTextMsg text;
    // Forty equal bytes are no rich text, but they are written unchanged and are easy to find in
    // the body.
    text.SetBuffer(QByteArray(40, 'x'));
    QByteArray bytes = kit::Written([&](QIODevice* device) { return text.WriteBody(device, nullptr); });
    const int at = bytes.indexOf(QByteArray(40, 'x'));
    // A missing block would give -1 and the cut below would fall somewhere unrelated, so the test
    // stops here instead.
    ASSERT_GT(at, 0);
    // Leaves 10 of the 40 block bytes, so the stored length promises more than the stream holds
    // and ReadBody must return false.
    bytes.truncate(at + 10);
    CScTextMsg back;
    kit::ReadDevice in(bytes);
    EXPECT_FALSE(back.ReadBody(in.get(), nullptr));
}

TEST(RecognisedSymbolStreamTest, ChordsEndingsJumpMarksAndDynamicsKeepWhatRecognitionGaveThem)
{
    CScChordSymbolMsg chord;
    // Setting the text can fail, and the later checks mean nothing without a chord.
    ASSERT_TRUE(chord.SetChordText(CMString("F#m7/C#")));
    chord.SetCapoChord(true);
    const auto chordBack = ReadBack(&chord);
    EXPECT_EQ(chordBack->GetChordText(), CMString("F#m7/C#"));
    EXPECT_TRUE(chordBack->IsCapoChord());

    CScEndingMsg ending;
    ending.SetLabel(QStringLiteral("1,2."));
    ending.SetVerses(3);
    ending.SetInterBarNum(2);
    ending.SetFont(CMString("Arial"), 14, 0);
    const auto endingBack = ReadBack(&ending);
    EXPECT_EQ(endingBack->GetLabel(), CMString("1,2."));
    EXPECT_EQ(endingBack->GetVerses(), 3);
    EXPECT_EQ(endingBack->GetInterBarNum(), 2);
    EXPECT_EQ(endingBack->GetFontSize(), 14);

    CScCodaMsg coda;
    coda.SetLabelStr(CMString("To"));
    coda.SetCodaKind(CScCodaMsg::kToCoda);
    coda.SetLeft(40);
    coda.SetTop(3);
    const auto codaBack = ReadBack(&coda);
    EXPECT_EQ(codaBack->GetLabelStr(), CMString("To"));
    EXPECT_EQ(codaBack->GetCodaKind(), CScCodaMsg::kToCoda);
    EXPECT_EQ(codaBack->GetTop(), 3);

    CScDynamicMsg dynamic;
    dynamic.SetDynamicKind(0);
    dynamic.SetDynamicString(CMString("ffff"));
    const auto dynamicBack = ReadBack(&dynamic);
    EXPECT_EQ(dynamicBack->GetDynamicKind(), 0);
    EXPECT_EQ(dynamicBack->GetDynamicText(), CMString("ffff"));
}

// A run block as recognition writes it: face, size (big-endian), style, colour, text.
QByteArray LyricRun(const QString& face, const QString& text)
{
    QByteArray block;
    auto append = [&block](const QString& s) {
        // The length counts UTF-16 units, not bytes, and goes low byte first: "Hal" becomes 03 00
        // and then six bytes, eight in all.
        block.append(static_cast<char>(s.size() & 0xFF)).append(static_cast<char>(s.size() >> 8));
        for (const QChar c : s)
            block.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    };
    append(face);
    // The size is 00 0D, that is 13, high byte first, unlike the string lengths. The colour needs
    // its explicit length of 4, because a plain literal would end at its first zero byte.
    block.append('\0').append('\x0D').append('\x02').append(QByteArray("\0\0\0\xFF", 4));
    if (!text.isEmpty())
        append(text);
    return block;
}

TEST(RecognisedSymbolStreamTest, LyricSyllablesKeepVerseAndRunsAndReadTheirTextFromTheRuns)
{
    CScLyricMsg syllable;
    syllable.SetVerse(2);
    const QByteArray block = LyricRun("Times", "Hal") + LyricRun("Times", "le");
    syllable.SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    const auto back = ReadBack(&syllable);
    EXPECT_EQ(back->GetVerse(), 2);
    EXPECT_EQ(back->GetTextBlock(), block);
    EXPECT_EQ(back->GetText(), QStringLiteral("Halle"));
    EXPECT_EQ(back->GetSizePercent(), 100);

    // A block cut inside its second run gives the text read up to there; a run without its text adds none.
    const QByteArray cut = block.left(block.size() - 3);
    syllable.SetBufferData(reinterpret_cast<const unsigned char*>(cut.constData()), cut.size());
    EXPECT_EQ(syllable.GetText(), QStringLiteral("Hal"));
    const QByteArray bare = LyricRun("Times", QString());
    syllable.SetBufferData(reinterpret_cast<const unsigned char*>(bare.constData()), bare.size());
    EXPECT_EQ(syllable.GetText(), QString());
    // The stream carries a block's length in 16 bits: a longer block is refused, not cut when written.
    const QByteArray huge(40000, 'x');
    syllable.SetBufferData(reinterpret_cast<const unsigned char*>(huge.constData()), huge.size());
    EXPECT_EQ(syllable.GetTextBlock(), bare);
}

TEST(RecognisedSymbolStreamTest, ALyricSizePercentReadAsNegativeBecomesAHundredAndVerseZeroIsNotWritten)
{
    CScLyricMsg syllable;
    QByteArray bytes = kit::Written([&](QIODevice* device) { return syllable.WriteBody(device, nullptr); });
    // The search covers the whole body, so it also relies on no other byte there having the tag's
    // value.
    EXPECT_EQ(bytes.indexOf(static_cast<char>(CScLyricMsg::kPropVerse)), -1);
    // Size percent follows its tag as two little-endian bytes: 100 becomes -5.
    const int at = bytes.indexOf(QByteArray("\x38\x64\x00", 3));
    ASSERT_GE(at, 0);
    // -5 is 0xFFFB, stored as FB FF. Patching in place keeps the body's length, so what follows is
    // still read at the right position.
    bytes[at + 1] = static_cast<char>(0xFB);
    bytes[at + 2] = static_cast<char>(0xFF);
    CScLyricMsg back;
    kit::ReadDevice in(bytes);
    // The bad percentage is replaced while reading; it does not make the read fail.
    ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
    EXPECT_EQ(back.GetSizePercent(), 100);
}

TEST(RecognisedSymbolStreamTest, TempoMarksKeepTheirFontsColourAndBracesAndRehearsalMarksTheirNumbering)
{
    CScTempoMsg tempo;
    tempo.SetLabel(CMString("Allegro"));
    tempo.SetPlayValue(132);
    tempo.SetBraceVisible(true);
    tempo.SetFontName(CMString("Times New Roman"));
    // The label and the value have separate fonts; the sizes 11 and 9 differ so that a swap would
    // show, as do the three colour parts.
    tempo.SetFontSize(11);
    tempo.SetTempoValueFontName(CMString("Arial"));
    tempo.SetTempoValueFontSize(9);
    tempo.SetTempoValueFontStyle(1);
    tempo.SetSymbolColor(CMColorRef(10, 20, 30));
    const auto tempoBack = ReadBack(&tempo);
    EXPECT_EQ(tempoBack->GetLabel(), CMString("Allegro"));
    EXPECT_EQ(tempoBack->GetPlayValue(), 132);
    EXPECT_TRUE(tempoBack->IsBraceVisible());
    EXPECT_EQ(tempoBack->GetFontName(), CMString("Times New Roman"));
    EXPECT_EQ(tempoBack->GetFontSize(), 11);
    EXPECT_EQ(tempoBack->GetTempoValueFontName(), CMString("Arial"));
    EXPECT_EQ(tempoBack->GetTempoValueFontSize(), 9);
    EXPECT_EQ(tempoBack->GetTempoValueFontStyle(), 1);
    EXPECT_EQ(tempoBack->GetSymbolColor(), CMColorRef(10, 20, 30));
    // A fresh mark reads back with its own fonts.
    CScTempoMsg plain;
    const auto plainBack = ReadBack(&plain);
    EXPECT_EQ(plainBack->GetFontName(), CMString("Verdana"));
    EXPECT_EQ(plainBack->GetTempoValueFontSize(), CScTempoMsg::kDefaultFontSize);

    // Both states are tried, so a reader that ignored the flag and gave a fixed answer would fail
    // one of the two passes.
    for (const bool numbered : {true, false}) {
        CScRehearsalMark mark;
        mark.SetText(numbered ? QStringLiteral("7") : QStringLiteral("B"), false);
        mark.SetFlag(CScRehearsalMark::kFlagNumbers, numbered, false);
        const auto markBack = ReadBack(&mark);
        EXPECT_EQ(markBack->GetText(), numbered ? CMString("7") : CMString("B"));
        EXPECT_EQ(markBack->IsNumbered(), numbered);
    }
}

} // namespace
