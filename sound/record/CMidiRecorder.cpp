#include "sound/record/CMidiRecorder.h"

#include <algorithm>

void CMidiRecorder::AddEvent(int bar, unsigned timeInBar, unsigned time, unsigned char status,
                             unsigned char data1, unsigned char data2)
{
    MIDIRECORDITEM item;
    item.nBar = bar;
    item.nTimeInBar = static_cast<int>(timeInBar) < 0 ? 0u : timeInBar;
    item.nTime = time;
    item.nStatus = status;
    item.nData1 = data1;
    item.nData2 = data2;
    std::lock_guard<std::mutex> lock(m_Lock);
    // Before the first later item: equal times stay in arrival order, a late-delivered earlier one moves up.
    const auto later = std::upper_bound(m_items.begin(), m_items.end(), time,
                                        [](unsigned t, const MIDIRECORDITEM& other) { return t < other.nTime; });
    m_items.insert(later, item);
}

std::vector<MIDIRECORDITEM> CMidiRecorder::TakeAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<MIDIRECORDITEM> items;
    items.swap(m_items);
    return items;
}

void CMidiRecorder::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_items.clear();
}

int CMidiRecorder::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_items.size());
}
