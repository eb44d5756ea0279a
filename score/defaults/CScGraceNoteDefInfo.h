#pragma once

// The grace-note defaults of a score, embedded in it as one 16-bit word: the low byte the size percent of
// grace notes, bit 8 whether rests are connected in beams. Plain member: nothing is recorded, nothing is
// stored in the score chunk.
class CScGraceNoteDefInfo
{
public:
    static constexpr unsigned char kDefaultZoom = 60;

    unsigned char GetGraceNoteZoom() const { return static_cast<unsigned char>(m_nValue & 0xFF); }
    void SetGraceNoteZoom(unsigned char percent)
    {
        m_nValue = static_cast<unsigned short>((m_nValue & 0xFF00) | percent);
    }
    bool IsRestBeamConnect() const { return (m_nValue & kRestBeamBit) != 0; }
    void SetRestBeamConnect(bool on)
    {
        m_nValue = static_cast<unsigned short>(on ? (m_nValue | kRestBeamBit) : (m_nValue & ~kRestBeamBit));
    }
    unsigned short GetValue() const { return m_nValue; }

private:
    static constexpr unsigned short kRestBeamBit = 0x0100;
    unsigned short m_nValue = kDefaultZoom;
};
