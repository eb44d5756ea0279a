#include "sound/record/CScRealTimeRecord.h"

#include "score/root/CScScore.h"

#include <memory>

namespace {

// The inputs deliver on their own thread while the GUI thread may release the recorder.
std::mutex gRecorderLock;
std::unique_ptr<CScRealTimeRecord> gRecorder;

constexpr unsigned char kNoteOff = 0x80;
constexpr unsigned char kNoteOn = 0x90;

} // namespace

CScRealTimeRecord* CScRealTimeRecord::Get()
{
    std::lock_guard<std::mutex> lock(gRecorderLock);
    return gRecorder.get();
}

CScRealTimeRecord* CScRealTimeRecord::Create(CScScore* score)
{
    std::lock_guard<std::mutex> lock(gRecorderLock);
    if (!gRecorder)
        gRecorder = std::make_unique<CScRealTimeRecord>(score);
    return gRecorder.get();
}

void CScRealTimeRecord::Release()
{
    std::lock_guard<std::mutex> lock(gRecorderLock);
    gRecorder.reset();
}

void CScRealTimeRecord::Deliver(const unsigned char* data, int length, int bar, int time)
{
    std::lock_guard<std::mutex> lock(gRecorderLock);
    if (gRecorder)
        gRecorder->TakeMessage(data, length, bar, time);
}

void CScRealTimeRecord::TakeMessage(const unsigned char* data, int length, int bar, int time)
{
    if (!data || length < 3 || m_nRecordStaff < 0)
        return;
    const unsigned char kind = data[0] & 0xF0;
    const unsigned char channel = data[0] & 0x0F;
    const unsigned char key = data[1] & 0x7F;
    const unsigned char velocity = data[2] & 0x7F;
    if (kind != kNoteOn && kind != kNoteOff)
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (kind == kNoteOn && velocity > 0) {
        CScRecordedNote note;
        note.nBar = bar;
        note.nStart = time;
        note.nStatus = static_cast<unsigned char>(kNoteOn | channel);
        note.nKey = key;
        note.nVelocity = velocity;
        m_notes.append(note);
        if (m_nFirstBar < 0)
            m_nFirstBar = bar;
        return;
    }
    // The latest open note of the key on the channel ends.
    for (int i = m_notes.size() - 1; i >= 0; --i) {
        CScRecordedNote& note = m_notes[i];
        if (note.nEndBar < 0 && note.nKey == key && (note.nStatus & 0x0F) == channel) {
            note.nEndBar = bar;
            note.nEnd = time;
            return;
        }
    }
}

QVector<CScRecordedNote> CScRealTimeRecord::GetNotes() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_notes;
}

void CScRealTimeRecord::DiscardNotes()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_notes.clear();
}
