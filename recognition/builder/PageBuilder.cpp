#include "recognition/builder/PageBuilder.h"

#include "foundation/containers/CMDWordArray.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/SemPageServices.h"
#include "score/root/CScScore.h"

#include <QImage>

QImage OcrPageBitmap(const CxImage* pImage)
{
    if (!pImage || !pImage->IsValid() || pImage->GetWidth() <= 0 || pImage->GetHeight() <= 0)
        return QImage();
    const int w = pImage->GetWidth();
    const int h = pImage->GetHeight();
    QImage bitmap(w, h, QImage::Format_Grayscale8);
    if (bitmap.isNull())
        return QImage();
    // The image keeps its rows bottom first; the builder counts rows from the top.
    for (int row = 0; row < h; ++row)
        pImage->GetRowGray(h - 1 - row, bitmap.scanLine(row));
    return bitmap;
}

void CopyEngineLists(const RecognizePageResult& result, SemPageServices* pServices)
{
    if (!pServices)
        return;
    // A noisy page has thousands of pieces: grown one append at a time, the vector copied every image
    // again at each doubling.
    pServices->pieces.reserve(pServices->pieces.size() + static_cast<int>(result.bitmapPieces.size()));
    for (const RecognizedBitmapPiece& source : result.bitmapPieces) {
        if (!source.image || !source.image->IsValid())
            continue;
        SemBitmapPiece piece;
        piece.x = source.x;
        piece.y = source.y;
        piece.image = *source.image;
        pServices->pieces.append(piece);
    }
    for (const RecognizedTextFragment& source : result.textFragments) {
        SemTextFragment fragment;
        fragment.nArea = source.nArea;
        fragment.left = source.left;
        fragment.top = source.top;
        fragment.right = source.right;
        fragment.bottom = source.bottom;
        fragment.text = QByteArray(source.text.data(), static_cast<int>(source.text.size()));
        pServices->textFragments.append(fragment);
    }
    for (const RecognizedTripletCandidate& source : result.tripletCandidates)
        pServices->tripletCandidates.append(SemTripletCandidate{source.nNumber, source.left, source.top,
                                                                source.right, source.bottom, source.bRead});
    for (const RecognizedArpeggio& source : result.arpeggios)
        pServices->arpeggioCandidates.append(SemArpeggioCandidate{source.x, source.y, source.nHeight});
    for (const RecognizedStaffConnection& source : result.staffConnections)
        pServices->staffConnections.append(SemStaffConnection{
            source.nSystem, source.nKind, source.bBarline ? 1 : 0, source.nFirst, source.nLast});
    AddStaffPairLinks(pServices);
}

void AddStaffPairLinks(SemPageServices* pServices)
{
    if (!pServices)
        return;
    // The neighbour findings the system groups read: every two neighbouring staves inside a connection
    // take its brace or bracket kind and its bar-line join. The page staff indexes come from the staff
    // table, so a connection reaching past its system's staves joins nothing there.
    auto linkOf = [pServices](int a, int b) -> SemStaffPairLink* {
        for (SemStaffPairLink& link : pServices->pairLinks) {
            if (link.nStaffA == a && link.nStaffB == b)
                return &link;
        }
        pServices->pairLinks.append(SemStaffPairLink{a, b, 0, false});
        return &pServices->pairLinks.last();
    };
    for (const SemStaffConnection& connection : pServices->staffConnections) {
        for (int k = connection.nFirstStave; k >= 0 && k < connection.nLastStave; ++k) {
            const int a = pServices->GetSystemStaff(connection.nSystem, k);
            const int b = pServices->GetSystemStaff(connection.nSystem, k + 1);
            if (a < 0 || b < 0)
                break;
            SemStaffPairLink* link = linkOf(a, b);
            if (connection.nBracketKind > 0)
                link->nBracket = connection.nBracketKind;
            if (connection.nBarlineFlag > 0)
                link->bBarlineJoined = true;
        }
    }
}

void PrepareOcrPageServices(const OcrPageBuildInput& input, SemPageServices* pServices)
{
    if (input.pStaffData)
        pServices->staffData = *input.pStaffData;
    pServices->pageBitmap = OcrPageBitmap(input.pBinaryImage);
    if (input.pEngineLists)
        CopyEngineLists(*input.pEngineLists, pServices);
}

bool BuildOcrPage(CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pPageWidths,
                  std::vector<int>* pPageHeights)
{
    if (!pScore || !input.pResult)
        return false;
    SemPageServices ownServices;
    const SemPageServices* services = input.pServices;
    if (!services) {
        PrepareOcrPageServices(input, &ownServices);
        services = &ownServices;
    }

    CMDWordArray widths;
    CMDWordArray heights;
    if (pPageWidths) {
        for (int width : *pPageWidths)
            widths.Add(static_cast<unsigned int>(width));
    }
    if (pPageHeights) {
        for (int height : *pPageHeights)
            heights.Add(static_cast<unsigned int>(height));
    }
    const int nKnownWidths = widths.GetSize();
    const int nKnownHeights = heights.GetSize();
    {
        // One builder per page, released before the next page: it keeps nothing after its page.
        CLoadSem builder(pScore, input.nXDpi, input.nYDpi);
        builder.ApplySettings(pScore->GetPageCount(), input.bNewScore, input.bKeepUnrecognised);
        builder.SetPieceClassifier(input.pClassifier);
        builder.SetTextRecognition(input.bTextRecognition);
        builder.SetExpressionRecognition(input.bRecognizeExpressions);
        builder.SetTextReader(input.pTextReader);
        builder.SetReadingOnly(input.bReadingOnly);
        builder.SetRunBarNumbering(input.pBarNumbering);
        // The builder numbers the voices in the tree it reads; the run hands over the page's own tree,
        // which nothing reads after its page is built.
        builder.Load(const_cast<SEMMusicData*>(input.pResult), &widths, &heights, services);
        if (input.onBuilt)
            input.onBuilt(builder);
    }
    if (pPageWidths) {
        for (int i = nKnownWidths; i < widths.GetSize(); ++i)
            pPageWidths->push_back(static_cast<int>(widths.GetAt(i)));
    }
    if (pPageHeights) {
        for (int i = nKnownHeights; i < heights.GetSize(); ++i)
            pPageHeights->push_back(static_cast<int>(heights.GetAt(i)));
    }
    return true;
}
