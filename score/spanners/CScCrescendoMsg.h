#pragma once

#include "score/spanners/CScMultiBarMsg.h"

#include <QPointer>

class CScCrescendoEffect;

// A hairpin (kind "CRES"): a crescendo wedge opening towards its end, or with the inversed flag a
// diminuendo opening towards its start; a closed one also draws the vertical side of its wide end. Over a
// system break each system draws its own piece: a crescendo reaches its full opening at the end of its first
// system and starts every later one half open.
//
// Its playback effect (a CScCrescendoEffect) holds the scale in percent: 110 raises the expression by a
// tenth; a direction change replaces it by 10000 / scale.
//
// Stream: tags 100 gap width (int16, always), 101 line style (byte, when not 0); flags 16 inversed,
// 17 closed. Older streams held the closed mark as tag 17 (a byte) and tag 102 (a count and bytes, skipped).
class CScCrescendoMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOldClosed = 17,
        kPropGapWidth = 100,
        kPropLineStyle = 101,
        kPropOldBlock = 102,
    };
    static constexpr unsigned int kFlagInversed = 1u << 16;
    static constexpr unsigned int kFlagClosed = 1u << 17;
    // The insertion drag has mirrored the hairpin; a session mark, never recorded.
    static constexpr unsigned int kFlagDragFlipped = 1u << 18;
    // Streams from this version on keep a diminuendo's own scale.
    static constexpr unsigned short kFirstVersionWithOwnScale = 1024;
    static constexpr short kDefaultScale = 110;

    Q_INVOKABLE explicit CScCrescendoMsg(CScObject* superObject = nullptr);

    bool IsClosed() const { return GetFlag(kFlagClosed); }
    bool IsInversed() const { return GetFlag(kFlagInversed); }
    short GetGapWidth() const { return m_nGapWidth; }
    unsigned char GetLineStyleCode() const { return m_nLineStyle; }
    int GetLineStyle() override { return m_nLineStyle; }
    void SetClosed(bool closed) { SetFlag(kFlagClosed, closed, true); }
    // A change of direction takes the scale along: 10000 / scale, so it belongs to the new direction.
    void SetInversed(bool inversed);
    void SetDragFlipped(bool on) { SetFlag(kFlagDragFlipped, on, false); }
    bool IsDragFlipped() const { return GetFlag(kFlagDragFlipped); }
    void SetGapWidth(short width);
    void SetLineStyle(unsigned char style);
    // The effect's scale; 100 without an effect.
    short GetScale() const;
    // Kept inside 1..999; installs a new effect (recorded) unless the current one holds the value.
    void SetScale(short percent);
    // The opening a new hairpin takes from the hairpin-opening preference (quarters of a line space).
    static short DefaultGapWidth(int lineSpace);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    int SetAttribute(int code, int value, void* data) override;
    void CompleteAction(int code, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // The wedge without the room for handles that its drawing leaves around it.
    void AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    // A hairpin lies under the notes: the step below the selected chords of the run of bars (4 when none
    // reach a line space below the staff), below a dynamic before it in its system when only a start bar is
    // given, and never above an earlier hairpin of the system it lines up with.
    int GetDefaultStaffStep(CScBar* first, CScBar* second, CScObject* alias) override;
    // The step under the selected chords of the bars from the run start to the system's end or the
    // hairpin's end bar, whichever comes first; 0 without either bar.
    int FindBottomOfNotes(CScBar* runStart, CScBar* spannerStart);

    // ---- mouse editing
    // An insertion press anchors the new hairpin where it is pressed, with the preferred opening; a
    // mirroring left over from the previous insertion is undone first.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Outside insertion, a drag of the gap handle (part 500) sets the opening in one "ChMP" step.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // An insertion drag left of the anchor mirrors the hairpin so that its wide end stays under the
    // pointer; coming back right restores it.
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    // A start handle dragged past the end, or an end handle dragged before the start, turns the hairpin
    // round at the other end instead of pushing or stopping it: the wide end stays where it was.
    CScMultiBarMsg* DragStartHandle(CScBar* bar, CMPoint point, int modifiers) override;
    CScMultiBarMsg* DragEndHandle(CScBar* bar, CMPoint point, int modifiers) override;
    // The opening for a pointer (in the hairpin's frame) over the gap handle: its distance below the wide
    // end's centre line, never negative.
    short GapWidthAtPoint(CMPoint point);
    CScBar* GetAnchorBar() const { return m_pAnchorBar.data(); }
    CMPoint GetAnchorPoint() const { return m_ptAnchor; }

    // The bar a copied hairpin dropped at a bar-relative point goes into: a point nine half spaces or more
    // above the staff belongs under the staff above it (the previous visible system staff, else the last
    // one of the system before on the page), and the point is rewritten relative to the bar found there.
    // Otherwise, and whenever no bar is found there, the given bar. Null for a null bar or point.
    static CScBar* GetDropBar(CScBar* bar, CMPoint* point);

private:
    short m_nGapWidth = 12;
    unsigned char m_nLineStyle = 0;
    bool m_bEffectRead = false;
    // Where an insertion drag was pressed; the drag never moves it.
    QPointer<CScBar> m_pAnchorBar;
    CMPoint m_ptAnchor;
};
