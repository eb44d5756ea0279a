// The strokes of a two-chord tremolo, drawn by its first chord, and their editing: dragging the strokes,
// their ends or the chords' stem ends (one undo step per drag) and the switch between stem-end and
// short-stroke mode.
#include "score/connectors/CScTremolo.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QPoint>
#include <cstdlib>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kCursorCross = 2;

// An object without a score counts as not in edit status. The cursor and mouse handlers below
// refuse to act while this is true.
bool InEditStatus(CScObject* object)
{
    CScScore* score = object->GetScore();
    return score && score->IsEditStatus();
}

} // namespace

void CScTremolo::Draw(CMDC* dc, CScScore* score)
{
    CScStem* start = GetStartStem();
    if (!start || !dc)
        return;
    // A selected tremolo is left out when the first chord's page is not visible; if no page is
    // found it is drawn.
    if (IsSelected()) {
        CScObject* page = start->GetSuperObjectOfKind(ScKind::kPage);
        if (page && !page->IsVisible())
            return;
    }
    DrawStrokes(dc, score);
}

void CScTremolo::DrawStrokes(CMDC* dc, CScScore* score)
{
    // Each way out of this method clears the anchor. A leftover one would shift the next drawing
    // that expects page coordinates, so a new early return has to clear it too.
    CScStem* start = GetStartStem();
    if (!start || !dc) {
        SetAnchorStem(nullptr);
        return;
    }
    const bool printing = dc->IsPrinting();
    const bool hiddenShown = ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    // A hidden tremolo is drawn only when the preference shows hidden objects, the score is not
    // locked and the output is not a printer.
    if (!IsVisible() && (!hiddenShown || (score && score->IsScoreLocked()) || printing)) {
        SetAnchorStem(nullptr);
        return;
    }
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    const unsigned char voice = start->GetVoice();
    // Another voice being edited hides the chords of voices that do not stay shown, and their strokes with
    // them; with no voice current every voice is drawn.
    const bool otherVoiceCurrent = current != 0 && current != voice;
    if (otherVoiceCurrent && voices && !voices->IsVoiceFlag7(voice)) {
        SetAnchorStem(nullptr);
        return;
    }
    CMColorRef color = GetColor();
    // The order decides between competing colours: another current voice outranks the selection,
    // and the selection colour stays off paper. The hidden colour is tested last and replaces the
    // others, except on a selected tremolo.
    if (otherVoiceCurrent && voices)
        color = voices->GetVoiceColor(0);
    else if (IsSelected() && !printing)
        color = gColorSelection;
    if (!IsVisible() && !IsSelected())
        color = gColorHidden;

    const int s = GetStaffSize();
    const int t = GetStrokeThickness();
    const int g = GetStrokeGap();
    const int m = GetStrokeMarginX();
    const int type = start->GetNoteType();
    CMPoint p3 = ToAnchorRelative(GetStartPoint());
    const CMPoint p4 = ToAnchorRelative(GetLastPoint());
    if (type > 4 && IsDrawStemTail())
        p3.rx() += s;
    CMPoint a;
    CMPoint b;
    // The margin equals S, so the limit is 3S. At S = 16, chords 60 apart get short strokes from
    // 16 to 44; chords 40 apart get strokes one staff size long around the middle, from 12 to 28.
    if (2 * m + s < std::abs(p4.x() - p3.x())) {
        a = GetPointOnLine(p3, p4, p3.x() + m);
        b = GetPointOnLine(p3, p4, p4.x() - m);
    } else {
        const int middle = (p3.x() + p4.x()) / 2;
        a = GetPointOnLine(p3, p4, middle - s / 2);
        b = GetPointOnLine(p3, p4, middle + s / 2);
    }
    if (!IsStemEndMode()) {
        a.ry() += m_startDeltaPosY;
        b.ry() += m_lastDeltaPosY;
    }
    // Strokes at full length, like beams: one per level the note value lies below an eighth.
    int full = type >= 4 && type <= 24 ? type - 4 : 0;
    // With the stem tail drawn the tremolo is in short-stroke mode, so no stroke may reach the
    // stems.
    if (full > 0 && IsDrawStemTail())
        full = 0;
    if (type == 3 && IsLongLineofQuarter())
        full = 1;
    // With stems up the strokes stack downward from the stem end toward the heads, with stems down
    // upward. Half notes and longer stack downward too, because their start point is already the
    // top of the centred block.
    const bool down = start->GetAutoStemType() == 1 || type <= 2;
    const int kind = GetTremoloKind();
    // The bands select a pen and a brush of the strokes' colour; the view draws every page through the same
    // context, so left behind they would fill the next page's paper.
    CMDCState state(dc);
    for (int i = 0; i <= kind; ++i) {
        const CMPoint from = i < full ? p3 : a;
        const CMPoint to = i < full ? p4 : b;
        // With T = 8, G = 4 and kind 2 the offsets are 0, 12, 24 downward or -8, -20, -32 upward.
        // The extra -t makes the upward stack end exactly one total height above the stem end,
        // matching CalcStrokeRects.
        const int offset = down ? (g + t) * i : -t - (g + t) * i;
        dc->DrawArrow(from.x(), to.x(), t, color, from.y() + offset, to.y() + offset);
    }
    SetAnchorStem(nullptr);
}

bool CScTremolo::IsStartStemEditable()
{
    CScStem* start = GetStartStem();
    return start && start->IsInActiveVoice();
}

short CScTremolo::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable() || !GetStartStem() || !IsStartStemEditable())
        return -1;
    // The tolerance is 3 device units turned into logical ones, so it stays the same on screen at
    // any zoom; without a device context it is 3 logical units.
    const int t = dc ? dc->DPtoLP(3) : 3;
    const CMPoint p(*point);
    auto near = [p, t](CMPoint q) { return std::abs(p.x() - q.x()) <= t && std::abs(p.y() - q.y()) <= t; };
    if (IsStemEndMode()) {
        // The ends are tested before the whole because they lie on the bounding rectangle, which
        // would otherwise take the hit. The short-stroke branch keeps the same order.
        if (near(GetStartPoint()))
            return kHitStartStemEnd;
        if (near(GetLastPoint()))
            return kHitLastStemEnd;
        return GetBoundRect().PtInRect(p) ? kHitBothStemEnds : -1;
    }
    CMRect first;
    CMRect second;
    CalcStrokeRects(&first, &second);
    first.InflateRect(t, t);
    second.InflateRect(t, t);
    if (first.PtInRect(p))
        return kHitStrokesStart;
    if (second.PtInRect(p))
        return kHitStrokesLast;
    return GetBoundRect().PtInRect(p) ? kHitStrokes : -1;
}

bool CScTremolo::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    if (InEditStatus(this))
        return false;
    const short hit = HitPart(dc, point);
    // The part is stored even when it is -1; MouseMove reads it back to choose what the drag
    // moves.
    SetHitPartID(hit);
    if (hit < kHitStrokes || hit > kHitBothStemEnds)
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorCross);
    return true;
}

bool CScTremolo::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (InEditStatus(this) || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (CScSelect* select = GetSelect())
        select->SelectObject(this, modifiers, true);
    if (CScStem* start = GetStartStem())
        start->Invalidate();
    // The press comes through a note or through the selection, both in the frame of the notes, as the moves
    // do: the drag measures from it.
    m_lastMouse = CMPoint(*point);
    return true;
}

bool CScTremolo::MouseMove(CMDC*, QPoint* point, int)
{
    if (!point || InEditStatus(this))
        return false;
    CScScore* score = GetScore();
    // The undo process opens with the first move, not with the press, so a plain click leaves no
    // undo step. MouseUp closes it, which joins all moves of the drag into one.
    if (!IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 133);
        CScActionProcess::StartProcess(MakeActionCode("CTrI"), score, &name, true);
        if (score)
            score->SelectSingleObject(this);
    }
    const CMPoint mouse(*point);
    // Only the vertical step since the last handled move counts: a press at y 100 followed by
    // moves to 104 and 110 adds 4 and then 6.
    const int dy = mouse.y() - m_lastMouse.y();
    CScStem* start = GetStartStem();
    CScStem* last = GetLastStem();
    const short hit = GetHitPartID();
    const bool needsLast = hit == kHitLastStemEnd || hit == kHitBothStemEnds;
    if (dy == 0 || !start || (needsLast && !last))
        return true;
    auto invalidate = [this, start, last] {
        start->Invalidate();
        if (last)
            last->Invalidate();
        CScObject::Invalidate();
    };
    // Stem-end mode has no offsets of its own to move. The chord's stem is changed instead, and
    // the strokes follow because GetStartPoint and GetLastPoint read the stem end.
    auto moveStemEnd = [dy](CScStem* chord) { chord->SetStemEndY(chord->GetLinePosY() + dy); };
    // Called before and after the change so that both the old and the new place are refreshed.
    invalidate();
    switch (hit) {
    case kHitStrokes:
        SetStartDeltaPosY(m_startDeltaPosY + dy);
        SetLastDeltaPosY(m_lastDeltaPosY + dy);
        break;
    case kHitStrokesStart:
        SetStartDeltaPosY(m_startDeltaPosY + dy);
        break;
    case kHitStrokesLast:
        SetLastDeltaPosY(m_lastDeltaPosY + dy);
        break;
    case kHitStartStemEnd:
        moveStemEnd(start);
        break;
    case kHitLastStemEnd:
        moveStemEnd(last);
        break;
    case kHitBothStemEnds:
        moveStemEnd(start);
        moveStemEnd(last);
        break;
    default:
        break;
    }
    invalidate();
    // Without this the next move would add the whole distance from the press again.
    m_lastMouse = mouse;
    return true;
}

bool CScTremolo::MouseUp(CMDC*, QPoint*, int)
{
    if (InEditStatus(this))
        return false;
    Invalidate();
    // The mark has to be cleared together with ending the process, or the next drag would find it
    // set and start no process of its own.
    if (IsEditStarted()) {
        SetEditStarted(false);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    return true;
}

int CScTremolo::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("CTTy")) {
        // data points to one byte, nonzero for stem-end mode; a null pointer switches the mode
        // off.
        SetStemEndMode(data && *static_cast<unsigned char*>(data) != 0);
        return 0;
    }
    if (code == MakeActionCode("ChKn")) {
        // This toggles: if switching off reports that nothing was on, the mode is switched on.
        // Eighths and half notes or longer stay as they are either way.
        if (!SetStemEndMode(false))
            SetStemEndMode(true);
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScTremolo::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        // The tremolo adds itself to the selection it is handed; the command ends here even when
        // select is no CScSelect.
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScObject::DoCommand(select, code, kind);
}
