/*
 * Turns hairpin candidates and recognised dynamic words into dynamics entries on the interpreted
 * staves. Both passes describe a mark as a DynamicCandidate in page pixels, pick a staff for it,
 * and drop it when that staff or a neighbouring one already has a dynamic or a chord in its place.
 * What survives is converted to staff units and appended. An appended entry counts in later tests,
 * so of two marks at one spot the first stored wins, within a pass and between passes. The bar,
 * staff-line and symbol tables must be filled beforehand.
 */
#include "recognition/engine/aiengine/DynamicsPasses.h"

#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/segments/Segmentation.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace interpretpass;

namespace {

// The position is part of the result: DynamicCodeOfWord returns index + 2, so "ppp" gives 2, "mf"
// 6 and "pppp" 18. A new word goes at the end, or the codes after it shift.
constexpr const char* kDynamicWords[] = {"ppp", "pp", "p",  "mp", "mf",  "f",    "ff",  "fff",   "ffff",
                                         "fp",  "sf", "fz", "sfz", "sffz", "sfp", "sfpp", "pppp"};

// A staff that does not exist refuses nothing, so callers check separately that the target staff
// is there.
bool StaffRefusesCandidate(StaffRef ref, const DynamicCandidate& candidate)
{
    const SEMStaff* pStaff = InterpretStaff(ref.nSystem, ref.nStaff);
    return pStaff && (StaffHasNearDynamic(ref, *pStaff, candidate) || StaffHasChordAt(ref, *pStaff, candidate));
}

// Converts the candidate to staff units and appends it to the staff's dynamics.
void StoreDynamic(StaffRef ref, const DynamicCandidate& candidate)
{
    SEMStaff* pStaff = InterpretStaff(ref.nSystem, ref.nStaff);
    if (!pStaff)
        return;
    SEMDynamic dynamic{};
    dynamic.nType = candidate.nType;
    dynamic.nC0 = PageXToStaffColumn(ref, candidate.nLeft);
    dynamic.nC1 = PageXToStaffColumn(ref, candidate.nRight);
    dynamic.nC = PageXToStaffColumn(ref, candidate.nCentreX);
    dynamic.nR = PageYToStaffRow(ref, candidate.nCentreY, candidate.nCentreX);
    // The append writes at index nDynamicCount, so the growth has to come first.
    GrowDynamics(pStaff);
    pStaff->pDynamics[pStaff->nDynamicCount++] = dynamic;
}

struct WedgePlacement
{
    DynamicCandidate candidate;
    // Index into gpstBarRect, valid only while that table stays unchanged.
    int nBarEntry;
};

// The hairpin candidates that lie below the bottom line of some staff, with that staff's first bar
// entry: the first bar-table entry whose staff's bottom line the candidate's top is at or below and
// whose rectangle reaches down to the candidate's bottom.
std::vector<WedgePlacement> CollectWedgeDynamics()
{
    std::vector<WedgePlacement> placements;
    for (int i = 0; i < gnHairpinCandidateNum; ++i) {
        const HairpinCandidate& hairpin = gpstHairpinCandidate[i];
        if (hairpin.nKind == 99)
            continue;
        int nPageStaff = 0;
        int nFound = -1;
        int nLineY = 0;
        for (int e = 0; e < gnBarRectNum; ++e) {
            const BarRect& entry = gpstBarRect[e];
            // The page-wide staff number goes up whenever system or staff changes between adjacent
            // entries: (0,0), (0,0), (0,1), (1,0) count as 0, 0, 1, 2. This needs the entries of
            // one staff to stand together, in page order.
            if (e > 0 && (entry.nSystem != gpstBarRect[e - 1].nSystem || entry.nStaff != gpstBarRect[e - 1].nStaff))
                ++nPageStaff;
            if (nPageStaff >= GetStaffCount())
                break;
            const int y = GetStaffLineY(nPageStaff, 4, entry.nX1);
            // Columns are not compared, so the entry found need not be the bar above the hairpin;
            // later steps take only its system and staff.
            if (hairpin.nTop >= y && entry.nY2 >= hairpin.nBottom) {
                nFound = e;
                nLineY = y;
                break;
            }
        }
        // A hairpin starting more than five spaces below the bottom line is dropped.
        if (nFound < 0 || hairpin.nTop - nLineY > ScaleByStaffSpace(500))
            continue;
        const DynamicCandidate candidate{hairpin.nKind, (hairpin.nTop + hairpin.nBottom) / 2,
                                         (hairpin.nLeft + hairpin.nRight) / 2, hairpin.nLeft, hairpin.nRight};
        placements.push_back(WedgePlacement{candidate, nFound});
    }
    return placements;
}

void AddWedgeDynamics(const std::vector<WedgePlacement>& placements)
{
    for (const WedgePlacement& placement : placements) {
        const BarRect& entry = gpstBarRect[placement.nBarEntry];
        const StaffRef own{entry.nSystem, entry.nStaff};
        if (!InterpretStaff(own.nSystem, own.nStaff))
            continue;
        // The page's first staff is its own neighbour above, and the last staff's neighbour below is
        // the staff above it.
        StaffRef above = own;
        PreviousPageStaff(own, &above);
        StaffRef below = above;
        NextPageStaff(own, &below);
        if (StaffRefusesCandidate(own, placement.candidate) || StaffRefusesCandidate(above, placement.candidate) ||
            StaffRefusesCandidate(below, placement.candidate))
            continue;
        StoreDynamic(own, placement.candidate);
    }
}

// Crossed by a staff line: some line's left end lies inside the word's height, or the word's top
// lies between the two ends of a line.
bool CrossedByStaffLine(const RecogSymbol& entry)
{
    // With a line from row 100 at its left end to 106 at its right, a word over rows 98 to 120
    // meets the first test and one starting at 103 the second. A level line can meet only the
    // first. Columns play no part.
    for (int i = 0; i < gnStaffLineSegNum; ++i) {
        const StaffLineSeg& seg = gpstStaffLineSeg[i];
        if (entry.nY1 < seg.nLeftY && seg.nLeftY < entry.nY2)
            return true;
        const int nHigh = MinInt(seg.nLeftY, seg.nRightY);
        const int nLow = MaxInt(seg.nLeftY, seg.nRightY);
        if (nHigh < entry.nY1 && entry.nY1 < nLow)
            return true;
    }
    return false;
}

std::string LowerAscii(const char* psz)
{
    std::string s(psz ? psz : "");
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

// Matches whole words in lower case only; null and unlisted words give kUnknownDynamicWord.
int DynamicCodeOfWord(const char* pszLowerCase)
{
    if (!pszLowerCase)
        return kUnknownDynamicWord;
    for (int i = 0; i < static_cast<int>(sizeof kDynamicWords / sizeof kDynamicWords[0]); ++i)
        if (std::strcmp(kDynamicWords[i], pszLowerCase) == 0)
            return i + 2;
    return kUnknownDynamicWord;
}

// Compares centres in page pixels, because the candidate is also held against neighbouring staves
// with their own units. Both distances must be under one space; the kind of dynamic does not
// matter.
bool StaffHasNearDynamic(StaffRef ref, const SEMStaff& staff, const DynamicCandidate& candidate)
{
    const int d = ScaleByStaffSpace(100);
    for (int i = 0; staff.pDynamics && i < staff.nDynamicCount; ++i) {
        const SEMDynamic& dynamic = staff.pDynamics[i];
        const int x = StaffColumnToPageX(ref.nSystem, ref.nStaff, dynamic.nC);
        const int y = StaffRowToPageY(ref.nSystem, ref.nStaff, dynamic.nR, dynamic.nC);
        if (std::abs(x - candidate.nCentreX) < d && std::abs(y - candidate.nCentreY) < d)
            return true;
    }
    return false;
}

bool StaffHasChordAt(StaffRef ref, const SEMStaff& staff, const DynamicCandidate& candidate)
{
    const int d = ScaleByStaffSpace(60);
    for (int b = 0; staff.pBars && b < staff.nBarCount; ++b) {
        const SEMBar& bar = staff.pBars[b];
        for (int m = 0; bar.pMsgs && m < bar.nMsgCount; ++m) {
            if (bar.pMsgs[m].nType != kMsgChord)
                continue;
            const EngineRect r = ChordPageRect(ref.nSystem, ref.nStaff, bar.pMsgs[m].payload.chord);
            if (r.right <= r.left || r.bottom <= r.top)
                continue; // the empty box meets nothing
            // Touching edges count as meeting. Vertically only a band of 0.6 spaces around the
            // candidate's centre is tested, not its full height: with d = 12 and a centre at 300,
            // a chord ending at row 288 refuses it, one ending at 287 does not.
            if (r.right >= candidate.nLeft && candidate.nRight >= r.left && r.top <= candidate.nCentreY + d &&
                r.bottom >= candidate.nCentreY - d)
                return true;
        }
    }
    return false;
}

void InterpretWedges()
{
    AddWedgeDynamics(CollectWedgeDynamics());
}

void InterpretDynamicWords()
{
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogDynamics || CrossedByStaffLine(entry))
            continue;
        const std::string text = LowerAscii(entry.pText);
        // An unlisted word is not skipped; it goes on with kUnknownDynamicWord as its type.
        DynamicCandidate candidate{DynamicCodeOfWord(text.c_str()), (entry.nY1 + entry.nY2) / 2,
                                   (entry.nX1 + entry.nX2) / 2, entry.nX1, entry.nX2};
        StaffRef own{0, 0};
        int nBar = 0;
        if (!LocateSymbol(EngineRect{entry.nX1, entry.nY1, entry.nX2, entry.nY2}, &own.nSystem, &own.nStaff, &nBar))
            continue;
        // A word just above a lower staff's bars belongs to the staff above it.
        const int e = FindBarEntry(own.nSystem, own.nStaff, nBar);
        // The test against 65535 must precede the table access. With a bar top at 400, a word
        // ending at 390 moves up one staff and one ending at 400 stays; staff 0 never moves, so
        // the word keeps its system.
        if (own.nStaff > 0 && e != 65535 && entry.nY2 < gpstBarRect[e].nY1)
            own.nStaff -= 1;
        if (!InterpretStaff(own.nSystem, own.nStaff))
            continue;
        StaffRef neighbour{0, 0};
        if (StaffRefusesCandidate(own, candidate) ||
            (PreviousPageStaff(own, &neighbour) && StaffRefusesCandidate(neighbour, candidate)) ||
            (NextPageStaff(own, &neighbour) && StaffRefusesCandidate(neighbour, candidate)))
            continue;
        // Only stored words get this far, so a refused word keeps its pieces.
        StoreDynamic(own, candidate);
        // The word's pieces are accounted for: the classifier must not read them again.
        if (gpSemPageSymbols && gpSemPageSymbols->nPieceCount > 0)
            RemovePiecesCrossingRow(entry.nX1, entry.nX2, candidate.nCentreY);
    }
}
