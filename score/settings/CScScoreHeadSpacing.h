#pragma once

#include "score/core/CScObject.h"

// The score-wide engraving distances (kind "SHDS"). The spaces and gaps are in quarters of a staff space
// (readers multiply by the staff space and divide by 4), the tie/slur width in tenths of a staff space, the
// rehearsal-frame margins in hundredths of a mm and the frame thickness in model units.
//
// Every property id is also the tag of its record; all fifteen are written every time.
class CScScoreHeadSpacing : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropSpaceBeforeClef = 101,
        kPropSpaceBeforeKey = 102,
        kPropSpaceBeforeTime = 103,
        kPropSpaceBeforeBarline = 104,
        kPropSpaceBeforeNote = 105,
        kPropGapKeySigns = 106,
        kPropGapNoteAndFS = 107,
        kPropGapNoteAndDot = 108,
        kPropTieSlurWidth = 109,
        kPropRUpMargin = 110,
        kPropRDownMargin = 111,
        kPropRLeftMargin = 112,
        kPropRRightMargin = 113,
        kPropRFrameThick = 114,
        kPropSpaceBeforeNoteInFirstBar = 115,
    };

    Q_INVOKABLE explicit CScScoreHeadSpacing(CScObject* superObject);

    static unsigned char GetDefaultSpaceBeforeClef() { return 2; }
    static unsigned char GetDefaultSpaceBeforeKey() { return 2; }
    static unsigned char GetDefaultGapKeySigns() { return 1; }
    static unsigned char GetDefaultSpaceBeforeTime() { return 2; }
    static unsigned char GetDefaultSpaceBeforeNoteInFirstBar() { return 10; }
    static unsigned char GetDefaultSpaceBeforeNote() { return 6; }
    static unsigned char GetDefaultGapNoteAndFS() { return 2; }
    static unsigned char GetDefaultGapNoteAndDot() { return 3; }
    static unsigned char GetDefaultSpaceBeforeBarline() { return 4; }
    static unsigned char GetDefaultTieSlurWidth() { return 4; }
    static short GetDefaultRUpMargin() { return 50; }
    static short GetDefaultRDownMargin() { return 50; }
    static short GetDefaultRLeftMargin() { return 50; }
    static short GetDefaultRRightMargin() { return 50; }
    static unsigned char GetDefaultRFrameThick() { return 4; }

    unsigned char GetSpaceBeforeClef() const { return m_nSpaceBeforeClef; }
    unsigned char GetSpaceBeforeKey() const { return m_nSpaceBeforeKey; }
    unsigned char GetGapKeySigns() const { return m_nGapKeySigns; }
    unsigned char GetSpaceBeforeTime() const { return m_nSpaceBeforeTime; }
    unsigned char GetSpaceBeforeNoteInFirstBar() const { return m_nSpaceBeforeNoteInFirstBar; }
    unsigned char GetSpaceBeforeNote() const { return m_nSpaceBeforeNote; }
    unsigned char GetGapNoteAndFS() const { return m_nGapNoteAndFS; }
    unsigned char GetGapNoteAndDot() const { return m_nGapNoteAndDot; }
    unsigned char GetSpaceBeforeBarline() const { return m_nSpaceBeforeBarline; }
    unsigned char GetTieSlurWidth() const { return m_nTieSlurWidth; }
    short GetRUpMargin() const { return m_nRUpMargin; }
    short GetRDownMargin() const { return m_nRDownMargin; }
    short GetRLeftMargin() const { return m_nRLeftMargin; }
    short GetRRightMargin() const { return m_nRRightMargin; }
    unsigned char GetRFrameThick() const { return m_nRFrameThick; }

    // Recorded setters.
    void SetSpaceBeforeClef(unsigned char value);
    void SetSpaceBeforeKey(unsigned char value);
    void SetGapKeySigns(unsigned char value);
    void SetSpaceBeforeTime(unsigned char value);
    void SetSpaceBeforeNoteInFirstBar(unsigned char value);
    void SetSpaceBeforeNote(unsigned char value);
    void SetGapNoteAndFS(unsigned char value);
    void SetGapNoteAndDot(unsigned char value);
    void SetSpaceBeforeBarline(unsigned char value);
    void SetTieSlurWidth(unsigned char value);
    void SetRUpMargin(short value);
    void SetRDownMargin(short value);
    void SetRLeftMargin(short value);
    void SetRRightMargin(short value);
    void SetRFrameThick(unsigned char value);

    // All fifteen values of another object through the recorded setters.
    void CopySettings(CScScoreHeadSpacing* other);
    // Scales the four frame margins and the frame thickness by newSize / oldSize (in whole percent, integer
    // arithmetic), through the recorded setters; nothing when oldSize is 0.
    void ScaleRehearsalFrame(int newSize, int oldSize);

    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    unsigned char* ByteField(int id);
    short* MarginField(int id);

    unsigned char m_nSpaceBeforeClef;
    unsigned char m_nSpaceBeforeKey;
    unsigned char m_nGapKeySigns;
    unsigned char m_nSpaceBeforeTime;
    unsigned char m_nSpaceBeforeNoteInFirstBar;
    unsigned char m_nSpaceBeforeNote;
    unsigned char m_nGapNoteAndFS;
    unsigned char m_nGapNoteAndDot;
    unsigned char m_nSpaceBeforeBarline;
    unsigned char m_nTieSlurWidth;
    short m_nRUpMargin;
    short m_nRDownMargin;
    short m_nRLeftMargin;
    short m_nRRightMargin;
    unsigned char m_nRFrameThick;
};
