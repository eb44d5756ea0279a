#include "score/spanners/CScGlissandoMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/spanners/CScMultiBarMsgAlias.h"

#include <cmath>

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/structure/TaggedValue.h"

CScGlissandoMsg::CScGlissandoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kGlissando);
}

void CScGlissandoMsg::SetPlayMode(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropPlayMode, m_nPlayMode, mode);
}

void CScGlissandoMsg::SetStartPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropStartPitch, m_nStartPitch, key);
}

void CScGlissandoMsg::SetEndPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropEndPitch, m_nEndPitch, key);
}

void CScGlissandoMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScGlissandoMsg*>(other)) {
        m_nPlayMode = source->m_nPlayMode;
        m_nStartPitch = source->m_nStartPitch;
        m_nEndPitch = source->m_nEndPitch;
    }
}

void CScGlissandoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropPlayMode:
        m_nPlayMode = *static_cast<const unsigned char*>(value);
        break;
    case kPropStartPitch:
        m_nStartPitch = *static_cast<const unsigned char*>(value);
        break;
    case kPropEndPitch:
        m_nEndPitch = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScGlissandoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayMode:
        return ScStreamReadValue<quint8>(device, &m_nPlayMode);
    case kPropStartPitch:
        return ScStreamReadValue<quint8>(device, &m_nStartPitch);
    case kPropEndPitch:
        return ScStreamReadValue<quint8>(device, &m_nEndPitch);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScGlissandoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nPlayMode != 0 && !ScTagged::Write<quint8>(device, kPropPlayMode, m_nPlayMode))
        return false;
    if (m_nStartPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropStartPitch, m_nStartPitch))
        return false;
    if (m_nEndPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropEndPitch, m_nEndPitch))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}

int CScGlissandoMsg::WaveHalfHeight()
{
    // The wave glyph stands two thirds of a line space high in the music font.
    return (16 * GetLineSpace() / 24 + 1) / 2;
}

void CScGlissandoMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || !score || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int h = WaveHalfHeight();
    const CMColorRef color = GetSegmentColor(dc, alias);
    if (dc->GetHitDraw()) {
        // The whole band of the wave is the glissando's body.
        CMPen band(0, std::max(1, 2 * h), gColorBlack);
        QPen* old = dc->SelectPen(&band);
        const CMPoint line[2] = {s, e};
        dc->Polyline(line, 2);
        dc->SelectPen(old);
    } else {
        CMDCState state(dc);
        const CMColorRef oldText = dc->SetTextColor(color);
        CMRect clip(s.x(), s.y(), e.x(), e.y());
        clip.NormalizeRect();
        const int dx = std::abs(e.x() - s.x());
        const int dy = std::abs(e.y() - s.y());
        if (dy < dx)
            clip.InflateRect(0, h);
        else if (dx < dy)
            clip.InflateRect(h, 0);
        dc->SetClipRect(clip);
        CScScoreFontCode* fonts = CScKayFontCode::GetInstance();
        CMFont font;
        font.SetFontForDC(fonts->GetMusicFontName(), std::max(1, 4 * GetLineSpace()), dc, 0);
        dc->SelectFont(&font);
        const QChar wave = fonts->GetTrillWave(false);
        const int advance = dc->GetCharWidth(wave);
        // A wave glyph without advance cannot be repeated to any length: nothing is drawn.
        if (advance > 0) {
            const double length = std::hypot(double(e.x() - s.x()), double(e.y() - s.y()));
            const int count = static_cast<int>((length + advance) / advance);
            dc->TextOut(s.x(), s.y() + h, CMString(QString(count, wave)));
        }
        dc->SetTextColor(oldText);
    }
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    rect.NormalizeRect();
    const int m = std::max(h + GetLineWidth(dc) / 2, GetHandleMargin());
    rect.InflateRect(m, m);
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}
