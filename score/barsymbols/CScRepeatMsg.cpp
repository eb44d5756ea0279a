/*
 * Places a measure-repeat sign in a bar, draws it, and keeps the free-time flags of the bars it
 * covers in step with its kind. In edit status a click runs from MouseDown to PlaceWithQuestion,
 * which checks the bar, asks before content is lost, positions the template and lets
 * SetRepeatMsgInBar add a copy. Drawing also measures: DrawRepeat fills the cached rectangle and
 * the glyph width, which hit testing and PlaceInBar read, so a sign has to be drawn or measured
 * before it is positioned.
 */
#include "score/barsymbols/CScRepeatMsg.h"

#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/notes/NoteGlyphBoxes.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVector>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kMergeBarsName = 90;

CScBar* BarOf(CScObject* sign)
{
    return qobject_cast<CScBar*>(sign->GetSuperObjectOfKind(ScKind::kBar));
}

// The next bar of a two-bar sign, when the score has one after the sign's bar.
CScBar* SecondBarOf(CScBar* bar)
{
    // The last bar has the number count - 1: in a score of 8 bars, bar 7 gives 7 + 1 >= 8 and so
    // has no second bar. Without a score the test is skipped and GetNextBar alone decides.
    CScScore* score = bar ? bar->GetScore() : nullptr;
    if (!bar || (score && bar->GetBarNo() + 1 >= score->GetBarCount()))
        return nullptr;
    return bar->GetNextBar();
}

} // namespace

CScRepeatMsg::CScRepeatMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kRepeat);
}

void CScRepeatMsg::SetKind(short kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    // The other kind has another glyph, so the cached rectangle no longer fits and is measured
    // again on demand.
    ResetCachedRect();
}

// Kinds other than 0 and 1 are refused, as is a two-bar sign in the last bar, where SecondBarOf
// gives null.
bool CScRepeatMsg::CanPlaceInBar(CScBar* bar)
{
    if (!bar)
        return false;
    if (m_nKind == 0)
        return !bar->IsFreeTimeFlag();
    if (m_nKind != 1)
        return false;
    CScBar* next = SecondBarOf(bar);
    return next && !bar->IsFreeTimeFlag() && !next->IsFreeTimeFlag();
}

// Works from the present kind, so a caller that changes the kind has to clear the flags first:
// clearing a former two-bar sign as kind 0 would leave the next bar flagged. A sign outside a bar
// changes nothing.
void CScRepeatMsg::SetBarsFreeTime(bool on)
{
    CScBar* bar = BarOf(this);
    if (!bar)
        return;
    bar->SetFreeTimeFlag(on);
    if (m_nKind == 1) {
        if (CScBar* next = SecondBarOf(bar))
            next->SetFreeTimeFlag(on);
    }
}

void CScRepeatMsg::PlaceInBar(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    CScStaff* staff = bar->GetStaff();
    int x = 0;
    int y = 0;
    if (staff) {
        // With a note start of 100, a width of 400 and a glyph width of 60, a two-bar sign gets
        // 100 + 400 - 30 = 470, centred on the end of the note area. A one-bar sign gets 100 + 200
        // - 40 = 260, as two thirds of its glyph lie before the middle. The glyph width is 0 until
        // the sign has been drawn or measured.
        const int w = m_nGlyphWidth;
        if (m_nKind == 1)
            x = column->GetPosNoteStart() + column->GetPakWidth() - w / 2;
        else
            x = static_cast<int>(column->GetPosNoteStart() + column->GetPakWidth() / 2 - w / 1.5);
        const int type = staff->GetStaffType();
        // Staff types 2 and 7 keep the sign at height 0; on other types it is raised by the staff
        // height.
        y = type == 2 || type == 7 ? 0 : -staff->GetStaffHeightPt(-1);
    }
    SetPosX(x);
    SetPosY(y);
}

void CScRepeatMsg::DrawRepeat(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    // The selection colour belongs to the screen: a selected sign prints in its own colour.
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();
    CMDCState state(dc);
    const CMColorRef oldColor = dc->SetTextColor(color);
    const int oldAlign = dc->SetTextAlign(1 | 0x40);
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    CMFont font;
    // Four line spaces scaled by the sign's percentage: a line space of 20 at 50 percent gives 20
    // * 4 * 50 / 100 = 40. The lower limit of 1 keeps a tiny sign from asking for a font of size
    // 0.
    font.SetFontForDC(table->GetMusicFontName(), std::max(1, GetLineSpace() * 4 * GetSizePercent() / 100), dc, 0);
    dc->SelectFont(&font);
    const QChar glyph = table->GetRepeatSign(m_nKind);
    const CMFontSize extent = dc->DrawChar(0, 0, glyph, false);
    // Kept for PlaceInBar and PlaceWithQuestion, which have no device context of their own to
    // measure with.
    m_nGlyphWidth = static_cast<short>(extent.GetWidth());
    CMRect rect = GetGlyphRect();
    if (rect.IsRectEmpty()) {
        // A glyph the box table does not know: the font's extent, from its ascent to its descent.
        rect = CMRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
        rect.NormalizeRect();
        rect.InflateRect(4, 4);
    }
    // The bracket mark's sides stand at the glyph's edges, reaching 8 units past it above and below.
    QColor ink = color;
    QPoint openTop(rect.left(), rect.top() - 8);
    QPoint openBottom(rect.left(), rect.bottom() + 8);
    QPoint closeTop(rect.right(), rect.top() - 8);
    QPoint closeBottom(rect.right(), rect.bottom() + 8);
    const short size = static_cast<short>(GetSizePercent());
    const CMRect opening = DrawBracketSide(dc, &openTop, &openBottom, &ink, true, size);
    const CMRect closing = DrawBracketSide(dc, &closeTop, &closeBottom, &ink, false, size);
    // The bracket sides belong to the area that GetBoundRect reports and HitPart tests. A side
    // that returned a null rectangle adds nothing.
    if (!opening.IsRectNull())
        rect.UnionRect(&rect, &opening, false);
    if (!closing.IsRectNull())
        rect.UnionRect(&rect, &closing, false);
    SetCachedRect(rect);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
    (void)score;
}

// Works out the same size as DrawRepeat, so box and drawn glyph agree: a line space of 24 at 100
// percent gives 96. An empty result makes DrawRepeat fall back on the font's extent.
CMRect CScRepeatMsg::GetGlyphRect()
{
    // The glyph's own outline at the drawn size (four line spaces to the em), not the font's line height.
    const int fontSize = GetLineSpace() * GetSizePercent() * 4 / 100;
    const QChar glyph = CScKayFontCode::GetInstance()->GetRepeatSign(m_nKind);
    CMRect box = NoteGlyphBoxes::GetScaledGlyphBox(glyph.unicode(), fontSize);
    if (box.IsRectEmpty())
        return CMRect();
    box.NormalizeRect();
    box.InflateRect(4, 4);
    return box;
}

// A bar that already has a sign keeps that object, which only takes over the kind and sets the
// flags, with nothing deleted. Otherwise the covered bars are cleared and a new sign is made from
// the one passed in.
void CScRepeatMsg::SetRepeatMsgInBar(CScBar* bar, CScRepeatMsg* sign, bool clear)
{
    if (!bar || !sign)
        return;
    if (auto* own = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat))) {
        own->SetKind(sign->GetKind());
        own->SetBarsFreeTime(true);
        own->Invalidate();
        return;
    }
    auto clearBar = [clear](CScBar* target) {
        if (!target)
            return;
        // Deleting changes the chain: walk a guarded copy of it.
        QVector<QPointer<CScObject>> children;
        for (CScObject* sub = target->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            children.append(sub);
        for (const QPointer<CScObject>& child : children) {
            CScObject* sub = child.data();
            // Deleting one child may affect others: a destroyed one reads as null through the
            // guarded pointer, and one merely marked is caught by IsDeleted.
            if (!sub || sub->IsDeleted())
                continue;
            // Old repeat signs go in either case; clear decides only about stems, rests and
            // lyrics.
            if (sub->IsKindOf(ScKind::kRepeat) ||
                (clear && (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest) ||
                           sub->IsKindOf(ScKind::kLyric))))
                sub->Delete(false);
        }
    };
    clearBar(bar);
    // In the last bar SecondBarOf gives null, which clearBar ignores.
    if (sign->GetKind() == 1)
        clearBar(SecondBarOf(bar));
    auto* placed = qobject_cast<CScRepeatMsg*>(CreateScObject(&CScRepeatMsg::staticMetaObject, bar));
    if (!placed)
        return;
    // The kind has to be in place before SetBarsFreeTime below, which reads it to decide whether
    // the next bar is flagged too.
    placed->CopyData(sign);
    bar->AddSubObject(placed);
    placed->SetBarsFreeTime(true);
    placed->Invalidate();
}

void CScRepeatMsg::RemoveRepeatMsgFromBar(CScBar* bar)
{
    auto* sign = bar ? qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat)) : nullptr;
    if (!sign)
        return;
    // The flags go first, while the sign still has its bar and kind to find them by.
    sign->SetBarsFreeTime(false);
    sign->Delete(true);
}

bool CScRepeatMsg::IsRestOnly(CScBar* bar)
{
    // A whole rest only stands for an empty bar; shorter rests are written content that the sign deletes as
    // it deletes chords. Every voice is looked at: the sign empties them all. Grace notes are left out.
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub->IsDeleted())
            continue;
        if (sub->IsKindOf(ScKind::kStem))
            return false;
        // A plain whole rest passes; a half rest, or a whole rest with a dot, counts as content.
        if (auto* rest = qobject_cast<CScRest*>(sub); rest && !rest->IsGrace() &&
                                                      (rest->GetNoteType() != 1 || rest->GetDotCount() != 0))
            return false;
    }
    return true;
}

QString CScRepeatMsg::WarningText(short kind)
{
    return kind == 1 ? tr("Notes will be deleted from the current and next measure.")
                     : tr("Notes will be deleted from the current measure.");
}

// The glyph width is not taken over, so a fresh copy has width 0 until it is drawn or measured.
void CScRepeatMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScRepeatMsg*>(other))
        m_nKind = source->m_nKind;
}

// Writes the field directly, without SetKind's recording or its reset of the cached rectangle. For
// the kind, the value must point to a short.
void CScRepeatMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind) {
        m_nKind = *static_cast<const short*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScRepeatMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    // That version wrote a kind its reader never used: each of its signs repeats one bar.
    const auto* stream = static_cast<const CScStreamContext*>(context);
    // Runs after the base has read the object, so that it wins over a stored kind. Without a
    // stream context the version is unknown and the kind stays as read.
    if (stream && stream->nVersion == kVersionWithUnusedKind)
        m_nKind = 0;
    return true;
}

bool CScRepeatMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::SetMouseCursor(dc, point, modifiers))
        return true;
    const short part = HitPart(dc, point);
    // Stored on a miss as well, so that -1 replaces the part of an earlier hit.
    SetHitPartID(part);
    if (part == -1)
        return false;
    ScEditorHost::Get()->SetBusyCursor(Qt::PointingHandCursor);
    return true;
}

bool CScRepeatMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<qint16>(device, &m_nKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScRepeatMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropKind, m_nKind))
        return false;
    return CScObject::WriteProperties(device, context);
}

// Measures on demand: an empty cache makes the sign draw itself through MeasureByDrawing, and
// DrawRepeat leaves the rectangle and the glyph width behind. While the cache is filled, this call
// works out neither again.
CMRect CScRepeatMsg::GetBoundRect()
{
    if (GetCachedRect().IsRectEmpty()) {
        BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawRepeat(dc, GetScore()); });
    }
    return GetCachedRect();
}

void CScRepeatMsg::Draw(CMDC* dc, CScScore* score)
{
    if (score && !score->IsEditStatus() && IsEditStarted())
        return;
    DrawRepeat(dc, score);
}

// The rectangle is taken with the glyph at the origin, so the point has to be relative to the
// sign. The sign has a single part, 0; -1 means a miss.
short CScRepeatMsg::HitPart(CMDC*, QPoint* point)
{
    if (!GetScore() || !point)
        return -1;
    return GetBoundRect().PtInRect(CMPoint(point->x(), point->y())) ? 0 : -1;
}

bool CScRepeatMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus()) {
        if (!CScObject::MouseDown(dc, point, modifiers))
            return false;
        if (CScSelect* selection = score ? score->GetSelect() : nullptr)
            selection->SelectObject(this, modifiers, true);
        return true;
    }
    // The template may be a direct child of the page or sit deeper, so the ancestors are searched
    // when the parent is no page.
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!page || !point)
        return false;
    CMPoint at(*point);
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&at, &local, false, false);
    return bar && PlaceWithQuestion(bar);
}

// The bar check and the question come before any change, so a refusal or Cancel leaves the score
// as it was.
bool CScRepeatMsg::PlaceWithQuestion(CScBar* bar)
{
    if (!bar || !CanPlaceInBar(bar))
        return false;
    // Only the clicked bar is looked at, also for the two-bar sign.
    if (!IsRestOnly(bar) && !ScEditorHost::Get()->AskOkCancel(WarningText(m_nKind)))
        return false;
    CScScore* score = bar->GetScore();
    if (auto* own = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat)))
        CopyData(own);
    SetSuperObject(bar);
    // Called for its side effect: if the cached rectangle is empty, the measuring fills
    // m_nGlyphWidth, which the next steps read.
    GetBoundRect();
    PlaceInBar(bar);
    if (CScGuideBar* column = bar->GetSuperGuideBar()) {
        // Here t is the time found at one glyph width and m the bar's longest duration. With t =
        // 64 and m = 1024, a two-bar sign gets 1024 - 64 = 960 and a one-bar sign -96 + 512 = 416.
        const short t = static_cast<short>(column->FindTimeAtPosX(m_nGlyphWidth, false, nullptr));
        const short m = static_cast<short>(bar->GetGuideBarMaxDuration());
        SetTimePosition(m_nKind == 1 ? m - t : static_cast<int>(-1.5 * t + m / 2));
    }
    CMString name = LoadTableString(kActionNameTable, kMergeBarsName);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true);
    SetRepeatMsgInBar(bar, this, true);
    // Ends the process only if this method opened it.
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    bar->Invalidate();
    if (m_nKind == 1) {
        if (CScBar* next = SecondBarOf(bar))
            next->Invalidate();
    }
    return true;
}

int CScRepeatMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("ChKn")) {
        // The kind change turns a one-bar sign into a two-bar one and back, as one undoable step that keeps
        // the bars' repeat flags in step with what the sign covers. The command's value is the current voice,
        // which means nothing to the sign. A second bar that is not free to repeat (none, a sign of its own,
        // notes the change would hide) keeps the sign a one-bar sign.
        CScBar* bar = BarOf(this);
        const short kind = m_nKind == 1 ? 0 : 1;
        if (!bar)
            return 0;
        // Only growing to two bars needs a check, since shrinking takes no further bar.
        if (kind == 1) {
            CScBar* next = SecondBarOf(bar);
            if (!next || next->IsFreeTimeFlag() || !IsRestOnly(next))
                return 0;
        }
        Invalidate();
        // The order matters: the flags are cleared under the old kind and set under the new one.
        // Going from two bars to one clears both bars and flags only the first again.
        SetBarsFreeTime(false);
        SetKind(kind);
        SetBarsFreeTime(true);
        PlaceInBar(bar);
        Invalidate();
        bar->Invalidate();
        // Repainted in both directions, since the next bar gains or loses its half of the sign.
        if (CScBar* next = SecondBarOf(bar))
            next->Invalidate();
        return 0;
    }
    if (code == MakeActionCode("BRAC")) {
        // The bracket sides widen the sign's area: measured again at the next drawing.
        const int result = CScObject::SetAttribute(code, value, data);
        ResetCachedRect();
        Invalidate();
        return result;
    }
    if (code == MakeActionCode("DelO")) {
        CScBar* bar = BarOf(this);
        if (!bar)
            return 1;
        // Goes through the bar so that the free-time flags are cleared along with the sign.
        RemoveRepeatMsgFromBar(bar);
        bar->Invalidate();
    }
    return CScObject::SetAttribute(code, value, data);
}
