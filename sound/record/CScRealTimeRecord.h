#pragma once

#include <QPointer>
#include <QVector>

#include <mutex>

class CScScore;

// One note received during a recording: where it began and ended in the play (the bar is the player's
// played-bar number, times are ticks into that bar), its note-on status byte (channel included), key and
// velocity. A note still held has an end bar of -1.
struct CScRecordedNote
{
    int nBar = -1;
    int nStart = 0;
    int nEndBar = -1;
    int nEnd = 0;
    unsigned char nStatus = 0x90;
    unsigned char nKey = 0;
    unsigned char nVelocity = 0;
};

// The one real-time recorder of the process: made for the score of the first recording and kept until a
// recording stops. It knows which staff takes the notes and the first bar of the recorded range (-1 until
// the first note arrives), and collects the notes the MIDI inputs deliver, on whatever thread they arrive.
// Turning the received notes into chords is not done here yet.
class CScRealTimeRecord
{
public:
    explicit CScRealTimeRecord(CScScore* score) : m_pScore(score) {}

    static CScRealTimeRecord* Get();
    // Makes the recorder for the score when none exists; answers the one in force.
    static CScRealTimeRecord* Create(CScScore* score);
    static void Release();
    // One message from an input at a position of the play, for the recorder in force (none: nothing).
    static void Deliver(const unsigned char* data, int length, int bar, int time);

    CScScore* GetScore() const { return m_pScore.data(); }
    // Score-wide staff index; -1 while nothing records.
    int GetRecordStaff() const { return m_nRecordStaff; }
    void SetRecordStaff(int staff) { m_nRecordStaff = staff; }
    int GetRecordFirstBar() const { return m_nFirstBar; }
    void SetRecordFirstBar(int bar) { m_nFirstBar = bar; }

    // While a staff records: a note-on opens a note (the first one sets the first bar of the range); a
    // note-off, or a note-on of velocity 0, ends the open note of its key and channel. Anything else, and a
    // note-off that ends nothing, is ignored.
    void TakeMessage(const unsigned char* data, int length, int bar, int time);
    // The notes so far, in the order they began.
    QVector<CScRecordedNote> GetNotes() const;
    void DiscardNotes();

private:
    QPointer<CScScore> m_pScore;
    int m_nRecordStaff = -1;
    int m_nFirstBar = -1;
    mutable std::mutex m_Lock;
    QVector<CScRecordedNote> m_notes;
};
