// Classified letters and digits: chord roots, small technique texts, "D.C." and "D.S.", boxed rehearsal
// letters and numbers, and fingerings on the nearest note. A class without an outcome is refused, so the
// piece stays for the text reader.

#include "recognition/builder/CLoadSem.h"

#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <cstdlib>

namespace {

// Classified glyph pieces become score objects here, chosen by numeric class. AddLetterPiece and
// AddDigitPiece find the bar at the piece's pixel, take its corner relative to that bar, and pick
// a helper by class range. The helpers add text to a bar or put marks on a bar's guide column,
// first moving to a lower staff or the next bar where the ink belongs there. The returned bool
// tells the caller whether the piece is used up; refusals for a missing bar, column or note come
// before anything is added.
void AddTechniqueText(CScBar* bar, int size, unsigned char style, const char* text, int x, int y)
{
    auto* expression = new CScExpressionMsg(bar);
    expression->SetPosX(x);
    expression->SetPosY(y);
    expression->SetFontName(CLoadSem::TextFontFamily());
    expression->SetFontSize(size);
    expression->SetFontStyle(style);
    // Null or empty text leaves the text unset, but the expression is still added to the bar.
    if (text && *text)
        expression->SetText(CMString(QString::fromLatin1(text)));
    bar->AddSubObject(expression);
}

// Fails without a guide column, or when AddToColumn gives back null. The label is what is printed,
// while the kind carries the jump's meaning, so the two must agree.
bool AddJumpMark(CScBar* bar, const char* label, unsigned char kind)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return false;
    CScCodaMsg mark(column);
    mark.SetFontName(CLoadSem::TextFontFamily());
    mark.SetFontSize(16);
    mark.SetFontStyle(0);
    mark.SetSymbolBased(false);
    mark.SetSymbolKind(0);
    mark.SetRelatived(false);
    mark.SetUnDrawed(false);
    mark.SetLabelStr(CMString(QString::fromLatin1(label)));
    mark.SetCodaKind(kind);
    return mark.AddToColumn(bar) != nullptr;
}

// From the first bar on, the first of its system staff whose page x lies within the width of the corner's
// page x; the corner is then re-expressed against it. A staff's bars run on through the later systems, whose
// bars may start as near: none of them is the staff below.
CScBar* BarWithin(CScBar* from, CScBar* found, int width, int* pX, int* pY)
{
    const CMPoint origin = CLoadSem::GetBarOrigin(found);
    CScSystemStaff* staff = from->GetSuperSystemStaff();
    for (CScBar* bar = from; bar && bar->GetSuperSystemStaff() == staff; bar = bar->GetNextBar()) {
        const CMPoint at = CLoadSem::GetBarOrigin(bar);
        // Both sides are page positions. With the found bar at 100, *pX 50, this bar at 140 and a
        // width of 20, the distance is 10, so the bar matches and *pX becomes 10. When no bar
        // matches, *pX and *pY stay as they were.
        if (std::abs(*pX + origin.x() - at.x()) <= width) {
            *pX += origin.x() - at.x();
            if (pY)
                *pY += origin.y() - at.y();
            return bar;
        }
    }
    return nullptr;
}

// Ink below this staff has no staff under it on the page to belong to. Hidden staves don't count,
// and a bar without a system gives false.
bool IsLastStaffOfLastSystem(CScBar* bar)
{
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    return system && bar->GetSuperSystemStaff() == system->GetLastVisibleSystemStaff() &&
           !system->GetNextSystemInPage();
}

// Takes n as a position in the sequence, from 1; the numbers flag tells figures from letters. Of y
// only the sign matters, as it picks the system.
bool AddRehearsalMark(CScBar* bar, int x, int y, int width, bool numbers, int n)
{
    CScBar* chosen = bar;
    if (y > 0) {
        // Printed below the bar's staff: the mark opens the next system.
        auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
        CScSystem* next = system ? system->GetNextSystemInPage() : nullptr;
        CScSystemStaff* staff = next ? next->GetFirstVisibleSystemStaff() : nullptr;
        CScBar* first = staff ? staff->GetFirstBar() : nullptr;
        // This rewrites x against the chosen bar, which the test against the next bar below relies
        // on.
        chosen = first ? BarWithin(first, bar, width, &x, nullptr) : nullptr;
        if (!chosen)
            return false;
    }
    CScBar* next = chosen->GetNextBar();
    // A mark near a bar's right end belongs to the bar that starts there. With the chosen bar at
    // 100, x 190, the next bar at 300 and a width of 20, the distance is 10, so the next bar gets
    // it.
    if (next && x > 0 &&
        std::abs(x + CLoadSem::GetBarOrigin(chosen).x() - CLoadSem::GetBarOrigin(next).x()) < width)
        chosen = next;
    CScGuideBar* column = chosen->GetSuperGuideBar();
    if (!column)
        return false;
    CScRehearsalMark mark(column);
    mark.SetUnDrawed(false);
    // A recognised mark keeps what was printed.
    mark.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    mark.SetFlag(CScRehearsalMark::kFlagNumbers, numbers, true);
    mark.SetNumber(static_cast<short>(n));
    return mark.AddToColumn(chosen) != nullptr;
}

} // namespace

bool CLoadSem::AddLetterPiece(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result)
{
    QPoint corner;
    CScBar* bar = FindBarAtPixel(QPoint(point.x(), point.y()), &corner, false);
    if (!bar)
        return false;
    int x = corner.x();
    int y = corner.y();
    // Width is taken on to model units because it is compared with bar origins; height stays in
    // engine units, as its limit below does.
    const int width = PixelToModel(SourceLengthToEngine(piece.image.GetWidth()));
    const int height = SourceLengthToEngine(piece.image.GetHeight());
    const int H = GetStaffHeightPt();
    const int id = result.nClassID;

    // Class 117 gives 1 and class 142 gives 26. These marks skip the size and distance limits that
    // the single letters must pass.
    if (id >= 117 && id <= 142)
        return AddRehearsalMark(bar, x, y, width, false, id - 116);
    if (id >= 24 && id <= 101) {
        // Refuses letters that are too tall, too far from the bar's corner, or below the page's
        // last staff. The distance limit is converted because y is in model units.
        if (height > ScaleByStaffSpaceOf(0, 300) || (y > 0 && IsLastStaffOfLastSystem(bar)) ||
            std::abs(y) > PixelToModel(ScaleByStaffSpaceOf(0, 1500)))
            return false;
        switch (id) {
        case 24:
        case 27:
        case 30:
        case 33:
        case 36:
        case 39:
        case 42: {
            if (!m_bRecognizeChords)
                return false;
            auto* chord = new CScChordSymbolMsg(bar);
            chord->SetFlag8(true);
            chord->SetPosX(x);
            chord->SetPosY(y);
            // Roots lie three classes apart: class 33 gives (33 - 24) / 3 = 3, which is 'D'.
            chord->SetRootKeyChar(static_cast<char>('A' + (id - 24) / 3));
            bar->AddSubObject(chord);
            return true;
        }
        case 25:
            AddTechniqueText(bar, 15, 2, "a", x, y + 2 * H);
            return true;
        case 34:
        case 60:
        case 61: {
            CScBar* target = bar;
            if (y > 0) {
                auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
                CScSystemStaff* own = bar->GetSuperSystemStaff();
                CScSystemStaff* below = nullptr;
                // Below a system's last visible staff comes the next system's first one. The
                // page's last staff was refused above, so a next system exists here.
                if (system && own == system->GetLastVisibleSystemStaff()) {
                    CScSystem* next = system->GetNextSystemInPage();
                    below = next ? next->GetFirstVisibleSystemStaff() : nullptr;
                } else if (own) {
                    below = own->GetNextVisibleSystemStaff();
                }
                CScBar* first = below ? below->GetFirstBar() : nullptr;
                // Both x and y are re-expressed against the new bar, so the text keeps its place
                // on the page.
                target = first ? BarWithin(first, bar, width, &x, &y) : nullptr;
                if (!target)
                    return false;
            }
            const char* text = id == 34 ? "d" : id == 60 ? "M" : "m";
            AddTechniqueText(target, id == 60 ? 8 : 15, 0, text, x - 5, y + 2 * H);
            return true;
        }
        default:
            // The other single letters (and L, N, O, R) have no outcome of their own, whether expressions
            // are recognised or not; the text reader may still make a word of them.
            return false;
        }
    }
    switch (id) {
    case 103:
    case 115:
        return AddJumpMark(bar, "D.C.", CScCodaMsg::kDaCapo);
    case 114:
        return AddJumpMark(bar, "D.S.", CScCodaMsg::kDalSegno);
    // Reported as handled though nothing is added, which keeps these two classes from the text
    // reader.
    case 108:
    case 109:
        return true;
    case 110:
        AddTechniqueText(bar, 15, 1, "B.S.", x, y + 2 * H);
        return true;
    case 111:
        AddTechniqueText(bar, 15, 1, "F.O.", x, y + 2 * H);
        return true;
    case 112:
        AddTechniqueText(bar, 15, 1, "L.H.", x, y + 2 * H);
        return true;
    case 113:
        AddTechniqueText(bar, 15, 1, "N.C.", x, y + 2 * H);
        return true;
    case 116:
        AddTechniqueText(bar, 15, 1, "R.H.", x, y + 2 * H);
        return true;
    default:
        return false;
    }
}

bool CLoadSem::AddDigitPiece(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result)
{
    QPoint corner;
    CScBar* bar = FindBarAtPixel(QPoint(point.x(), point.y()), &corner, false);
    if (!bar)
        return false;
    const int x = corner.x();
    const int y = corner.y();
    const int width = PixelToModel(SourceLengthToEngine(piece.image.GetWidth()));
    const int id = result.nClassID;
    // A fingering needs a note to hang on; with none near, the digit is refused. FindNoteNearPiece
    // also fills in the placement passed on to the mark.
    if (id >= 0 && id <= 5) {
        int placement = 0;
        CScBaseNote* note = FindNoteNearPiece(bar, CMPoint(x, y), &placement);
        if (!note)
            return false;
        // Fingering kinds are the digit's character code.
        AddNoteMark(note, '0' + id, placement);
        return true;
    }
    if (id == 7) {
        AddTechniqueText(bar, 9, 0, "7", x - 7, y + 2 * GetStaffHeightPt());
        return true;
    }
    // Class 12 gives 1 and class 23 gives 12. Class 6 and classes 8 to 11 match no branch and are
    // refused.
    if (id >= 12 && id <= 23)
        return AddRehearsalMark(bar, x, y, width, true, id - 11);
    return false;
}
