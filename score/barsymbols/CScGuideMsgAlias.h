#pragma once

#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "foundation/core/CMPoint.h"

class CScGuideMsg;
class CScBar;
class CScPartList;
class CPtrConvertor;
struct ScDeletionRecord;

// The form in which a bar-level symbol is present in one bar (kind "GMAs"): a child of the bar with a
// position of its own (time position, x offset from the time slice, staff step and its y offset), standing
// for the symbol that keeps the data. Drawing, hit tests and the double click are asked of the symbol.
//
// Stream: tag 50 the guide-msg id of its symbol (int32, always; -1 without a symbol), then the base tags. The
// link is made again once the whole part list is read (LinkAliasesAfterRead): an id that finds no symbol in
// the column leaves the alias without one, kept, drawing nothing and writing -1 again.
class CScGuideMsgAlias : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kKind = ScKind::kGuideMsgAlias;
    enum Property
    {
        kPropOriginalMsg = 50,
    };
    // Streams before this version stored no link; their aliases are linked by their order in the bar.
    static constexpr unsigned short kFirstVersionWithLinks = 1042;
    static constexpr unsigned short kVersionWithTempoOffsetsInMark = 768;

    Q_INVOKABLE explicit CScGuideMsgAlias(CScObject* superObject = nullptr);

    CScGuideMsg* GetOriginalMsg() const;
    // Recorded.
    void SetOriginalMsg(CScObject* symbol);

    // Links every alias of the part list's bars to its symbol in the column of the same index, by the id it
    // was read with (or, for a stream of an older version, by its order among the bar's aliases).
    static void LinkAliasesAfterRead(CScPartList* partList, int version);

    // The paste form: an alias in the target bar for the symbol this one stands for in the pasted bars. The
    // symbol is the one the paste already made for it, else (for a jump mark) the target column's own of the
    // same kind, else a copy made in the target column and entered in the map. Null for a multi-bar rest, a
    // bar number (the layout's own; the column's number is used when it has one), without a symbol or column,
    // and when the bar already shows that symbol.
    CScGuideMsgAlias* CloneForPaste(CScBar* target, CPtrConvertor* map);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    CMString GetKindName() override;
    CMRect GetBoundRect() override;
    // A shown alias adds what its symbol gives for it (AddAliasRect); one without a symbol adds nothing.
    void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag) override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // The part under the pointer is noted in the alias and its symbol; over a part the symbol picks the cursor.
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // A body drag moves the alias while the button is down without recording anything; the release takes it
    // back and makes the move one "MvGA" step onto the bar under its new place, in this score and its related
    // ones (bar numbers only here). Multi-bar rests stay where their columns are.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Attributes of the property inspector and of the edits of selections. The symbol's own settings go to
    // the symbol; the alias keeps its place and colour. "DelO" deletes the alias, and the symbol with its
    // last alias (a multi-bar rest at once); in a part score it only hides aliases of the marks the full
    // score owns.
    int SetAttribute(int code, int value, void* data) override;

    // A bar number the user moved keeps its place when the bar numbers are updated.
    void KeepUserPlacement();
    // After the link of a read alias: a stream of the version that kept a label-less tempo mark's place in
    // the mark gives it to the alias.
    void TakeOldTempoOffsets(int version);
    // A dropped bar number or rehearsal mark lines the others of its kind in its staff up at its height:
    // mode 1 those of its system, mode 2 those of the whole staff. Returns how many moved.
    int LineUpSameKind(int mode);

private:
    // Where the alias stood when its drag began, put back before the move is recorded.
    struct DragStart
    {
        int nTime = 0;
        short nSliceOffsetX = 0;
        short nStaffStep = 0;
        short nStepOffsetY = 0;
        CMPoint ptOffset;
    };
    bool m_bDragging = false;
    DragStart m_dragStart;
    void RestoreDragStart();
    // The release of a drag in a part score (end: the alias's new origin in the drawing plane; the line-up
    // mode as LineUpSameKind takes it).
    void MoveWithinPart(CMPoint end, int lineUpMode);
    // Takes the symbol's score defaults of colour and, for a text-bearing kind, font (the "...Ds" codes).
    void TakeScoreDefaults(int code);
    void DeleteByRequest(ScDeletionRecord* request);

    QPointer<CScObject> m_pOriginalMsg;
    // The id read from tag 50 until the part list links the alias; kNotRead when the stream had none.
    static constexpr int kNotRead = -2;
    int m_nReadGuideMsgID = kNotRead;
};
