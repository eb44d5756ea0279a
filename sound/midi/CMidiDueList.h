#pragma once

class CMidiBaseMsg;
class CMusicDevice;

// The messages one wake-up of a device's play period sends. Adding applies three rules of playback: a tempo
// message retunes the player's clock, a bar marker becomes a position report for the editor, and a note is
// dropped when its track is silenced (note-ons only, so sounding notes still end) and transposed with a
// memory that makes each note-off match the key its note-on was sent on. A fixed pair of arrays: nothing is
// allocated per wake-up.
class CMidiDueList
{
public:
    static constexpr int kCapacity = 512;

    explicit CMidiDueList(CMusicDevice* device) : m_pDevice(device) {}

    void Clear() { m_nCount = 0; }
    // Applies the rules above; false only when the message should have been listed and the list is full (the
    // message then waits for the next wake-up). Tempo and position messages and dropped note-ons answer true.
    bool Add(CMidiBaseMsg* msg, double timeMs);
    bool IsFull() const { return m_nCount >= kCapacity; }
    int GetCount() const { return m_nCount; }
    // Null out of range.
    CMidiBaseMsg* GetMsg(int index) const;
    double GetTime(int index) const;

private:
    CMidiBaseMsg* m_apMsgs[kCapacity];
    double m_adTimes[kCapacity];
    int m_nCount = 0;
    CMusicDevice* m_pDevice;
};
