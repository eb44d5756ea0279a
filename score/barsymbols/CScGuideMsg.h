#pragma once

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScObject.h"

#include <QPointer>
#include <QVector>

class CMDC;
class CScBar;
class CScGuideBar;
class CScScore;
class QPoint;

// A symbol that belongs to a whole bar column (kind "GMsg"): stored once as a child of the column and shown
// in the bars through aliases ("GMAs"), one alias per bar at most. The symbol keeps the data (texts, fonts,
// counts, play values); an alias keeps only its own place in its staff. A symbol is never drawn or hit
// directly: its aliases ask it to draw and hit-test itself for them.
//
// The aliases are found by walking the column's bars (one per staff) rather than through a private list, so
// no list can go stale when bars, staves or undo steps move aliases around.
//
// Stream: tag 50 the guide-msg id (int32, always), then the base tags. The column numbers its symbols before
// it writes them, and an alias writes the number of its symbol, by which it finds it again when read.
class CScGuideMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropGuideMsgID = 50,
    };
    // Object flag 8: the symbol acts (plays, numbers) but is not drawn (recorded).
    static constexpr unsigned int kFlagUnDrawed = 1u << 8;

    Q_INVOKABLE explicit CScGuideMsg(CScObject* superObject = nullptr);

    CScGuideBar* GetColumn() const;

    // The first "GMAs" child of the bar that stands for this symbol; null when none or for a null bar.
    CScGuideMsgAlias* FindAliasIn(CScObject* bar);
    bool HasAliasIn(CScObject* bar) { return FindAliasIn(bar) != nullptr; }
    // Every alias of the symbol in its column, in staff order.
    QVector<CScGuideMsgAlias*> GetSubObjectListAlias();
    int GetAliasCount() { return GetSubObjectListAlias().size(); }

    // One alias in the bar, linked, coloured, shown like the symbol and placed (all recorded); null when the
    // bar already has one and force is false, or for a null bar.
    CScGuideMsgAlias* CreateAlias(CScBar* bar, bool force);
    // The aliases of a newly placed symbol; a bar that has one keeps it, so calling it again adds only the
    // missing ones. Bar numbers go into the first staff visible in the column's system, multi-bar rests into
    // every staff, the others into the staves that show bar-level symbols (or, where such a staff is hidden
    // in the system, the next visible staff below it). Nothing outside a column.
    void CreateAliases();
    void DeleteAliases();
    // Places again each alias the user has not moved (one moved is placed by hand and stays).
    void PlaceAliases();
    // The symbol and every alias take the colour (recorded).
    void SetColorToAll(const CMColorRef& color);

    // The number its column gives it before writing, by which the per-staff aliases find it again.
    int GetGuideMsgID() const { return m_nGuideMsgID; }
    void SetGuideMsgID(int id) { m_nGuideMsgID = id; }
    // The clipboard's symbol a paste made this one from, while that clipboard score lives: the staves of one
    // paste each paste with a map of their own, and their aliases of one symbol must find one copy.
    CScObject* GetPastedFrom() const { return m_pPastedFrom.data(); }
    void SetPastedFrom(CScObject* source) { m_pPastedFrom = source; }
    bool IsUnDrawed() const { return GetFlag(kFlagUnDrawed); }
    void SetUnDrawed(bool on) { SetFlag(kFlagUnDrawed, on, true); }

    // ---- what the leaves give their aliases
    // The area the symbol covers for the alias, relative to the alias's origin. The base covers nothing.
    virtual CMRect GetAliasRect(CScObject* alias);
    // The alias's place in its bar; the base gives it the symbol's offset point.
    virtual void PlaceAlias(CScObject* alias);
    // What the symbol adds for an alias to an outline of what a system staff holds, moved by origin; nothing
    // without an alias or an outline. The base adds the alias's rectangle.
    virtual void AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool flag);
    // Draws the symbol for one alias with the origin at the alias, filling the cached rectangle. The base
    // draws nothing.
    virtual void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias);
    // Hit part at a point relative to the alias: -1 none, 0 the body, higher numbers for handles. The base
    // answers 0 where the symbol, drawn in black for the alias, inks the pixel under the point inside the
    // alias rectangle; the text-bearing kinds answer for their whole rectangle (HitTestAliasRect).
    virtual short HitTestAlias(CMDC* dc, QPoint* point, CScObject* alias);
    short HitTestAliasRect(QPoint* point, CScObject* alias);
    // Opens the symbol's property dialog (a double click on an alias); false when the symbol has none or the
    // dialog was cancelled.
    virtual bool EditProperties() { return false; }
    // Asked through an alias that noted the part under the pointer: while placing, the base's cursor;
    // over a part, the pointing hand for a multi-bar rest (it is not dragged) and the move cursor for the
    // others (a jump or tempo mark only over its first two parts).
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // A drag of the second part (hit part 1) of a mark that has one, handed on by its alias: the part's
    // offset from the main part follows the pointer's way from the press, shown at once and not recorded;
    // the release sets it in one "MOFS" step, which the other scores of the family follow (a drag in a part
    // score stays there). False for a mark without a second part, while placing, and over another part.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void SetSelected(bool on) override;
    void ResetCachedRect() override;
    void Invalidate() override;
    // The aliases go first: a symbol leaves no alias behind that would stand for nothing.
    bool OnDelete(bool invalidate) override;

protected:
    // The offset (left, top) of the second part from the main part, in model units, for the kinds that
    // have one (jump and tempo marks); false for the others. The setter records when asked.
    virtual bool GetSecondPartOffset(CMPoint* /*offset*/) const { return false; }
    virtual void SetSecondPartOffset(CMPoint /*offset*/, bool /*record*/) {}

private:
    int m_nGuideMsgID = 0;
    // The second part's offset when its drag began and the selection's press point of that drag;
    // m_bSecondPartDrag while one is under way.
    CMPoint m_ptSecondPartStart;
    CMPoint m_ptSecondPartPress;
    bool m_bSecondPartDrag = false;
    QPointer<CScObject> m_pPastedFrom;
};
