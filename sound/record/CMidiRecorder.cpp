/*
 * Keeps received MIDI messages as heap items in a list sorted by time, shared by the thread that
 * adds and the one that reads. The mutex is not recursive, so a method that holds it must not call
 * another one that locks. Removal deletes the item, except in RemoveAt, which leaves it to the
 * caller.
 */
#include "sound/record/CMidiRecorder.h"

CMidiRecorder::~CMidiRecorder()
{
    RemoveAll();
}

void CMidiRecorder::AddEvent(int bar, unsigned timeInBar, unsigned time, unsigned char status,
                             unsigned char data1, unsigned char data2)
{
    auto* item = new MIDIRECORDITEM;
    item->nBar = bar;
    // A tick slightly before the bar arrives as a huge unsigned value: -5 comes as 4294967291,
    // reads as negative when signed, and is stored as 0.
    item->nTimeInBar = static_cast<int>(timeInBar) < 0 ? 0u : timeInBar;
    item->nTime = time;
    item->nStatus = status;
    item->nData1 = data1;
    item->nData2 = data2;
    std::lock_guard<std::mutex> lock(m_Lock);
    // Before the first later item: equal times stay in arrival order, a late-delivered earlier one moves up.
    for (POSITION position = m_items.GetHeadPosition(); position;) {
        // GetNext moves the position on, so the item's own place is kept for the insertion.
        const POSITION at = position;
        if (static_cast<const MIDIRECORDITEM*>(m_items.GetNext(position))->nTime > time) {
            m_items.InsertBefore(at, item);
            return;
        }
    }
    m_items.AddTail(item);
}

POSITION CMidiRecorder::GetHeadPosition() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_items.GetHeadPosition();
}

MIDIRECORDITEM* CMidiRecorder::GetNext(POSITION& position) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return position ? static_cast<MIDIRECORDITEM*>(m_items.GetNext(position)) : nullptr;
}

MIDIRECORDITEM* CMidiRecorder::GetAt(POSITION position) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return position ? static_cast<MIDIRECORDITEM*>(m_items.GetAt(position)) : nullptr;
}

void CMidiRecorder::RemoveAt(POSITION position)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (position)
        m_items.RemoveAt(position);
}

void CMidiRecorder::RemoveBefore(POSITION position)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Looks for the position before deleting anything. With items A, B, C and the position of C,
    // the walk finds it and the loop below frees A and B, stopping with C at the head.
    bool found = false;
    for (POSITION at = m_items.GetHeadPosition(); at && !found;) {
        found = at == position;
        m_items.GetNext(at);
    }
    while (!m_items.IsEmpty() && (!found || m_items.GetHeadPosition() != position))
        delete static_cast<MIDIRECORDITEM*>(m_items.RemoveHead());
}

void CMidiRecorder::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    while (!m_items.IsEmpty())
        delete static_cast<MIDIRECORDITEM*>(m_items.RemoveHead());
}

std::vector<MIDIRECORDITEM> CMidiRecorder::TakeAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<MIDIRECORDITEM> items;
    items.reserve(static_cast<size_t>(m_items.GetCount()));
    while (!m_items.IsEmpty()) {
        auto* item = static_cast<MIDIRECORDITEM*>(m_items.RemoveHead());
        items.push_back(*item);
        delete item;
    }
    return items;
}

int CMidiRecorder::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_items.GetCount();
}
