// The marks the reader passes over: read as one block, the picture of the words between the staves loses a
// bold italic mark standing alone in its row ("mf", "pp" with no word near them), or makes unsure letters of
// it. Such ink, of a mark's size and covered by no sure word, is read again on its own as one word.

#include "recognition/builder/CLoadSem.h"

#include "recognition/builder/BrushMarkReader.h"
#include "recognition/builder/OcrTextReader.h"

#include <QImage>

#include <algorithm>
#include <numeric>

namespace {

int Root(QVector<int>* parents, int i)
{
    while ((*parents)[i] != i) {
        (*parents)[i] = (*parents)[(*parents)[i]];
        i = (*parents)[i];
    }
    return i;
}

// The boxes of the ink's clusters: boxes that share rows and stand less than gap pixels apart, and any
// joined to them so, are one cluster.
QVector<QRect> InkClusters(const QVector<QRect>& ink, int gap)
{
    QVector<int> order(ink.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ink[a].left() < ink[b].left(); });
    QVector<int> parents(ink.size());
    std::iota(parents.begin(), parents.end(), 0);
    for (int i = 0; i < order.size(); ++i) {
        const QRect& a = ink[order[i]];
        for (int j = i + 1; j < order.size(); ++j) {
            const QRect& b = ink[order[j]];
            if (b.left() > a.right() + gap)
                break;
            if (b.top() <= a.bottom() && a.top() <= b.bottom())
                parents[Root(&parents, order[j])] = Root(&parents, order[i]);
        }
    }
    QVector<QRect> boxes(ink.size());
    for (int i = 0; i < ink.size(); ++i) {
        const int root = Root(&parents, i);
        boxes[root] = boxes[root].isNull() ? ink[i] : boxes[root].united(ink[i]);
    }
    QVector<QRect> clusters;
    for (int i = 0; i < ink.size(); ++i) {
        if (Root(&parents, i) == i)
            clusters.append(boxes[i]);
    }
    return clusters;
}

QRect ElementBox(const OcrElement& element)
{
    return QRect(QPoint(element.left, element.top), QPoint(element.right - 1, element.bottom - 1));
}

// A reading that stands: sure (above the confidence a word is kept at without its letters' say), or a mark
// however sure. A bold mark the block reading made letters of unsurely ("opp", "sfoep") is read again.
bool IsSureOrMark(const OcrElement& element)
{
    const QString text = element.text.trimmed();
    return !text.isEmpty() && (element.fConfidence > 60.0f || CLoadSem::IsStaveMarkWord(text));
}

// A sure reading of signs and figures alone ("$400" of a joined brush "sfpp", "2" of an "fp" on its slab)
// reads no word between the staves: the mark under it is read again, and gives way to what that finds.
bool ReadsAWord(const OcrElement& element)
{
    if (!IsSureOrMark(element) ||
        std::none_of(element.text.begin(), element.text.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    // A sure reading of a mark's letters alone, in either case, with signs among them ("\"P" of a joined
    // "mp") and no mark as read, is the mark misread: it is read again as well. Letters alone ("S" of an
    // "sfpp" read apart from its "fpp") stay: the mark read beside them takes them.
    const QString text = element.text.trimmed();
    if (CLoadSem::IsStaveMarkWord(text))
        return true;
    const bool bOtherLetter = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() && !QStringLiteral("pmfszr").contains(c.toLower());
    });
    const bool bSign =
        std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isLetter() && !c.isSpace(); });
    return bOtherLetter || !bSign;
}

// A reading whose box reaches a space or more above or below the ink of a mark took in ink of another row
// with it (an accent over the mark, the stroke or a hairpin under it, a speck of a noisy scan): letters a
// row apart make no word, and such a reading, however sure, reads nothing of the mark, unless what it
// read is the mark's letters or the word the reader makes of them ("If" of an "ff").
bool SpansOtherRows(const OcrElement& element, const QRect& ink, int nSpace)
{
    const QRect box = ElementBox(element);
    const QString text = element.text.trimmed();
    return (box.top() <= ink.top() - nSpace || box.bottom() >= ink.bottom() + nSpace) &&
           !CLoadSem::IsStaveMarkWord(text) && !CLoadSem::IsMisreadMarkWord(text);
}

// The first letters of a mark that are no mark themselves ("m" of an "mp" or "mf", "s" of an "sfz"): the
// reader, sure of them, lost the letters the pen ran on into.
bool IsMarkStart(const QString& text)
{
    if (text.isEmpty() || text != text.toLower() || CLoadSem::IsStaveMarkWord(text))
        return false;
    for (const char c : {'p', 'f', 'z'}) {
        if (CLoadSem::IsStaveMarkWord(text + QLatin1Char(c)))
            return true;
    }
    return false;
}

// A word read over the ink that holds it as a word of its row.
bool ReadsAWordOver(const OcrElement& element, const QRect& ink, int nSpace)
{
    return ReadsAWord(element) && ElementBox(element).intersects(ink) &&
           !SpansOtherRows(element, ink, nSpace) && !IsMarkStart(element.text.trimmed());
}

// The longest start of a mark the block reading was sure of over the cluster, which the mark read there
// must begin with; empty when there is none.
QString SureMarkStart(const OcrReading& reading, const QRect& cluster)
{
    QString start;
    for (const OcrElement& element : reading.elements) {
        const QString text = element.text.trimmed();
        if (element.fConfidence > 60.0f && IsMarkStart(text) && ElementBox(element).intersects(cluster) &&
            text.size() > start.size())
            start = text;
    }
    return start;
}

// A brush mark whose letters the pen joined is no word to the reader: its whole shape is read instead. The
// unsure letters the block reading made of it give way, as they do to a mark the reader reads alone; the
// mark's letters share its box evenly, as the reader's symbols of a word do.
void TakeBrushMark(const QImage& picture, const QRect& cluster, int nSpace, OcrReading* pReading,
                   bool bFirm = false, const QString& start = QString())
{
    const QString word = BrushMarkReader::Read(picture, cluster, bFirm, start);
    if (word.isEmpty())
        return;
    for (OcrElement& block : pReading->elements) {
        if (!ReadsAWordOver(block, cluster, nSpace) && ElementBox(block).intersects(cluster))
            block.text.clear();
    }
    OcrElement element;
    element.text = word;
    // Read within the limit and clear of every other word: as sure as a word the reader is sure of.
    element.fConfidence = 95.0f;
    element.left = cluster.left();
    element.top = cluster.top();
    element.right = cluster.right() + 1;
    element.bottom = cluster.bottom() + 1;
    element.nFirstSymbol = pReading->symbols.size();
    pReading->elements.append(element);
    const int width = cluster.width();
    for (int k = 0; k < word.size(); ++k) {
        OcrSymbol symbol;
        symbol.text = word.mid(k, 1);
        symbol.fConfidence = element.fConfidence;
        symbol.left = cluster.left() + width * k / word.size();
        symbol.right = cluster.left() + width * (k + 1) / word.size();
        symbol.top = element.top;
        symbol.bottom = element.bottom;
        pReading->symbols.append(symbol);
    }
}

// The block reading makes sure words of some joined brush marks (an "fp" on its slab read as "i" or "2"),
// and a slur over one joins it into a cluster wider than a mark. So each lone piece of a mark's size that no
// mark covers and no sure word reaches beyond is read by its shape as well. The shape reader takes only ink
// on a stroke that matches a mark clear of every other, and here only within its firm limit (a bracket's
// end, the bold d of a "Ped." come near a mark now and then), so a word the block reading made of that one
// piece gives way to it.
void TakeBrushPieces(const QImage& picture, const QVector<QRect>& ink, int nSpace, OcrReading* pReading)
{
    for (const QRect& piece : ink) {
        if (piece.height() < nSpace || piece.height() > 4 * nSpace || piece.width() > 6 * nSpace)
            continue;
        const QRect near = piece.adjusted(-nSpace / 4, -nSpace / 4, nSpace / 4, nSpace / 4);
        bool bStands = false;
        for (const OcrElement& element : pReading->elements) {
            const QString text = element.text.trimmed();
            if (text.isEmpty() || !ElementBox(element).intersects(piece))
                continue;
            bStands = bStands || CLoadSem::IsStaveMarkWord(text) ||
                      (element.fConfidence > 60.0f && !near.contains(ElementBox(element)) &&
                       !SpansOtherRows(element, piece, nSpace));
        }
        if (bStands)
            continue;
        const int nBefore = pReading->elements.size();
        TakeBrushMark(picture, piece, nSpace, pReading, true);
        for (int e = 0; pReading->elements.size() > nBefore && e < nBefore; ++e) {
            if (near.contains(ElementBox(pReading->elements[e])))
                pReading->elements[e].text.clear();
        }
    }
}

} // namespace

QVector<QRect> CLoadSem::UnreadMarkClusters(const QVector<QRect>& ink, const OcrReading& reading, int nSpace)
{
    QVector<QRect> clusters;
    if (nSpace <= 0 || ink.isEmpty())
        return clusters;
    // The glyphs of one mark stand closer than half a space (the letters of "sfz" touch or nearly so); a word
    // space is wider.
    for (const QRect& box : InkClusters(ink, nSpace / 2)) {
        // A mark's letters rise a space and a half to three (a p with its descender, an f); specks, dots and
        // hyphens are lower, a clef or a brace taller. The longest mark, "sfpp", is some five spaces wide.
        if (box.height() < nSpace || box.height() > 4 * nSpace || box.width() > 6 * nSpace)
            continue;
        // A mark the block reading is unsure of may have lost a letter (the swash s joined to the f of an
        // "sfpp", read as "fpp"): it is read again alone, which keeps the letter more often.
        bool bRead = false;
        for (const OcrElement& element : reading.elements)
            bRead = bRead || (element.fConfidence > 60.0f && ReadsAWordOver(element, box, nSpace));
        if (!bRead)
            clusters.append(box);
    }
    std::sort(clusters.begin(), clusters.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return clusters;
}

QString CLoadSem::MarkReadAlone(const QString& text, int nPartLetters)
{
    if (IsStaveMarkWord(text))
        return nPartLetters > 0 && text.size() <= nPartLetters ? QString() : text;
    // The word the reader makes of a mark alone ("Spp" of an "sfpp") is taken only over a mark the block
    // reading gave fewer of its letters ("pp"), whose ink the cluster is; a lone cluster read so ("S",
    // "if") may be a part of a sign or a word as well.
    const QString misread = nPartLetters > 0 ? MarkOfMisreadWord(text) : QString();
    return misread.size() > nPartLetters ? misread : QString();
}

bool CLoadSem::HasMarkHeight(int nHeight, int nSpace)
{
    // Every mark holds a p or an f, whose bold italic strokes run below the line or above and below it: a
    // mark is some 1.6 spaces tall or more, and an f's ascent and descent stay within three. Lower ink (a
    // syllable without a tall letter, a single small letter) or taller (a clef's curl) reads as no mark.
    return 10 * nHeight >= 13 * nSpace && nHeight <= 3 * nSpace;
}

void CLoadSem::RereadUnreadMarks(OcrTextReader* engine, const QImage& picture, int nSpacing,
                                 OcrReading* pReading)
{
    const int space = nSpacing / 1024;
    if (!engine || !pReading || space <= 0)
        return;
    const QVector<QRect> clusters = UnreadMarkClusters(m_staveTextInk, *pReading, space);
    if (clusters.isEmpty()) {
        TakeBrushPieces(picture, m_staveTextInk, space, pReading);
        return;
    }
    engine->SetPageSegMode(OcrTextReader::kSegSingleWord);
    for (const QRect& cluster : clusters) {
        if (IsStopRequested())
            break;
        // Paper around the ink, as a word has in its row.
        const QRect part = cluster.adjusted(-space / 2, -space / 2, space / 2, space / 2);
        OcrReading own;
        // Ink of no mark's height would be read only as the word the block reading made of it already; its
        // shape is still looked at below.
        if (!HasMarkHeight(cluster.height(), space) || !engine->SetPicture(picture, part) ||
            !engine->Recognize() || !engine->ReadElements(OcrTextReader::kLevelWord, &own))
            own = OcrReading();
        SettleMarkOpenings(picture, &own);
        // The marks the block reading made of the cluster unsurely (the most letters among them).
        int nPartLetters = 0;
        for (const OcrElement& block : pReading->elements) {
            if (IsStaveMarkWord(block.text.trimmed()) && ElementBox(block).intersects(cluster))
                nPartLetters = std::max(nPartLetters, static_cast<int>(block.text.trimmed().size()));
        }
        // Such a mark stays unless the cluster read alone is a mark of more letters; its shape is not read
        // on top of it.
        bool bTaken = nPartLetters > 0;
        // Only a mark is taken: the block reading has read the words, and a lone cluster of other letters is
        // more often a stray part of a sign than a word.
        for (int e = 0; e < own.elements.size(); ++e) {
            const QString text = own.elements[e].text.trimmed();
            const QString mark = MarkReadAlone(text, nPartLetters);
            if (mark.isEmpty())
                continue;
            const QString misread = IsStaveMarkWord(text) ? QString() : mark;
            bTaken = true;
            const int first = own.elements[e].nFirstSymbol;
            const int end =
                e + 1 < own.elements.size() ? own.elements[e + 1].nFirstSymbol : own.symbols.size();
            // The unsure letters the block reading made of the mark are no word of their own, nor is the
            // mark it read with a letter short.
            for (OcrElement& block : pReading->elements) {
                if ((!ReadsAWordOver(block, cluster, space) || IsStaveMarkWord(block.text.trimmed())) &&
                    ElementBox(block).intersects(cluster))
                    block.text.clear();
            }
            OcrElement element = own.elements[e];
            element.nFirstSymbol = pReading->symbols.size();
            if (!misread.isEmpty()) {
                // The mark's letters share the box its misread letters held, as the reader's symbols do.
                element.text = misread;
                const int width = element.right - element.left;
                for (int k = 0; k < misread.size(); ++k) {
                    pReading->symbols.append(
                        {misread.mid(k, 1), element.fConfidence,
                         element.left + width * k / static_cast<int>(misread.size()), element.top,
                         element.left + width * (k + 1) / static_cast<int>(misread.size()), element.bottom});
                }
                pReading->elements.append(element);
                continue;
            }
            pReading->elements.append(element);
            for (int k = first; k < end; ++k)
                pReading->symbols.append(own.symbols[k]);
        }
        // Read by its shape, a mark whose first letters the block reading was sure of is one that begins
        // so: the letters the pen ran on into tell "mp" from "pp" where the shape alone does not.
        if (!bTaken)
            TakeBrushMark(picture, cluster, space, pReading, false, SureMarkStart(*pReading, cluster));
    }
    // The block mode the other passes of the page start from.
    engine->SetPageSegMode(OcrTextReader::kSegSingleBlock);
    TakeBrushPieces(picture, m_staveTextInk, space, pReading);
}

void CLoadSem::RereadUnreadDirections(OcrTextReader* engine, const QImage& picture, int nSpacing,
                                      OcrReading* pReading)
{
    const int space = nSpacing / 1024;
    if (!engine || !pReading || space <= 0 || m_staveTextInk.isEmpty())
        return;
    engine->SetPageSegMode(OcrTextReader::kSegSingleWord);
    // The letters of one word stand closer than half a space, as those of a mark do; a word space is wider.
    for (const QRect& box : InkClusters(m_staveTextInk, space / 2)) {
        if (IsStopRequested())
            break;
        // A direction's letters are those of the words beside the staves, a space tall or a little less
        // without a tall letter; "diminuendo", the longest, some ten spaces wide.
        if (4 * box.height() < 3 * space || box.height() > 3 * space || box.width() < space ||
            box.width() > 12 * space)
            continue;
        bool bSure = false;
        for (const OcrElement& element : pReading->elements) {
            bSure = bSure || (element.fConfidence > 60.0f && !element.text.trimmed().isEmpty() &&
                              ElementBox(element).intersects(box));
        }
        if (bSure)
            continue;
        const QRect part = box.adjusted(-space / 2, -space / 2, space / 2, space / 2);
        OcrReading own;
        if (!engine->SetPicture(picture, part) || !engine->Recognize() ||
            !engine->ReadElements(OcrTextReader::kLevelWord, &own))
            continue;
        // Only a sure reading of one direction is taken: read alone, a stray part of a sign makes letters.
        if (own.elements.size() != 1 || own.elements[0].fConfidence <= 60.0f ||
            !IsStaveDirectionWord(WithAbbreviationStop(own.elements[0].text)))
            continue;
        for (OcrElement& block : pReading->elements) {
            if (ElementBox(block).intersects(box))
                block.text.clear();
        }
        OcrElement element = own.elements[0];
        element.nFirstSymbol = pReading->symbols.size();
        pReading->elements.append(element);
        for (const OcrSymbol& symbol : own.symbols)
            pReading->symbols.append(symbol);
    }
    engine->SetPageSegMode(OcrTextReader::kSegSingleBlock);
}
