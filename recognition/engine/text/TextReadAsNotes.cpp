/*
 * Deletes note heads whose source ink lies inside a word of the page's text lines. Each head is
 * traced back by rebuilding the head that a pair of nearby components would give and comparing it
 * exactly; the box found is then tested against the words. The components, the head lines and the
 * text lines must all be filled before RemoveTextReadAsNotes runs, since an empty table leaves
 * every head in place.
 */
#include "recognition/engine/text/TextReadAsNotes.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <QLoggingCategory>

#include <climits>
#include <cstdlib>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcEngineText)

thread_local HeadSourceComponents gClass6Components;

namespace {

// Edges may coincide: a rectangle equal to the word's box counts as inside.
bool Contains(const TextWord& word, const HeadSourceRect& r)
{
    return r.nLeft >= word.nLeft && r.nRight <= word.nRight && r.nTop >= word.nTop &&
           r.nBottom <= word.nBottom;
}

} // namespace

// Columns between the two boxes in either order, 0 when they touch or overlap: a right edge at 10
// and a left edge at 14 give 4.
int BoxHorizontalGap(const ComponentBox& a, const ComponentBox& b)
{
    int g = MaxInt(b.nLeft - a.nRight, a.nLeft - b.nRight);
    return g > 0 ? g : 0;
}

int BoxVerticalGap(const ComponentBox& a, const ComponentBox& b)
{
    int g = MaxInt(b.nTop - a.nBottom, a.nTop - b.nBottom);
    return g > 0 ? g : 0;
}

// Returns the box of the first component pair that reproduces the head. An invalid head index or
// no matching pair gives a rectangle with bNull set.
HeadSourceRect FindHeadComponentRect(int nHead)
{
    HeadSourceRect result{0, 0, -1, -1, true};
    if (nHead < 0 || nHead >= GetNoteCount())
        return result;
    NoteHeadInfo info;
    GetNoteInfo(&info, nHead);
    int nHeadLeft = GetNoteLeft(nHead);
    int nHeadRight = GetNoteRight(nHead);
    const HeadSourceComponents& comps = gClass6Components;
    for (int i = 0; i < comps.nCount && result.bNull; ++i) {
        for (int j = i + 1; j < comps.nCount && result.bNull; ++j) {
            const ComponentBox& a = comps.pBoxes[i];
            const ComponentBox& b = comps.pBoxes[j];
            if (BoxHorizontalGap(a, b) > ScaleByStaffSpace(70) ||
                BoxVerticalGap(a, b) > ScaleByStaffSpace(30))
                continue;
            int l = MinInt(a.nLeft, b.nLeft);
            int r = MaxInt(a.nRight, b.nRight);
            int c = (l + r) / 2;
            // The row comes from the first box of the pair alone, while the columns span both; on
            // a match the first box alone is returned too.
            int nCentreRow = (a.nTop + a.nBottom) / 2;
            int nBest = -1;
            long long nBestDistance = LLONG_MAX;
            for (int k = 0; k < gHeadSearch.nLineNum; ++k) {
                long long d =
                    std::llabs(static_cast<long long>(GetHeadLineY(gHeadSearch.pstLines[k], c)) - nCentreRow);
                // With equal distances the earlier line stays chosen.
                if (d < nBestDistance) {
                    nBestDistance = d;
                    nBest = k;
                }
            }
            if (nBest < 0)
                continue;
            const HeadPositionLine& line = gHeadSearch.pstLines[nBest];
            if (l < line.nLeft || r >= line.nRight) // the line's right end is the column after it
                continue;
            // Columns, row, staff and step must all agree exactly, so a head that was moved after
            // the search is no longer traced.
            if (nHeadLeft == l && nHeadRight == r && info.nRow == GetHeadLineY(line, c) &&
                info.nStaff == line.nStaff && info.nStep == line.nStep)
                result = HeadSourceRect{a.nLeft, a.nTop, a.nRight, a.nBottom, false};
        }
    }
    return result;
}

void RemoveTextReadAsNotes()
{
    // The index advances only when the head stays; after a removal the same index is examined
    // again, as it then names another head.
    for (int n = 0; n < GetNoteCount();) {
        HeadSourceRect rect = FindHeadComponentRect(n);
        bool bRemoved = false;
        for (int l = 0; !rect.bNull && !bRemoved && l < gTextLines.nLineNum && gTextLines.pstLines; ++l) {
            const TextLine& line = gTextLines.pstLines[l];
            for (int w = 0; w < line.nWordNum && line.pstWord; ++w) {
                const TextWord& word = line.pstWord[w];
                // Words emptied by DeleteTextLineWord keep their box but no longer delete heads.
                if (!word.szText[0] || !Contains(word, rect))
                    continue;
                qCDebug(lcEngineText).noquote()
                    << "It is likely that the text: " + QString::fromLatin1(word.szText) +
                           " was recognized as a note. This note will be deleted!";
                RemoveNoteHeadAt(n);
                bRemoved = true;
                break;
            }
        }
        if (!bRemoved)
            ++n;
    }
}

void FreeHeadSourceTables()
{
    EngineFree(&gClass6Components.pBoxes);
    gClass6Components.nCount = 0;
}
