// The bitmap pieces the engine left: the pre-classifier routes each to text recognition or into the network
// tree, the tree names the routed ones, and each class goes to the step that makes its symbols. Pieces that
// became symbols leave the page's piece list.

#include "recognition/builder/CLoadSem.h"

#include "recognition/builder/StaveTextPicture.h"

#include "recognition/builder/SemClassTables.h"
#include "recognition/builder/SemSymbolClassifier.h"
#include "recognition/classifier/AxImage.h"
#include "recognition/diag/RecognitionLog.h"

namespace {

enum class PieceRoute
{
    Text,
    Tree,
};

// How a pre-classifier class is routed: to the text reader, or into the tree with a final class (a pedal
// mark needs no network) or a network to start at (-1: the whole tree).
struct PreClassRoute
{
    int nFirst;
    int nLast;
    PieceRoute route;
    int nClass;
    int nStartNetwork;
    const char* pszLabel;
};

// Class ids the pre-classifier's answer decides at once: a pedal mark, a pedal mark with its release star,
// a release star alone.
constexpr int kPedalClass = 426;
constexpr int kPedalWithStarClass = 430;
constexpr int kPedalStarClass = 445;
// The tree's catch-all class, also its answer to a request it cannot serve.
constexpr int kUnknownClass = 478;

const PreClassRoute kPreClassRoutes[] = {
    {1, 1, PieceRoute::Text, -1, -1, "Tesseract"},
    {2, 2, PieceRoute::Text, -1, -1, "Tesseract"},
    {3, 3, PieceRoute::Tree, -1, 52, "RCE_Number_Tuplet_"},
    {4, 4, PieceRoute::Text, -1, -1, "Tesseract_"},
    {5, 6, PieceRoute::Tree, -1, 57, "RCE_8va15ma_"},
    {7, 8, PieceRoute::Tree, kPedalClass, -1, "RCE_Pedal_"},
    {9, 9, PieceRoute::Tree, kPedalWithStarClass, -1, "RCE_PedalWithStar_"},
    {10, 10, PieceRoute::Tree, kPedalStarClass, -1, "RCE_PedalStar_"},
    {11, 13, PieceRoute::Tree, -1, 63, "RCE_Trill_"},
    {14, 17, PieceRoute::Tree, -1, 59, "RCE_Turn_"},
    {18, 18, PieceRoute::Tree, -1, 52, "RCE_Tuplet_"},
    {19, 19, PieceRoute::Tree, -1, 52, "RCE_Tuplet_Wing_"},
    {20, 20, PieceRoute::Tree, -1, 60, "RCE_Mordent_"},
    {21, 21, PieceRoute::Tree, -1, 57, "RCE_Volta_"},
    {22, 23, PieceRoute::Tree, -1, 62, "RCE_Reprise_"},
    {24, 25, PieceRoute::Tree, -1, 53, "RCE_Rest_"},
    {26, 26, PieceRoute::Tree, -1, 58, "RCE_Fermata_"},
    {27, 27, PieceRoute::Tree, -1, -1, "RCE_SnapPizzicato_"},
    {28, 29, PieceRoute::Text, -1, -1, "Tesseract_"},
    {30, 30, PieceRoute::Text, -1, -1, "Tesseract_Chord"},
};

const PreClassRoute* FindRoute(int nClass)
{
    for (const PreClassRoute& route : kPreClassRoutes) {
        if (nClass >= route.nFirst && nClass <= route.nLast)
            return &route;
    }
    return nullptr;
}

} // namespace

int PreClassStartNetwork(int nPreClass)
{
    const PreClassRoute* route = FindRoute(nPreClass);
    return route && route->route == PieceRoute::Tree ? route->nStartNetwork : -1;
}

void CLoadSem::ClassifyPieces()
{
    if (!m_pClassifier || !m_pClassifier->IsClassifierCreated() || IsStopRequested())
        return;
    m_RcePieces.clear();
    m_TextPieces.clear();
    m_PreClassResults.clear();
    // Specks far below a staff space's area (the dust of a noisy scan: thousands on such a page) are no symbol
    // of the tree; they go to the text reader, as the pre-classifier's answers for them do, without being
    // predicted.
    const SEMPage* page = EnginePage();
    const long long space = page && page->nSpacing > 0 ? page->nSpacing / 1024 : 0;
    const long long nSpeckArea = space * space / 8;
    QList<CxImage> images;
    QVector<int> answerOf(m_pieces.size(), -1);
    for (int j = 0; j < m_pieces.size(); ++j) {
        const CxImage& image = m_pieces.at(j).image;
        if (static_cast<long long>(image.GetWidth()) * image.GetHeight() < nSpeckArea)
            continue;
        answerOf[j] = images.size();
        images.append(CxImage(image));
    }
    QList<QPair<int, double>> answers;
    if (!images.isEmpty())
        m_pClassifier->PreClassify(answers, images);
    images.clear();
    int nSpecks = 0;
    for (int j = 0; j < m_pieces.size(); ++j) {
        // A piece the pre-classifier gave no answer for (or never saw) counts as one it could not use.
        const int a = answerOf.at(j);
        const QPair<int, double> answer = a >= 0 && a < answers.size() ? answers.at(a) : qMakePair(-1, 0.0);
        _AxANNRecogResults record;
        record.nClassID = answer.first;
        record.dScore = answer.second;
        record.nNextNetwork = -1;
        const PreClassRoute* route = FindRoute(answer.first);
        if (route && route->route == PieceRoute::Tree) {
            record.nClassID = route->nClass;
            record.nNextNetwork = route->nStartNetwork;
            m_RcePieces.append(j);
        } else {
            m_TextPieces.append(j);
        }
        m_PreClassResults.append(record);
        // The specks are counted, not logged one by one: a noisy page has thousands of them, and a line for
        // each cost more than routing them.
        if (a < 0)
            ++nSpecks;
        else if (route)
            qCDebug(lcRecognition) << route->pszLabel << j << " Class:" << answer.first
                                   << " Score:" << answer.second;
        else
            qCDebug(lcRecognition) << "[PRECLASSIFIER DEFAULT] bitmapPiece" << j << answer.first
                                   << answer.second << " -> routed to Tesseract (NOT RCE).";
    }
    if (nSpecks > 0)
        qCDebug(lcRecognition) << "[PRECLASSIFIER SPECKS]" << nSpecks
                               << "pieces below the speck area routed to Tesseract unpredicted.";
}

void CLoadSem::ClassifyRemainingPieces()
{
    if (!m_pClassifier || !m_pClassifier->IsClassifierCreated() || IsStopRequested())
        return;
    QList<int> consumed;
    m_tupletBracketPieces.clear();
    m_tupletNumberPrints.clear();
    const SEMPage* page = EnginePage();
    const int nSpacing = page ? page->nSpacing : 0;
    QVector<bool> isText(m_pieces.size(), false);
    for (int index : qAsConst(m_TextPieces)) {
        if (index >= 0 && index < isText.size())
            isText[index] = true;
    }
    // Every piece is read before any is placed: whether a symbol stands in a row of letters depends on
    // what its neighbours were read as, whichever comes first.
    QVector<_AxANNRecogResults> results(m_pieces.size());
    QVector<bool> isRead(m_pieces.size(), false);
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (!m_RcePieces.contains(i) || i >= m_PreClassResults.size())
            continue;
        // The features read the piece top row first, as the networks were trained.
        AxVector<double> features;
        if (!GetPieceFeatureVector(m_pieces.at(i).image, features))
            continue;
        const _AxANNRecogResults& record = m_PreClassResults.at(i);
        _AxANNRecogResults result;
        if (record.nClassID == -1 && record.nNextNetwork >= 0) {
            qCDebug(lcRecognition) << "Used preclassifier: " << record.nNextNetwork;
            result = m_pClassifier->ClassifyAtStep(features, record.nNextNetwork);
        } else if (record.nClassID != -1 && record.nNextNetwork < 0) {
            result = record;
        } else {
            result = m_pClassifier->Classify(features);
        }
        if (result.nClassID < 0 || result.nClassID == kUnknownClass)
            continue;
        results[i] = result;
        isRead[i] = true;
        // Pieces read as text, or as a number that may be no tuplet's, are letters of a row as well.
        if ((result.nClassID >= 143 && result.nClassID <= 185) || (result.nClassID >= 214 && result.nClassID <= 247))
            isText[i] = true;
    }
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (!isRead.at(i))
            continue;
        const _AxANNRecogResults& result = results.at(i);
        // A symbol read in a row of letters is a letter the tree took for a mark: the text reader gets it.
        const bool bSymbol = result.nClassID >= 186 && result.nClassID <= 456 &&
                             (result.nClassID < 214 || result.nClassID > 247);
        if (bSymbol && IsLetterOfTextRow(m_pieces, isText, i, nSpacing)) {
            m_TextPieces.append(i);
            continue;
        }
        if (PlaceClassifiedPiece(m_pieces.at(i), i, result))
            consumed.append(i);
    }
    while (!consumed.isEmpty()) {
        const int index = consumed.takeFirst();
        RemoveBitmapPieceRemapped(index, {&consumed, &m_TextPieces});
    }
}

void CLoadSem::RemoveBitmapPieceRemapped(int nIndex, QList<QList<int>*> lists)
{
    const int last = m_pieces.size() - 1;
    if (nIndex < 0 || nIndex > last)
        return;
    if (nIndex != last)
        m_pieces[nIndex] = m_pieces.at(last);
    m_pieces.removeLast();
    for (QList<int>* list : lists) {
        if (!list)
            continue;
        // The removed piece is gone from every list; the moved one is found at its new place.
        list->removeAll(nIndex);
        for (int& entry : *list) {
            if (entry == last)
                entry = nIndex;
        }
    }
}

bool CLoadSem::PlaceClassifiedPiece(const SemBitmapPiece& piece, int nIndex, _AxANNRecogResults result)
{
    const SEMPage* page = EnginePage();
    int y = piece.y;
    int x = piece.x;
    if (page)
        MapFromSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
    const CMPoint point(x, y);
    const int id = result.nClassID;
    bool answer = false;
    // A bracket half makes no symbol of its own; a number beside it is read once every piece is placed.
    if (IsTupletBracketClass(id)) {
        // A half is a line along its notes with a short hook at one end: it is never taller than wide. A
        // taller piece the tree took for one is a letter (a brush p on its heavy foot, a capital of a word
        // over the staff) and goes to the text reader with the other letters of its row.
        if (piece.image.GetHeight() > piece.image.GetWidth()) {
            // The pre-classifier knew it for a tuplet's mark: the tree's half is the number's own figure in
            // a face the tree was not trained on (a broad italic 3 reads to it as a piece of line).
            const bool bTupletMark = nIndex >= 0 && nIndex < m_PreClassResults.size() &&
                                     m_PreClassResults.at(nIndex).nNextNetwork == PreClassStartNetwork(3);
            if (bTupletMark && PlaceFigureReadAsBracket(piece, result))
                return true;
            m_TextPieces.append(nIndex);
            return false;
        }
        NoteTupletBracketPiece(piece);
    }
    if (id >= 214 && id <= 247) {
        answer = DisplayUnknownTuplets(piece, result);
        qCDebug(lcRecognition) << (answer ? "Tuplet is found" : "Tuplet is NOT found");
        // A mark that made no tuplet may still be a number the text reader can read.
        if (!answer)
            m_TextPieces.append(nIndex);
    }
    if (id >= 24 && id <= 142)
        answer = AddLetterPiece(point, piece, result);
    else if (id >= 0 && id <= 23)
        answer = AddDigitPiece(point, piece, result);
    else if (id >= 143 && id <= 185)
        m_TextPieces.append(nIndex);
    else if (id >= 186 && id <= 456)
        answer = LoadClassifiedSymbol(point, piece, result);
    // A tuplet bracket's half is a line with a hook at one end, as a volta's start or end is: one that made
    // no volta (no ending number stands under it) may be a bracket half beside its number.
    const SemSymbolClass* symbol = id >= 186 && id <= 456 ? FindSymbolClass(id) : nullptr;
    if (!answer && symbol && symbol->action == SemSymbolAction::Volta)
        NoteTupletBracketPiece(piece);
    else if (id >= 457 && id <= 478)
        answer = LoadUnknownSymbol(point);
    return answer;
}
