#include "score/texts/CScTextMsg.h"

#include "score/texts/CMTextEditor.h"
#include "score/texts/OldTextLayout.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <algorithm>

namespace {

int NumberOf(const void* data)
{
    return *static_cast<const int*>(data);
}

// How far a text moves sideways to meet the left edge, the middle or the right edge of the room it belongs
// to: between the page margins when it is anchored to its page, else within its bar.
int AlignmentShift(CScTextMsg* text, int code)
{
    const int width = text->GetFrameRect().width();
    const int left = GetPositionOnPages(text).x();
    int roomLeft = 0;
    int roomRight = 0;
    auto* page = qobject_cast<CScPage*>(text->GetSuperObjectOfKind(ScKind::kPage));
    auto* bar = qobject_cast<CScBar*>(text->GetSuperObjectOfKind(ScKind::kBar));
    if (page && text->IsPageAnchored()) {
        const int pageLeft = page->GetAbsolutePos().x();
        roomLeft = pageLeft + page->GetLeftMargin();
        roomRight = pageLeft + page->GetWidth() - page->GetRightMargin();
    } else if (bar) {
        roomLeft = bar->GetPositionOnPages().x();
        roomRight = roomLeft + bar->GetBarRealWidth();
    } else {
        return 0;
    }
    if (code == MakeActionCode("FixL"))
        return roomLeft - left;
    if (code == MakeActionCode("FixR"))
        return roomRight - width - left;
    return (roomLeft + roomRight - width) / 2 - left;
}

// The head-font pair that a text kind takes as its default look.
struct KindDefaults
{
    int code;
    unsigned char kind;
    CMColorRef (CScScoreHeadFont::*colour)() const;
    CMFont* (CScScoreHeadFont::*font)();
};

const KindDefaults kKindDefaults[] = {
    {MakeActionCode("CmDs"), CScTextMsg::kKindCommon, &CScScoreHeadFont::GetColorText,
     &CScScoreHeadFont::GetFontText},
    {MakeActionCode("ExDs"), CScTextMsg::kKindExpression, &CScScoreHeadFont::GetColorExpression,
     &CScScoreHeadFont::GetFontExpression},
    {MakeActionCode("HtDs"), CScTextMsg::kKindHilite, &CScScoreHeadFont::GetColorComment,
     &CScScoreHeadFont::GetFontComment},
    {MakeActionCode("TtDs"), CScTextMsg::kKindTitle, &CScScoreHeadFont::GetColorTitle,
     &CScScoreHeadFont::GetFontTitle},
    {MakeActionCode("StDs"), CScTextMsg::kKindSubTitle, &CScScoreHeadFont::GetColorSubTitle,
     &CScScoreHeadFont::GetFontSubTitle},
    {MakeActionCode("CtDs"), CScTextMsg::kKindCoverTitle, &CScScoreHeadFont::GetColorCoverPageTitle,
     &CScScoreHeadFont::GetFontCoverPageTitle},
    {MakeActionCode("CsDs"), CScTextMsg::kKindCoverSubTitle, &CScScoreHeadFont::GetColorCoverPageSubTitle,
     &CScScoreHeadFont::GetFontCoverPageSubTitle},
    {MakeActionCode("CoDs"), CScTextMsg::kKindComposer, &CScScoreHeadFont::GetColorComposer,
     &CScScoreHeadFont::GetFontComposer},
    {MakeActionCode("CpDs"), CScTextMsg::kKindCoverComposer, &CScScoreHeadFont::GetColorCoverPageComposer,
     &CScScoreHeadFont::GetFontCoverPageComposer},
    {MakeActionCode("LtDs"), CScTextMsg::kKindLyricText, &CScScoreHeadFont::GetColorLyricText,
     &CScScoreHeadFont::GetFontLyricText},
};

const KindDefaults* KindDefaultsOf(int code)
{
    for (const KindDefaults& defaults : kKindDefaults) {
        if (defaults.code == code)
            return &defaults;
    }
    return nullptr;
}

// The text's own copy of a playback effect: only the sound, stroke or feel it names, the three kinds a text
// plays; null for any other kind.
CScBaseEffect* CopyTextEffect(const CScBaseEffect* effect)
{
    switch (effect->GetKind()) {
    case CScSoundEffect::kKind: {
        auto* sound = new CScSoundEffect;
        sound->SetSoundKind(static_cast<const CScSoundEffect*>(effect)->GetSoundKind());
        return sound;
    }
    case CScNativeTrapEffect::kKind: {
        auto* stroke = new CScNativeTrapEffect;
        stroke->SetPlayKind(static_cast<const CScNativeTrapEffect*>(effect)->GetPlayKind());
        return stroke;
    }
    case CScFeelEffect::kKind: {
        auto* feel = new CScFeelEffect;
        feel->SetFeelKind(static_cast<const CScFeelEffect*>(effect)->GetFeelKind());
        return feel;
    }
    default:
        return nullptr;
    }
}

// The line-spacing argument of "VSpc": a mode (not 0: automatic) and a value.
struct LineSpacing
{
    qint32 nMode;
    double fValue;
};

} // namespace

void CScTextMsg::ConvertIfOlded()
{
    if (!IsOlded())
        return;
    QByteArray converted = m_buffer;
    if (!OldTextLayout::ConvertOldTextBlock(&converted, true, CMString(m_font.family())))
        return;
    // SetBuffer clears the flag in the same step once the block is a stored one.
    if (SetBuffer(converted))
        SetOlded(false);
}

void CScTextMsg::RefitFrame()
{
    MeasureFrame();
}

void CScTextMsg::SetColorAllText(const CMColorRef& colour, QByteArray* out) const
{
    if (!out)
        return;
    *out = m_buffer;
    if (IsOlded()) {
        // An olded text stays olded: only its colour records change.
        *out = OldTextLayout::Restyled(m_buffer, -1, -1, colour);
        return;
    }
    CMTE_Property coloured;
    coloured.SetColor(colour);
    CMTextEditor::SetDataProperty(out, coloured, CMTE_Property::kColor);
}

int CScTextMsg::SetAttribute(int code, int value, void* data)
{
    if (const KindDefaults* defaults = KindDefaultsOf(code)) {
        if (defaults->kind != m_nKind)
            return CScObject::SetAttribute(code, value, data);
        CScScore* score = GetScore();
        CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr;
        if (!fonts)
            return 0;
        CMColorRef colour = (fonts->*defaults->colour)();
        const CMFont* font = (fonts->*defaults->font)();
        CMString face = font->GetFaceName();
        int size = font->GetSize();
        auto style = static_cast<unsigned char>(font->GetStyle());
        SetAttribute(MakeActionCode("SetC"), value, &colour);
        SetAttribute(MakeActionCode("FtNm"), value, &face);
        SetAttribute(MakeActionCode("FtSz"), value, &size);
        SetAttribute(MakeActionCode("FtSt"), value, &style);
        return 0;
    }
    CMTE_Property property;
    int mask = 0;
    switch (code) {
    case MakeActionCode("Alig"):
        if (!data)
            return 0;
        property.SetLineAdjust(NumberOf(data));
        mask = CMTE_Property::kLineAdjust;
        break;
    case MakeActionCode("FtNm"):
        if (!data)
            return 0;
        property.SetFontName(*static_cast<const CMString*>(data));
        mask = CMTE_Property::kFontName;
        break;
    case MakeActionCode("FtSt"):
        if (!data)
            return 0;
        property.SetFontStyle(*static_cast<const unsigned char*>(data));
        mask = CMTE_Property::kFontStyle;
        break;
    case MakeActionCode("FtSz"):
        if (!data || NumberOf(data) < 1)
            return 0;
        property.SetFontSize(NumberOf(data));
        mask = CMTE_Property::kFontSize;
        break;
    case MakeActionCode("HSpc"):
        if (!data)
            return 0;
        property.SetHSpace(NumberOf(data));
        mask = CMTE_Property::kHSpace;
        break;
    case MakeActionCode("VSpc"): {
        if (!data)
            return 0;
        const auto* spacing = static_cast<const LineSpacing*>(data);
        property.SetVSpaceMode(spacing->nMode != 0);
        property.SetVSpaceValue(static_cast<int>(spacing->fValue));
        mask = CMTE_Property::kVSpaceMode | CMTE_Property::kVSpaceValue;
        break;
    }
    case MakeActionCode("FtUp"):
        if (!data)
            return 0;
        property = *static_cast<const CMTE_Property*>(data);
        mask = CMTE_Property::kAll;
        break;
    case MakeActionCode("SetC"): {
        if (!data)
            return 0;
        SetColor(*static_cast<const CMColorRef*>(data), true);
        QByteArray recoloured;
        SetColorAllText(GetColor(), &recoloured);
        SetBuffer(recoloured);
        Invalidate();
        return 0;
    }
    case MakeActionCode("ChSS"): {
        if (!data || qobject_cast<CScGuideBar*>(GetSuperObject()))
            return 0;
        const int n = NumberOf(data);
        if (n < 1000)
            return 0;
        const int a = n / 1000;
        const int b = n % 1000;
        SetSizePercent(static_cast<short>(std::max(1, m_nSizePercent * b / a)));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * b / a));
        return 0;
    }
    case MakeActionCode("ZomC"):
        if (data)
            SetSizePercent(static_cast<short>(m_nSizePercent * NumberOf(data) / 100));
        return 0;
    case MakeActionCode("SymZ"):
        if (value != -1 && data)
            SetSizePercent(static_cast<short>(NumberOf(data) & 0xFFFF));
        return 0;
    case MakeActionCode("FixL"):
    case MakeActionCode("FixC"):
    case MakeActionCode("FixR"):
        if (const int shift = AlignmentShift(this, code)) {
            Invalidate();
            auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
            if (bar && !IsPageAnchored())
                MoveToBarX(GetPositionOnPages(this).x() + shift - bar->GetPositionOnPages().x());
            else
                MoveByX(shift);
            Invalidate();
        }
        return 0;
    case MakeActionCode("CgSu"):
        // A cover page's title and composer line belong to that page: neither changes its holder.
        if (m_nKind == kKindCoverTitle || m_nKind == kKindCoverComposer)
            return 0;
        if (data) {
            Invalidate();
            SetPageAnchored(NumberOf(data) != 0);
            Invalidate();
        }
        return 0;
    case MakeActionCode("StTK"):
        if (data)
            SetKind(*static_cast<const unsigned char*>(data));
        return 0;
    case MakeActionCode("PlEf"):
        if (m_nKind != kKindCommon && m_nKind != kKindExpression)
            return 0;
        if (!data) {
            SetEffect(nullptr);
            return 0;
        }
        // The sender keeps its effect: the text plays its own copy.
        if (CScBaseEffect* copy = CopyTextEffect(static_cast<const CScBaseEffect*>(data)))
            SetEffect(copy);
        return 0;
    case MakeActionCode("DelO"): {
        // The feel box names the feel of the score's feel text: with the text gone it must say so.
        const bool feelText =
            m_nKind == kKindCommon && GetEffect() && GetEffect()->GetKind() == CScFeelEffect::kKind;
        CScScore* score = GetScore();
        const int result = CScObject::SetAttribute(code, value, data);
        if (feelText && score)
            score->UpdateFeelBox();
        return result;
    }
    case MakeActionCode("MvOb"): {
        if (!data || !GetScore())
            return 0;
        const CMPoint offset = static_cast<const CScMoveRequest*>(data)->ptStep;
        if (offset.x() == 0 && offset.y() == 0)
            return 0;
        // Moved by the user: the mark placement no longer shifts it, so its stored place is where it stands.
        if (MarkPlacement::IsPlacedKind(this))
            TakePlacementIntoHand();
        Invalidate();
        // A page's text, a column's (its place follows the page) and a bar's text still over its bar stay
        // with their holder; a bar's text moved over another bar belongs to that bar from now on.
        if (IsPageAnchored() || qobject_cast<CScGuideBar*>(GetSuperObject()) || !IsCarriedOverAnotherBar(offset)) {
            SetOffsetPoint(GetPosX() + offset.x(), GetPosY() + offset.y());
            Invalidate();
        } else {
            RelocateByStep(data, true, true);
        }
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"): {
        if (!data || !GetScore())
            return 0;
        const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
        // A column's text keeps its place across the page; up and down it moves on the staff's steps.
        const bool column = qobject_cast<CScGuideBar*>(GetSuperObject()) != nullptr;
        // A key moves the whole text, whatever handle the last press grabbed.
        const short grabbed = GetHitPartID();
        SetHitPartID(-1);
        Invalidate();
        const bool horizontal = code == MakeActionCode("OffX");
        if (column) {
            if (!horizontal)
                SetPosY(GetPosY() + distance);
        } else if (m_nKind == kKindHilite && !IsPageAnchored()) {
            // A comment belongs to the music at its time: in the main score a key takes it into the bar and
            // time it is moved to; a part score only shifts its copy beside that time.
            if (GetScore()->IsPartScore()) {
                if (horizontal)
                    SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + distance));
                else
                    SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + distance));
            } else {
                SetHitPartID(grabbed);
                RelocateByStep(data, horizontal, false);
                return 0;
            }
        } else if (horizontal) {
            MoveByX(distance);
        } else {
            MoveByY(distance);
        }
        Invalidate();
        SetHitPartID(grabbed);
        return 0;
    }
    default:
        return CScObject::SetAttribute(code, value, data);
    }

    // A text-property command: the whole text takes the field, in the current layout.
    Invalidate();
    ConvertIfOlded();
    if (IsOlded())
        return 0;
    QByteArray block = m_buffer;
    if (!CMTextEditor::SetDataProperty(&block, property, mask))
        return 0;
    if (!SetBuffer(block))
        return 0;
    if (mask & CMTE_Property::kFontSize)
        SetFontSize(property.GetFontSize());
    // The font changes in the same step as the block: an italic taken back by Undo left the font italic, and
    // what reads the font (the MusicXML words) still wrote it so.
    QFont font = m_font;
    if (mask & CMTE_Property::kFontName)
        font.setFamily(property.GetFontName());
    if (mask & CMTE_Property::kFontStyle) {
        const int style = property.GetFontStyle();
        font.setBold((style & 1) != 0);
        font.setItalic((style & 2) != 0);
        font.setUnderline((style & 4) != 0);
    }
    ChangeMember<QFont>(this, kPropFont, m_font, font);
    if (mask & CMTE_Property::kHSpace)
        ChangeMember<int>(this, kPropHSpace, m_nHSpace, property.GetHSpace());
    if (mask & CMTE_Property::kVSpaceValue)
        ChangeMember<int>(this, kPropVSpace, m_nVSpace, property.GetVSpaceValue());
    RefitFrame();
    Invalidate();
    return 0;
}

void CScTextMsg::CompleteAction(int code, void* data)
{
    auto* edited = qobject_cast<CScTextMsg*>(static_cast<CScObject*>(data));
    if (!edited || edited == this)
        return;
    if (code == MakeActionCode("MOFS")) {
        Invalidate();
        const bool olded = edited->IsOlded();
        if (SetBuffer(edited->GetBuffer())) {
            SetHeight(edited->GetHeight());
            SetOlded(olded);
        }
        Invalidate();
    } else if (code == MakeActionCode("TxMv")) {
        Invalidate();
        SetWidth(edited->GetWidth());
        SetHeight(edited->GetHeight());
        SetOlded(edited->IsOlded());
        Invalidate();
    }
}

int CScTextMsg::ApplyPlayingTechnique()
{
    if (m_nKind != kKindCommon && m_nKind != kKindExpression)
        return -1;
    const int soundKind = FindPlayingTechnique(GetPlainText(false));
    if (soundKind < 0)
        return -1;
    auto* effect = new CScSoundEffect;
    effect->SetSoundKind(static_cast<short>(soundKind));
    SetEffect(effect);
    SetKind(kKindExpression);
    return soundKind;
}
