#include "recognition/builder/CLoadSem.h"

#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <cmath>
#include <limits>

void MapFromSourceImage(int* pY, int* pX, int nSkewAngle, int nRowOffset, int nColOffset, int nSpacing)
{
    if (!pY || !pX || nSpacing <= 0)
        return;
    const int y = *pY;
    const int x = *pX;
    // Skew and offsets are 1/1024 pixel; the products stay within 32 bits for pages up to 30,000 pixels.
    const int dy = (nRowOffset - nSkewAngle * x + 512) >> 10;
    const int dx = (nColOffset + nSkewAngle * y + 512) >> 10;
    int ny = y + dy;
    int nx = x + dx;
    // 16384 / spacing turns pixels into sixteenths of the staff space; rounded to even engine units.
    nx = 2 * ((nx * 16384 + nSpacing) / (2 * nSpacing));
    ny = 2 * ((ny * 16384 + nSpacing) / (2 * nSpacing));
    *pY = ny;
    *pX = nx;
}

void MapToSourceImage(int* pY, int* pX, int nSkewAngle, int nRowOffset, int nColOffset, int nSpacing)
{
    if (!pY || !pX)
        return;
    // The exact inverse of the engine's forward mapping (MapFromSourceImage): back from sixteenths of the
    // staff space to deskewed pixels, then out of the shear y' = y + r - s x, x' = x + c + s y (s the slant,
    // r and c the offsets, all in 1/1024). Each step rounds once, at the end: a truncation at every step
    // put everything some three pixels left of and above its place.
    const double ys = *pY * static_cast<double>(nSpacing) / 16384.0;
    const double xs = *pX * static_cast<double>(nSpacing) / 16384.0;
    const double slant = nSkewAngle / 1024.0;
    const double yShifted = ys - nRowOffset / 1024.0;
    const double xShifted = xs - nColOffset / 1024.0;
    const double x = (xShifted - slant * yShifted) / (1.0 + slant * slant);
    const double y = yShifted + slant * x;
    *pY = static_cast<int>(std::lround(y));
    *pX = static_cast<int>(std::lround(x));
}

int CLoadSem::PixelToModel(int v) const
{
    if (m_nResolutionY <= 0)
        return 0;
    const double value =
        m_dImageScale * v * static_cast<double>(m_fStaffSizeRatio) * 72.0 / m_nResolutionY + 0.5;
    return 4 * static_cast<int>(value);
}

int CLoadSem::ModelToPixel(int v) const
{
    // Before the page scale exists every value converts to 0, as PixelToModel does.
    if (m_dImageScale == 0.0 || m_fStaffSizeRatio == 0.0f)
        return 0;
    // The nearest engine unit: a half added before the division by four rounded a quarter of the way only,
    // and every value came back up to a unit short, on top of the back-mapping's own rounding.
    const double value = (static_cast<double>(v) * m_nResolutionY) / m_dImageScale /
                         static_cast<double>(m_fStaffSizeRatio) / 72.0 / 4.0;
    return static_cast<int>(std::lround(value));
}

int CLoadSem::ScoreStaffHeightPt() const
{
    CScScoreHeadSize* size = m_pScore ? m_pScore->GetHeadSize() : nullptr;
    return size ? size->GetStaffHeightPt() : 24;
}

void CLoadSem::SetupPageScale(CMDWordArray* pPageWidths, CMDWordArray* pPageHeights)
{
    const SEMPage* page = EnginePage();
    CScScoreHeadSize* size = m_pScore ? m_pScore->GetHeadSize() : nullptr;
    if (!page || !size || page->nSystemCount < 1 || !page->pSystems || page->pSystems[0].nStaffCount < 1 ||
        !page->pSystems[0].pStaves)
        return;
    // An engine page of no height cannot scale anything; the image height is taken as it stands.
    m_dImageScale = page->nHeight > 0 ? static_cast<double>(page->nOrigHeight) / page->nHeight : 1.0;
    if (m_nResolutionY > 0) {
        const double staffMM =
            page->pSystems[0].pStaves[0].nStaffSize * m_dImageScale * 25.4 / m_nResolutionY;
        // Whole millimetres, the nearest: cut toward zero, a 6.9 mm staff (a 7 mm staff measured on a coarse
        // scan) would print at 6 mm, and every head, line and mark laid out by staff spaces would stand a
        // seventh nearer its staff's bottom line than on the page.
        size->SetPrintStaffSize(static_cast<float>(std::lround(staffMM)));
    }
    // The paper takes the scan's orientation: a landscape page built on upright paper would squeeze every
    // system into the narrower width.
    const bool landscapeImage = page->nOrigWidth > page->nOrigHeight;
    const bool landscapePaper = size->GetPrintPaperWidth() > size->GetPrintPaperHeight();
    if (page->nOrigWidth > 0 && page->nOrigHeight > 0 && landscapeImage != landscapePaper) {
        const int paperWidth = size->GetPrintPaperWidth();
        size->SetPrintPaperWidth(size->GetPrintPaperHeight());
        size->SetPrintPaperHeight(paperWidth);
    }
    const float ratio =
        size->GetPrintStaffSize() > 0.0f ? size->GetViewportStaffSizeMM() / size->GetPrintStaffSize() : 1.0f;
    const double r = ratio;
    if (pPageWidths)
        pPageWidths->Add(static_cast<unsigned int>(r * size->GetPrintPaperWidth() * 72 / 25.4 * 4));
    if (pPageHeights)
        pPageHeights->Add(static_cast<unsigned int>(r * size->GetPrintPaperHeight() * 72 / 25.4 * 4));
    m_fStaffSizeRatio = size->UpdatePageSize();
    m_nStaffHeight = size->GetStaffHeightPt() * 4;

    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (int i = 0; i < page->nSystemCount; ++i) {
        const SEMSystem& system = page->pSystems[i];
        left = qMin(left, PixelToModel(system.nLeft));
        right = qMax(right, PixelToModel(system.nLeft + system.nWidth));
    }
    const int top = PixelToModel(page->pSystems[0].nTop / 3);
    const SEMSystem& last = page->pSystems[page->nSystemCount - 1];
    const int bottom = PixelToModel(last.nTop + last.nHeight);

    auto* scorePage = qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, m_pScore));
    if (!scorePage)
        return;
    m_pScore->AddPage(scorePage);
    scorePage->SetWidth(size->GetPageWidth());
    scorePage->SetHeight(size->GetPageHeight());
    scorePage->SetSemDpi(m_nResolutionX);
    scorePage->SetSemZoom(m_fStaffSizeRatio);

    const int W = size->GetPageWidth();
    const int H = size->GetPageHeight();
    int marginLeft = left;
    int marginRight = W - right;
    int marginTop = top;
    int marginBottom = H - bottom;
    // A top or bottom margin wider than a side margin is taken down to half the narrower side.
    if (marginTop > marginRight || marginTop > marginLeft)
        marginTop = qMin(marginRight, marginLeft) / 2;
    if (marginBottom > marginRight || marginBottom > marginLeft)
        marginBottom = qMin(marginRight, marginLeft) / 2;
    scorePage->SetLeftMargin(qMax(0, marginLeft));
    scorePage->SetRightMargin(qMax(0, marginRight));
    scorePage->SetTopMargin(qMax(0, marginTop));
    scorePage->SetBottomMargin(qMax(0, marginBottom));
    m_pPage = scorePage;
}

CMPoint CLoadSem::GetBarOrigin(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff)
        return CMPoint(0, 0);
    CMPoint origin = systemStaff->GetAbsolutePos();
    origin.Offset(bar->GetPosX(), 0);
    return origin;
}

bool CLoadSem::StandsOnPage(CScBar* bar, const CScPage* pPage)
{
    if (!pPage)
        return true;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSuperSystem() : nullptr;
    return system && system->GetPage() == pPage;
}

CScBar* CLoadSem::FindBarAtPixel(QPoint point, QPoint* pOut, bool bPreferNotAbove)
{
    if (!m_pPage)
        return nullptr;
    return FindBarAtModelPoint(QPoint(PixelToModel(point.x()), PixelToModel(point.y())), pOut,
                               bPreferNotAbove);
}

CScBar* CLoadSem::FindBarAtModelPoint(QPoint point, QPoint* pOut, bool bPreferNotAbove)
{
    if (!m_pPage)
        return nullptr;
    const CMPoint at(point.x(), point.y());
    CScBar* best = nullptr;
    long long bestDistance = 0;
    CScBar* bestBelow = nullptr;
    long long bestBelowDistance = 0;
    CMPoint bestOrigin;
    CMPoint bestBelowOrigin;
    for (int s = 0; s < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        const int count = system ? system->GetSystemStaffCount() : 0;
        for (int k = 0; k < count; ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int height = 4 * systemStaff->GetStaffHeightPt();
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = GetBarOrigin(bar);
                CScGuideBar* column = bar->GetSuperGuideBar();
                const int width = column ? column->GetViewWidth() : 0;
                // Bar rectangles run from the top line (4 line spaces above the origin) to the bottom line.
                const int top = origin.y() - height;
                const int bottom = origin.y();
                const long long dx = at.x() < origin.x()           ? origin.x() - at.x()
                                     : at.x() > origin.x() + width ? at.x() - origin.x() - width
                                                                   : 0;
                const long long dy = at.y() < top ? top - at.y() : at.y() > bottom ? at.y() - bottom : 0;
                const long long distance = dx * dx + dy * dy;
                if (!best || distance <= bestDistance) {
                    best = bar;
                    bestDistance = distance;
                    bestOrigin = origin;
                }
                if (top <= at.y() && (!bestBelow || distance <= bestBelowDistance)) {
                    bestBelow = bar;
                    bestBelowDistance = distance;
                    bestBelowOrigin = origin;
                }
            }
        }
    }
    if (bPreferNotAbove && bestBelow && best != bestBelow) {
        CScSystemStaff* lower = best->GetSuperSystemStaff();
        CScSystemStaff* upper = bestBelow->GetSuperSystemStaff();
        const int belowTop = bestOrigin.y() - 4 * (lower ? lower->GetStaffHeightPt() : 0);
        const bool sameSystem = lower && upper && lower->GetSystem() == upper->GetSystem();
        if (CScPage::BelongsToStaffAbove(sameSystem, at.y() - bestBelowOrigin.y(), belowTop - at.y())) {
            best = bestBelow;
            bestOrigin = bestBelowOrigin;
        }
    }
    if (best && pOut)
        *pOut = QPoint(at.x() - bestOrigin.x(), at.y() - bestOrigin.y());
    return best;
}
