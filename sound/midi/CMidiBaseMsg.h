#pragma once

class CMidiTrack;
class QIODevice;

// The base of every rendered MIDI message. A message lives in exactly one time-ordered list at a time (a
// track's own list or a port's channel queue), linked through its previous and next pointers; the owner of
// that list deletes it. Times are ticks, 480 to the quarter note.
class CMidiBaseMsg
{
public:
    enum Kind : unsigned char
    {
        kChannel = 0,
        kMeta = 1,
        kRaw = 2,
        kTempo = 3,
        // 4 is not used.
        kUserData = 5,
    };

    explicit CMidiBaseMsg(unsigned char kind) : m_nKind(kind) {}
    virtual ~CMidiBaseMsg();
    CMidiBaseMsg(const CMidiBaseMsg&) = delete;
    CMidiBaseMsg& operator=(const CMidiBaseMsg&) = delete;

    // Writes the message's Standard MIDI File event bytes (all after the delta time); false when the message
    // has no bytes of its own, or the device refused them. Not const: a program change mends a negative sound
    // index on its way out.
    virtual bool Write(QIODevice* out);
    // A new unlinked copy without parent track, or null for kinds that cannot be copied.
    virtual CMidiBaseMsg* Clone() const;

    unsigned GetTime() const { return m_nTime; }
    void SetTime(unsigned time) { m_nTime = time; }
    unsigned char GetKind() const { return m_nKind; }
    CMidiTrack* GetParentTrack() const { return m_pParentTrack; }
    void SetParentTrack(CMidiTrack* track) { m_pParentTrack = track; }

    // A variable-length quantity: seven bits a byte, most significant first, at most four bytes; a value of
    // 2^28 or more keeps its low 28 bits, a negative one writes one byte of its low seven bits.
    static bool WriteVarLen(QIODevice* out, int value);

    // The list links; only the list that holds the message touches them.
    CMidiBaseMsg* m_pPrev = nullptr;
    CMidiBaseMsg* m_pNext = nullptr;

protected:
    static bool WriteBytes(QIODevice* out, const unsigned char* bytes, int count);

private:
    unsigned m_nTime = 0;
    unsigned char m_nKind;
    CMidiTrack* m_pParentTrack = nullptr;
};
