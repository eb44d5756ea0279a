#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// An octave line (kind "8VAB"): an octave sign at its start, a dashed line to its end and a short hook
// there; continuation systems may repeat the sign, plain or in brackets. The kind decides the sign and what
// the line plays through its transposition effect: 0 "8va" +12, 1 "8vb" -12, 2 "8" +12, 3 "15" +24,
// 4 "15ma" +24, 5 "15mb" -24 (kinds 2 and 3 take their direction from the line's place when played).
//
// Stream: tags 100 stick height (int16, always), 101 kind (byte, when not 0), 102 label height (int16,
// always); flags 16 alias label, 17 owner label, 18 brace draw, 19 inversed.
class CSc8VABMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStickHeight = 100,
        kPropKind = 101,
        kPropLabelHeight = 102,
    };
    static constexpr unsigned int kFlagAliasLabel = 1u << 16;
    static constexpr unsigned int kFlagOwnerLabel = 1u << 17;
    static constexpr unsigned int kFlagBraceDraw = 1u << 18;
    static constexpr unsigned int kFlagInversed = 1u << 19;
    // Hit parts of its own: the hook's end and the sign.
    static constexpr short kPartHook = 3;
    static constexpr short kPartLabel = 500;

    Q_INVOKABLE explicit CSc8VABMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    short GetStickHeight() const { return m_nStickHeight; }
    short GetLabelHeight() const { return m_nLabelHeight; }
    // Semitones the spanned notes sound away from their written pitch (0 beyond kind 5).
    static int TranspositionOfKind(int kind);
    int GetTransposition() const { return TranspositionOfKind(m_nKind); }
    // A new kind (recorded) with a new transposition effect; the same kind over an effect changes nothing.
    void SetKind(unsigned char kind);
    void SetStickHeight(short height);
    void SetLabelHeight(short height);
    bool IsAliasLabel() const { return GetFlag(kFlagAliasLabel); }
    bool IsOwnerLabel() const { return GetFlag(kFlagOwnerLabel); }
    bool IsBraceDraw() const { return GetFlag(kFlagBraceDraw); }
    bool IsInversed() const { return GetFlag(kFlagInversed); }
    void SetAliasLabel(bool on) { SetFlag(kFlagAliasLabel, on, true); }
    void SetOwnerLabel(bool on) { SetFlag(kFlagOwnerLabel, on, true); }
    void SetBraceDraw(bool on) { SetFlag(kFlagBraceDraw, on, true); }
    void SetInversed(bool on) { SetFlag(kFlagInversed, on, true); }
    // The sign's box (or the opening bracket's) at the line's size, relative to its drawing origin.
    CMRect GetLabelGlyphRect(bool bracket);
    int GetPreferredStaffStep() const { return m_nKind == 1 || m_nKind == 5 ? 8 : -16; }
    // Kinds 1 "8vb" and 5 "15mb" play lower: their line stands below the staff, its hook turned up.
    static bool IsBelowKind(int kind) { return kind == 1 || kind == 5; }
    // A new kind from the property window or the sign button: a line that changes between a kind above and
    // one below the staff goes to the other side (MoveToOtherSide), in the same step.
    void ChangeKind(unsigned char kind);
    // Mirrors the line about its staff's middle line: its start, its end and each piece keep their distance
    // from the staff on the other side, and the hook turns to point at the staff again.
    void MoveToOtherSide();

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    int SetAttribute(int code, int value, void* data) override;
    void CompleteAction(int code, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // The line from start to end 4 above and below, and the sign where the piece draws one; the hook is left
    // out.
    void AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    // The sign's place over an alias (alias frame) where that alias draws it at the start; empty elsewhere.
    CMRect GetOwnerLabelRect(CScMultiBarMsgAlias* alias);
    // Outside insertion, dragging the sign (part 500) moves it up or down within its own height, and
    // dragging the hook's end (part 3) sets the hook's length; each drag is one "ChMP" step.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // The hook's end moves up and down, the sign every way.
    bool SetHandleCursor() override;

private:
    unsigned char m_nKind = 0;
    short m_nStickHeight = 36;
    short m_nLabelHeight = 0;
    // The sign drawn last, relative to the bar of the segment that drew it; empty when none was drawn.
    CMRect m_rectLabel;
    // The pointer's y less the label height when a sign drag took hold.
    int m_nLabelGrabY = 0;
};
