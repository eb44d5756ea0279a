// Octave lines printed as a figure with a dashed line to a hook ("8- - - -┐"): the reader sees the figure as
// a digit and the dashes as specks, none of them a symbol of the tree, so the line is found from the pieces'
// boxes and made once the bars' times are settled.

#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/DiagLog.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

struct Box
{
    int left, top, right, bottom; // page-image pixels, right and bottom exclusive
    int Middle() const { return (top + bottom) / 2; }
    int Height() const { return bottom - top; }
    int Width() const { return right - left; }
};

Box BoxOf(const SemBitmapPiece& piece)
{
    return {piece.x, piece.y, piece.x + piece.image.GetWidth(), piece.y + piece.image.GetHeight()};
}

// A dash of a dashed line: a stroke of the line's thickness, shorter than a staff space and a half.
bool IsDash(const Box& b, int space)
{
    return b.Height() <= std::max(3, space / 4) && b.Width() >= std::max(2, space / 5) && b.Width() <= 3 * space / 2;
}

// A figure of the octave sign: a digit's size, taller than a letter of the words printed beside a staff.
bool IsFigure(const Box& b, int space)
{
    return b.Height() >= 5 * space / 4 && b.Height() <= 5 * space / 2 && b.Width() >= space / 3 &&
           b.Width() <= 3 * space / 2;
}

// The chords and rests of a bar in child order, graces left out.
QList<CScBaseNote*> TimedNotes(CScBar* bar)
{
    QList<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && !note->IsGrace())
            notes.append(note);
    }
    return notes;
}

} // namespace

void CLoadSem::FindDashedOctaveLines()
{
    m_octaveLines.clear();
    const SEMPage* page = EnginePage();
    const int space = page && page->nSpacing > 0 ? page->nSpacing / 1024 : 0;
    if (space < 4)
        return;
    QVector<Box> boxes;
    boxes.reserve(m_pieces.size());
    for (const SemBitmapPiece& piece : qAsConst(m_pieces))
        boxes.append(BoxOf(piece));
    // The dashes by their left edge, for the walk along a line.
    QVector<int> dashes;
    for (int i = 0; i < boxes.size(); ++i) {
        if (IsDash(boxes[i], space))
            dashes.append(i);
    }
    if (dashes.size() < 3)
        return;
    std::sort(dashes.begin(), dashes.end(), [&](int a, int b) { return boxes[a].left < boxes[b].left; });
    const int reach = 3 * space / 2; // the widest gap of a dashed line, and of its figure to the first dash
    QVector<int> used;
    for (int f = 0; f < boxes.size(); ++f) {
        if (!IsFigure(boxes[f], space) || used.contains(f))
            continue;
        Box sign = boxes[f];
        QVector<int> taken{f};
        // A second digit close right of the first, of its height: "15".
        for (int g = 0; g < boxes.size(); ++g) {
            const Box& b = boxes[g];
            if (g != f && IsFigure(b, space) && b.left >= sign.right && b.left - sign.right <= space / 2 &&
                std::abs(b.Middle() - sign.Middle()) <= space / 2) {
                sign.right = b.right;
                taken.append(g);
                break;
            }
        }
        // The dashes: the first within reach right of the figure, level with its body; each next within reach
        // of the one before, level with it.
        QVector<int> row;
        int rowMiddle = 0;
        int right = sign.right;
        for (int d : qAsConst(dashes)) {
            const Box& b = boxes[d];
            if (b.left < right || used.contains(d))
                continue;
            if (b.left - right > reach)
                break;
            if (row.isEmpty() ? (b.Middle() < sign.top || b.Middle() > sign.bottom)
                              : std::abs(b.Middle() - rowMiddle) > std::max(2, space / 8))
                continue;
            // The row follows its last dash: on a page scanned askew it climbs or falls along its length.
            rowMiddle = b.Middle();
            row.append(d);
            right = b.right;
        }
        if (row.size() < 3)
            continue;
        // The hook: a short stroke from the row's end, down where the line stands over the notes, up under
        // them. Merged with the last dash, or a piece of its own right of it.
        int hook = -1;
        bool down = true;
        for (int h = 0; h < boxes.size() && hook < 0; ++h) {
            const Box& b = boxes[h];
            if (taken.contains(h) || used.contains(h) || b.Height() < space / 3 || b.Height() > 3 * space ||
                b.Width() > 3 * space / 2 || b.left < boxes[row.back()].left || b.left - right > reach)
                continue;
            const int slack = std::max(2, space / 6);
            if (std::abs(b.top - rowMiddle) <= slack) {
                hook = h;
                down = true;
            } else if (std::abs(b.bottom - rowMiddle) <= slack) {
                hook = h;
                down = false;
            }
        }
        if (hook < 0)
            continue;
        const Box& end = boxes[hook];
        // The line in the bars it covers.
        int y = sign.top;
        int x = sign.left;
        MapFromSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        QPoint found;
        CScBar* bar = FindBarAtPixel(QPoint(x, y), &found, false);
        if (!bar)
            continue;
        int endY = rowMiddle;
        int endX = end.right;
        MapFromSourceImage(&endY, &endX, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        const int length = PixelToModel(endX - x);
        PendingOctaveLine line;
        line.bar = bar;
        line.startX = GetBarOrigin(bar).x() + found.x();
        line.endX = line.startX + length;
        line.y = found.y();
        const bool fifteen = taken.size() > 1;
        line.kind = down ? (fifteen ? 4 : 0) : (fifteen ? 5 : 1);
        m_octaveLines.append(line);
        used << taken << row << hook;
        DiagLogWrite(QStringLiteral("octave line: figure at %1,%2, %3 dashes to %4, kind %5")
                    .arg(sign.left)
                    .arg(sign.top)
                    .arg(row.size())
                    .arg(end.right)
                    .arg(line.kind));
    }
    // Its pieces are the line's, not letters for the text reader.
    std::sort(used.begin(), used.end(), std::greater<int>());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (int index : qAsConst(used))
        RemoveBitmapPieceRemapped(index, {&m_TextPieces});
}

void CLoadSem::MakeDashedOctaveLines()
{
    for (const PendingOctaveLine& pending : qAsConst(m_octaveLines)) {
        CScBar* bar = pending.bar;
        // The line covers the chords from its figure's left edge (less a staff space: a head may start left
        // of the figure) to its hook, and ends where the last of them ends.
        const int slack = bar->GetLineSpace();
        CScBar* startBar = nullptr;
        int startTime = INT_MAX;
        CScBar* endBar = nullptr;
        int endTime = 0;
        for (CScBar* b = bar; b && b->GetSuperSystemStaff() == bar->GetSuperSystemStaff(); b = b->GetNextBar()) {
            const int origin = GetBarOrigin(b).x();
            if (origin > pending.endX)
                break;
            for (CScBaseNote* note : TimedNotes(b)) {
                const int x = origin + note->GetPosX();
                if (x + slack < pending.startX || x > pending.endX)
                    continue;
                const int time = std::max(0, note->GetTimePosition());
                if (!startBar)
                    startBar = b;
                if (startBar == b)
                    startTime = std::min(startTime, time);
                if (endBar != b)
                    endTime = 0;
                endBar = b;
                endTime = std::max(endTime, time + note->GetDuration(true));
            }
        }
        if (!startBar || !endBar)
            continue;
        // A chord right of the hook that starts before the last one covered has ended (a bar's times need
        // not follow the durations read) ends the line at its start: the line leaves it out.
        int lastStart = 0;
        const int endOrigin = GetBarOrigin(endBar).x();
        for (CScBaseNote* note : TimedNotes(endBar)) {
            const int x = endOrigin + note->GetPosX();
            if (x + slack >= pending.startX && x <= pending.endX)
                lastStart = std::max(lastStart, std::max(0, note->GetTimePosition()));
        }
        for (CScBaseNote* note : TimedNotes(endBar)) {
            const int time = std::max(0, note->GetTimePosition());
            if (endOrigin + note->GetPosX() > pending.endX && time > lastStart)
                endTime = std::min(endTime, time);
        }
        auto* line = new CSc8VABMsg(startBar);
        line->SetKind(static_cast<unsigned char>(pending.kind));
        line->SetStickHeight(static_cast<short>(startBar->GetLineSpace() * (CSc8VABMsg::IsBelowKind(pending.kind) ? -2 : 2)));
        line->SetPosX(pending.startX - GetBarOrigin(startBar).x());
        line->SetPosY(pending.y);
        line->SetTimePosition(startTime);
        line->SetInterBarNum(endBar->GetBarNo() - startBar->GetBarNo());
        line->SetEndTimeSlice(std::min(endTime, 32767));
        line->SetEndPosYInBar(endBar, pending.y);
        startBar->AddSubObject(line);
        line->CreateAliases(false);
    }
    m_octaveLines.clear();
}
