/*
 * Decides by place and spelling which recognised texts the staves keep, then completes the top
 * staves with chord names from the symbol list. InterpretChordTexts drives it: one rectangle per
 * system is built first, the filter marks and compacts each staff's texts against them, and the
 * collected names are then merged in or appended. Staff texts hold staff rows and columns, while
 * bars, symbols and areas are in page pixels, so positions are converted before every comparison.
 * The passes share the result tree's text arrays, which they change in place.
 */
#include "recognition/engine/aiengine/ChordTextAreas.h"

#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/aiengine/InterpretPassSupport.h"
#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"

#include <QLoggingCategory>

#include <climits>
#include <cstring>
#include <vector>

Q_LOGGING_CATEGORY(lcEngineChordTexts, "cantivo.engine.chordtexts")

using namespace interpretpass;

namespace {

// Written over a text's nAbot, so the row is lost once a text is marked; CompactTexts has to run
// before anything reads that row again.
constexpr int kRemovedText = INT_MAX;
// Characters copied at most when a reading is replaced; with the terminator, szText needs 101
// places.
constexpr int kStaffTextMax = 100;


// The plain character rule of a chord name: a letter A to G, then 1 to 14 characters that chord
// names use (lower-case letters, digits, "#/()+-" and the letters A to G of a bass note). "C" alone
// is too short to tell from a word.
bool IsChordName(const char* psz)
{
    if (!psz || psz[0] < 'A' || psz[0] > 'G')
        return false;
    const size_t n = std::strlen(psz);
    if (n < 2 || n > 15)
        return false;
    for (size_t i = 1; i < n; ++i) {
        const char c = psz[i];
        // "F#m7" and "Bb/D" pass, "G 7" fails at the space. strchr would also match a terminating
        // zero, but the loop stops before it.
        const bool bOk = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("#/()+-", c) != nullptr ||
                         (c >= 'A' && c <= 'G');
        if (!bOk)
            return false;
    }
    return true;
}

bool Inside(const EngineRect& area, const EngineRect& rect)
{
    return rect.left >= area.left && rect.right <= area.right && rect.top >= area.top && rect.bottom <= area.bottom;
}

std::vector<EngineRect> BuildChordAreas()
{
    const int nSystems = InterpretSystemCount();
    // Each area starts inside out, so the first bar's edges replace all four values. A system
    // without a top-staff bar keeps it that way and holds no rectangle, which leaves its texts to
    // the spelling test.
    std::vector<EngineRect> areas(static_cast<size_t>(nSystems), EngineRect{GetPageWidth(), GetPageHeight(), 0, 0});
    for (int i = 0; i < gnBarRectNum; ++i) {
        const BarRect& entry = gpstBarRect[i];
        if (entry.nStaff != 0 || entry.nSystem < 0 || entry.nSystem >= nSystems)
            continue;
        EngineRect& area = areas[static_cast<size_t>(entry.nSystem)];
        area.left = MinInt(area.left, entry.nX1);
        area.top = MinInt(area.top, entry.nY1);
        area.right = MaxInt(area.right, entry.nX2);
        area.bottom = MaxInt(area.bottom, entry.nY2);
    }
    // The band ends at the first staff line inside it: the top line of the system's top staff.
    for (EngineRect& area : areas) {
        // Both ends of the line must lie strictly within the band, and the first match in table
        // order ends the search. With a band from 100 to 400 and a line from 220 to 223, the
        // bottom becomes 220.
        for (int i = 0; i < gnStaffLineSegNum; ++i) {
            const StaffLineSeg& seg = gpstStaffLineSeg[i];
            if (seg.nLeftY > area.top && seg.nLeftY < area.bottom && seg.nRightY > area.top &&
                seg.nRightY < area.bottom) {
                area.bottom = seg.nLeftY;
                break;
            }
        }
    }
    return areas;
}

// Drops the marked texts of a staff, keeping the order of the rest.
void CompactTexts(SEMStaff* pStaff)
{
    // Copying in place works because nKept never passes i, so no unread text is overwritten.
    int nKept = 0;
    for (int i = 0; i < pStaff->nTextCount; ++i)
        if (pStaff->pTexts[i].nAbot != kRemovedText)
            pStaff->pTexts[nKept++] = pStaff->pTexts[i];
    qCDebug(lcEngineChordTexts) << "[ChordText] FilterOriginalChordArea: kept" << nKept << "of" << pStaff->nTextCount
                               << "stave texts (chord-area overlap filter)";
    pStaff->nTextCount = nKept;
}

void FilterOriginalChordArea(const std::vector<EngineRect>& areas)
{
    for (int s = 0; s < InterpretSystemCount(); ++s) {
        for (int k = 0; k < InterpretStaffCount(s); ++k) {
            SEMStaff* pStaff = InterpretStaff(s, k);
            if (!pStaff || !pStaff->pTexts || pStaff->nTextCount <= 0)
                continue;
            bool bMarked = false;
            // What survives here reads like a chord name, so the area test below can remove
            // nothing more from a lower staff.
            if (k > 0) {
                // Below the top staff only chord names are believed.
                int nKept = 0;
                for (int i = 0; i < pStaff->nTextCount; ++i) {
                    SEMText& text = pStaff->pTexts[i];
                    if (IsChordName(text.szText)) {
                        ++nKept;
                        qCDebug(lcEngineChordTexts) << "[ChordText] kept non-top chord text:" << text.szText << "sys=" << s
                                                   << "stave=" << k;
                    } else {
                        text.nAbot = kRemovedText;
                        bMarked = true;
                    }
                }
                if (nKept > 0)
                    qCDebug(lcEngineChordTexts) << "[ChordText] FilterOriginalChordArea: non-top stave" << k << "kept"
                                               << nKept << "chord text(s), dropped" << pStaff->nTextCount - nKept;
            }
            for (int i = 0; i < pStaff->nTextCount; ++i) {
                SEMText& text = pStaff->pTexts[i];
                // A marked text holds INT_MAX instead of a row and must not reach the conversion
                // below.
                if (text.nAbot == kRemovedText)
                    continue;
                // A text stores only its bottom row, so its box is given a height of 1.5 staff
                // spaces. With a space of 20 pixels and an area starting at 100, a text with its
                // bottom at 125 reaches up to 95 and counts as outside.
                const int nBottom = StaffRowToPageY(s, k, text.nAbot, text.nC0);
                const EngineRect rect{StaffColumnToPageX(s, k, text.nC0), nBottom - ScaleByStaffSpace(150),
                                      StaffColumnToPageX(s, k, text.nC1), nBottom};
                if (!IsOutsideChordAreas(areas, rect))
                    continue;
                if (IsChordName(text.szText)) {
                    qCDebug(lcEngineChordTexts) << "[ChordText] chord-area text kept:" << text.szText;
                    continue;
                }
                text.nAbot = kRemovedText;
                bMarked = true;
            }
            if (bMarked)
                CompactTexts(pStaff);
        }
    }
}

struct ChordNameCopy
{
    EngineRect rect;
    const char* pszText; // the recognised-symbol list's own text, which outlives the pass
};

std::vector<ChordNameCopy> CollectChordTexts(const std::vector<EngineRect>& areas)
{
    std::vector<ChordNameCopy> names;
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        const EngineRect rect{entry.nX1, entry.nY1, entry.nX2, entry.nY2};
        // The null test matters later: AddChordName takes the length of this text unchecked.
        if (entry.nType == kRecogChordName && entry.pText && !IsOutsideChordAreas(areas, rect))
            names.push_back(ChordNameCopy{rect, entry.pText});
    }
    return names;
}

void AddChordName(const ChordNameCopy& name)
{
    StaffRef ref{0, 0};
    int nBar = 0;
    if (!LocateSymbol(name.rect, &ref.nSystem, &ref.nStaff, &nBar) || ref.nStaff != 0)
        return;
    SEMStaff* pStaff = InterpretStaff(ref.nSystem, 0);
    if (!pStaff)
        return;
    const size_t nLength = std::strlen(name.pszText);
    // Only the columns are compared, not the height, and touching edges count. The first text that
    // meets the name settles it: "Am7" replaces "Am", an equal or shorter name is dropped, and the
    // text keeps its old position. Names added earlier in the pass are compared too, so a symbol
    // listed twice gives one text.
    for (int i = 0; pStaff->pTexts && i < pStaff->nTextCount; ++i) {
        SEMText& text = pStaff->pTexts[i];
        const int nLeft = StaffColumnToPageX(ref.nSystem, 0, text.nC0);
        const int nRight = StaffColumnToPageX(ref.nSystem, 0, text.nC1);
        if (nLeft <= name.rect.right && name.rect.left <= nRight) {
            // The longer reading of the same place wins.
            if (nLength > std::strlen(text.szText)) {
                const size_t n = nLength < kStaffTextMax ? nLength : kStaffTextMax;
                std::memcpy(text.szText, name.pszText, n);
                text.szText[n] = '\0';
            }
            return;
        }
    }
    PushStaffText(pStaff, PageYToStaffRow(ref, name.rect.bottom, name.rect.left),
                  PageXToStaffColumn(ref, name.rect.left), PageXToStaffColumn(ref, name.rect.right),
                  2 * (name.rect.bottom - name.rect.top), 1, name.pszText);
}

} // namespace

bool IsOutsideChordAreas(const std::vector<EngineRect>& areas, const EngineRect& rect)
{
    // With no areas at all, every rectangle is outside.
    for (const EngineRect& area : areas)
        if (Inside(area, rect))
            return false;
    return true;
}

void InterpretChordTexts()
{
    const std::vector<EngineRect> areas = BuildChordAreas();
    // Filtering has to come first: AddChordName compares columns only, so a longer word due for
    // removal could otherwise absorb a chord name above it and then take it along.
    FilterOriginalChordArea(areas);
    for (const ChordNameCopy& name : CollectChordTexts(areas))
        AddChordName(name);
}
