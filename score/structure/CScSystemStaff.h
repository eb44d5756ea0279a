#pragma once

#include "score/core/CScObjectList.h"

class CMColorRef;
class CMWordArray;
class CScBar;
class CScPart;
class CScStaff;
class CScStaffNameAliasMsg;
class CScSystem;

// One staff in one system (kind "BLST"). It shows the bars of its staff from the system's first bar number,
// as many as the system has bars; the bars stay owned by the staff's bar list and point back to it. Its
// number (property 52) is the part ID of the part whose staff it shows, and its part link points to that
// part. Its only sub-object is the staff-name alias it shows at its left edge.
//
// Stream form: tags 51, 52, 53 (the linked part's part ID), 54 (the room closed up when it was hidden; only
// when not 0), 55 (how far the mark placement moved it down; only when not 0), then the base tags; sub-object
// the "STNA" alias.
// The staff link is not stored: system staff k of a system shows staff k of the system's part list.
class CScSystemStaff : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropAboveSpaceDeltaY = 51,
        kPropStaffNo = 52,
        kPropPartID = 53,
        kPropClosedRoom = 54,
        kPropPlacementShiftY = 55,
        kPropJustifyShiftY = 56,
    };

    Q_INVOKABLE explicit CScSystemStaff(CScObject* superObject);

    // Links.
    CScStaff* GetStaff() const;
    void SetStaff(CScStaff* staff);
    CScPart* GetPart() const;
    // Direct link, not recorded.
    void SetPart(CScPart* part);
    // The link to another part, recorded (property 53), so that undoing a change of staff number also gives
    // the staff its part back.
    void ChangePart(CScPart* part);
    // The part ID stored with the part link (read from a stream before the part is linked again).
    short GetStoredPartID() const { return m_nPartID; }
    // The first staff of the first part (of the system's part list) whose part ID equals the staff number.
    CScStaff* FindPartFirstStaff();
    short GetStaffNo() const { return m_nStaffNo; }
    // Recorded.
    void SetStaffNo(short number);

    // The system that holds this system staff (normal or ossia), or null.
    CScSystem* GetSystem();
    CScSystem* GetSuperSystem() { return GetSystem(); }
    // Index among all system staves of the nearest normal system ("NSYS"); 0 without one (also in an ossia
    // system); -1 when not found.
    int GetIndexInSystem();
    CScSystemStaff* GetNextSystemStaff();
    CScSystemStaff* GetPrevSystemStaff();
    CScSystemStaff* GetNextVisibleSystemStaff();
    CScSystemStaff* GetPrevVisibleSystemStaff();

    // Bars shown. The first is the staff's bar at the system's first bar number; without a staff the link set
    // with SetFirstBar.
    CScBar* GetFirstBar();
    void SetFirstBar(CScBar* bar);
    // Bar i of the system (0-based), null outside the system's bars.
    CScBar* GetBarAt(int index);
    int GetBarCount();
    // Lyrics: 16 verse lines, each a y in the bars' frame. A verse's line is the stored y of its first
    // syllable in the bars shown, kNoVerseLine without one.
    static constexpr int kNoVerseLine = 0x7fff;
    static constexpr int kVerseCount = 16;
    // A verse line that nothing else places: 80 units (20 points) under the staff's bottom line.
    static constexpr int kFirstVerseLineY = 80;
    int GetVerseLineY(int verse);
    // The 16 verse lines: from the syllables of the bars shown; then, for the verse the open lyric editor
    // types in (openVerse below 16, -1 none) when it still has no line, the backup position once (which is
    // then reset); when no verse has a line, verse 0 gets kFirstVerseLineY.
    void GetLyricVersePositions(CMWordArray* positions, int openVerse = -1);
    // The first (last false) or the last (last true) verse without a syllable in the bars shown; 0 when every
    // verse has one.
    int GetLyricAreaExtent(bool last);
    // Every syllable of the verse in the bars shown stands on the new line (recorded inside a transaction).
    void SetLyricVersePos(int verse, int y);
    // Where the verse the lyric editor carries into this system staff stands; used once, and only when
    // nothing else gives that verse a line.
    void SetBackupLyricVerPos(short position) { m_nBackupVersePos = position; }
    short GetBackupLyricVerPos() const { return m_nBackupVersePos; }
    // Every syllable of the verse in the bars shown takes the font (recorded).
    void SetVerseFont(int verse, const QString& face, int size, int style, const CMColorRef& color);

    // Geometry. The line space: the staff's value at the system's first bar; 24 in a page's auxiliary
    // system; 0 outside a system.
    int GetStaffHeightPt();
    // Bottom line to top line: four line spaces.
    int GetStaffHeight();
    int GetStaffSizePercent();
    // Own value, or 6 line spaces when -1.
    int GetAboveSpace();
    int GetAboveSpaceDeltaY() const { return m_nAboveSpaceDeltaY; }
    void SetAboveSpaceDeltaY(int space);
    // The room the staves below gave up when this one was hidden: what a point under it lies above its place
    // on the scanned page. Recorded.
    int GetClosedRoom() const { return m_nClosedRoom; }
    void SetClosedRoom(int room);
    // Gives the staff the placement shift the spreading of its system worked out, recorded (property 55), so
    // that undoing the edit that made room for a mark also gives the staves back their places.
    void ChangePlacementShiftY(int shift);
    // How far the page's justification moved the staff down in its system (the shares of the gaps above it,
    // its y included). Stored and recorded, so that the page stacked again, after a reopen too, gives the
    // staff back its own place and a second spreading starts from there instead of adding to the first.
    int GetJustifyShiftY() const { return m_nJustifyShiftY; }
    void SetJustifyShiftY(int shift);
    int GetRemainSpace() const { return m_nRemainSpace; }
    void SetRemainSpace(int space) { m_nRemainSpace = space; }
    // The bar under a point in this system staff's frame (else the nearest one by x); the point rewritten
    // relative to the bar when out is given. Null without bars.
    CScBar* FindBarAtPoint(CMPoint point, CMPoint* out);

    // Staff names.
    CScStaffNameAliasMsg* GetStaffNameAlias();
    // With a staff-name object: creates the alias when missing (at -5 and -1 line spaces) and points it at
    // the name; with null deletes the alias. Recorded.
    void SetStaffNameAlias(CScObject* staffName);
    // The abbreviation in effect: of the alias's name, else of the staff's first name; else empty.
    CMString GetStaffNameText();
    // The alias's full name, else the staff's first name's, else, when the part has several staves, the
    // part's name (or the plain staff label) with the staff's number in the part.
    CMString GetDisplayStaffName();
    // Links a read alias to its staff's name again (by the stored index).
    void RelinkStaffNameAlias();

    bool IsHighlightVisible() const { return m_bHighlight; }
    void SetHighlightVisible(bool on) { m_bHighlight = on; }

    // CScObject operations.
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;

private:
    QPointer<CScObject> m_pFirstBar;
    QPointer<CScObject> m_pStaff;
    QPointer<CScObject> m_pPart;
    int m_nAboveSpaceDeltaY = -1;
    int m_nClosedRoom = 0;
    int m_nJustifyShiftY = 0;
    short m_nStaffNo = -1;
    short m_nPartID = -1;
    int m_nRemainSpace = 0;
    bool m_bHighlight = false;
    short m_nBackupVersePos = kNoVerseLine;
};
