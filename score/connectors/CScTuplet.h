#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScObject.h"

class CScBaseNote;

// A tuplet (kind "TUPL") in its part's multi-node list: a run of notes of one voice whose lengths are
// multiplied by B / A. The share the notes need: ratio and the first and last note, which point back to it
// through their tuplet lists. Layout, drawing and editing are completed with tuplets.
class CScTuplet : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropFirstNote = 50,
        kPropLastNote = 51,
        kPropKindA = 53,
        kPropKindB = 54,
        kPropStartOffsetX = 55,
        kPropStartOffsetY = 56,
        kPropEndOffsetX = 57,
        kPropEndOffsetY = 58,
        kPropNumDispType = 59,
        kPropViewTwoNumber = 60,
        kPropUserText = 61,
        kPropBraceDispType = 62,
        kPropJoinToNoteHead = 63,
    };

    Q_INVOKABLE explicit CScTuplet(CScObject* superObject = nullptr);

    short GetKindA() const { return m_nKindA; }
    short GetKindB() const { return m_nKindB; }
    void SetKind(short a, short b);
    CScBaseNote* GetFirstNote() const;
    CScBaseNote* GetLastNote() const;
    void SetFirstNote(CScBaseNote* note);
    void SetLastNote(CScBaseNote* note);
    // Lets go of a note that leaves the tuplet: a first note hands its role to the next note of its voice in
    // the bar, a last note to the previous one. False when the note is the tuplet's only note or has no such
    // neighbour (the caller then deletes the tuplet).
    bool ReleaseNote(CScBaseNote* note);
    void UpdateLayout() {}
    CMPoint GetStartOffset() const { return CMPoint(m_nStartOffsetX, m_nStartOffsetY); }
    CMPoint GetEndOffset() const { return CMPoint(m_nEndOffsetX, m_nEndOffsetY); }
    // Recorded.
    void SetStartOffset(int x, int y);
    void SetEndOffset(int x, int y);
    // How the tuplet shows (recorded): the number display type, both numbers or only the first, a text of
    // the user's instead of the numbers, the bracket's display type, and the number at the note heads instead
    // of the stems.
    int GetNumDispType() const { return m_nNumDispType; }
    bool IsViewTwoNumber() const { return m_bViewTwoNumber; }
    CMString GetUserText() const { return m_userText; }
    int GetBraceDispType() const { return m_nBraceDispType; }
    bool IsJoinToNoteHead() const { return m_bJoinToNoteHead; }
    void SetNumDispType(int type);
    void SetViewTwoNumber(bool on);
    void SetKindA(unsigned char a) { SetKind(a, m_nKindB); }
    void SetKindB(unsigned char b) { SetKind(m_nKindA, b); }
    void SetUserText(const CMString& text);
    void SetBraceDispType(int type);
    void SetJoinToNoteHead(bool on);

    // Ratio only: the notes of a copy are linked by the copied notes.
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    bool OnDelete(bool invalidate) override;

private:
    QPointer<CScObject> m_pFirstNote;
    QPointer<CScObject> m_pLastNote;
    short m_nKindA = 3;
    short m_nKindB = 2;
    short m_nStartOffsetX = 0;
    short m_nStartOffsetY = 0;
    short m_nEndOffsetX = 0;
    short m_nEndOffsetY = 0;
    unsigned char m_nNumDispType = 0;
    bool m_bViewTwoNumber = false;
    CMString m_userText;
    unsigned char m_nBraceDispType = 0;
    bool m_bJoinToNoteHead = false;
};
