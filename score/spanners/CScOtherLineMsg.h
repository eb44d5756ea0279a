#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A free line spanner (kind "OTLI"): a straight line from its start to its end in its own pen style, with a
// stick at the start, at the end or at both, pointing up or down by its kind: 0 start up, 1 end up, 2 both up,
// 3 start down, 4 end down, 5 both down (a kind above 5 draws as 0). Across a system break the start stick
// stands in the first piece and the end stick in the last.
//
// Stream: tag 100 line style (byte, when not 0), 101 kind (byte, when not 5), 102 stick height (int16, always).
class CScOtherLineMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineStyle = 100,
        kPropKind = 101,
        kPropStickHeight = 102,
    };

    Q_INVOKABLE explicit CScOtherLineMsg(CScObject* superObject = nullptr);

    // Model units, 1.25 line spaces when made.
    short GetStickHeight() const { return m_nStickHeight; }
    unsigned char GetKind() const { return m_nKind; }
    // Recorded.
    void SetStickHeight(short height);
    void SetKind(unsigned char kind);
    void SetLineStyle(unsigned char style);
    int GetLineStyle() override { return m_nLineStyle; }

    // "ChKn" steps the kind 5, 4, 0, 2, 1, 3, 5; "LSty" sets the pen style; "ChSS" scales the stick with the
    // staff size (a value below 1000 leaves it).
    int SetAttribute(int code, int value, void* data) override;
    // "ChMP" in related scores: the stick height the data points to.
    void CompleteAction(int code, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // Hit parts 500 the start stick's tip, 501 the end stick's; either drag sets the one stick height both
    // share, never below 0, in one "ChMP" step.
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    bool SetHandleCursor() override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    static constexpr short kHitStartStick = 500;
    static constexpr short kHitEndStick = 501;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // Every stream written now carries the stick; one without it comes from a writer that left out a stick of 0.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // The tips of the sticks a piece shows, in the alias's frame.
    struct Sticks
    {
        CMPoint start;
        CMPoint end;
        bool hasStart = false;
        bool hasEnd = false;
    };
    Sticks GetSticks(CScMultiBarMsgAlias* alias, int kind);
    bool IsUp() const { return m_nKind <= 2 || m_nKind > 5; }

    short m_nStickHeight = 0;
    unsigned char m_nKind = 5;
    unsigned char m_nLineStyle = 0;
};
