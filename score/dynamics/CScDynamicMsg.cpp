#include "score/dynamics/CScDynamicMsg.h"

#include "foundation/draw/CMDC.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

CScDynamicMsg::CScDynamicMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kDynamic);
}

CMString CScDynamicMsg::GetDisplayText() const
{
    static const char* const kNames[kMaxKind + 1] = {"",   "ppp", "pp",  "p",   "mp",   "mf",
                                                     "f",  "ff",  "fff", "sfz", "sffz", "fp",
                                                     "fz", "sf",  "sfp", "sp",  "sff",  "ffz"};
    if (m_nKind <= 0 || m_nKind > kMaxKind)
        return m_text;
    return CMString(QString::fromLatin1(kNames[m_nKind]));
}

void CScDynamicMsg::SetDynamicKind(short kind)
{
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    // A kind change always takes the kind's own velocity, also over one set by hand.
    DeriveVelocity();
}

unsigned char CScDynamicMsg::GetVelocity() const
{
    auto* effect = dynamic_cast<CScDynamicEffect*>(GetEffect());
    return effect ? effect->GetVelocity() : kNoVelocity;
}

void CScDynamicMsg::SetVelocity(unsigned char velocity)
{
    if (velocity >= kNoVelocity) {
        if (GetEffect())
            SetEffect(nullptr);
        return;
    }
    auto* effect = dynamic_cast<CScDynamicEffect*>(GetEffect());
    if (effect && effect->GetVelocity() == velocity)
        return;
    auto* replacement = new CScDynamicEffect;
    replacement->SetVelocity(velocity);
    SetEffect(replacement);
}

void CScDynamicMsg::DeriveVelocity()
{
    CScScore* score = GetScore();
    if (!score || !score->GetHeadPlay())
        return;
    SetVelocity(m_nKind >= 1 && m_nKind <= 8 ? score->GetHeadPlay()->GetDynamicValue(m_nKind - 1) : kNoVelocity);
}

bool CScDynamicMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // A selected mark is handed every double click of the view: only one on the mark opens its entry.
    if (score && !score->IsEditStatus() && point && GetBoundRect().PtInRect(CMPoint(point->x(), point->y())) &&
        BarMarkPlacement::OpenEntry(this))
        return true;
    return CScObject::MouseDoubleClick(dc, point, modifiers);
}

bool CScDynamicMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A dynamic cannot be placed outside a bar."));
    return true;
}

void CScDynamicMsg::SetDynamicString(const CMString& text)
{
    if (text == m_text)
        return;
    ChangeMember<CMString>(this, kPropString, m_text, text);
}

void CScDynamicMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScDynamicMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_text = source->m_text;
        // The copy plays as the original does.
        SetVelocity(source->GetVelocity());
    }
}

void CScDynamicMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const short*>(value);
        break;
    case kPropString:
        m_text = *static_cast<const CMString*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScDynamicMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropString:
        return m_text.Read(device, ScTagged::StringKind(context));
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScDynamicMsg::WriteProperties(QIODevice* device, void* context)
{
    if ((m_nKind != 0 && !ScTagged::Write<qint16>(device, kPropKind, m_nKind)) ||
        (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropString, m_text)))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMRect CScDynamicMsg::GetBoundRect()
{
    if (GetCachedRect().IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    return GetCachedRect();
}

void CScDynamicMsg::Draw(CMDC* dc, CScScore* score)
{
    // An open in-place entry shows the mark itself.
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    const CMString text = GetDisplayText();
    const CMString glyphs = MarkDrawing::DynamicGlyphs(text);
    // A free text that is not made of dynamic letters reads as words: it takes the text font, in italics.
    SetCachedRect(glyphs.IsEmpty() ? MarkDrawing::DrawText(dc, this, text, CMString(), 12, 2)
                                   : MarkDrawing::DrawMusicGlyphs(dc, this, glyphs));
}
