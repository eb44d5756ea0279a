#include "dialogs/newscore/ScorePreview.h"

#include "foundation/draw/CMDC.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"

CScScore* g_pPreviewScore = nullptr;

QPixmap DrawFirstPagePreview(CScScore* pScore, const QSize& maxSize)
{
    CScPage* pPage = pScore ? pScore->GetPage(0) : nullptr;
    if (!pPage)
        return QPixmap();
    // A context without a device converts model units (288 per inch) to device units (72 per inch).
    CMDC measure;
    const int nWidthPixels = static_cast<int>(measure.LPtoDPF(static_cast<float>(pPage->GetWidth())));
    const int nHeightPixels = static_cast<int>(measure.LPtoDPF(static_cast<float>(pPage->GetHeight())));
    if (nWidthPixels <= 0 || nHeightPixels <= 0)
        return QPixmap();
    QPixmap pixmap(nWidthPixels, nHeightPixels);
    pixmap.fill(QColor(205, 205, 205, 255));
    {
        CMDC dc(&pixmap);
        dc.SetPrintingState(true);
        pPage->Draw(&dc, pScore);
    }
    return pixmap.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
