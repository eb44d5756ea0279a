#pragma once

#include <QPointer>

#include <memory>
#include <vector>

class CScPage;
class CScPart;
class CScPartScore;
class CScScore;
class CScSystem;
class CScSystemStaff;
class CScTextMsg;
class CScObject;

// Paper, margins, staff size and system gaps a part score is laid out with; lengths in millimetres. A new
// part score takes those of the first part score that exists, so the user's paper change carries over.
struct PartScorePageSettings
{
    int nPaperKind = 0;
    int nPaperPercent = 100;
    int nPrintPaperWidth = 0;
    int nPrintPaperHeight = 0;
    int nPrintMarginL = 0;
    int nPrintMarginT = 0;
    int nPrintMarginR = 0;
    int nPrintMarginB = 0;
    double fPrintStaffSize = 0.0;
    int nSystemFirstTopGap = 0;
    int nSystemSecondTopGap = 0;
    int nSystemBottomGap = 0;
    unsigned char nViewportResolution = 72;
};

// The widths of one bar column as it would stand first in a system, inside one or last; measured once per
// column so that fitting a page is arithmetic only.
struct PartScoreColumnWidths
{
    int nLeadingAtStart = 0;
    int nLeadingInside = 0;
    int nTrailingInside = 0;
    int nTrailingAtEnd = 0;
    int nIdealWidth = 0;
    bool bRestsOnly = false;
    bool bVisible = true;
};

// One system of the page being fitted: its width and the bars a trial filling gives it.
struct PartScoreSystemFit
{
    int nWidth = 0;
    int nFirstBar = 0;
    int nBarCount = 0;
};

// Builds a part score from its main score: parts, staves and bars copied with the object ids of their
// originals (so an edit of either score is repeated in the other), the main score's settings, headers and
// footers, the part-score paper and fonts, the bars spread anew over systems and pages and the pages laid out
// vertically. Lives on the caller's stack for one build; the caller owns the target and discards it on
// failure. While a builder lives the layout force of the system filling is lowered, so part scores take more
// bars a system.
class PartScoreBuilder
{
public:
    PartScoreBuilder(CScScore* target, CScScore* source);
    ~PartScoreBuilder();
    PartScoreBuilder(const PartScoreBuilder&) = delete;
    PartScoreBuilder& operator=(const PartScoreBuilder&) = delete;

    // The part score of one part of the source, all its staves. False, for the caller to discard the target,
    // when a score is missing, the part is not the source's, or the source has no part, staff or bar.
    bool BuildPart(CScPart* part);
    // A part score of several parts (a user part score); false for a count below 1 or an index out of range.
    bool BuildParts(int count, const int* partIndexes);
    // The whole source on the target: every part, and every page with its systems and system staves as they
    // stand. Without bar contents only clefs, signatures and bar lines come over; with them but without
    // cloneNotes every bar object but the chords and rests does. False without a source, or when it has no bar,
    // part or staff.
    bool CopyWholeScore(bool fixColumnSymbols, bool barsWithoutContent, bool cloneNotes);

    // Page settings (paper and fonts of a part score).
    bool LoadPageSettings();
    void TakePageSettings(CScPartScore* partScore);
    void ApplyPageSettings();
    void NormalizeStaffConnections();
    const PartScorePageSettings& GetPageSettings() const { return m_pageSettings; }

    // Bars over systems and pages.
    void DistributeBars();
    void PrepareColumns();
    void PlaceTitleTexts();
    // The heading's lyricist, found by the title placing, at its distance from the left margin once the
    // part's systems and staff names are final.
    void PlaceLyricistText();
    // The page texts copied from the full score's first page at their places on the part's own paper.
    void PlacePageTexts();
    void MeasureColumns();
    void FreeColumnRecords();
    void InitSystemRecords(CScPage* page);
    void FreeSystemRecords();
    void FitPage(CScPage* page, int firstBar, int* lastBar);
    int FillSystems(CScPage* page, int firstBar, int* lastBar, int restPercent, int stretchPercent);
    int ChooseBreakBar(int lastBar);
    void MeasureBreakSilence(int barIndex, int* leading, int* trailing);
    void ApplySystemFit(CScPage* page, int restPercent);
    void ReflowLastPage(CScPage* page);
    bool IsShortPage(CScPage* page);
    // The measured columns, for the fitting steps and their tests.
    std::vector<PartScoreColumnWidths>& ColumnRecords() { return m_columns; }
    std::vector<PartScoreSystemFit>& SystemRecords() { return m_systems; }

    // Finishing.
    void FinishPages();
    void HideRepeatedTempoMarks();
    void CentreRehearsalMarks();
    void KeepCodasInColumns();
    void RemoveCutMultiLines();
    void ArrangeStaffSymbols();
    void LayoutPagesVertically();

private:
    bool SelectParts(const std::vector<char>& partMask);
    bool Run();
    bool CopyParts(bool barsWithoutContent, bool cloneNotes);
    void CopyColumns();
    void CopySettingsAndHeaders();
    void CollapseLayout();
    void CopyPageTexts(CScPage* target, CScPage* source);
    void CopyPage(CScPage* target, CScPage* source, bool keepStaffLayout);
    void CopySystem(CScSystem* target, CScSystem* source, bool keepStaffLayout);
    void SyncColumnSymbols();
    void RebindCrossStaffHeads();
    // The part places the marks of its chords anew for its own staves, which would lose the heights the user
    // gave them at their notes: each mark's distance from where the rules place it is measured on the fresh
    // copy, before the part's layout changes it, and given back after the marks are placed again.
    void MeasureMarkNudges();
    void ApplyMarkNudges();

    struct MarkNudge
    {
        QPointer<CScObject> mark;
        int distance; // model units; the copy keeps its staff's size through the part's layout
    };

    CScScore* m_pTarget;
    CScScore* m_pSource;
    int m_nPartCount = 0;
    int m_nStaffCount = 0;
    std::vector<char> m_partMask;
    std::vector<char> m_staffMask;
    std::vector<CScPart*> m_extractedParts;
    std::vector<PartScoreColumnWidths> m_columns;
    std::vector<PartScoreSystemFit> m_systems;
    PartScorePageSettings m_pageSettings;
    std::vector<MarkNudge> m_markNudges;
    QPointer<CScTextMsg> m_lyricist;
    int m_nLyricistMarginDistance = 0;
    // How far below the top margin the part's first system starts at least: as far as the full score's stood
    // below the heading page texts copied over; 0 without such texts.
    int m_nFirstSystemFloor = 0;
    // The page texts copied over, each with its place on the full score's page: the distance from the left
    // margin (side 0), the middle (1) or the right margin (2), and from the top or the bottom margin.
    struct PageTextPlace
    {
        QPointer<CScTextMsg> text;
        int nSide = 0;
        int nDistanceX = 0;
        bool bFromBottom = false;
        int nDistanceY = 0;
    };
    std::vector<PageTextPlace> m_pageTexts;
};

// Symbols of a system staff that may collide with its staff, in the order they are moved clear of it.
void CollectSystemStaffSymbols(CScSystemStaff* systemStaff, std::vector<CScObject*>* out);
// Moves each collected symbol off what is already there, the shorter way, one staff space clear.
void ArrangeSystemStaffSymbols(CScSystemStaff* systemStaff);
// Vertical page layout of a part score: every system on the first page, gaps from what the music reaches,
// then pages split by height, an overfull page giving back part of its gaps.
void MergePagesIntoFirst(CScScore* score);
void SetGapsFromCollisions(CScPage* page);
void SplitPagesByHeight(CScScore* score);
CScSystem* FindLastFittingSystem(CScPage* page);
void CompressPageGaps(CScPage* page);
// The system editor's repair after it copied bar contents back into its working copy.
void SyncColumnSymbols(CScScore* source, CScScore* target);
void RemoveRepeatedTempoMarks(CScScore* score);
