#pragma once

#include "foundation/core/CMSize.h"
#include "score/core/CScObjectList.h"
#include "score/structure/CScSystem.h"

#include <QVector>

#include <utility>
#include <vector>

class CScBar;
class CScTextMsg;
class CScNoteHead;
class CScOssiaSystem;
class CScSystemStaff;

// One page of a score (kind "PAGE"): its normal systems ("NSYS"), ossia systems ("OSYS") and objects anchored
// directly to the page, in one chain. Beside the chain it owns its auxiliary system, an ossia-kind system of
// one staff and one bar whose bar holds the page-anchored symbols; every page is created with one.
//
// Stream form: tags 50, 51 size (uint16), 52-55 margins (int32), 56 scan resolution (int32), 57 scan zoom
// (float), 58, 59 recognised size (uint16), 60 max system count for inserting (int32), 61 the auxiliary
// system (its object form: kind, length, body, sub-objects), then the base tags; sub-objects in chain order.
class CScPage : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropLeftMargin = 52,
        kPropRightMargin = 53,
        kPropTopMargin = 54,
        kPropBottomMargin = 55,
        kPropSemDpi = 56,
        kPropSemZoom = 57,
        kPropRecognizedWidth = 58,
        kPropRecognizedHeight = 59,
        kPropMaxSystemCountForInsert = 60,
        kPropAuxiSystem = 61,
    };

    static constexpr unsigned int kFlagUserEmptyPage = 1u << 9;
    // A4 at 288 units per inch, 10 mm margins.
    static constexpr int kDefaultWidth = 2381;
    static constexpr int kDefaultHeight = 3368;
    static constexpr int kDefaultMargin = 113;

    Q_INVOKABLE explicit CScPage(CScObject* superObject);
    ~CScPage() override;

    // Navigation.
    // 0-based index in the page list, -1 when not in one.
    int GetPageNo();
    CScPage* GetNextPage();
    CScPage* GetPrevPage();

    // Systems: normal ones only (ossia systems and other children skipped).
    int GetSystemCount();
    CScSystem* GetSystemAt(int index);
    CScOssiaSystem* GetOssiaSystemAt(int index);
    // The auxiliary system; the page owns it, it is not one of the page's sub-objects.
    CScSystem* GetAuxiSystem() const { return m_pAuxiSystem.data(); }
    void SetAuxiSystem(CScSystem* system);
    CScBar* GetAuxiSystemFirstBar();
    // True when the page is empty: not kept empty by the user, no sub-objects, and nothing in the holder bar
    // of its auxiliary system. False without an auxiliary system.
    bool IsAuxiSystemUsed();
    // Bar number of the first system's first bar, -1 without systems.
    int GetFirstBarNo();
    // The note head under a point of the page (model units from the page's origin, as the view hands a tool
    // its press) among the chords of the current voice in the page's systems; null when there is none.
    CScNoteHead* FindNoteHeadAt(CMPoint point);
    // The bar nearest to a point of the page (0 inside its rectangle, else the gap beside it, a later bar
    // winning ties) among the visible staves of the page's systems; local receives the point relative to
    // the bar's origin (its left edge on the staff's bottom line). Null when the page shows no bar.
    CScBar* FindBarAtPoint(CMPoint* point, CMPoint* local, bool withOssia, bool preferAbove);
    // Whether a mark standing under one staff and over the next belongs to the staff above it. Within a
    // system it does (a lyric or a dynamic under its staff); across the gap between two systems the nearer
    // staff takes it, so a tempo, a dynamic or a word printed over a system's top staff stays with that
    // staff and not with the last staff of the system above. The gaps run from the mark to the upper
    // staff's bottom line and to the lower staff's top line, in one frame (model units). The builder, the
    // editor's placement and the export all decide by this one rule.
    static bool BelongsToStaffAbove(bool sameSystem, int gapUnderAbove, int gapOverBelow);
    // The bar under a point of the page whose staff stands below it, nearest first: what is drawn over a
    // staff (a volta bracket, say) may stand nearer the staff above, whose bar FindBarAtPoint gives. Null
    // when no staff of the page's systems lies below the point at its x.
    CScBar* FindBarBelowPoint(const CMPoint& point);
    // The origin of a bar shown on this page, in the page's frame.
    static CMPoint GetBarOriginOnPage(CScBar* bar);
    // Header texts standing in the column of the first bar of a page's first system, each with its top on
    // the page: the system moves down (and the pages are fitted again) until bottom, the lowest text's foot,
    // leaves two staff heights of room to its first staff's top line, clear of notes above it; then each
    // text takes its place relative to the bar.
    static void PlaceHeaderTextsAbove(CScBar* firstBar, const std::vector<std::pair<CScTextMsg*, int>>& tops,
                                      int bottom);
    // Bars on the page, summed over its systems.
    int GetBarCount();
    // Every removal of a page goes through here: what the selection holds on the page leaves first, so no
    // selection item outlives its page.
    bool OnDelete(bool invalidate) override;
    // The paper: (0, 0) to the page's width and height.
    CMRect GetBoundRect() override;

    // Drawing in the page's frame (CScPage_Draw.cpp). The page draws the score's headers and footers, then
    // its systems and objects; its cached rectangle always covers the paper, so that a repaint of any part
    // of the paper draws the page again.
    void Draw(CMDC* dc, CScScore* score) override;
    // A double click offers itself to the score's headers and footers first (header 1, header 2, footer 1,
    // footer 2), each of which opens its dialog when the point lies on its text; then the page's own
    // handling.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // The contents of the auxiliary system's holder bar, in the page's frame: the page's own symbols.
    void DrawHolderContents(CMDC* dc, CScScore* score);
    // A part score's page names its part, in the part-score name's font and colour, standing on the top
    // margin from the left one, where the score's part-name mode asks for it; nothing on a full score's page.
    void DrawPartScoreName(CMDC* dc, CScScore* score);
    // The paper and, unless the score is locked or the preference hides them, the margin guides; nothing
    // when printing.
    void DrawBackground(CMDC* dc, CScScore* score);
    // The page's edge: a part score's pages in the part-score colour, 2 pixels; nothing when printing.
    void DrawFrame(CMDC* dc, CScScore* score);
    static CMColorRef PartScoreFrameColor() { return CMColorRef(255, 142, 134); }
    static CMColorRef FrameColor() { return CMColorRef(96, 96, 96); }
    static CMColorRef MarginGuideColor() { return CMColorRef(170, 170, 170); }
    // A shown page adds its rectangle (drawing plane) to the score's refresh area.
    void Invalidate() override;
    int GetFirstSystemY();

    // Size and margins in model units (recorded setters).
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetWidth(int width);
    void SetHeight(int height);
    int GetPrintWidth() const { return m_nWidth - m_nLeftMargin - m_nRightMargin; }
    int GetLeftMargin() const { return m_nLeftMargin; }
    int GetRightMargin() const { return m_nRightMargin; }
    int GetTopMargin() const { return m_nTopMargin; }
    int GetBottomMargin() const { return m_nBottomMargin; }
    void SetLeftMargin(int margin);
    void SetRightMargin(int margin);
    void SetTopMargin(int margin);
    void SetBottomMargin(int margin);
    // Resizes every system by the width difference.
    void ChangeWidth(int width);
    // Sets the margin and moves every system by the difference.
    void ChangeLeftMargin(int margin);
    // Sets the margin and changes the width of every system and of the auxiliary system by the difference.
    void ChangeRightMargin(int margin);
    // Sets the margin and moves the systems by the difference.
    void ChangeTopMargin(int margin);
    void ChangeBottomMargin(int margin);
    static int GetDefaultMargin10mm(bool mm) { return mm ? 10 : 113; }
    static int GetDefaultMargin10mmB(bool mm) { return mm ? 10 : 113; }
    static int GetDefaultMargin15mm(bool mm) { return mm ? 15 : 170; }
    // The page rectangle in the score's drawing plane.
    CMRect GetPageRect() const;

    // Scan data (plain setters: the recognition builder writes them).
    unsigned short GetRecognizedPageWidth() const { return m_nRecognizedWidth; }
    unsigned short GetRecognizedPageHeight() const { return m_nRecognizedHeight; }
    void SetRecognizedPageWidth(unsigned short width) { m_nRecognizedWidth = width; }
    void SetRecognizedPageHeight(unsigned short height) { m_nRecognizedHeight = height; }
    CMSize GetRecognizedPageSize() const;
    int GetSemDpi() const { return m_nSemDpi; }
    void SetSemDpi(int dpi) { m_nSemDpi = dpi; }
    float GetSemZoom() const { return m_fSemZoom; }
    void SetSemZoom(float zoom) { m_fSemZoom = zoom; }
    bool IsUserEmptyPage() const { return GetFlag(kFlagUserEmptyPage); }
    void SetUserEmptyPage(bool on) { SetFlag(kFlagUserEmptyPage, on, true); }
    int GetMaxSystemCountForInsertValue() const { return m_nMaxSystemCountForInsert; }
    void SetMaxSystemCountForInsertValue(int count) { m_nMaxSystemCountForInsert = count; }
    // Systems per page, -1 automatic; stored by the page fitting, never recorded.
    int GetSystemsPerPage() const { return m_nSystemsPerPage; }
    void SetSystemsPerPage(int count) { m_nSystemsPerPage = count; }

    // Vertical arrangement. The default space above a system is 10 line spaces.
    // Puts a system below the page's last other system (its space above apart), or at the top margin when it
    // is the first.
    void PlaceSystem(CScSystem* system);
    // Where the page's first system starts: the top margin, or, on a page that shows a header, a staff's
    // height below the header's text, so that stems and beams above the first staff clear it too.
    int GetFirstSystemTop();
    // The bottom of the header texts shown on this page; 0 when the page shows none.
    int GetHeaderBottom();
    // Where the first system of the page starts below its top margin: the size settings' first top gap on
    // the score's first page of music, the second on later ones (model units).
    int GetSystemTopGap();
    // The room the size settings keep free between the last system and the bottom margin (model units); 0
    // without a score.
    int GetSystemBottomGap();
    // Keeps the first system where it is and places each following one after its space above; each system
    // notes the height of its first visible staff as placed.
    void ArrangeSystemsVertically();
    // Places the systems again when the first visible staff of any of them is no longer as high as it was
    // when the system was placed (a staff resized or hidden since). A system never placed has nothing to
    // compare and notes its height now.
    void CheckSystemPositions();
    // How many more systems of the page's average height (with the space above each) fit between its last
    // system and its bottom margin; 0 for a page without systems.
    int GetAddableSystemCount();
    // Spreads the page's systems and the staves inside each down to the bottom limit (the bottom margin and
    // the last system's own space below, or the size settings' system bottom gap), the first system staying
    // where it is and the room left shared equally between the gaps. Unless forced, a page whose room left
    // is more than a quarter of its height between the margins is only arranged one below the other: it is
    // not full enough to spread.
    void JustifySystems(bool force);
    // From the start system (null: the first) to the last, each system's space above (-1 default, -2 keeps
    // it); with resetStaves each system staff's space above becomes -1.
    void SetSystemsAboveSpace(CScSystem* start, int space, bool resetStaves);
    // A new system right after the given one (recorded) starting at firstBar with count bars, with the given
    // system's system-staff visibility and space above, placed below it and as wide as the page allows.
    CScSystem* InsertSystemAfter(CScSystem* system, int firstBar, int count);

    // Hit tests in page coordinates.
    // The visible system staff whose rectangle contains the point; else with below the nearest one whose
    // bottom lies above the point, without it the nearest one whose top lies below the point; null.
    CScSystemStaff* FindNearestSystemStaff(CMPoint point, bool below);
    // The bar under a point of the page for a drop: among the visible staves of the page's normal systems
    // whose width spans the point, the staff nearest in y within two staff heights (the temporary system
    // staff, the one a dragged object comes from, wins within one staff height), which becomes the temporary
    // system staff; then that staff's bar under the point's x (the nearest one beside it). local receives
    // the point relative to the bar's origin. Null when no staff is that near.
    CScBar* FindStaffAtPoint(CMPoint* point, CMPoint* local);
    void SetTempSystemStaff(CScSystemStaff* systemStaff);
    CScSystemStaff* GetTempSystemStaff() const;
    QVector<CMRect>* GetSearchLyricRectArray() { return &m_searchLyricRects; }

    // CScObject operations.
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void CreateAuxiSystem();

    QPointer<CScSystem> m_pAuxiSystem;
    QPointer<CScObject> m_pTempSystemStaff;
    unsigned short m_nWidth = kDefaultWidth;
    unsigned short m_nHeight = kDefaultHeight;
    int m_nLeftMargin = kDefaultMargin;
    int m_nRightMargin = kDefaultMargin;
    int m_nTopMargin = kDefaultMargin;
    int m_nBottomMargin = kDefaultMargin;
    int m_nSemDpi = 0;
    float m_fSemZoom = 0.0f;
    unsigned short m_nRecognizedWidth = 0;
    unsigned short m_nRecognizedHeight = 0;
    int m_nMaxSystemCountForInsert = -1;
    int m_nSystemsPerPage = -1;
    QVector<CMRect> m_searchLyricRects;
};
