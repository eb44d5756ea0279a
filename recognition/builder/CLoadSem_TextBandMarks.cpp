// A bold mark printed over the first staff ("f", "mp" a space or two above its top line) reaches with its tall
// letters above the top of the stave texts' band, where the page's titles and tempo words are read. By its
// top-left corner it would go to the title pass, which reads the page's head as blocks of lines and loses a
// mark that stands alone there; the stave pass reads such a mark again on its own.

#include "recognition/builder/CLoadSem.h"

#include <vector>

QVector<bool> CLoadSem::FindMarksOverStaveTop(int nStaveTop, int nSpacing, int nSkew, int nRowOffset,
                                              int nColOffset) const
{
    QVector<bool> marks(m_pieces.size(), false);
    const int space = nSpacing / 1024;
    if (space <= 0)
        return marks;
    std::vector<char> isText(static_cast<size_t>(m_pieces.size()), 0);
    for (int index : m_TextPieces) {
        if (index >= 0 && index < m_pieces.size())
            isText[static_cast<size_t>(index)] = 1;
    }
    auto modelRow = [&](int x, int y) {
        MapFromSourceImage(&y, &x, nSkew, nRowOffset, nColOffset, nSpacing);
        return PixelToModel(y);
    };
    auto box = [this](int i) {
        const SemBitmapPiece& piece = m_pieces.at(i);
        return QRect(piece.x, piece.y, piece.image.GetWidth(), piece.image.GetHeight());
    };
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (!isText[static_cast<size_t>(i)])
            continue;
        const QRect r = box(i);
        // A mark's letters are one to four spaces tall; its few letters no wider than six.
        if (r.height() < space || r.height() > 4 * space || r.width() > 6 * space)
            continue;
        // Starting in the band, it is the band's already; wholly above it, the head's. The band opens four
        // spaces over the top line, and a mark over a hairpin or over high notes rises further, most of its
        // letters above the band ("f" over the last bars of a song's voice): alone in its row, it is still a
        // mark, which the head's passes, reading lines of words, lose.
        if (modelRow(r.x(), r.y()) >= nStaveTop || modelRow(r.x(), r.y() + r.height() - 1) < nStaveTop)
            continue;
        marks[i] = true;
    }
    // A letter beside it on its row makes it part of a word or a title line, which one pass reads whole. The
    // specks of a noisy scan are no letters; a mark beside a mark is a mark's other letter; nor is the wedge
    // of a hairpin that opens or closes at the mark (a "p" at the end of a diminuendo) a letter of its row.
    const int speck = qMax(1, space / 4);
    QVector<bool> isHairpin(m_pieces.size(), false);
    for (int j = 0; j < m_pieces.size(); ++j)
        isHairpin[j] = IsHairpinPiece(m_pieces.at(j), nSpacing);
    bool bChanged = true;
    while (bChanged) {
        bChanged = false;
        for (int i = 0; i < m_pieces.size(); ++i) {
            if (!marks.at(i))
                continue;
            const QRect reach = box(i).adjusted(-space, 0, space, 0);
            for (int j = 0; j < m_pieces.size(); ++j) {
                if (j == i || marks.at(j))
                    continue;
                const QRect other = box(j);
                if ((other.width() <= speck && other.height() <= speck) || isHairpin.at(j))
                    continue;
                if (reach.intersects(other)) {
                    marks[i] = false;
                    bChanged = true;
                    break;
                }
            }
        }
    }
    // The marks printed alone have one to three letters ("f", "mp", "sfz"); four glyphs side by side are a
    // word ("Coda", "Solo"), which the head's passes read as a text.
    QVector<int> group(m_pieces.size(), -1);
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (!marks.at(i) || group.at(i) >= 0)
            continue;
        QVector<int> members{i};
        group[i] = i;
        for (int k = 0; k < members.size(); ++k) {
            const QRect reach = box(members.at(k)).adjusted(-space, 0, space, 0);
            for (int j = 0; j < m_pieces.size(); ++j) {
                if (marks.at(j) && group.at(j) < 0 && reach.intersects(box(j))) {
                    group[j] = i;
                    members.append(j);
                }
            }
        }
        if (members.size() > 3) {
            for (int j : members)
                marks[j] = false;
        }
    }
    return marks;
}

void CLoadSem::FindRowsAcrossBandTop(int nStaveTop, int nSpacing, int nSkew, int nRowOffset, int nColOffset,
                                     QVector<bool>* pRowsOfTheBand, QVector<bool>* pRowsOfTheHead) const
{
    if (!pRowsOfTheBand || !pRowsOfTheHead)
        return;
    *pRowsOfTheBand = QVector<bool>(m_pieces.size(), false);
    *pRowsOfTheHead = QVector<bool>(m_pieces.size(), false);
    const int space = nSpacing / 1024;
    if (space <= 0)
        return;
    auto modelRow = [&](int x, int y) {
        MapFromSourceImage(&y, &x, nSkew, nRowOffset, nColOffset, nSpacing);
        return PixelToModel(y);
    };
    auto box = [this](int i) {
        const SemBitmapPiece& piece = m_pieces.at(i);
        return QRect(piece.x, piece.y, piece.image.GetWidth(), piece.image.GetHeight());
    };
    // The text pieces of a letter's size near the band's top: from four spaces above it to four below; and
    // the stops among them, which carry a row on over the wider gap after an abbreviation ("D.S. al").
    QVector<int> near;
    QVector<int> stops;
    for (int index : m_TextPieces) {
        if (index < 0 || index >= m_pieces.size() || IsMarkOverStaveTop(index))
            continue;
        const QRect r = box(index);
        if (r.height() > 3 * space)
            continue;
        if (modelRow(r.x(), r.y() + r.height() - 1 + 4 * space) < nStaveTop ||
            modelRow(r.x(), r.y() - 4 * space) > nStaveTop)
            continue;
        if (r.height() >= space / 2)
            near.append(index);
        else if (5 * r.height() >= space && 5 * r.width() >= space && 2 * r.width() < space)
            stops.append(index);
    }
    std::vector<char> grouped(static_cast<size_t>(m_pieces.size()), 0);
    for (int seed : qAsConst(near)) {
        if (grouped[static_cast<size_t>(seed)])
            continue;
        // One row: letters within a space of each other that share half the lower one's height, and stops
        // on a letter's foot within a space of it.
        QVector<int> row{seed};
        QVector<int> letters{seed};
        grouped[static_cast<size_t>(seed)] = 1;
        for (int k = 0; k < row.size(); ++k) {
            const QRect member = box(row.at(k));
            const QRect reach = member.adjusted(-space, 0, space, 0);
            for (int j : qAsConst(near)) {
                if (grouped[static_cast<size_t>(j)])
                    continue;
                const QRect other = box(j);
                const int shared =
                    qMin(member.bottom(), other.bottom()) - qMax(member.top(), other.top()) + 1;
                if (!reach.intersects(other) || 2 * shared < qMin(member.height(), other.height()))
                    continue;
                grouped[static_cast<size_t>(j)] = 1;
                row.append(j);
                letters.append(j);
            }
            if (!letters.contains(row.at(k)))
                continue;
            for (int j : qAsConst(stops)) {
                const QRect stop = box(j);
                if (grouped[static_cast<size_t>(j)] || !reach.intersects(stop) ||
                    4 * qAbs(stop.bottom() - member.bottom()) > space)
                    continue;
                grouped[static_cast<size_t>(j)] = 1;
                row.append(j);
            }
        }
        // Letters that begin over the band's top or under it; the tall ones, a quarter space or more over
        // the row's small letters (capitals, ascenders).
        int above = 0;
        int below = 0;
        bool bCrosses = false;
        int smallTop = -1;
        for (int i : qAsConst(letters))
            smallTop = qMax(smallTop, box(i).top());
        int tall = 0;
        for (int i : qAsConst(letters)) {
            const QRect r = box(i);
            const int top = modelRow(r.x(), r.y());
            above += top < nStaveTop;
            below += top > nStaveTop;
            bCrosses = bCrosses || (top <= nStaveTop && modelRow(r.x(), r.y() + r.height() - 1) > nStaveTop);
            tall += 4 * (smallTop - r.top()) >= space;
        }
        // A capital's abbreviation and the words it goes on to past its stop ("Med. swing", "D.S. al Coda"):
        // the row opens with a tall letter and has letters after a stop.
        int first = letters.first();
        for (int i : qAsConst(letters))
            first = box(i).left() < box(first).left() ? i : first;
        bool bWordsOn = false;
        for (int i : qAsConst(row)) {
            for (int j : qAsConst(letters))
                bWordsOn = bWordsOn || (!letters.contains(i) && box(j).left() > box(i).right());
        }
        const bool bAbbreviation = bWordsOn && 4 * (smallTop - box(first).top()) >= space;
        // A single letter, or a row wholly on one side, is cut right by its corners already.
        if (letters.size() < 2 || !bCrosses)
            continue;
        // A row of as many capitals and tall letters as small ones is a line of words set over the staff
        // ("To Coda", "D.S. al Coda"), its small letters reaching down into the band while its tall ones
        // rise over the band's top or stop just under it: the head's passes read such lines whole. The
        // band's own rows are marks and words of small letters, with a tall one now and then.
        const bool bHead = above > below || 2 * tall >= letters.size() || bAbbreviation;
        QVector<bool>* side = bHead ? pRowsOfTheHead : pRowsOfTheBand;
        for (int i : qAsConst(row))
            (*side)[i] = true;
    }
}
