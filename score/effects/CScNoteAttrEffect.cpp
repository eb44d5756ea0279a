/*
 * Chooses the playback effect for a note mark and carries out the articulation one.
 * CreateNoteMarkEffect looks the kind up in GetNoteMarkEffectInfo, and the entry's type decides
 * both the class and the meaning of its two values. The articulation effect scales note-ons in
 * place, so applying it twice to the same list scales them twice.
 */
#include "score/effects/CScNoteAttrEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScPlayEvent.h"

#include <QIODevice>
#include <algorithm>

bool CScNoteAttrEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagDynamicScale)
        return ReadValue<qint16>(device, &m_nDynamicScale);
    if (tag == kTagDurationScale)
        return ReadValue<quint8>(device, &m_nDurationScale);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScNoteAttrEffect::WriteTags(QIODevice* device, void* context)
{
    auto put = [device](unsigned char tag) { return device->putChar(static_cast<char>(tag)); };
    if (m_nDynamicScale != kDefaultDynamicScale &&
        !(put(kTagDynamicScale) && ScStreamWriteValue<qint16>(device, m_nDynamicScale)))
        return false;
    // The default here is 40, not 100: a mark that keeps the full length is written out, and a
    // stream without this tag reads as 40 percent.
    if (m_nDurationScale != kDefaultDurationScale &&
        !(put(kTagDurationScale) && ScStreamWriteValue<quint8>(device, m_nDurationScale)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScNoteAttrEffect::Apply(CScPlayEvents* events)
{
    if (!events)
        return;
    for (int i = 0; i < events->GetSize(); ++i) {
        CScPlayEvent* event = events->GetAt(i);
        if (!event || event->m_nStatus != 0x90)
            continue;
        // The product is an int, so it is limited before it is narrowed to a byte: 64 at 125
        // percent gives 80, while 100 at 140 percent gives 140 and is cut to 127.
        event->m_nData2 = static_cast<uint8_t>(std::clamp(event->m_nData2 * m_nDynamicScale / 100, 0, 127));
        // Fractions are dropped: 480 ticks at 75 percent become 360, and 5 ticks at 50 percent
        // become 2.
        if (!event->m_bKeepDuration)
            event->m_nDuration = static_cast<int32_t>(static_cast<unsigned>(event->m_nDuration) * m_nDurationScale / 100u);
    }
}

NoteMarkEffectInfo GetNoteMarkEffectInfo(short kind)
{
    // Accents louder, staccatos shorter, tenutos as written; 18/19 fermatas, 20-23 stem strokes, 32-37 and
    // 44-46 trills and ornaments; 24 and 26 sound as written.
    if (kind < 0 || kind > 68)
        return {0, 100, 100};
    // Two neighbouring kinds share an entry: 2 and 3 both give index 1, which is 75 percent
    // length, and 14 and 15 give index 7, 30 percent.
    if (kind <= 17) {
        static const NoteMarkEffectInfo kPairs[9] = {{0, 140, 100}, {0, 100, 75}, {0, 100, 100},
                                                     {0, 125, 100}, {0, 100, 50}, {0, 100, 100},
                                                     {0, 100, 75},  {0, 100, 30}, {0, 100, 100}};
        return kPairs[kind / 2];
    }
    switch (kind) {
    case 18:
    case 19:
        return {1, 200, 0};
    case 20:
    case 21:
    case 22:
    case 23:
        // Kind 20 gives one stroke and kind 23 gives four.
        return {2, static_cast<short>(kind - 19), 0};
    case 24:
    case 26:
        // Kinds 25 and 27 are not listed here; they reach the default and get an articulation of
        // 100 and 100 instead of no effect.
        return {-1, 0, 0};
    case 28:
        return {0, 95, 90};
    case 29:
        return {0, 125, 100};
    case 30:
        return {0, 110, 100};
    case 31:
        return {0, 100, 40};
    case 32:
        // With ornament kind 0 the trill changes nothing until its division duration is set.
        return {3, 0, 0};
    case 33:
        return {3, -1, 0};
    case 34:
        return {3, 1, 0};
    case 35:
    case 36:
    case 37:
        return {3, 0, 0};
    case 44:
        return {3, 0, 1};
    case 45:
        return {3, 0, 2};
    case 46:
        return {3, 0, 3};
    default:
        return {0, 100, 100};
    }
}

// The caller gets the only pointer to the new object. It must accept null, which type -1 gives.
CScBaseEffect* CreateNoteMarkEffect(short kind)
{
    const NoteMarkEffectInfo info = GetNoteMarkEffectInfo(kind);
    switch (info.nType) {
    case 0: {
        auto* effect = new CScNoteAttrEffect;
        effect->SetDynamicScale(info.nValue1);
        effect->SetDurationScale(static_cast<unsigned char>(info.nValue2));
        return effect;
    }
    case 1: {
        auto* effect = new CScFermataEffect;
        effect->SetTempoScale(info.nValue1);
        return effect;
    }
    case 2: {
        auto* effect = new CScNoteTremoloEffect;
        effect->SetTailCount(static_cast<unsigned char>(info.nValue1));
        return effect;
    }
    case 3: {
        auto* effect = new CScNoteTrillEffect;
        effect->SetDeltaTranspose(info.nValue1);
        effect->SetTransKind(static_cast<unsigned char>(info.nValue2));
        return effect;
    }
    default:
        return nullptr;
    }
}
