#include "score/dynamics/CScDynamicMsg.h"

#include "score/texts/CScLyricMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CScLyricMsg.h"

#include <algorithm>
#include <cstdlib>

CScDynamicMsg::CScDynamicMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kDynamic);
    // No velocity yet: a mark read from a stream takes the one it stored, a new one the one its kind gives
    // when the kind is set.
}

CMString CScDynamicMsg::GetDynamicText() const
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
    if (kind != m_nKind) {
        ChangeMember<short>(this, kPropKind, m_nKind, kind);
        // Other letters take other room: the next refresh or hit test measures them again.
        ResetCachedRect();
    }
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
    if (!score || score->IsEditStatus() || !point || !GetBoundRect().PtInRect(CMPoint(point->x(), point->y())) ||
        !qobject_cast<CScBar*>(GetSuperObject()))
        return CScObject::MouseDoubleClick(dc, point, modifiers);
    // The letters being typed over are the one thing the user works on: the other selected symbols leave the
    // selection, or the next command would reach them too.
    CScSelect* select = GetSelect();
    if (select && select->IsMultiSelected()) {
        select->ClearSelection(true);
        select->SelectObject(this, modifiers, true);
    }
    // The double click takes up the dynamics' typing tool as well: once these letters are typed, a click opens
    // the entry on the next mark or where a new one would stand, until Escape or another tool ends it. The
    // tool comes first: taking it up closes the entries that are open.
    if (CScEdit* edit = score->GetEdit()) {
        if (auto* tool = qobject_cast<CScDynamicMsg*>(edit->BeginCreateObject(&CScDynamicMsg::staticMetaObject))) {
            tool->SetDynamicKind(0);
            tool->SetDynamicString(CMString());
            tool->SetClosedToStem(true);
        }
    }
    BarMarkPlacement::OpenEntry(this);
    return true;
}

bool CScDynamicMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    // The text tool's template has no letters yet: its click opens the typing box, and the letters typed
    // there make the mark when the box closes.
    if (m_bClosedToStem) {
        OpenTypingEntry(point, modifiers);
        return true;
    }
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A dynamic cannot be placed outside a bar."),
                                   BarMarkPlacement::Owner::kDynamicRule,
                                   [&](CScBar* bar, CMPoint* local) { PlaceInBar(bar, local, true, modifiers); });
    return true;
}

void CScDynamicMsg::OpenTypingEntry(QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!edit || !page)
        return;
    const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
    const CMPoint onPages = page->GetAbsolutePos() + CMPoint(point->x(), point->y());
    CMPoint at(*point);
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&at, &local, true, false);
    if (!bar) {
        edit->OpenDynamicEdit(onPages, nullptr, nullptr, zoom);
        return;
    }
    CScBar* owner = BarMarkPlacement::OwnerBar(bar, &local, BarMarkPlacement::Owner::kDynamicRule);
    // A click on a mark types over its letters, wherever on the page it is drawn: a mark kept at its note
    // when it was dragged can stand under another staff than its own. The bars at the click come first.
    QVector<CScBar*> candidates{bar, owner};
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* staff = system->GetSystemStaffAt(i);
            for (int b = 0; staff && staff->IsVisible() && b < staff->GetBarCount(); ++b) {
                if (!candidates.contains(staff->GetBarAt(b)))
                    candidates.append(staff->GetBarAt(b));
            }
        }
    }
    for (CScBar* candidate : candidates) {
        const CMPoint origin = candidate->GetPositionOnPages();
        for (CScObject* sub = candidate->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* mark = qobject_cast<CScDynamicMsg*>(sub);
            if (!mark || mark == this || mark->IsDeleted() || !mark->IsDrawable())
                continue;
            CMRect box = mark->GetBoundRect();
            box.OffsetRect(origin + mark->GetOffsetPoint());
            if (box.PtInRect(onPages) && BarMarkPlacement::OpenEntry(mark))
                return;
        }
    }
    // The box opens where the mark will stand, snapped to the chord or beat, 2.5 line spaces under the staff;
    // the letters typed make the mark in the owning bar.
    CScObject* held = GetSuperObject();
    SetSuperObject(owner);
    PlaceInBar(owner, &local, false, modifiers);
    SetSuperObject(held);
    edit->OpenDynamicEdit(owner->GetPositionOnPages() + local, owner, nullptr, zoom);
}

namespace {

// A verse line stands under the staff at the time: the bar holds syllables there, none of them above the
// bottom line.
bool HasVerseUnderStaffAt(CScBar* bar, int time)
{
    bool found = false;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsDeleted() || lyric->GetTimePosition() != time)
            continue;
        if (lyric->CScObject::GetPosY() < 0)
            return false;
        found = true;
    }
    return found;
}

// The y a dynamic below the staff keeps to at a hairpin's end in the bar (or, when the bar holds no spanner
// piece, in the next bar): the hairpin's line at its start, or at its end; 0 when no hairpin ends there. The
// last such hairpin in the bar decides.
int HairpinLineAt(CScBar* bar)
{
    auto aliasesOf = [](CScBar* of) {
        QVector<CScMultiBarMsgAlias*> aliases;
        for (CScObject* sub = of ? of->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub))
                aliases.append(alias);
        }
        return aliases;
    };
    QVector<CScMultiBarMsgAlias*> aliases = aliasesOf(bar);
    if (aliases.isEmpty())
        aliases = aliasesOf(bar->GetNextBar());
    int line = 0;
    for (CScMultiBarMsgAlias* alias : aliases) {
        auto* hairpin = qobject_cast<CScCrescendoMsg*>(alias->GetOriginalMsg());
        if (!hairpin)
            continue;
        if (hairpin->GetStartAlias() == alias)
            line = hairpin->GetPosY();
        else if (hairpin->GetEndAlias() == alias)
            line = hairpin->GetPosY() + alias->GetPosY();
    }
    return line;
}

} // namespace

void CScDynamicMsg::PlaceInBar(CScBar* bar, CMPoint* point, bool apply, int modifiers)
{
    // Modifier rule 23 puts the mark above the staff; by default it goes below. Over a voice's verse the
    // rule turns round: the words keep the room under the staff, so the mark goes above unless the modifier
    // asks for below.
    const bool modifier = CShortKeyPress::CheckModifierKind(modifiers, 23);
    bool above = modifier;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    auto* timeSign = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    if (!point || !column || !timeSign)
        return;
    const int ls = std::max(1, bar->GetLineSpace());
    int t = std::max(0, column->FindTimeAtPosX(point->x(), 1, nullptr));
    const int grid = BarMarkPlacement::BeatGrid(bar->GetGuideBarMaxDuration(), timeSign->GetTimeUp());
    if (grid != 0)
        t = (grid / 2 + t) / grid * grid;

    CScBaseNote* nearest = nullptr;
    int nearestDistance = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || note->IsDeleted())
            continue;
        const int distance = std::abs(note->GetPosX() - point->x());
        if (!nearest || distance < nearestDistance) {
            nearest = note;
            nearestDistance = distance;
        }
    }
    int xt = column->GetPosXAtTime(t, 0);
    // The rectangle the palette's preview left was drawn at the pointer on the view's overlay, not about the
    // mark's anchor: the mark is measured afresh.
    ResetCachedRect();
    const CMRect box = GetBoundRect();
    if (nearest && std::abs(xt - point->x()) >= nearestDistance) {
        t = nearest->GetTimePosition();
        if (apply && HasVerseUnderStaffAt(bar, t))
            above = !modifier;
        // Of the chords at that time the one reaching lowest (or highest, above) decides.
        CScStem* decisive = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || chord->IsDeleted() || chord->GetTimePosition() != t)
                continue;
            if (!decisive || (above ? chord->GetTopPoint().y() < decisive->GetTopPoint().y()
                                    : chord->GetBottomPoint().y() > decisive->GetBottomPoint().y()))
                decisive = chord;
        }
        int offset = 0;
        int reach = 0;
        if (decisive) {
            const CMPoint edge = above ? decisive->GetTopPoint() : decisive->GetBottomPoint();
            offset = edge.x() - (GetSizePercent() * 8 / 100) * ls / 24 + decisive->GetTimeSliceOffsetX();
            reach = edge.y();
            // The chord's marks (a staccato under it, a fermata over it) are ink the letters must clear too.
            for (CScNoteMarkMsg* mark : decisive->GetNoteMarks()) {
                if (mark->IsDeleted())
                    continue;
                const CMRect glyph = mark->GetGlyphRect();
                const int y = mark->GetPosY() + decisive->GetPosY();
                reach = above ? std::min(reach, y + glyph.top()) : std::max(reach, y + glyph.bottom());
            }
        }
        xt = column->GetPosXAtTime(t, 0) + offset;
        point->setY(static_cast<int>(2.5 * ls + (decisive && decisive->GetBottomPoint().y() >= 1
                                                      ? decisive->GetBottomPoint().y()
                                                      : 0)));
        if (apply) {
            SetPosX(xt);
            SetTimePosition(t);
            SetTimeSliceOffsetX(static_cast<short>(offset));
            if (above) {
                SetPosY(std::min(reach, -4 * ls) - ls / 2 - box.bottom());
            } else {
                // Under a hairpin starting or ending here the letters keep to the hairpin's line, not above it.
                const int hairpin = HairpinLineAt(bar);
                SetPosY(std::max<short>(static_cast<short>(std::max(reach, 0) + ls / 2 - box.top()),
                                        static_cast<short>(hairpin)));
            }
        }
    } else {
        point->setY(static_cast<int>(2.5 * ls));
        if (apply) {
            if (HasVerseUnderStaffAt(bar, t))
                above = !modifier;
            SetPosX(xt);
            SetTimePosition(t);
            SetTimeSliceOffsetX(0);
            SetPosY(above ? -4 * ls - ls / 2 - box.bottom() : ls / 2 - box.top());
        }
    }
    point->setX(xt);
}

void CScDynamicMsg::SetDynamicString(const CMString& text)
{
    if (text == m_text)
        return;
    ChangeMember<CMString>(this, kPropString, m_text, text);
    ResetCachedRect();
}

void CScDynamicMsg::SetDynamicText(const CMString& text)
{
    short kind = 0;
    for (short candidate = 1; candidate <= kMaxKind && kind == 0; ++candidate) {
        CScDynamicMsg probe;
        probe.m_nKind = candidate;
        if (probe.GetDynamicText() == text)
            kind = candidate;
    }
    SetDynamicKind(kind);
    SetDynamicString(kind == 0 ? text : CMString());
}

bool CScDynamicMsg::IsDynamicText(const CMString& text)
{
    static const QString kLetters = QStringLiteral("fmprszFMPRSZ");
    const QString letters = text;
    if (letters.isEmpty())
        return false;
    return std::all_of(letters.begin(), letters.end(),
                       [](QChar letter) { return kLetters.contains(letter); });
}

void CScDynamicMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

int CScDynamicMsg::GetTextWidth() const
{
    const QString text = GetDynamicText();
    const CMString glyphs = MarkDrawing::DynamicGlyphs(CMString(text));
    if (text.isEmpty() || glyphs.IsEmpty())
        return 0;
    int width = 0;
    BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) {
        CMFont font;
        font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), 100, dc, 0);
        QFont* old = dc->SelectFont(&font);
        width = dc->GetTextExtent(glyphs).GetWidth();
        dc->SelectFont(old);
    });
    // Our music font's letters start at their origin and end at their advance, so the extent is the drawn
    // width: no allowance for swashes reaching outside the boxes is needed.
    return width;
}

void CScDynamicMsg::CompleteAction(int code, void* data)
{
    if (code != MakeActionCode("MOFS")) {
        CScObject::CompleteAction(code, data);
        return;
    }
    // The code's data is always the object it changed.
    auto* source = qobject_cast<CScDynamicMsg*>(static_cast<CScObject*>(data));
    if (!source || source == this)
        return;
    Invalidate();
    SetDynamicText(source->GetDynamicText());
    Invalidate();
}

void CScDynamicMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScDynamicMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_text = source->m_text;
        m_nSizePercent = source->m_nSizePercent;
        // The drawn area comes with the base's repaint area: a copy is met where the original is.
        m_drawnBody = source->m_drawnBody;
        m_letters = source->m_letters;
        // The copy plays as the original does.
        SetVelocity(source->GetVelocity());
    }
    SetInPlaceEdited(false);
}

void CScDynamicMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    // Undo and redo give the mark other letters too: they are measured afresh.
    case kPropKind:
        m_nKind = *static_cast<const short*>(value);
        ResetCachedRect();
        break;
    case kPropString:
        m_text = *static_cast<const CMString*>(value);
        ResetCachedRect();
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        ResetCachedRect();
        break;
    default:
        CScObject::SetProperty(id, value);
        // An undo while the letters are typed over shows them again where the step puts them.
        SetInPlaceEdited(false);
    }
}

bool CScDynamicMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropString:
        return m_text.Read(device, ScTagged::StringKind(context));
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScDynamicMsg::ReadObject(QIODevice* device, int length, void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    if (stream && stream->nVersion < kFirstVersionWithKindAlways)
        m_nKind = 0;
    if (!CScObject::ReadObject(device, length, context))
        return false;
    if (stream && stream->nVersion < kFirstVersionWithCentredX) {
        const int shift = GetTextWidth() * GetLineSpace() * 2 / 100 * m_nSizePercent / 100;
        auto* bar = qobject_cast<CScBar*>(GetSuperObject());
        if (bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar))
            SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + shift));
        else
            SetPosX(GetPosX() + shift);
    }
    return true;
}

bool CScDynamicMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropKind, m_nKind) ||
        (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropString, m_text)) ||
        (m_nSizePercent != 100 && !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent)))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMRect CScDynamicMsg::GetBoundRect()
{
    if (GetCachedRect().IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    // Nothing drawn (no words, or words being typed over) is nothing to meet.
    return GetCachedRect().IsRectEmpty() ? CMRect() : m_drawnBody;
}

CMRect CScDynamicMsg::GetBodyRect()
{
    if (GetCachedRect().IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    return GetCachedRect().IsRectEmpty() ? CMRect() : m_letters;
}

short CScDynamicMsg::HitPart(CMDC*, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    const CMRect letters = GetBodyRect();
    return !letters.IsRectEmpty() && MIDIMessageDrawing::Contains(letters, *point) ? 0 : -1;
}

void CScDynamicMsg::Draw(CMDC* dc, CScScore* score)
{
    // A mark being dragged is drawn by the drag; one typed over by its in-place entry is shown by the entry.
    // Measuring (no score) still draws it, so that it keeps its rectangles meanwhile.
    if (!dc || (score && ((!score->IsEditStatus() && IsEditStarted()) || IsInPlaceEdited())))
        return;
    DrawDynamic(dc, score);
}

void CScDynamicMsg::DrawDynamic(CMDC* dc, CScScore* score)
{
    const CMRect arrow = MarkDrawing::DrawAnchorArrowOfSelected(dc, this, score);
    const CMString text = GetDynamicText();
    const CMString glyphs = MarkDrawing::DynamicGlyphs(text);
    // A free text that is not made of dynamic letters reads as words: it takes the text font, in italics.
    const CMRect body = glyphs.IsEmpty() ? MarkDrawing::DrawText(dc, this, text, CMString(), 12, 2)
                                         : MarkDrawing::DrawMusicGlyphs(dc, this, glyphs);
    // The brackets stand beside the letters, reaching 8 over and under them, in the letters' colour.
    QColor ink(IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor());
    QPoint top(body.left(), body.top() - 8);
    QPoint bottom(body.left(), body.bottom() + 8);
    m_rcLeftBracket = body.IsRectEmpty() ? CMRect() : DrawBracketSide(dc, &top, &bottom, &ink, true, m_nSizePercent);
    top.setX(body.right());
    bottom.setX(body.right());
    m_rcRightBracket = body.IsRectEmpty() ? CMRect() : DrawBracketSide(dc, &top, &bottom, &ink, false, m_nSizePercent);
    m_letters = body;
    CMRect cached = body;
    cached.UnionRect(&cached, &m_rcLeftBracket, false);
    cached.UnionRect(&cached, &m_rcRightBracket, false);
    m_drawnBody = cached;
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(cached, arrow));
}
