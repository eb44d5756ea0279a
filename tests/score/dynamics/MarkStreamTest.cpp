/*
 * Checks the byte form of the marks: what each class writes, that it reads back the same, how
 * older streams are read and that a body cut short is refused. Body collects the bytes an object
 * writes, and ReadAs feeds such bytes to a new object under a chosen stream version. The version
 * decides how wide a value is and which tags are accepted, so the same tag can have two forms. The
 * last test goes through ReadBody instead, which expects a four-byte length in front of the tags.
 */
#include "kit/Bytes.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The own tags of a body as written: everything before the first base tag (4 to 15).
QByteArray Body(CScObject* object)
{
    CScStreamContext context;
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, &context); });
}

// Reads a body of own tags as a stream of the given version wrote it.
template <class T>
std::unique_ptr<T> ReadAs(const QByteArray& body, unsigned short version, bool* ok = nullptr)
{
    auto object = std::make_unique<T>();
    CScStreamContext context;
    // The reader picks the form of the tags by this version, so bytes in an old form have to come
    // with an old number.
    context.nVersion = version;
    kit::ReadDevice in(body);
    const bool read = object->ReadObject(in.get(), body.size(), &context);
    // A caller that passes ok expects a possible refusal and judges it itself. Without ok a failed
    // read fails the test and shows the bytes in hex.
    if (ok)
        *ok = read;
    else
        EXPECT_TRUE(read) << kit::Hex(body).toStdString();
    return object;
}

TEST(MarkStreamTest, EachClassWritesItsTagsAsItsFormSays)
{
    // The expected bytes are in hex: a tag, then its value with the low byte first. A text has a
    // two-byte count of characters and then two bytes for each, so "rf" is 02 00 72 00 66 00.
    struct Row
    {
        const char* what;
        std::function<QByteArray()> write;
        const char* bytes;
    } rows[] = {
        {"a p writes only its kind",
         [] {
             CScDynamicMsg mark;
             mark.SetDynamicKind(3);
             return Body(&mark);
         },
         "32 03 00"},
        {"a free text writes kind 0 and its text, a size its size",
         [] {
             CScDynamicMsg mark;
             mark.SetDynamicKind(0);
             mark.SetDynamicString(CMString("rf"));
             // 80 is written as 50 00. At 100 the size tag would be left out, as in the row
             // before.
             mark.SetSizePercent(80);
             return Body(&mark);
         },
         "32 00 00 33 02 00 72 00 66 00 34 50 00"},
        {"a technique text: family, text, size in four bytes, style",
         [] {
             CScExpressionMsg text;
             // The family is set after the text but written before it: the order of the tags is
             // fixed by the class and not by the calls.
             text.SetText(CMString("con sord."));
             text.SetFontName(CMString("Arial"));
             text.SetFontSize(12);
             text.SetFontStyle(2);
             return Body(&text);
         },
         "33 05 00 41 00 72 00 69 00 61 00 6c 00 "
         "32 09 00 63 00 6f 00 6e 00 20 00 73 00 6f 00 72 00 64 00 2e 00 "
         "34 0c 00 00 00 35 02"},
        {"an empty technique text still writes size and style",
         [] {
             CScExpressionMsg text;
             return Body(&text);
         },
         "34 0c 00 00 00 35 00"},
        {"a note mark of kind 0 and voice 1 writes only its kind",
         [] {
             CScNoteMarkMsg mark;
             return Body(&mark);
         },
         "32 00 00"},
        {"size and voice when they are not 100 and 1",
         [] {
             CScNoteMarkMsg mark;
             mark.SetKind(31);
             mark.SetSizePercent(120);
             // The voice takes one byte, while the kind 31 (1f 00) and the size 120 (78 00) take
             // two.
             mark.SetVoice(2);
             return Body(&mark);
         },
         "32 1f 00 33 78 00 34 02"},
        {"a caesura writes its kind 0",
         [] {
             CScSingleMarkMsg mark;
             return Body(&mark);
         },
         "32 00 00"},
        {"a guitar mark at 100 % writes only its kind",
         [] {
             CScGuitarMsg mark;
             return Body(&mark);
         },
         "32 00 00"},
        {"a guitar digit at 120 % writes its kind and its size",
         [] {
             CScGuitarMsg mark;
             mark.SetKind(11);
             mark.SetSizePercent(120);
             return Body(&mark);
         },
         "32 0b 00 33 78 00"},
        {"a one-bar reprise sign writes its kind 0 in two bytes, a size when not 100",
         [] {
             CScMeasReprizeMsg sign;
             sign.SetSizePercent(80);
             return Body(&sign);
         },
         "32 00 00 33 50 00"},
    };
    // Both sides go through the same hex form, so spacing in the table does not matter and a
    // difference is readable in the failure.
    for (const Row& row : rows)
        EXPECT_EQ(kit::Hex(row.write()), kit::Hex(kit::FromHex(row.bytes))) << row.what;
}

TEST(MarkStreamTest, WhatIsWrittenReadsBackTheSame)
{
    CScDynamicMsg dynamic;
    dynamic.SetDynamicKind(0);
    dynamic.SetDynamicString(CMString("rfz"));
    dynamic.SetSizePercent(150);
    auto dynamicBack = ReadAs<CScDynamicMsg>(Body(&dynamic), CScStreamContext::kWriteVersion);
    EXPECT_EQ(dynamicBack->GetDynamicKind(), 0);
    EXPECT_EQ(dynamicBack->GetDynamicString(), CMString("rfz"));
    EXPECT_EQ(dynamicBack->GetSizePercent(), 150);

    CScExpressionMsg text;
    text.SetText(CMString("con sord."));
    text.SetFontName(CMString("Arial"));
    // Too large for two bytes: cut to 16 bits it would come back as 70000 - 65536 = 4464.
    text.SetFontSize(70000);
    text.SetFontStyle(2);
    auto textBack = ReadAs<CScExpressionMsg>(Body(&text), CScStreamContext::kWriteVersion);
    EXPECT_EQ(textBack->GetText(), CMString("con sord."));
    EXPECT_EQ(textBack->GetFontName(), CMString("Arial"));
    EXPECT_EQ(textBack->GetFontSize(), 70000) << "four bytes of size";
    EXPECT_EQ(textBack->GetFontStyle(), 2);

    CScGuitarMsg guitar;
    guitar.SetKind(CScGuitarMsg::kPullOff);
    guitar.SetSizePercent(90);
    auto guitarBack = ReadAs<CScGuitarMsg>(Body(&guitar), CScStreamContext::kWriteVersion);
    EXPECT_EQ(guitarBack->GetKind(), CScGuitarMsg::kPullOff);
    EXPECT_EQ(guitarBack->GetSizePercent(), 90);

    CScMeasReprizeMsg sign;
    sign.SetKind(2);
    auto signBack = ReadAs<CScMeasReprizeMsg>(Body(&sign), CScStreamContext::kWriteVersion);
    EXPECT_EQ(signBack->GetKind(), 2) << "a kind of no sign is kept, it plays nothing";

    CScNoteMarkMsg mark;
    mark.SetKind(44);
    // Set through SetVoice and read back through GetMarkVoice. A voice other than 1 is needed
    // here, since voice 1 is not written.
    mark.SetVoice(3);
    mark.SetPlacementFlipped(true);
    auto markBack = ReadAs<CScNoteMarkMsg>(
        kit::Written([&](QIODevice* device) { return mark.WriteProperties(device, nullptr); }),
        CScStreamContext::kWriteVersion);
    EXPECT_EQ(markBack->GetKind(), 44);
    EXPECT_EQ(markBack->GetMarkVoice(), 3);
    EXPECT_TRUE(markBack->IsPlacementFlipped()) << "the side travels in the flags";
}

TEST(MarkStreamTest, OlderFormsReadWithTheDefaultsOfTheirTime)
{
    // The last version before these marks took their present forms (the stream has moved on since).
    const unsigned short old = CScDynamicMsg::kFirstVersionWithKindAlways - 1;
    // A free text without a kind tag: the kind it then had by default.
    auto dynamic = ReadAs<CScDynamicMsg>(kit::FromHex("33 02 00 72 00 66 00"), old);
    EXPECT_EQ(dynamic->GetDynamicKind(), 0);
    EXPECT_EQ(dynamic->GetDynamicText(), CMString("rf"));
    // Nothing at all is a ppp today.
    auto fresh = ReadAs<CScDynamicMsg>(QByteArray(), CScStreamContext::kWriteVersion);
    EXPECT_EQ(fresh->GetDynamicKind(), 1);

    // In the old form the size under tag 34 hex has two bytes, 0e 00 for 14, where today's has
    // four. Reading four here would swallow the style tag and its value.
    auto text =
        ReadAs<CScExpressionMsg>(kit::FromHex("32 04 00 61 00 72 00 63 00 6f 00 34 0e 00 35 01"), old);
    EXPECT_EQ(text->GetText(), CMString("arco"));
    EXPECT_EQ(text->GetFontSize(), 14);
    EXPECT_EQ(text->GetFontStyle(), 1);

    // The old form holds the sign's kind in one byte; today's writes two.
    auto sign = ReadAs<CScMeasReprizeMsg>(kit::FromHex("32 01"), old);
    EXPECT_EQ(sign->GetKind(), 1);

    // Kind and voice absent, the side under tag 53.
    auto mark = ReadAs<CScNoteMarkMsg>(kit::FromHex("35 02"), old);
    EXPECT_EQ(mark->GetKind(), 0);
    // A voice missing from the old form reads as 0, while today's form leaves the voice out when
    // it is 1.
    EXPECT_EQ(mark->GetMarkVoice(), 0);
    EXPECT_EQ(mark->GetPlacement(), CScNoteMarkMsg::kBelow);
    // Starts as true, so the check below passes only if the reader reported a refusal. The same
    // tag and value were accepted above under the old version.
    bool ok = true;
    ReadAs<CScNoteMarkMsg>(kit::FromHex("32 1f 00 35 02"), CScStreamContext::kWriteVersion, &ok);
    EXPECT_FALSE(ok) << "today's form has no tag 53";
}

TEST(MarkStreamTest, ATechniqueTextOfAStreamThatNamesNoFamilyDrawsInVerdana)
{
    // Tag 51 with no characters, then "arco", size 12 and style 0.
    auto text = ReadAs<CScExpressionMsg>(
        kit::FromHex("33 00 00 32 04 00 61 00 72 00 63 00 6f 00 34 0c 00 00 00 35 00"),
        CScStreamContext::kWriteVersion);
    // The family tag is present with a length of 0, and the empty name must not replace the
    // default family. The tags after it still have to be read from the right place.
    EXPECT_EQ(text->GetFontName(), CMString("Verdana"));
    EXPECT_EQ(text->GetText(), CMString("arco"));
    EXPECT_EQ(text->GetFontSize(), 12);
}

TEST(MarkStreamTest, ABodyCutInsideATagIsRefused)
{
    // The cuts leave out lengths that end between two tags, because such a body is complete. For
    // the first row the tags end after 3, 12 and 15 bytes, so 3 and 12 are missing from its list.
    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<CScObject>()> make;
        std::vector<int> cuts; // lengths that end inside a tag's value
    } rows[] = {
        {"DYNA", // 32 kind, 33 "sfz", 34 size
         [] {
             auto mark = std::make_unique<CScDynamicMsg>();
             mark->SetDynamicKind(0);
             mark->SetDynamicString(CMString("sfz"));
             mark->SetSizePercent(90);
             return std::unique_ptr<CScObject>(std::move(mark));
         },
         {1, 2, 4, 5, 8, 13, 14}},
        {"Expr", // 33 "Arial", 32 "pizz.", 34 size, 35 style
         [] {
             auto text = std::make_unique<CScExpressionMsg>();
             text->SetText(CMString("pizz."));
             text->SetFontName(CMString("Arial"));
             return std::unique_ptr<CScObject>(std::move(text));
         },
         {1, 2, 6, 14, 15, 24, 27, 29, 32}},
        {"Atic", // 32 kind, 33 size, 34 voice
         [] {
             auto mark = std::make_unique<CScNoteMarkMsg>();
             mark->SetKind(31);
             mark->SetSizePercent(80);
             mark->SetVoice(2);
             return std::unique_ptr<CScObject>(std::move(mark));
         },
         {1, 2, 4, 5, 7}},
        {"SING", // 32 kind, 33 size
         [] {
             auto mark = std::make_unique<CScSingleMarkMsg>();
             mark->SetKind(3);
             mark->SetSizePercent(80);
             return std::unique_ptr<CScObject>(std::move(mark));
         },
         {1, 2, 4, 5}},
        {"GUIT", // 32 kind, 33 size
         [] {
             auto mark = std::make_unique<CScGuitarMsg>();
             mark->SetKind(7);
             mark->SetSizePercent(80);
             return std::unique_ptr<CScObject>(std::move(mark));
         },
         {1, 2, 4, 5}},
        {"BREP", // 32 kind, 33 size
         [] {
             auto sign = std::make_unique<CScMeasReprizeMsg>();
             sign->SetKind(1);
             sign->SetSizePercent(80);
             return std::unique_ptr<CScObject>(std::move(sign));
         },
         {1, 2, 4, 5}},
    };
    for (const Row& row : rows) {
        auto original = row.make();
        const QByteArray whole = Body(original.get());
        for (int cut : row.cuts) {
            // A cut at or past the end would damage nothing, and the refusal below would then be
            // asked of a whole body.
            ASSERT_LT(cut, whole.size()) << row.what;
            QByteArray damaged = whole.left(cut);
            // The length in front is that of the shortened body, so it agrees with the bytes that
            // follow. The refusal has to come from the tag whose value runs out, not from a wrong
            // length.
            const qint32 length = cut;
            damaged.prepend(QByteArray(reinterpret_cast<const char*>(&length), 4));
            // A new reader for each cut, so a read that failed half way leaves nothing for the
            // next one.
            auto reader = row.make();
            kit::ReadDevice in(damaged);
            EXPECT_FALSE(reader->ReadBody(in.get(), nullptr)) << row.what << " cut after " << cut << " bytes";
        }
        // The whole body reads.
        QByteArray intact = whole;
        // The same route with nothing cut off. It shows that the refusals above come from the cuts
        // and not from the length prefix or the missing context.
        const qint32 length = whole.size();
        intact.prepend(QByteArray(reinterpret_cast<const char*>(&length), 4));
        auto reader = row.make();
        kit::ReadDevice in(intact);
        EXPECT_TRUE(reader->ReadBody(in.get(), nullptr)) << row.what;
    }
}

} // namespace
