// Whether the score announces a time change at the end of the system before it: the page shows which way
// its engraver set it wherever a system's next one opens with a new time.

#include "recognition/builder/CLoadSem.h"

#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QImage>

#include <algorithm>

namespace {

// Whether the staff shows ink of a time's size after its last printed bar line: a piece the engine left
// unread (the classifier's to name later) standing on the staff's lines between the line and the staff's
// end, at least a space and a half tall as a time's digit is, or else such ink on the page there. A time
// the engine read there is the last bar's own and changes nothing at the next system. Staff lines running
// on with nothing on them are the staff measured long, not an announcement.
bool StaffShowsSignAfterLastLine(const SEMPage& page, const SEMStaff& staff, const QVector<SemBitmapPiece>& pieces,
                                 const QImage& bitmap)
{
    const int count = SemBarCount(staff);
    if (count <= 0 || !staff.pBars)
        return false;
    const SEMBar& last = staff.pBars[count - 1];
    int lineAt = -1;
    for (int m = SemMsgCount(last) - 1; m >= 0 && lineAt < 0; --m) {
        const SEMMsg& msg = last.pMsgs[m];
        if (msg.nType != kMsgBarline)
            continue;
        const SEMBarline& line = msg.payload.barline;
        if (line.bInvented || line.nType == kBarlineStaffStart)
            return false;
        lineAt = m;
    }
    if (lineAt < 0)
        return false;
    const int space = std::max(1, staff.nStaffSize / 4);
    const int left = staff.nLeft + last.pMsgs[lineAt].payload.barline.nRightPos + space / 4;
    const int right = staff.nLeft + staff.nWidth;
    const int top = staff.nTop - space / 2;
    const int bottom = staff.nTop + staff.nStaffSize + space / 2;
    for (const SemBitmapPiece& piece : pieces) {
        if (!piece.image.IsValid())
            continue;
        int y0 = piece.y;
        int x0 = piece.x;
        int y1 = piece.y + piece.image.GetHeight();
        int x1 = piece.x + piece.image.GetWidth();
        MapFromSourceImage(&y0, &x0, page.nSkewAngle, page.nRowOffset, page.nColOffset, page.nSpacing);
        MapFromSourceImage(&y1, &x1, page.nSkewAngle, page.nRowOffset, page.nColOffset, page.nSpacing);
        if (x0 >= left && x1 <= right + space && y0 >= top && y1 <= bottom && 2 * (y1 - y0) >= 3 * space)
            return true;
    }
    // The engine may have taken the sign's ink for its own and left no piece of it: the page itself is read
    // there, off the staff lines' rows, in engine units along the deskewed staff.
    if (bitmap.isNull())
        return false;
    const int margin = std::max(1, space / 5);
    int inked = 0;
    int firstRow = -1;
    int lastRow = -1;
    for (int row = staff.nTop + margin; row < staff.nTop + staff.nStaffSize - margin; ++row) {
        const int offLine = (row - staff.nTop) % space;
        if (offLine <= margin || offLine >= space - margin)
            continue;
        bool rowInked = false;
        for (int col = left; col < right; ++col) {
            int y = row;
            int x = col;
            MapToSourceImage(&y, &x, page.nSkewAngle, page.nRowOffset, page.nColOffset, page.nSpacing);
            if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height() || qGray(bitmap.pixel(x, y)) >= 128)
                continue;
            ++inked;
            rowInked = true;
        }
        if (rowInked) {
            if (firstRow < 0)
                firstRow = row;
            lastRow = row;
        }
    }
    // A time's digits fill a good part of their box and stand over most of the staff's height; a speck of
    // dirt or the end of a line fills neither.
    return 2 * inked >= space * space && 2 * (lastRow - firstRow) >= 3 * space;
}

} // namespace

void CLoadSem::ReadCourtesyTimeSetting()
{
    CScScoreHeadView* view = m_pScore ? m_pScore->GetHeadView() : nullptr;
    if (!view || !m_pPage)
        return;
    const SEMPage* page = EnginePage();
    const QImage bitmap = m_pServices ? m_pServices->pageBitmap : QImage();
    // A courtesy time stands on every staff of the system. The engine may take one staff's sign for ink of
    // its own (it then leaves no piece there), so half the staves showing it is the sign; fewer is stray ink.
    auto SystemShowsSignAfterLastLine = [&](int nSystem) {
        if (!page || !page->pSystems || nSystem >= page->nSystemCount)
            return false;
        const SEMSystem& record = page->pSystems[nSystem];
        int staves = 0;
        int shown = 0;
        for (int k = 0; k < record.nStaffCount && record.pStaves; ++k) {
            if (SemBarCount(record.pStaves[k]) <= 0)
                continue;
            ++staves;
            if (StaffShowsSignAfterLastLine(*page, record.pStaves[k], m_pieces, bitmap))
                ++shown;
        }
        return shown > 0 && 2 * shown >= staves;
    };
    int printed = 0;
    int omitted = 0;
    for (int s = 0; s + 1 < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        CScSystemStaff* staff = nullptr;
        for (int k = 0; system && k < system->GetSystemStaffCount() && !staff; ++k) {
            CScSystemStaff* candidate = system->GetSystemStaffAt(k);
            if (candidate && candidate->IsVisible() && candidate->GetBarCount() > 0)
                staff = candidate;
        }
        const int space = staff ? staff->GetStaffHeightPt() : 0;
        CScBar* last = staff && space > 0 ? staff->GetBarAt(staff->GetBarCount() - 1) : nullptr;
        CScBar* next = last ? last->GetNextBar() : nullptr;
        CScGuideBar* lastColumn = last ? last->GetSuperGuideBar() : nullptr;
        CScGuideBar* nextColumn = next ? next->GetSuperGuideBar() : nullptr;
        // Only a change at the next system's start can be announced; a short bar fitted to its notes (a
        // pick-up, the bar before a repeat) changes no printed time.
        if (!lastColumn || !nextColumn || next->GetSuperSystemStaff() == staff ||
            last->GetImplicitBarType() != 0 || next->GetImplicitBarType() != 0 ||
            !nextColumn->HasOtherTimeThan(*lastColumn))
            continue;
        // The builder ends a system's last bar at its printed line. A bar that reaches the staff's end shows
        // plainly that nothing was announced after it; a staff that runs on past the line by more than a
        // space has room for the sign announcing the change, which is printed where the system's staves
        // show a time's ink there (the lines alone may just be measured long).
        if (last->GetPosX() + lastColumn->GetViewWidth() + space <= system->GetWidth() &&
            SystemShowsSignAfterLastLine(s))
            ++printed;
        else
            ++omitted;
    }
    if (printed == 0 && omitted == 0)
        return;
    // One change left unannounced is the engraver's choice; the room after a line is weaker evidence.
    const unsigned char bits = view->GetShowPreChange();
    const unsigned char time = 0x02;
    view->SetShowPreChange(static_cast<unsigned char>(omitted > 0 ? bits & ~time : bits | time));
}
