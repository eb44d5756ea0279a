#include "score/dynamics/CScDynamicMsg.h"

#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/structure/CScBar.h"

int CScDynamicMsg::SetAttribute(int code, int value, void* data)
{
    // "RpDy" hands a short; the other codes hand a 32-bit word, or only the value.
    auto word = [&] { return data ? *static_cast<const int*>(data) : value; };
    if (code == MakeActionCode("RpDy")) {
        if (data) {
            const short kind = *static_cast<const short*>(data);
            // A kind outside the fixed marks would show nothing: only a real mark replaces the old one.
            if (kind >= 1 && kind <= kMaxKind && kind != m_nKind) {
                Invalidate();
                SetDynamicKind(kind);
                Invalidate();
            }
        }
        return 0;
    }
    if (code == MakeActionCode("ChKn")) {
        // A free text has no next mark.
        if (m_nKind != 0) {
            Invalidate();
            SetDynamicKind(static_cast<short>(m_nKind >= kMaxKind ? 1 : m_nKind + 1));
            Invalidate();
        }
        return 0;
    }
    if (code == MakeActionCode("ChSS")) {
        const int oldSize = word() / 1000;
        const int newSize = word() % 1000;
        // A staff that had no size gives no factor: the mark stays where it is.
        if (oldSize <= 0)
            return 0;
        SetTimeSliceOffsetX(static_cast<short>(newSize * GetTimeSliceOffsetX() / oldSize));
        SetStaffStepOffsetY(static_cast<short>(newSize * GetStaffStepOffsetY() / oldSize));
        return 0;
    }
    if (code == MakeActionCode("DyVa")) {
        SetVelocity(static_cast<unsigned char>(word() & 0xFF));
        return 0;
    }
    if (code == MakeActionCode("DSPl")) {
        CScScore* score = GetScore();
        if (score && score->GetHeadPlay() && m_nKind >= 1 && m_nKind <= 8)
            SetVelocity(score->GetHeadPlay()->GetDynamicValue(m_nKind - 1));
        return 0;
    }
    if (code == MakeActionCode("SymZ")) {
        Invalidate();
        SetSizePercent(static_cast<short>(word()));
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("OffX") || code == MakeActionCode("OffY")) {
        MoveByArrowKey(code == MakeActionCode("OffX"), data);
        return 0;
    }
    if (code == MakeActionCode("BRAC")) {
        // Brackets of another kind have other shapes: the next drawing measures them again.
        const int result = CScObject::SetAttribute(code, value, data);
        m_rcLeftBracket = m_rcRightBracket = CMRect();
        ResetCachedRect();
        Invalidate();
        return result;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScDynamicMsg::MoveByArrowKey(bool horizontal, void* request)
{
    if (!request)
        return;
    const int distance = static_cast<const CScMoveRequest*>(request)->nStep;
    if (IsPageAnchored()) {
        Invalidate();
        if (horizontal)
            MoveByX(distance);
        else
            MoveByY(distance);
        Invalidate();
        return;
    }
    // A mark at a note belongs to that note: it keeps the note's time and only leans away from it. So does
    // every mark of a part score, which follows the main score's. A mark on a bare beat is made again where
    // the key moved it, at the time and in the bar it then stands in.
    CScScore* score = GetScore();
    if (!score)
        return;
    Invalidate();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    if (!score->IsPartScore() && (!bar || !bar->FindNoteAt(GetTimePosition(), 0))) {
        RelocateByStep(request, horizontal, false);
        return;
    }
    if (horizontal)
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + distance));
    else
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + distance));
    Invalidate();
}
