#pragma once

#include "score/core/CScObjectList.h"

#include "foundation/core/CMColorRef.h"

class CMDC;
class CScBar;
class CScGuideBar;
class CScPage;
class CScPartList;
class CScStaff;
class CScSystemStaff;

// One system of a page (kind "NSYS"): a row of system staves, one per staff of its part list in score-wide
// staff order (hidden ones included), showing the bars [first bar number, first + bar count). x and y are its
// place on the page; width in model units.
//
// Stream form: tags 50 first bar number (int32), 51 bar count (uint16), 52 width (int16), 53 and 54 space
// above and below (int32), 55 view bar count (uint16), 56 left layout mark (byte), 57 stored indent (int16),
// then the base tags; sub-objects its system staves.
class CScSystem : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropFirstBarNo = 50,
        kPropBarCount = 51,
        kPropWidth = 52,
        kPropAboveSpaceDeltaY = 53,
        kPropBelowSpaceDeltaY = 54,
        kPropViewBarCount = 55,
        kPropViewLayoutMarkLeft = 56,
        kPropIndent = 57,
    };

    Q_INVOKABLE explicit CScSystem(CScObject* superObject);

    CScPage* GetPage() const;
    // The part list whose staves the system shows: the score's; an ossia system answers its own.
    virtual CScPartList* GetPartList();
    // The guide staff of that part list (null without one).
    CScObjectList* GetGuideStaff();

    // Bars of the system.
    int GetFirstBarNo() const { return m_nFirstBarNo; }
    // Recorded. Unless onlyThis, the following systems are renumbered after this one (with update each
    // relinks its bars).
    void SetFirstBarNo(int number, bool onlyThis, bool update);
    unsigned short GetBarCount() const { return m_nBarCount; }
    // Limited to the columns left from the first bar (when the part list has a guide staff). Recorded.
    // Unless onlyThis the following systems are renumbered; with update this system relinks its bars.
    void SetBarCount(int count, bool onlyThis, bool update);
    unsigned short GetViewBarCount() const { return m_nViewBarCount; }
    void SetViewBarCount(unsigned short count) { m_nViewBarCount = count; }
    // How many bars from the first bar, in the first system staff's staff, it takes to hold the view bar
    // count of bars whose columns are shown (hidden ones are counted but do not count towards it); the count
    // ends at the staff's end or at a bar without a column. 0 without a view bar count or a staff.
    int CountBarsForViewBarCount();
    // The bars the reader sees in this system: a multi-bar rest counts once.
    void CalcViewBarCount();
    // The column of the system's i-th bar; null out of range.
    CScGuideBar* GetBarColumn(int index);
    // Every bar's x in every system staff = the sum of the view widths of the columns before it.
    void UpdateBarPositions();
    // Links every shown bar to its system staff and column; with justify spreads the system width over the
    // visible columns in proportion to their widths (the last visible column takes the rounding rest); with
    // place recomputes the bar positions.
    virtual void UpdateStaffBars(bool justify, bool place);
    void UpdateSystemStaffBars(bool justify, bool place) { UpdateStaffBars(justify, place); }
    void RelinkBars(bool justify, bool place) { UpdateStaffBars(justify, place); }
    // A new system: first bar after the previous system, the bar count, one system staff per staff of the
    // part list, width to the page's right margin; with count > 0 also UpdateStaffBars(true, true).
    void InitBars(int count);

    // The automatic layout from a first bar: with fillByWidth as many bars as fit the width, else the present
    // count; the bars are then laid out across the width.
    virtual void AutoLayout(bool fillByWidth, bool widthsMayChange, int firstBar);
    // The system laid out again from a bar, its bar count kept, as the eraser asks of a bar; the score's
    // voices are then tidied, so a voice the new layout leaves holding more than its bar loses the rests
    // someone hid in it.
    void Relayout(int fromBar);
    // The width of the leading attributes of the system's i-th bar (clef, key and time signature with their
    // spaces, and at least the score's space before the first note) and of its trailing ones (bar line and
    // the courtesy changes at the system's end); 0 without a score.
    int GetBarHeadWidth(int index);
    // After an edit that may change what stands at the bars' heads (a key or time change, a display mode, an
    // undo): when a visible bar's notes no longer start where its head ends, the system is justified again
    // and redrawn. True when it was. The scan layout keeps the scanned places and is left alone.
    bool JustifyIfBarHeadsChanged();
    // Spaces every column of the system again from its notes and shares the system's width out over them,
    // its bars kept, and redraws it: after an edit that changed what the bars hold (a meter, and its undo)
    // the spacing an import or an earlier layout left must not stand.
    void RespaceAndJustify();
    // Where each visible bar's notes begin: behind its head, the bars keeping their widths. The place is
    // derived and not stored, so a system read from a file has it from here; the widths and the slices it
    // was saved with then draw the notes where they stood. The scan layout places notes by their own x and
    // is left alone.
    void PlaceNoteStartsBehindBarHeads();
    // The start width (clef, key and time signature, at least the space before the first note) the system
    // needs before the notes of its bar at the index; 0 outside its bars.
    int MeasureMusicText(int barIndex);
    // Splits the bar with the score-wide number at x (relative to the bar): a bar follows it in every staff
    // and in the column list, the system shows one bar more, and what lies at or behind the time at x moves
    // into the new bar, whose column takes the rest of the bar's duration. Nothing when x lies before the
    // column's note start or in its end area; false then.
    bool SplitBarAtPosX(int barNo, int x);
    int GetBarTailWidth(int index);
    // The same for a score-wide bar number as it would stand at the start (end) of a system or inside one,
    // measured from the bars themselves: nothing in any system changes.
    int MeasureBarHeadWidth(int barNo, bool atSystemStart);
    // How far the signs at a bar's head (clef, key and time signature, on the staff where they reach
    // furthest) take from its left edge; 0 where none stands.
    int MeasureBarHeadSignsWidth(int barNo, bool atSystemStart);
    // Where a start repeat stands in the bar's head, from the bar's edge: at the edge itself, joined to the
    // bar line before it, where nothing stands in the head; half a space after the head's signatures
    // otherwise. -1 when no staff's bar of the column starts with a repeat.
    int MeasureStartRepeatX(int barNo, bool atSystemStart);
    int MeasureBarTailWidth(int barNo, bool atSystemEnd);
    // Whether the key of next, the bar after a system's last bar, is announced at that system's end: the
    // score shows courtesy keys, the key changes there, next stands on a clef, keeps its key-change warning
    // and does not hide its key.
    static bool AnnouncesKeyAtSystemEnd(CScScore* score, CScBar* last, CScBar* next);
    // The same for the next system's opening time: the score shows courtesy times and the bar time changes.
    static bool AnnouncesTimeAtSystemEnd(CScScore* score, CScBar* last, CScBar* next);
    // Where a bar's key signature and time signature stand from its left edge, as the bars draw them (the
    // time behind the staff whose key reaches furthest); each place also where the bar shows no such sign.
    void MeasureBarHeadSigns(int barNo, bool atSystemStart, int* keyX, int* timeX);
    // Where the first sign at the head of a bar inside a system stands from its bar line: the score's space
    // before the key when a key (or its cancelling naturals) opens the head, else its space before the time.
    static int MeasureHeadSignLead(CScScore* score, bool keyFirst, int staffSpace);
    // The room of a system's opening clef from the bar line to the sign after it.
    static int MeasureOpeningClefRoom(CScScore* score, int staffSpace);
    // Gives the column of the system's bar at the index those places: marks of the column line up with the
    // signatures, and a clef put in before the key becomes the bar's opening clef.
    void PlaceBarHeadSigns(int index);
    // The part of a bar's trailing room that the naturals cancelling its key take before the closing line
    // (widest over the staves): the notes keep out of it, as the column's end area.
    int MeasureBarEndNaturalsWidth(int barNo);

    // Width, indent, spaces.
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width);
    // Sets the width (recorded), limited by the page's right margin, and spreads the bars.
    void ChangeWidth(short width, bool justify, bool place);
    // The room its braces and brackets take before the staves (model units), as the last indent update
    // measured it; recorded.
    int GetIndent() const { return m_nIndent; }
    void SetIndent(int indent);
    // Own value, or 10 line spaces when -1.
    int GetAboveSpace();
    int GetAboveSpaceDeltaY() const { return m_nAboveSpaceDeltaY; }
    void SetAboveSpaceDeltaY(int space);
    // Own value when not -1, else 113.
    int GetBelowSpace();
    int GetBelowSpaceDeltaY() const { return m_nBelowSpaceDeltaY; }
    void SetBelowSpaceDeltaY(int space);
    // The room stacking puts between the previous system of the page and this one: the space above, or more
    // where the marks of the two need it (the marks of both are placed first), so that the lowest marks of
    // the previous system and the highest of this one keep a line space apart.
    int GetStackingSpace() { return GetStackingSpaceAfter(GetPrevSystemInPage()); }
    // The same after a given system (one that is to come before it, on this page or not; null: the space
    // above alone).
    int GetStackingSpaceAfter(CScSystem* prev);
    // How far the placed marks reach above the system's top and below its last shown staff's bottom line
    // (model units, never negative), as the last mark placement found; not stored.
    int GetMarksReachAbove() const { return m_nMarksReachAbove; }
    int GetMarksReachBelow() const { return m_nMarksReachBelow; }
    void SetMarksReach(int above, int below)
    {
        m_nMarksReachAbove = above;
        m_nMarksReachBelow = below;
    }
    int GetRemainSpace() const { return m_nRemainSpace; }
    void SetRemainSpace(int space) { m_nRemainSpace = space; }
    // The height of the first visible staff when the page last placed the system (0: never placed); not
    // stored.
    int GetPlacedFirstStaffHeight() const { return m_nPlacedFirstStaffHeight; }
    void SetPlacedFirstStaffHeight(int height) { m_nPlacedFirstStaffHeight = height; }
    // y of the last visible system staff, 0 when none.
    int GetLastVisibleStaffY();
    // The system's height: from its top to the bottom line of its last visible system staff.
    int GetHeight();

    // Navigation over normal systems; ossia systems answer null.
    CScSystem* GetNextSystem();
    CScSystem* GetPrevSystem();
    CScSystem* GetNextSystemInPage();
    CScSystem* GetPrevSystemInPage();
    // The next system that bars flow into, stopping before a page the user keeps empty.
    CScSystem* GetNextFlowSystem();
    int GetSystemNoInScore();
    int GetIndexInPage();

    // System staves.
    int GetSystemStaffCount();
    CScSystemStaff* GetSystemStaffAt(int index);
    int GetVisibleSystemStaffCount();
    CScSystemStaff* GetVisibleSystemStaffAt(int index);
    CScSystemStaff* GetFirstVisibleSystemStaff();
    CScSystemStaff* GetLastVisibleSystemStaff();
    CScSystemStaff* FindSystemStaff(CScStaff* staff);
    CScSystemStaff* FindSystemStaffByNo(int number, bool visibleOnly);
    // Creates the staff's system staff after the last one (recorded): with placeBelow at the last one's y +
    // its height + 6 line spaces, else at the last one's y; in an empty system 4 line spaces down. It gets
    // the part's ID as its number and its bars are linked.
    CScSystemStaff* AddSystemStaff(CScStaff* staff, bool placeBelow);
    // Inserts at an index (recorded): index 0 at the top, else at the previous one's y (with placeBelow that
    // y
    // + its height + 6 line spaces); with placeBelow the following ones move down by the new height + 6 line
    // spaces.
    CScSystemStaff* InsertSystemStaff(int index, CScStaff* staff, bool placeBelow);
    // Removes and deletes the staff's system staff (recorded). When it was visible the following ones move up
    // by the distance to the next; when no visible one remains the first is shown at (0, 0).
    void RemoveSystemStaff(CScStaff* staff);
    // Exchanges the staff's system staff with the visible one above / below (positions and chain places).
    void MoveSystemStaffUp(CScStaff* staff);
    void MoveStaffUpOnePlace(CScStaff* staff) { MoveSystemStaffUp(staff); }
    void MoveSystemStaffDown(CScStaff* staff);
    // Visibility and space above of the previous system's system staves.
    void CopyStaffLayoutFromPrevious();

    // Staff names: none without show; the first name with fullNames; otherwise the name its extra-name mode
    // asks for on later systems.
    void ResetStaffNames(bool show, bool fullNames);
    // The room before the staves: the widest staff name beside the braces and brackets, or the indent the
    // system keeps for them alone, whichever is larger.
    int GetLeftIndent();
    // The width the braces, brackets, sub-brackets and quarter-brackets of the shown staves take, nested
    // side by side, from the staves' connection marks.
    int MeasureConnectionIndent();
    // The left edge at the page's left margin plus the indent when it lies left of that, or right of it on a
    // page whose earlier system stands no further right; the right edge stays.
    void FitLeftEdgeToStaffNames();
    bool GetStaffNameResetFlag() const { return m_bStaffNameReset; }
    void SetStaffNameResetFlag(bool on) { m_bStaffNameReset = on; }

    unsigned char GetViewLayoutMark_Left() const { return m_nViewLayoutMarkLeft; }
    void SetViewLayoutMark_Left(unsigned char mark) { m_nViewLayoutMarkLeft = mark; }
    bool IsHighlightVisible() const { return m_bHighlight; }
    void SetHighlightVisible(bool on) { m_bHighlight = on; }

    // CScObject operations.
    // Draws the system in its own frame: the brace and start line that join its staves, every visible
    // staff's lines, and each bar with its clef, key and time signature, its notes and its closing bar line.
    void Draw(CMDC* dc, CScScore* score) override;
    // A brace from top to bottom whose tips stand at x, bulging to the left.
    static void DrawBrace(CMDC* dc, int x, int top, int bottom, int lineSpace, const CMColorRef& color);
    // A bracket whose stroke's left edge is at x, from top to bottom (the outer staves' outer lines).
    static void DrawBracket(CMDC* dc, int x, int top, int bottom, int lineSpace, const CMColorRef& color);
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;

protected:
    // The staves of the part list in score-wide order.
    QVector<CScStaff*> CollectStaves();
    // Links the read system staves to the staves and parts of the part list again.
    void RelinkSystemStaves();

private:
    int LineSpace();
    CScSystemStaff* NewSystemStaff(CScStaff* staff);

    int m_nFirstBarNo = 0;
    unsigned short m_nBarCount = 0;
    short m_nWidth = 0;
    int m_nAboveSpaceDeltaY = -1;
    int m_nBelowSpaceDeltaY = -1;
    unsigned short m_nViewBarCount = 0;
    unsigned char m_nViewLayoutMarkLeft = 0;
    short m_nIndent = 0;
    int m_nRemainSpace = 0;
    int m_nPlacedFirstStaffHeight = 0;
    int m_nMarksReachAbove = 0;
    int m_nMarksReachBelow = 0;
    bool m_bStaffNameReset = true;
    bool m_bHighlight = false;
};
