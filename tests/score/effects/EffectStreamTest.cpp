#include "foundation/io/CMMemBuffer.h"
#include "kit/Bytes.h"
#include "score/effects/CScBaseEffect.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScRongumEffect.h"
#include "score/effects/CScTremoloEffect.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

QString BlockOf(const CScBaseEffect& effect)
{
    CMMemBuffer buffer;
    WriteEffectToBuffer(&effect, &buffer);
    return kit::Hex(QByteArray(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferSize()));
}

std::unique_ptr<CScBaseEffect> Copy(const CScBaseEffect& effect)
{
    CMMemBuffer buffer;
    WriteEffectToBuffer(&effect, &buffer);
    return std::unique_ptr<CScBaseEffect>(CreateEffectFromBuffer(&buffer, nullptr));
}

// Each class writes the tags that differ from its defaults (or all of them where it always writes them), and
// a block it wrote reads back into the same class with the same bytes.
TEST(EffectStreamTest, EachClassWritesItsTagsAndReadsThemBack)
{
    struct Case
    {
        const char* what;
        std::function<CScBaseEffect*()> make;
        const char* bytes;
    };
    const Case cases[] = {
        {"fresh articulation", [] { return new CScNoteAttrEffect; }, "07"},
        {"accent and staccato",
         [] {
             auto* e = new CScNoteAttrEffect;
             e->SetDynamicScale(125);
             e->SetDurationScale(50);
             return e;
         },
         "07 08 7D 00 09 32"},
        {"fermata", [] { auto* e = new CScFermataEffect; e->SetTempoScale(150); return e; }, "08 08 96 00"},
        {"three strokes and a period",
         [] {
             auto* e = new CScNoteTremoloEffect;
             e->SetTailCount(3);
             e->SetDivMS(80);
             return e;
         },
         "09 08 03 09 50 00"},
        {"mordent with a step",
         [] {
             auto* e = new CScNoteTrillEffect;
             e->SetTransKind(1);
             e->SetStep(2);
             return e;
         },
         "0A 09 01 0B 02 00"},
        {"trill a semitone flat",
         [] {
             auto* e = new CScNoteTrillEffect;
             e->SetDeltaTranspose(-1);
             e->SetPressMode(1);
             return e;
         },
         "0A 08 FF FF 0A 01"},
        {"fresh modulation line", [] { return new CScRongumEffect; }, "0E 08 00 09 00 00 0A 00 00 0B 00 00"},
        {"fresh bend", [] { return new CScNoteRongumEffect; }, "0F 08 00 09 00 0A 00 00 0B 00 00 0C 00 00"},
        {"two-note tremolo in sixteenths", [] { auto* e = new CScTremoloEffect; e->SetTremoloKind(1); return e; },
         "0D 08 01"},
        {"fresh MIDI event", [] { return new CScMIDIEventEffect; }, "05"},
        {"program change 65 on channel 4",
         [] { auto* e = new CScMIDIEventEffect; e->SetShortMsg(0x41C3); return e; }, "05 08 C3 41 00 00"},
        {"pizzicato", [] { auto* e = new CScSoundEffect; e->SetSoundKind(0); return e; }, "10 08 00 00"},
        {"fresh sound", [] { return new CScSoundEffect; }, "10"},
        {"stroke 5", [] { auto* e = new CScNativeTrapEffect; e->SetPlayKind(5); return e; }, "13 08 05"},
        {"legato marker", [] { return new CScLegatoEffect; }, "12"},
        {"spare byte after the class's tags",
         [] {
             auto* e = new CScNoteAttrEffect;
             e->SetDurationScale(75);
             e->SetSpare(5);
             return e;
         },
         "07 09 4B 02 05"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScBaseEffect> effect(c.make());
        EXPECT_EQ(BlockOf(*effect), QLatin1String(c.bytes)) << c.what;
        auto copy = Copy(*effect);
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_NE(copy.get(), effect.get());
        EXPECT_EQ(copy->GetKind(), effect->GetKind()) << c.what;
        EXPECT_EQ(copy->GetSpare(), effect->GetSpare()) << c.what;
        // Only the renderer's own legato marker is not a notation object's: it is deleted when dropped.
        EXPECT_EQ(copy->IsRetain(), effect->GetKind() != CScLegatoEffect::kKind) << c.what;
        EXPECT_EQ(BlockOf(*copy), QLatin1String(c.bytes)) << c.what;
        // The renderer's copy holds the same values in an object of the same class.
        std::unique_ptr<CScBaseEffect> direct(CScBaseEffect::CreateCopy(effect.get()));
        ASSERT_NE(direct, nullptr) << c.what;
        EXPECT_NE(direct.get(), effect.get());
        EXPECT_EQ(typeid(*direct), typeid(*effect)) << c.what;
        EXPECT_EQ(BlockOf(*direct), QLatin1String(c.bytes)) << c.what;
    }
    EXPECT_EQ(CScBaseEffect::CreateCopy(nullptr), nullptr);
}

TEST(EffectStreamTest, BlocksThatAreNoEffectOfTheseClassesGiveNone)
{
    for (const char* hex : {"03", "12 08 00", "07 0A 01", "0A 0C 00 00", "0E 08", "09 09"}) {
        CMMemBuffer buffer(kit::FromHex(hex));
        EXPECT_EQ(CreateEffectFromBuffer(&buffer, nullptr), nullptr) << hex;
    }
}

// A block that ends inside its last value keeps the effect: the bytes that are there replace the value's low
// bytes and the rest of the value stays the class's default.
TEST(EffectStreamTest, ABlockCutInsideItsLastValueKeepsTheBytesThatAreThere)
{
    struct Case
    {
        const char* hex;
        std::function<int(const CScBaseEffect&)> value;
        int expected;
    };
    const Case cases[] = {
        // A hairpin's scale, one byte of two: 44 with the default's high byte 0.
        {"0C 08 2C", [](const CScBaseEffect& e) { return dynamic_cast<const CScCrescendoEffect&>(e).GetScale(); }, 44},
        // A MIDI-event message, two bytes of four: a program change 65, the default's third byte kept.
        {"05 08 C3 41", [](const CScBaseEffect& e) { return dynamic_cast<const CScMIDIEventEffect&>(e).GetShortMsg(); },
         0x7F41C3},
        // A vibrato cut in its rate: the depth read whole, the rate's low byte, the high byte of the default 0.
        {"0E 08 00 09 32 00 0A 00 00 0B 3C",
         [](const CScBaseEffect& e) { return dynamic_cast<const CScRongumEffect&>(e).GetPlayDepth() * 1000 +
                                             dynamic_cast<const CScRongumEffect&>(e).GetPlayCycle(); },
         50 * 1000 + 60},
    };
    for (const Case& c : cases) {
        CMMemBuffer buffer(kit::FromHex(c.hex));
        std::unique_ptr<CScBaseEffect> effect(CreateEffectFromBuffer(&buffer, nullptr));
        ASSERT_NE(effect, nullptr) << c.hex;
        EXPECT_EQ(c.value(*effect), c.expected) << c.hex;
    }
}

// Every note-mark kind gives the effect of its family; unknown kinds and the marks that only look change
// nothing.
TEST(EffectStreamTest, NoteMarkKindsGiveTheirEffects)
{
    struct Case
    {
        short kind;
        unsigned char effectKind; // 0 none
        const char* bytes;
    };
    const Case cases[] = {
        {0, 7, "07 08 8C 00 09 64"},  // marcato: louder, full length
        {8, 7, "07 09 32"},           // staccato: half length
        {14, 7, "07 09 1E"},          // staccatissimo
        {18, 8, "08"},                // fermata, the default tempo scale
        {21, 9, "09 08 02"},          // two strokes
        {24, 0, ""},                  // plays as written
        {33, 10, "0A 08 FF FF"},      // trill with a flat
        {45, 10, "0A 09 02"},         // mordent down
        {69, 7, "07 09 64"},          // outside the table: unchanged
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScBaseEffect> effect(CreateNoteMarkEffect(c.kind));
        if (c.effectKind == 0) {
            EXPECT_EQ(effect, nullptr) << c.kind;
            continue;
        }
        ASSERT_NE(effect, nullptr) << c.kind;
        EXPECT_EQ(effect->GetKind(), c.effectKind) << c.kind;
        EXPECT_EQ(BlockOf(*effect), QLatin1String(c.bytes)) << c.kind;
    }
    const NoteMarkEffectInfo below = GetNoteMarkEffectInfo(-1);
    EXPECT_EQ(below.nType, 0);
    EXPECT_EQ(below.nValue1, 100);
    EXPECT_EQ(below.nValue2, 100);
}

} // namespace
