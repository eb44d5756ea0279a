#pragma once

#include "score/core/CScObjectAlias.h"

class CScBar;
class CScMultiBarMsg;

// The piece of a line spanner in one bar it covers (kind "MBAL"): every bar from the spanner's start bar to
// its end bar holds one, the start bar too. Bars draw, hit-test and select the alias like any bar symbol; the
// alias asks its spanner which segment of the line it shows and where. Its x is always 0; its y (staff step
// and offset) moves the whole piece it shows up or down.
//
// Stream: tag 50 with two int16, the number of the spanner's bar in its staff and the spanner's multi-bar id
// (its index among the spanners of that bar), then the object base's tags. An alias read before its spanner
// (in the start bar) keeps the pair until the spanner is read and links it.
class CScMultiBarMsgAlias : public CScObjectAlias
{
    Q_OBJECT

public:
    enum Property
    {
        kPropSpanner = 50,
    };

    Q_INVOKABLE explicit CScMultiBarMsgAlias(CScObject* superObject = nullptr);

    // The spanner it stands for, null when that is gone.
    CScMultiBarMsg* GetOriginalMsg() const;
    void SetOriginalMsg(CScMultiBarMsg* spanner);
    CScBar* GetSuperBar() const;
    bool IsStartAlias();
    // True for the alias in the spanner's last bar (also the start alias of a spanner within one bar).
    bool IsEndAlias();
    // The alias in a bar that stands for the spanner, or null.
    static CScMultiBarMsgAlias* FindAliasIn(CScBar* bar, CScMultiBarMsg* spanner);

    // While a stream is read: the spanner id this alias waits for, found only once its spanner is read.
    bool HasParkedSpannerID() const { return m_bParked; }
    int GetParkedSpannerID() const { return m_nParkedID; }
    int GetParkedBarNo() const { return m_nParkedBarNo; }
    void LinkParkedSpanner(CScMultiBarMsg* spanner);

    // The aliases of a bar read after lastBefore that found no spanner once the bar is read whole (the
    // spanner's bar is missing, or the spanner never came): they stand for nothing and could never be
    // written, so they go.
    static void DropUnlinkedAliases(CScBar* bar, CScObject* lastBefore);

    // Draws the alias's segment through its spanner, the origin at the alias.
    void DrawAlias(CMDC* dc, CScScore* score);

    int GetPosX() override;
    CMString GetKindName() override;
    void CopyData(CScObject* other) override;
    // Refused outside a bar: only a bar holds aliases, and only there can one find its spanner.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Draw(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    // A shown piece adds what its spanner gives for it (AddAliasToRectsBound).
    void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // The alias that draws the piece this alias's bar shows (itself where it draws one): an alias of a bar
    // within a piece that an earlier bar's alias draws hands the mouse on to that one. A point relative to this
    // alias (as its bar hands it on) is moved to be relative to the drawing alias.
    CScMultiBarMsgAlias* FindPieceAlias(QPoint* point);
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // A double click on the piece hands the spanner its double click (a volta's dialog).
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    void Invalidate() override;
    // The anchor arrows of the piece, in the alias's frame: refreshed with a selected spanner.
    CMRect GetAnchorLineRect() override;
    // An undo that brings the alias back into its bar asks the view to draw its piece again.
    void SetProperty(int id, const void* value) override;
    int SetAttribute(int code, int value, void* data) override;

private:
    // Whether a press with these modifiers on this part of a piece of this segment kind moves the alias alone.
    static bool MovesAlone(short part, int kind, int modifiers);

    bool m_bParked = false;
    short m_nParkedBarNo = 0;
    short m_nParkedID = 0;
};
