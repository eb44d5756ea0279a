#include "score/notemarks/CScNoteMarkMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/structure/TaggedValue.h"

namespace {

// Marks printed above the staff whatever the stem direction.
bool AlwaysAbove(short kind)
{
    switch (kind) {
    case CScNoteMarkMsg::kFermata:
    case CScNoteMarkMsg::kUpBow:
    case CScNoteMarkMsg::kDownBow:
    case CScNoteMarkMsg::kTrill:
    case CScNoteMarkMsg::kMordentMark:
    case CScNoteMarkMsg::kMordent:
        return true;
    default:
        return false;
    }
}

} // namespace

CScNoteMarkMsg::CScNoteMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kNoteMark);
}

void CScNoteMarkMsg::SetKind(short kind)
{
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
}

void CScNoteMarkMsg::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

void CScNoteMarkMsg::SetVoice(unsigned char voice)
{
    ChangeMember<unsigned char>(this, kPropVoice, m_nVoice, voice);
}

void CScNoteMarkMsg::SetPlacement(unsigned char placement)
{
    ChangeMember<unsigned char>(this, kPropPlacement, m_nPlacement, placement);
}

bool CScNoteMarkMsg::ConflictsWithKind(short kind) const
{
    const short own = m_nKind;
    auto in = [](short k, short low, short high) { return k >= low && k <= high; };
    auto trillFamily = [&](short k) { return in(k, 32, 35) || in(k, 44, 46); };
    auto wavyFamily = [&](short k) { return in(k, 57, 62) || in(k, 65, 68); };
    if (kind == own)
        return true;
    if (in(own, 20, 23) && in(kind, 20, 23))
        return true;
    if ((own == 24 || own == 26) && (kind == 24 || kind == 26))
        return true;
    if (in(own, 57, 64) && in(kind, 57, 64))
        return true;
    if (wavyFamily(own) && wavyFamily(kind))
        return true;
    if (trillFamily(own) && trillFamily(kind))
        return true;
    // Kinds 0 to 19 come in pairs that differ only in their side.
    return in(own, 0, 19) && in(kind, 0, 19) && (own ^ 1) == kind;
}

void CScNoteMarkMsg::SetFlipped(bool on)
{
    if (m_nKind >= 57 && m_nKind <= 68)
        on = false;
    SetFlag(kFlagFlipped, on, true);
}

void CScNoteMarkMsg::PlaceByVoice(QObject* note, bool above)
{
    auto* base = qobject_cast<CScBaseNote*>(note);
    SetFlipped(false);
    PlaceAtNote(base, m_bHeadSide);
    const bool ownAbove = m_nPlacement != kBelow;
    if (ownAbove != above) {
        SetFlipped(true);
        SetPlacement(above ? kAbove : kBelow);
    }
}

void CScNoteMarkMsg::PlaceAtNote(CScBaseNote* note, bool headSide)
{
    m_bHeadSide = headSide;
    if (m_nKind == kFermataInverted) {
        SetPlacement(kBelow);
        return;
    }
    if (AlwaysAbove(m_nKind) || !note) {
        SetPlacement(kAbove);
        return;
    }
    // A stem-up chord has its heads below: the head side is below, the stem side above. Rests have no stem
    // and take their marks above.
    bool stemUp = true;
    if (auto* chord = qobject_cast<CScStem*>(note))
        stemUp = chord->GetAutoStemType() != 2;
    else
        headSide = false;
    const bool below = headSide ? stemUp : !stemUp;
    SetPlacement(below ? kBelow : kAbove);
}

void CScNoteMarkMsg::ApplyToNote(bool /*record*/, unsigned long /*flags*/)
{
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    if (!note)
        return;
    PlaceAtNote(note, m_bHeadSide);
    // A flipped mark keeps to the other side of the one its rules give.
    if (IsFlipped() && m_nPlacement != kUnplaced)
        SetPlacement(m_nPlacement == kAbove ? kBelow : kAbove);
}

void CScNoteMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScNoteMarkMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nSizePercent = source->m_nSizePercent;
        m_nVoice = source->m_nVoice;
        m_nPlacement = source->m_nPlacement;
        m_bHeadSide = source->m_bHeadSide;
    }
}

void CScNoteMarkMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const short*>(value);
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        break;
    case kPropVoice:
        m_nVoice = *static_cast<const unsigned char*>(value);
        break;
    case kPropPlacement:
        m_nPlacement = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScNoteMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVoice:
        return ScStreamReadValue<quint8>(device, &m_nVoice);
    case kPropPlacement:
        if (!ScStreamReadValue<quint8>(device, &m_nPlacement))
            return false;
        return m_nPlacement <= kBelow;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScNoteMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if ((m_nKind != 0 && !Write<qint16>(device, kPropKind, m_nKind)) ||
        (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent)) ||
        (m_nVoice != 0 && !Write<quint8>(device, kPropVoice, m_nVoice)) ||
        (m_nPlacement != kUnplaced && !Write<quint8>(device, kPropPlacement, m_nPlacement)))
        return false;
    return CScObject::WriteProperties(device, context);
}
