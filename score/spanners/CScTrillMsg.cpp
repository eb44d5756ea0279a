/*
 * Draws a trill sign with a wave made of repeated font characters, and keeps the trill's kind,
 * display flags and playing values. The kind is a member and the display choices are flag bits,
 * but the playing values live in an effect object that is replaced as a whole on each change.
 * Attribute codes and the copying of settings from another trill end in the same setters. Loading
 * runs with change recording off where it touches the effect, then adapts the flags and height of
 * older streams.
 */
#include "score/spanners/CScTrillMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScTrillEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Streams before these versions drew the sign only when asked and the wave from its top.
constexpr unsigned short kFirstVersionWithAliasLabel = 775;
constexpr unsigned short kFirstVersionWithCentredWave = 788;

// Any mode other than 1 and 2 counts as natural and gives 0. GetPlayMode does the reverse.
short DeltaOfMode(unsigned char mode)
{
    return mode == 1 ? 1 : mode == 2 ? -1 : 0;
}

} // namespace

CScTrillMsg::CScTrillMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kTrill);
    // The defaults are set with undo off, and the previous state is put back afterwards instead of
    // simply being switched on.
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    // With no effect present, SetPlayMode does not return early even for 0, so this installs one
    // with delta 0, press mode 0 and step 1.
    SetPlayMode(0);
    // The alias label stays off, so continuation pieces show no sign at first. Once it is switched
    // on, the brace flag set here puts that sign in brackets.
    SetFlags(static_cast<int>(GetFlag() | kFlagHorizoned | kFlagOwnerLabel | kFlagBraceDraw), false);
    SetNoUndoable(quiet);
}

void CScTrillMsg::SetKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScTrillMsg::InstallEffect(short delta, unsigned char press, short step)
{
    // All three values are filled in before the effect is handed over, so it is never installed
    // half set. Callers must pass on the values they don't mean to change.
    auto* effect = new CScTrillEffect;
    effect->SetDeltaTranspose(delta);
    effect->SetPressMode(press);
    effect->SetStep(step);
    SetEffect(effect);
}

unsigned char CScTrillMsg::GetPlayMode() const
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    if (!effect)
        return 0;
    // A delta other than 1 or -1 reads as mode 0.
    return effect->GetDeltaTranspose() == -1 ? 2 : effect->GetDeltaTranspose() == 1 ? 1 : 0;
}

void CScTrillMsg::SetPlayMode(unsigned char mode)
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    const short delta = DeltaOfMode(mode);
    if (effect && effect->GetDeltaTranspose() == delta)
        return;
    // Press mode and step are carried over from the old effect; without one they start at 0 and 1.
    InstallEffect(delta, effect ? effect->GetPressMode() : 0, effect ? effect->GetStep() : 1);
}

unsigned char CScTrillMsg::GetPressMode() const
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    return effect ? effect->GetPressMode() : 0;
}

void CScTrillMsg::SetPressMode(unsigned char mode)
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    if (effect && effect->GetPressMode() == mode)
        return;
    InstallEffect(effect ? effect->GetDeltaTranspose() : 0, mode, effect ? effect->GetStep() : 1);
}

short CScTrillMsg::GetStep() const
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    return effect ? effect->GetStep() : 0;
}

void CScTrillMsg::SetStep(short step)
{
    auto* effect = dynamic_cast<CScTrillEffect*>(GetEffect());
    if (effect && effect->GetStep() == step)
        return;
    InstallEffect(effect ? effect->GetDeltaTranspose() : 0, effect ? effect->GetPressMode() : 0, step);
}

int CScTrillMsg::WaveHeight() const
{
    // Measured in 24ths of the line space: with a space of 48, a thin wave is 32 high and a thick
    // one 48.
    return IsThicked() ? 24 : 16;
}

void CScTrillMsg::DrawWave(CMDC* dc, CScScore*, int x1, int y1, int x2, int y2)
{
    if (!dc)
        return;
    CMDCState state(dc);
    // The wave runs level from the start and is cut at the end's x; a line rising more than the wave's room
    // would turn the rectangle inside out and hide the whole wave.
    dc->SetClipRect(CMRect(x1, std::min(y1, y2) - 40, x2, std::max(y1, y2) + 40));
    CScScoreFontCode* fonts = CScKayFontCode::GetInstance();
    CMFont font;
    const int space = GetLineSpace();
    font.SetFontForDC(fonts->GetMusicFontName(), std::max(1, 4 * space), dc, 0);
    dc->SelectFont(&font);
    const QChar wave = fonts->GetTrillWave(IsThicked());
    const int advance = dc->GetCharWidth(wave);
    // A wave character without advance cannot be repeated to any length: nothing is drawn.
    if (advance <= 0)
        return;
    const double length = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
    // Rounds so that the wave always reaches past the end, and the clip cuts off the excess.
    // Length 100 with advance 30 gives 4 characters, 120 wide; an exact 90 also gives 4.
    const int count = static_cast<int>((length + advance) / advance);
    const int h = WaveHeight() * space / 24;
    // The baseline is lowered by half the wave's height, which is what the offset correction in
    // ReadObject makes up for.
    dc->TextOut(x1, y1 + h / 2, CMString(QString(count, wave)));
}

void CScTrillMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int space = GetLineSpace();
    // These measures are 24ths of the line space too. With a space of 48, w is 84, top -72, p 26,
    // q -94 and raise 8, so the sign's baseline lies 36 - 8 = 28 below the line's start.
    const int w = 42 * space / 24;
    const int top = -36 * space / 24;
    const int p = 13 * space / 24;
    const int q = -47 * space / 24;
    const int raise = 4 * space / 24;
    const CMColorRef color = GetSegmentColor(dc, alias);
    const CMColorRef oldText = dc->SetTextColor(color);
    CScScoreFontCode* fonts = CScKayFontCode::GetInstance();
    CMFont font;
    font.SetFontForDC(fonts->GetMusicFontName(), std::max(1, 4 * space), dc, 0);
    QFont* oldFont = dc->SelectFont(&font);
    const QChar sign = fonts->GetTrillSign(m_nKind);
    const bool first = kind == SegmentWhole || kind == SegmentFirst;
    // The first piece looks at the owner label alone, while a continuation needs both labels.
    // Switching the owner label off therefore hides the sign everywhere.
    const bool withSign = first ? IsOwnerLabel() : (IsOwnerLabel() && IsAliasLabel());
    if (!withSign) {
        DrawWave(dc, score, s.x(), s.y(), e.x(), e.y());
    } else if (first || !IsBraceDraw()) {
        DrawWave(dc, score, s.x() + w, s.y(), e.x(), e.y());
        // DrawWave selects a font of its own, so the sign's font is selected again before the sign
        // is drawn.
        dc->SelectFont(&font);
        dc->DrawChar(s.x(), s.y() - top / 2 - raise, sign, false);
    } else {
        // Leaves room for sign and brackets. With a space of 48 the opening bracket stands at 0,
        // the sign at 26, the closing bracket at 102 and the wave starts at 136.
        DrawWave(dc, score, s.x() + 2 * p + w, s.y(), e.x(), e.y());
        dc->SelectFont(&font);
        dc->DrawChar(s.x(), s.y() - top / 2, fonts->GetParenthesisOpen(), false);
        dc->DrawChar(s.x() + p, s.y() - top / 2 - raise, sign, false);
        dc->DrawChar(s.x() + w + p - raise, s.y() - top / 2, fonts->GetParenthesisClose(), false);
    }
    dc->SelectFont(oldFont);
    dc->SetTextColor(oldText);
    const int h = WaveHeight() * space / 24;
    const int m = static_cast<int>(std::max(h / 2 + 0.5, double(GetHandleMargin())));
    const int x = (IsThicked() ? 75 : 40) * space / 24;
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    rect.NormalizeRect();
    rect.InflateRect(m + x, m);
    rect.NormalizeRect();
    // q is negative, so the top moves up by its full size and the bottom down by half of it: 94
    // and 47 with a space of 48. This must follow the normalizing, which makes top the upper edge.
    rect.setTop(rect.top() + q);
    rect.setBottom(rect.bottom() - q / 2);
    rect.NormalizeRect();
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

void CScTrillMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScTrillMsg*>(other))
        m_nKind = source->m_nKind;
}

void CScTrillMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind) {
        m_nKind = *static_cast<const unsigned char*>(value);
        return;
    }
    CScMultiBarMsg::SetProperty(id, value);
}

bool CScTrillMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    // The old mode goes into the effect, changing only its delta. The value is read before undo is
    // switched off, so a failed read leaves the undo state untouched.
    case kPropOldPlayMode: {
        quint8 mode = 0;
        if (!ScStreamReadValue<quint8>(device, &mode))
            return false;
        const bool quiet = IsNoUndoable();
        SetNoUndoable(true);
        SetPlayMode(mode);
        SetNoUndoable(quiet);
        return true;
    }
    case kPropKind:
        return ScStreamReadValue<quint8>(device, &m_nKind);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScTrillMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // The base loads first, because the upgrades below start from the loaded flags and offset, and
    // WaveHeight depends on the loaded thick flag.
    if (!CScMultiBarMsg::ReadObject(device, length, context))
        return false;
    auto* stream = static_cast<CScStreamContext*>(context);
    const int version = stream ? stream->nVersion : CScStreamContext::kWriteVersion;
    unsigned int flags = GetFlag();
    if (version < kFirstVersionWithAliasLabel)
        flags |= kFlagAliasLabel;
    if (version < kFirstVersionWithCentredWave) {
        // The bit is flipped, not set: its sense is reversed in these streams. Version 700 passes
        // through both upgrades, version 780 only through this one.
        flags ^= kFlagOwnerLabel;
        flags |= kFlagBraceDraw;
        // Half the wave's height: 16 for a thin wave with a space of 48.
        const int lift = (WaveHeight() * GetLineSpace() / 24) / 2;
        const short lifted = static_cast<short>(GetStaffStepOffsetY() - lift);
        SetProperty(kPropStaffStepOffsetY, &lifted);
    }
    SetFlags(static_cast<int>(flags), false);
    return true;
}

bool CScTrillMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nKind != 0 && !ScTagged::Write<quint8>(device, kPropKind, m_nKind))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}

int CScTrillMsg::SetAttribute(int code, int value, void* data)
{
    // A data pointer wins over value and is read as the type the code expects, so it must point to
    // an int or a bool accordingly.
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    auto boolOf = [&] { return data ? *static_cast<const bool*>(data) : value != 0; };
    switch (code) {
    case MakeActionCode("TrKn"):
        // Invalidated before and after, so that both the old and the new extent are refreshed. The
        // playing values further down don't alter the drawing and skip this.
        Invalidate();
        SetKind(static_cast<unsigned char>(intOf() & 0xFF));
        Invalidate();
        return 0;
    case MakeActionCode("TrSV"):
        Invalidate();
        SetOwnerLabel(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("TrAV"):
        Invalidate();
        SetAliasLabel(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("TrBV"):
        Invalidate();
        SetBraceDraw(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("ChKn"):
        Invalidate();
        // Toggles the thickness; value and data are ignored.
        SetThicked(!IsThicked());
        Invalidate();
        return 0;
    case MakeActionCode("TrPM"):
        SetPlayMode(static_cast<unsigned char>(intOf() & 0xFF));
        return 0;
    case MakeActionCode("TrPr"):
        SetPressMode(static_cast<unsigned char>(intOf() & 0xFF));
        return 0;
    case MakeActionCode("TrST"):
        // Negative steps survive the mask: -1 becomes 0xFFFF and is -1 again as a short.
        SetStep(static_cast<short>(intOf() & 0xFFFF));
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScTrillMsg::CompleteAction(int code, void* data)
{
    if (code == MakeActionCode("ChME")) {
        // The pointer must have been passed as a QObject pointer. Null or another kind of object
        // changes nothing, and the base is not asked either way. Thickness is not taken over.
        if (auto* other = qobject_cast<CScTrillMsg*>(static_cast<QObject*>(data))) {
            Invalidate();
            SetPlayMode(other->GetPlayMode());
            SetPressMode(other->GetPressMode());
            SetStep(other->GetStep());
            SetKind(other->GetKind());
            SetOwnerLabel(other->IsOwnerLabel());
            SetAliasLabel(other->IsAliasLabel());
            SetBraceDraw(other->IsBraceDraw());
            Invalidate();
        }
        return;
    }
    CScMultiBarMsg::CompleteAction(code, data);
}
