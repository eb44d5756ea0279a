#pragma once

#include "score/core/CScObject.h"

class CScBar;

// A change of the staff-line kind inside a bar (kind "SLKC"), in force from its x on. Kinds: 0 no lines,
// 1 one dashed line, 2 one line, 3 two lines, 4 three lines two spaces apart, 5 four lines, 6 five lines
// (the default), 7 six lines. Stream: tag 50 and the kind byte when it is not 6.
class CScStaffLineKind : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStaffLineKind = 50,
    };
    static constexpr unsigned char kDefaultKind = 6;

    Q_INVOKABLE explicit CScStaffLineKind(CScObject* superObject = nullptr);

    unsigned char GetStaffLineKind() const { return m_nStaffLineKind; }
    // Recorded.
    void SetStaffLineKind(unsigned char kind);
    // Writes this change's kind into the bars that follow while their clef type stays the one in force;
    // fromChange starts the walk at this change inside the given bar. A change of the same kind met on the
    // way is deleted as redundant; a change of another kind or a clef ends the walk.
    void PropagateLineKind(CScBar* bar, bool fromChange);

    void CopyLineKind(CScStaffLineKind* other);
    void CopyData(CScObject* other) override;
    // Never recorded: a change is copied whole.
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // Runs before the change leaves its bar: the following bars get back the kind in force before it.
    bool OnDelete(bool invalidate) override;
    // The dashed frame around the staff at the change's x, drawn only while it is selected and never printed:
    // the lines themselves are the bar's.
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;

    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // In insertion mode the point is in the page's frame: the change goes into the bar there.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A drag moves the change sideways within its column, one undo step.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;

private:
    unsigned char m_nStaffLineKind = kDefaultKind;
};
