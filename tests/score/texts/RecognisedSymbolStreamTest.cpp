#include "kit/Bytes.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>

namespace {

// Writes the object's body and reads it into a fresh object of the same class.
template <class T> std::unique_ptr<T> ReadBack(T* object)
{
    auto back = std::make_unique<T>();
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
    font.nStyle = 1;
    text.SetFontInfo(font);
    text.SetText(CMString("Allegro."));
    text.SetKind(1);
    text.SetWidth(300);
    text.SetHeight(60);
    text.SetBuffer(QByteArray("CTXB\x01", 5));
    const auto back = ReadBack(&text);
    EXPECT_EQ(back->GetText(), CMString("Allegro."));
    EXPECT_EQ(back->GetKind(), 1);
    EXPECT_EQ(back->GetWidth(), 300);
    EXPECT_EQ(back->GetHeight(), 60);
    EXPECT_EQ(back->GetBuffer(), QByteArray("CTXB\x01", 5));
    EXPECT_EQ(back->GetFontInfo().faceName, CMString("Arial"));
    EXPECT_EQ(back->GetFontInfo().nSize, 12);
    EXPECT_EQ(back->GetFontInfo().nStyle, 1);
    EXPECT_TRUE(back->GetFont().bold());
}

TEST(RecognisedSymbolStreamTest, ATextBlockLongerThanTheStreamIsRefused)
{
    CScTextMsg text;
    text.SetBuffer(QByteArray(40, 'x'));
    QByteArray bytes = kit::Written([&](QIODevice* device) { return text.WriteBody(device, nullptr); });
    const int at = bytes.indexOf(QByteArray(40, 'x'));
    ASSERT_GT(at, 0);
    bytes.truncate(at + 10);
    CScTextMsg back;
    kit::ReadDevice in(bytes);
    EXPECT_FALSE(back.ReadBody(in.get(), nullptr));
}

TEST(RecognisedSymbolStreamTest, ChordsEndingsJumpMarksAndDynamicsKeepWhatRecognitionGaveThem)
{
    CScChordSymbolMsg chord;
    ASSERT_TRUE(chord.SetChordString(CMString("F#m7/C#")));
    chord.SetCapoChord(true);
    const auto chordBack = ReadBack(&chord);
    EXPECT_EQ(chordBack->GetChordString(), CMString("F#m7/C#"));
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
    dynamic.SetDynamicString(CMString("ffff"));
    const auto dynamicBack = ReadBack(&dynamic);
    EXPECT_EQ(dynamicBack->GetDynamicKind(), 0);
    EXPECT_EQ(dynamicBack->GetDisplayText(), CMString("ffff"));
}

} // namespace
