#include "score/spacing/CScGuideBar.h"

#include "score/core/KindCode.h"
#include "score/spacing/CScTimeSlice.h"

#include <cstdlib>

CScGuideBar::CScGuideBar(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kGuideBar);
}

CScTimeSlice* CScGuideBar::FindTimeSlice(short time)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kTimeSlice) && sub->GetStoredTimePosition() == time)
            return qobject_cast<CScTimeSlice*>(sub);
    }
    return nullptr;
}

int CScGuideBar::GetSliceShownX(CScObject* slice) const
{
    return static_cast<short>(m_nNoteStart + slice->GetBasePosX());
}

int CScGuideBar::GetPosXAtTime(short time, unsigned char mode)
{
    if (time < 0 || m_nViewWidth == 0 || mode > 1)
        return 0;
    CScObject* prev = nullptr;
    CScObject* next = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kTimeSlice))
            continue;
        const int sliceTime = sub->GetStoredTimePosition();
        if (sliceTime == time)
            return GetSliceShownX(sub);
        if (sliceTime < time) {
            prev = sub;
        } else {
            next = sub;
            break;
        }
    }
    if (time == m_nBarDuration)
        return GetNoteAreaEnd();
    const int idealWidth = GetNoteAreaEnd() - m_nNoteStart;
    const int loX = prev ? prev->GetBasePosX() : 0;
    const int loTime = prev ? prev->GetStoredTimePosition() : 0;
    const int hiX = next ? next->GetBasePosX() : idealWidth;
    const int hiTime = next ? next->GetStoredTimePosition() : m_nBarDuration;
    if (loX > hiX || loTime >= hiTime)
        return 0;
    const int x =
        loX + static_cast<int>(static_cast<long long>(time - loTime) * (hiX - loX) / (hiTime - loTime));
    return m_nNoteStart + x;
}

short CScGuideBar::FindTimeAtPosX(int x, bool snap, int* remainder)
{
    int rest = 0;
    auto answer = [&](int time) {
        if (remainder)
            *remainder = rest;
        return static_cast<short>(time);
    };
    if (m_nViewWidth == 0) {
        rest = x;
        return answer(-1);
    }
    CScObject* prev = nullptr;
    CScObject* next = nullptr;
    const int snapDistance = m_nNoteHeadWidth * 3 / 2;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kTimeSlice))
            continue;
        const int sliceX = GetSliceShownX(sub);
        if (sliceX < x)
            prev = sub;
        if (sliceX == x)
            return answer(sub->GetStoredTimePosition());
        if (snap && std::abs(sliceX - x) < snapDistance) {
            rest = x - sliceX;
            return answer(sub->GetStoredTimePosition());
        }
        if (sliceX > x) {
            next = sub;
            break;
        }
    }
    if (x < m_nNoteStart) {
        rest = x;
        return answer(-1);
    }
    if (x >= GetNoteAreaEnd()) {
        rest = x - GetNoteAreaEnd();
        return answer(m_nBarDuration);
    }
    if (next && next->GetStoredTimePosition() == 0) {
        rest = x;
        return answer(-1);
    }
    const int loTime = prev ? prev->GetStoredTimePosition() : 0;
    int loX = prev ? GetSliceShownX(prev) : m_nNoteStart;
    const int hiTime = next ? next->GetStoredTimePosition() : m_nBarDuration;
    const int hiX = next ? GetSliceShownX(next) : GetNoteAreaEnd();
    if (hiX == loX)
        --loX;
    if (hiTime == 0)
        return answer(0);
    int time = loTime;
    if (loTime <= hiTime)
        time = loTime + static_cast<int>(static_cast<long long>(x - loX) * (hiTime - loTime) / (hiX - loX));
    rest = x - GetPosXAtTime(static_cast<short>(time), 1);
    return answer(time);
}
