/*
 * Creates, copies and streams playback effects by their kind byte. Reading a block takes the kind
 * from its first byte, makes the matching class and lets Load hand each following tag to the
 * virtual ReadTag, where a class takes its own tags and passes the others down to the base.
 * Writing runs the same way: Save puts the kind byte, then WriteTags puts the values. Load never
 * reads the kind byte itself, so its caller must have moved the device past it.
 */
#include "score/effects/CScBaseEffect.h"

#include "foundation/io/CMMemBuffer.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScRongumEffect.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/effects/CScTrillEffect.h"

#include <QBuffer>
#include <memory>

namespace {

// The caller owns the new effect, which holds its class's defaults until Load fills it. A new
// effect class needs a case both here and in CreateCopy: without this one its stored blocks read
// as null, without the other its copies are null.
CScBaseEffect* CreateEffectOfKind(unsigned char kind)
{
    switch (kind) {
    case CScDynamicEffect::kKind:
        return new CScDynamicEffect;
    case CScTremoloEffect::kKind:
        return new CScTremoloEffect;
    case CScFeelEffect::kKind:
        return new CScFeelEffect;
    case CScNoteTransposeEffect::kKind:
        return new CScNoteTransposeEffect;
    case CScCrescendoEffect::kKind:
        return new CScCrescendoEffect;
    case CScTrillEffect::kKind:
        return new CScTrillEffect;
    case CScNoteAttrEffect::kKind:
        return new CScNoteAttrEffect;
    case CScFermataEffect::kKind:
        return new CScFermataEffect;
    case CScNoteTremoloEffect::kKind:
        return new CScNoteTremoloEffect;
    case CScNoteTrillEffect::kKind:
        return new CScNoteTrillEffect;
    case CScRongumEffect::kKind:
        return new CScRongumEffect;
    case CScNoteRongumEffect::kKind:
        return new CScNoteRongumEffect;
    case CScMIDIEventEffect::kKind:
        return new CScMIDIEventEffect;
    case CScSoundEffect::kKind:
        return new CScSoundEffect;
    case CScNativeTrapEffect::kKind:
        return new CScNativeTrapEffect;
    case CScLegatoEffect::kKind:
        return new CScLegatoEffect;
    default:
        return nullptr;
    }
}

// The checked cast gives null when an object's kind byte does not match its real class, where an
// unchecked one would copy from the wrong type. A class derived from T passes the cast but is
// copied as a plain T.
template <class T> CScBaseEffect* CopyAs(const CScBaseEffect* effect)
{
    const auto* typed = dynamic_cast<const T*>(effect);
    return typed ? new T(*typed) : nullptr;
}

} // namespace

CScBaseEffect* CScBaseEffect::CreateCopy(const CScBaseEffect* effect)
{
    if (!effect)
        return nullptr;
    switch (effect->GetKind()) {
    case CScDynamicEffect::kKind:
        return CopyAs<CScDynamicEffect>(effect);
    case CScTremoloEffect::kKind:
        return CopyAs<CScTremoloEffect>(effect);
    case CScFeelEffect::kKind:
        return CopyAs<CScFeelEffect>(effect);
    case CScNoteTransposeEffect::kKind:
        return CopyAs<CScNoteTransposeEffect>(effect);
    case CScCrescendoEffect::kKind:
        return CopyAs<CScCrescendoEffect>(effect);
    case CScTrillEffect::kKind:
        return CopyAs<CScTrillEffect>(effect);
    case CScNoteAttrEffect::kKind:
        return CopyAs<CScNoteAttrEffect>(effect);
    case CScFermataEffect::kKind:
        return CopyAs<CScFermataEffect>(effect);
    case CScNoteTremoloEffect::kKind:
        return CopyAs<CScNoteTremoloEffect>(effect);
    case CScNoteTrillEffect::kKind:
        return CopyAs<CScNoteTrillEffect>(effect);
    case CScRongumEffect::kKind:
        return CopyAs<CScRongumEffect>(effect);
    case CScNoteRongumEffect::kKind:
        return CopyAs<CScNoteRongumEffect>(effect);
    case CScMIDIEventEffect::kKind:
        return CopyAs<CScMIDIEventEffect>(effect);
    case CScSoundEffect::kKind:
        return CopyAs<CScSoundEffect>(effect);
    case CScNativeTrapEffect::kKind:
        return CopyAs<CScNativeTrapEffect>(effect);
    case CScLegatoEffect::kKind:
        return CopyAs<CScLegatoEffect>(effect);
    default:
        return nullptr;
    }
}

bool CScBaseEffect::Load(QIODevice* device, void* context)
{
    // A block with nothing after its kind byte ends the loop at once and succeeds with the
    // defaults. If a tag occurs twice, the later value stays.
    while (!device->atEnd()) {
        char tag = 0;
        if (!device->getChar(&tag))
            return false;
        // The stream gives no length for a tag's value, so an unknown tag cannot be skipped and
        // ends the read. Values read before the failure stay in the object. The cast keeps tags
        // above 127 from turning negative where char is signed.
        if (!ReadTag(device, static_cast<unsigned char>(tag), context))
            return false;
    }
    return true;
}

bool CScBaseEffect::Save(QIODevice* device, void* context)
{
    if (!device->putChar(static_cast<char>(m_nKind)))
        return false;
    return WriteTags(device, context);
}

bool CScBaseEffect::ReadTag(QIODevice* device, unsigned char tag, void*)
{
    if (tag != kTagSpare)
        return false;
    char value = 0;
    if (!device->getChar(&value))
        return false;
    m_nSpare = static_cast<unsigned char>(value);
    return true;
}

// Overlays the bytes read on the value already in bits, lowest byte first. With a 16-bit field
// holding 0x0164, the bytes 2C 01 give 0x012C (300); a lone 2C replaces only the low byte and also
// gives 0x012C, because the high byte stays. The limit of eight bytes keeps the shifts inside 64
// bits.
bool CScBaseEffect::ReadValueBytes(QIODevice* device, int size, unsigned long long* bits)
{
    char bytes[8] = {};
    if (!device || size < 1 || size > static_cast<int>(sizeof(bytes)))
        return false;
    const qint64 count = device->read(bytes, size);
    if (count <= 0)
        return false;
    for (qint64 i = 0; i < count; ++i) {
        *bits &= ~(0xFFull << (8 * i));
        *bits |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return true;
}

bool CScBaseEffect::WriteTags(QIODevice* device, void*)
{
    // A spare byte of 0 is left out, as a new effect already starts with 0.
    if (m_nSpare == 0)
        return true;
    return device->putChar(static_cast<char>(kTagSpare)) && device->putChar(static_cast<char>(m_nSpare));
}

void WriteEffectToBuffer(const CScBaseEffect* effect, CMMemBuffer* buffer)
{
    if (!buffer)
        return;
    QByteArray bytes;
    if (effect) {
        QBuffer device(&bytes);
        device.open(QIODevice::WriteOnly);
        // Save does not change the effect; it is not const only because classes may override it freely.
        const_cast<CScBaseEffect*>(effect)->Save(&device, nullptr);
        device.close();
    }
    *buffer = CMMemBuffer(bytes);
}

CScBaseEffect* CreateEffectFromBuffer(const CMMemBuffer* buffer, void* context)
{
    if (!buffer || buffer->GetBufferSize() <= 0)
        return nullptr;
    QByteArray bytes(reinterpret_cast<const char*>(buffer->GetBuffer()), buffer->GetBufferSize());
    std::unique_ptr<CScBaseEffect> effect(CreateEffectOfKind(static_cast<unsigned char>(bytes.at(0))));
    if (!effect)
        return nullptr;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The kind byte has been used to choose the class; Load would take it for a tag. For a dynamic
    // effect the block 1, 8, 80 leaves tag 8 with velocity 80 to read.
    device.seek(1);
    // A failed read may have filled some fields, so the half-read effect is deleted here; only a
    // complete one is released to the caller, who then owns it.
    if (!effect->Load(&device, context))
        return nullptr;
    return effect.release();
}

void CScBaseEffect::Apply(CScPlayEvents*) {}
