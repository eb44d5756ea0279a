// Texts above the first and below the last staff: the title, composer and subtitle chosen among them, the
// others made page texts; and the pictures and page values the outside-stave passes share.

#include "recognition/builder/CLoadSem.h"

#include "foundation/io/CMFile.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/StaveTextPicture.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTitleKind = 3;
constexpr int kSubtitleKind = 4;
constexpr int kComposerKind = 7;

} // namespace

CLoadSem::TextPassPage CLoadSem::GetTextPassPage() const
{
    TextPassPage values;
    const SEMPage* page = EnginePage();
    if (!page)
        return values;
    values.nScale = page->nOrigWidth > 0 ? page->nWidth * 100 / page->nOrigWidth : 100;
    values.nSpacing = page->nSpacing;
    values.nSkew = page->nSkewAngle;
    values.nRowOffset = page->nRowOffset;
    values.nColOffset = page->nColOffset;
    return values;
}

QImage CLoadSem::DrawPiecesPicture(const QList<int>& pieces) const
{
    const SEMPage* page = EnginePage();
    if (!page || page->nOrigWidth <= 0 || page->nOrigHeight <= 0)
        return QImage();
    QImage picture(page->nOrigWidth, page->nOrigHeight, QImage::Format_Indexed8);
    if (picture.isNull())
        return picture;
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    for (int index : pieces) {
        if (index < 0 || index >= m_pieces.size())
            continue;
        const SemBitmapPiece& piece = m_pieces[index];
        const int w = piece.image.GetWidth();
        const int h = piece.image.GetHeight();
        for (int py = 0; py < h; ++py) {
            const int row = piece.y + py;
            if (row < 0 || row >= picture.height())
                continue;
            uchar* line = picture.scanLine(row);
            for (int px = 0; px < w; ++px) {
                const int column = piece.x + px;
                if (column >= 0 && column < picture.width() && piece.image.GetPixelIndex(px, py) == 0)
                    line[column] = 1;
            }
        }
    }
    return picture;
}

QImage CLoadSem::CopyPageImage() const
{
    if (!m_pServices || m_pServices->pageBitmap.isNull())
        return QImage();
    return m_pServices->pageBitmap.convertToFormat(QImage::Format_Grayscale8);
}

int CLoadSem::ModelYToImageRow(int y, const TextPassPage& page) const
{
    int row = ModelToPixel(y);
    int column = 0;
    MapToSourceImage(&row, &column, page.nSkew, page.nRowOffset, page.nColOffset, page.nSpacing);
    return row;
}

QImage CLoadSem::PreparedPageImage()
{
    if (m_preparedPage.isNull()) {
        m_preparedPage = CopyPageImage();
        PrepareTextAreaImage(&m_preparedPage);
        // Tesseract lays out every speck it is handed: the pepper of a noisy scan stretched the areas read
        // above, below and beside the staves to the page's edges, and the line network read the rows of
        // nothing in between. Pepper too small for a piece comes with specks large enough for one: a page
        // whose pieces hold no pepper is left as it is, without the search of its picture.
        const SEMPage* page = EnginePage();
        if (page && PagePepper().contains(true))
            ClearStrayPepper(&m_preparedPage, page->nSpacing);
    }
    return m_preparedPage;
}

const QVector<bool>& CLoadSem::PagePepper()
{
    const SEMPage* page = EnginePage();
    if (m_pagePepper.size() != m_pieces.size())
        m_pagePepper =
            FindStraySpecks(m_pieces, QVector<bool>(m_pieces.size(), true), page ? page->nSpacing : 0);
    return m_pagePepper;
}

void CLoadSem::RecognizePageTitleTexts(OcrTextReader* engine, QList<int>* pTitlePieces, int nFirstStaffTop,
                                       const TextPassPage& page, OcrReading* pTitleLines)
{
    if (IsStopRequested() || !engine || !pTitlePieces || !pTitleLines)
        return;
    // In x order; pieces at the same x keep their scan order, after those the list came with (in x order
    // too). Sorted once at the end: the specks of a noisy page's top margin are a thousand or more, too
    // many to insert one by one.
    std::vector<int> titlePieces(pTitlePieces->begin(), pTitlePieces->end());
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (IsStopRequested())
            return;
        int y = m_pieces[i].y;
        int x = m_pieces[i].x;
        MapFromSourceImage(&y, &x, page.nSkew, page.nRowOffset, page.nColOffset, page.nSpacing);
        if ((PixelToModel(y) > nFirstStaffTop && !IsReadWithTheHead(i)) || IsReadWithTheBand(i))
            continue;
        titlePieces.push_back(i);
    }
    std::stable_sort(titlePieces.begin(), titlePieces.end(),
                     [this](int a, int b) { return m_pieces[a].x < m_pieces[b].x; });
    pTitlePieces->clear();
    pTitlePieces->reserve(static_cast<int>(titlePieces.size()));
    for (int i : titlePieces)
        pTitlePieces->append(i);
    // The pieces are all those above the first staff, the pepper of a noisy scan among them.
    const QVector<bool>& pepper = PagePepper();
    QList<int> drawn;
    for (int index : qAsConst(*pTitlePieces)) {
        if (index >= pepper.size() || !pepper[index])
            drawn.append(index);
    }
    const QImage picture = DrawPiecesPicture(drawn);
    if (picture.isNull())
        return;
    // The tempo pass reads the same picture by lines: one recognition serves both.
    if (!engine->SetPicture(picture, TextPictureArea(picture)) || !engine->Recognize())
        return;
    OcrReading words;
    if (!engine->ReadElements(OcrTextReader::kLevelWord, &words))
        return;
    engine->ReadElements(OcrTextReader::kLevelTextLine, pTitleLines);
    TextLines lines;
    ReadTextLinesFromReading(words, &lines, page.nScale, page.nSpacing, page.nSkew, page.nRowOffset,
                             page.nColOffset, 0, false);
    GroupBlocks blocks;
    BuildGroupLines(lines, &blocks, false);
    GiveLinesOverTheBarsToTheirBars(&blocks, nFirstStaffTop);
    ClassifyTitleTexts(&blocks);
    QList<CScTextMsg*> made;
    CreateTextObjects(blocks, &made);
    for (int i = 0; i < blocks.size() && i < made.size(); ++i) {
        if (made[i] && blocks[i].size() == 1)
            m_titlePassTexts.append(qMakePair(blocks[i].first(), made[i]));
    }
}

void CLoadSem::RecognizeOutsideStaveTopTexts(OcrTextReader* engine, const QList<int>& titlePieces,
                                             int nFirstStaffTop, const TextPassPage& page)
{
    // The title pass's texts are this pass's to join, and no later pass's.
    const QList<QPair<GroupLine, CScTextMsg*>> titleTexts = m_titlePassTexts;
    m_titlePassTexts.clear();
    if (IsStopRequested() || !engine)
        return;
    QImage picture = PreparedPageImage();
    if (picture.isNull())
        return;
    const int row = ModelYToImageRow(nFirstStaffTop, page);
    ClearImageRect(&picture, 0, row, picture.width() - 1, picture.height() - 1);
    // What the title pass read is not read again (marked once: a noisy page has thousands of pieces and
    // a thousand title pieces, too many to look each one up in the list).
    std::vector<char> inTitle(static_cast<size_t>(m_pieces.size()), 0);
    for (int i : titlePieces)
        if (i >= 0 && i < m_pieces.size())
            inTitle[static_cast<size_t>(i)] = 1;
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (IsStopRequested())
            return;
        // A mark or a row of letters the stave texts took is theirs: its letters above the band are not read
        // twice.
        if (!inTitle[static_cast<size_t>(i)] && !IsReadWithTheBand(i))
            continue;
        const SemBitmapPiece& piece = m_pieces[i];
        ClearImageRect(&picture, piece.x, piece.y, piece.x + piece.image.GetWidth(),
                       piece.y + piece.image.GetHeight());
    }
    // The pepper that stood within reach of the title's letters stands alone now.
    if (PagePepper().contains(true))
        ClearStrayPepper(&picture, page.nSpacing, row);
    TextLines lines;
    ReadTextLines(engine, &lines, picture, page.nScale, page.nSpacing, page.nSkew, page.nRowOffset,
                  page.nColOffset, 0, false, false);
    GroupBlocks blocks;
    BuildGroupLines(lines, &blocks, false);
    JoinTitlePassNeighbours(&blocks, titleTexts);
    ClassifyTitleTexts(&blocks);
    CreateTextObjects(blocks);
}

void CLoadSem::JoinTitlePassNeighbours(GroupBlocks* pBlocks, const QList<QPair<GroupLine, CScTextMsg*>>& titleTexts)
{
    if (!pBlocks)
        return;
    QList<QPair<GroupLine, CScTextMsg*>> open = titleTexts;
    for (int b = 0; b < pBlocks->size();) {
        bool bJoined = false;
        if (pBlocks->at(b).size() == 1) {
            const GroupLine line = pBlocks->at(b).first();
            const int height = line.bottom - line.top;
            for (auto& entry : open) {
                const GroupLine& title = entry.first;
                const int titleHeight = title.bottom - title.top;
                if (!entry.second || height <= 0 || titleHeight <= 0)
                    continue;
                // On one row: centres within a third of the taller line.
                const int centre = (line.top + line.bottom) / 2;
                const int titleCentre = (title.top + title.bottom) / 2;
                if (3 * std::abs(centre - titleCentre) >= qMax(height, titleHeight))
                    continue;
                const bool bBefore = line.right <= title.left;
                const int gap = bBefore ? title.left - line.right : line.left - title.right;
                // Overlapping lines are two readings of one place; farther than half a line apart, two texts.
                const int small = qMin(height, titleHeight);
                if ((!bBefore && line.left < title.right) || gap > small / 2)
                    continue;
                const GroupLine& first = bBefore ? line : title;
                const GroupLine& second = bBefore ? title : line;
                GroupLine joined = title;
                joined.left = first.left;
                joined.right = second.right;
                joined.top = qMin(line.top, title.top);
                joined.bottom = qMax(line.bottom, title.bottom);
                joined.relX = first.relX;
                joined.relY = first.relY;
                joined.object = first.object;
                // A cut inside a word leaves less than a word space, which in a title's face is some two
                // fifths of the line's height; the cut may fall beside a letter's side bearing, as
                // "Maeterlin" + "ck" a fifth of it apart.
                const QString between = 10 * gap < 3 * small ? QString() : QStringLiteral(" ");
                joined.text = first.text + between + second.text;
                entry.second->Delete(false);
                entry.second = nullptr;
                CreateTextObjects(GroupBlocks{GroupBlock{joined}});
                bJoined = true;
                break;
            }
        }
        if (bJoined)
            pBlocks->removeAt(b);
        else
            ++b;
    }
}

void CLoadSem::RecognizeOutsideStaveBottomTexts(OcrTextReader* engine, int nLastStaffBottom,
                                                const TextPassPage& page)
{
    if (IsStopRequested() || !engine)
        return;
    QImage picture = PreparedPageImage();
    if (picture.isNull())
        return;
    const int row = ModelYToImageRow(nLastStaffBottom, page);
    // The first row goes too: the pepper a noisy scan has there would stretch the area handed over from the
    // page's top to its foot, and Tesseract would look for lines and columns over the whole page.
    ClearRowsDownTo(&picture, row);
    // The lower page of a noisy scan is mostly pepper, and Tesseract would lay out all of it.
    ClearLoneDarkPixels(&picture, row + 1);
    TextLines lines;
    ReadTextLines(engine, &lines, picture, page.nScale, page.nSpacing, page.nSkew, page.nRowOffset,
                  page.nColOffset, 0, false, false);
    GroupBlocks blocks;
    BuildGroupLines(lines, &blocks, false);
    CreateTextObjects(blocks);
}

void CLoadSem::GiveLinesOverTheBarsToTheirBars(GroupBlocks* pBlocks, int nFirstStaffTop)
{
    if (!pBlocks)
        return;
    for (GroupBlock& block : *pBlocks) {
        for (int i = 0; i < block.size();) {
            const GroupLine& line = block.at(i);
            // A tempo heading across the band's top is the tempo pass's to read, as it was.
            const QString text = line.text.simplified();
            QPoint relative;
            const bool bHeading =
                IsTempoHeadingPhrase(text) || FindExpressionWord(text.toLatin1().constData()) >= 0;
            CScBar* bar = line.bottom > nFirstStaffTop && !text.isEmpty() && !bHeading
                              ? FindBarUnderWord(line.left, line.bottom, &relative)
                              : nullptr;
            if (!bar) {
                ++i;
                continue;
            }
            StaveTextItem item;
            item.bar = bar;
            item.text = text;
            item.modelWidth = line.right - line.left;
            item.modelHeight = line.bottom - line.top;
            item.relX = relative.x();
            item.relY = relative.y() - item.modelHeight;
            const bool bChord = m_bRecognizeChords && MakeStaveChordName(item);
            // A line not made a direction is no header of the page either.
            if (bChord || !MakesDirectionOf(item.text) || MakeDirectionText(item))
                block.removeAt(i);
            else
                ++i;
        }
    }
    pBlocks->erase(std::remove_if(pBlocks->begin(), pBlocks->end(),
                                  [](const GroupBlock& block) { return block.isEmpty(); }),
                   pBlocks->end());
}

void CLoadSem::ClassifyTitleTexts(GroupBlocks* pBlocks) const
{
    if (!pBlocks)
        return;
    // A page that goes on with the score prints no title, composer or subtitle: what stands over its first
    // system is a heading of its staves (a coda sign's words, a tempo), and the right-most of them was made
    // the page's composer.
    if (m_pPage && m_pPage->GetPageNo() > 0)
        return;
    QStringList used;
    const QString title = FindTitleText(*pBlocks, nullptr);
    if (!title.isEmpty() && !IsTempoOrChordText(title) && SetGroupTextKind(pBlocks, title, kTitleKind))
        used.append(title);
    const QString composer = FindComposerText(*pBlocks, used);
    if (!composer.isEmpty() && !IsTempoOrChordText(composer) &&
        SetGroupTextKind(pBlocks, composer, kComposerKind))
        used.append(composer);
    const QString subtitle = FindSubtitleText(*pBlocks, used);
    if (!subtitle.isEmpty() && !IsTempoOrChordText(subtitle) &&
        SetGroupTextKind(pBlocks, subtitle, kSubtitleKind))
        used.append(subtitle);
}

QString CLoadSem::FindTitleText(const GroupBlocks& blocks, const QStringList* pExcluded) const
{
    // Lines are in model units, and so is the page they are measured against.
    const int W = m_pPage ? m_pPage->GetWidth() : 0;
    const int H = m_pPage ? m_pPage->GetHeight() : 0;
    QList<const GroupLine*> lines;
    for (const GroupBlock& block : blocks) {
        for (const GroupLine& line : block) {
            if (!pExcluded || !pExcluded->contains(line.text))
                lines.append(&line);
        }
    }
    QString largest, topmost, central;
    int largestSize = 0;
    int topmostTop = H;
    int centralDistance = W;
    for (const GroupLine* line : lines) {
        if (line->fontSize > largestSize) {
            largestSize = line->fontSize;
            largest = line->text;
        }
        if (line->top < topmostTop) {
            topmostTop = line->top;
            topmost = line->text;
        }
        const int distance = std::abs(W / 2 - (line->left + line->right) / 2);
        if (distance < centralDistance) {
            centralDistance = distance;
            central = line->text;
        }
    }
    QString candidate;
    int bestVotes = -1;
    for (const GroupLine* line : lines) {
        const QString& t = line->text;
        int votes = 0;
        votes += t == largest && t == topmost;
        votes += t == largest && t == central;
        votes += t == topmost && t == central;
        votes += line->fontSize > 20;
        if (votes > bestVotes) {
            bestVotes = votes;
            candidate = t;
        }
    }
    QString result = candidate;
    if (bestVotes < 2)
        result = largestSize >= 21 ? largest : QString();
    if (largestSize < 20)
        result.clear();
    return result;
}

QString CLoadSem::FindComposerText(const GroupBlocks& blocks, const QStringList& excluded) const
{
    const int W = m_pPage ? m_pPage->GetWidth() : 0;
    QString result;
    bool bFound = false;
    int bestRight = 0;
    for (const GroupBlock& block : blocks) {
        for (const GroupLine& line : block) {
            if (excluded.contains(line.text) || line.right <= W / 2)
                continue;
            if (!bFound || line.right > bestRight) {
                bFound = true;
                bestRight = line.right;
                result = line.text;
            }
        }
    }
    return result;
}

QString CLoadSem::FindSubtitleText(const GroupBlocks& blocks, const QStringList& excluded)
{
    const GroupLine* title = nullptr;
    for (const GroupBlock& block : blocks) {
        for (const GroupLine& line : block) {
            if (!title && line.kind == kTitleKind)
                title = &line;
        }
    }
    if (!title)
        return QString();
    const int limit = title->bottom + 5;
    for (const GroupBlock& block : blocks) {
        for (const GroupLine& line : block) {
            if (!excluded.contains(line.text) && line.kind == 0 && line.bottom > limit)
                return line.text;
        }
    }
    return QString();
}

bool CLoadSem::SetGroupTextKind(GroupBlocks* pBlocks, const QString& text, int kind)
{
    bool bMatched = false;
    for (GroupBlock& block : *pBlocks) {
        bool bHas = false;
        for (const GroupLine& line : block)
            bHas = bHas || line.text == text;
        if (!bHas)
            continue;
        bMatched = true;
        for (GroupLine& line : block)
            line.kind = static_cast<signed char>(kind);
    }
    return bMatched;
}

bool CLoadSem::IsTempoOrChordText(const QString& text) const
{
    if (FindExpressionWord(text.toLatin1().constData()) >= 0)
        return true;
    return text.size() <= 10 && m_bRecognizeChords && (IsChordName(text) || IsCapoChordName(text));
}
