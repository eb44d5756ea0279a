// Page loading: a page image file becomes the one-bit page the engine reads.

#include "recognition/run/COCRMusic.h"

#include "foundation/util/SettingsValue.h"
#include "platform/imaging/CxImage.h"
#include "recognition/run/PageEnlargement.h"
#include "recognition/run/PunchedHoles.h"
#include "recognition/run/PaperLight.h"
#include "recognition/run/RecognitionUtilities.h"
#include "recognition/run/SplitLines.h"

#include <QFile>
#include <QSettings>

void SetOcrPageImages(const CxImage& page);

std::unique_ptr<CxImage> COCRMusic::GetPageImage(int i)
{
    return LoadPageImage(GetPagePath(i));
}

std::unique_ptr<CxImage> COCRMusic::LoadPageImage(const CMString& path)
{
    int nEnlargement = 1;
    std::unique_ptr<CxImage> pImage = LoadPageImageEnlarged(path, &nEnlargement);
    m_nPageEnlargement = nEnlargement;
    return pImage;
}

std::unique_ptr<CxImage> COCRMusic::LoadPageImageEnlarged(const CMString& path, int* pnEnlargement) const
{
    int& nEnlargement = *pnEnlargement;
    nEnlargement = 1;
    CMString extension = GetFileExtension(path);
    if (extension.isEmpty())
        return nullptr;
    int nType = GetImageTypeFromExtension(CMString(extension.toLower()));
    if (nType == 0)
        return nullptr;
    QByteArray encoded = QFile::encodeName(path);
    auto pImage = std::make_unique<CxImage>(encoded.constData(), nType);
    if (!pImage->IsValid())
        return nullptr;

    // Transparent parts are paper: white before anything is measured.
    int nTransIndex = pImage->GetTransIndex();
    if (nTransIndex >= 0)
        pImage->SetPaletteColor(nTransIndex, 255, 255, 255);
    pImage->SetBkColor(RGBQUAD{255, 255, 255, 0});
    if (pImage->AlphaIsValid() || pImage->AlphaPaletteIsValid())
        pImage->AlphaStrip();

    // Paper lit unevenly would turn black on its dim side under the one threshold of the reduction below.
    if (EvenOutPaperLight(pImage.get()))
        qCDebug(lcOcrRun) << "[Label] uneven paper light evened out";
    SetOcrPageImages(*pImage);

    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    double dGamma = ReadSettingsDouble(settings, QStringLiteral("OcrGamma"), 0.5);
    qCDebug(lcOcrRun) << "[Label] OCR tuning (image): gamma=" << dGamma;
    // A small staff's lines at a low resolution are thinner than a pixel; where one lies across two rows,
    // its ink is gathered into one of them, or the threshold would drop it.
    if (GatherSplitLineInk(pImage.get(), dGamma))
        qCDebug(lcOcrRun) << "[Label] thin lines split between rows gathered";
    // A gamma below 1 darkens the grays, so faint print stays black after the reduction.
    pImage->Gamma(dGamma);
    static const RGBQUAD kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (pImage->GetBpp() != 1 && !pImage->DecreaseBpp(1, false, kBlackWhite))
        return nullptr;
    // Before the staff space is measured: a salted scan's holes would stand in every later stage's way.
    if (FillPunchedHoles(pImage.get()))
        qCDebug(lcOcrRun) << "[Label] holes punched into the ink filled";
    // A page of staff spaces too small for the models is read enlarged.
    nEnlargement = PageEnlargementFor(EstimateImageStaffSpace(*pImage));
    if (nEnlargement > 1 && !EnlargePage(pImage.get(), nEnlargement))
        nEnlargement = 1;
    if (m_bExternalSource) {
        pImage->SetXDPI(m_nExternalDpi * nEnlargement);
        pImage->SetYDPI(m_nExternalDpi * nEnlargement);
    }
    return pImage;
}
