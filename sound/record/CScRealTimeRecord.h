#pragma once

#include <QPointer>

class CScScore;

// The one real-time recorder of the process: made for the score of the first recording and kept until a
// recording stops. It knows which staff takes the notes and the first bar of the recorded range (-1 until
// the first note arrives). Turning the received notes into chords is not done here yet.
class CScRealTimeRecord
{
public:
    explicit CScRealTimeRecord(CScScore* score) : m_pScore(score) {}

    static CScRealTimeRecord* Get();
    // Makes the recorder for the score when none exists; answers the one in force.
    static CScRealTimeRecord* Create(CScScore* score);
    static void Release();

    CScScore* GetScore() const { return m_pScore.data(); }
    // Score-wide staff index; -1 while nothing records.
    int GetRecordStaff() const { return m_nRecordStaff; }
    void SetRecordStaff(int staff) { m_nRecordStaff = staff; }
    int GetRecordFirstBar() const { return m_nFirstBar; }
    void SetRecordFirstBar(int bar) { m_nFirstBar = bar; }

private:
    QPointer<CScScore> m_pScore;
    int m_nRecordStaff = -1;
    int m_nFirstBar = -1;
};
