// The text passes' driver: one Tesseract engine per page, the stave area, the stave text picture and the
// picture folder the passes share.

#include "recognition/builder/CLoadSem.h"

#include "foundation/io/CMFile.h"
#include "foundation/util/ResourceFolder.h"
#include "foundation/util/SettingsValue.h"
#include "recognition/builder/LetterInk.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/RunBarNumbering.h"
#include "recognition/builder/StaveTextPicture.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarNumberUpdate.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcTexts, "cantivo.recognition.texts", QtWarningMsg)

// A bar's rectangle on the page, model units: x its left edge, y the top line, height the staff's height.
struct BarRect
{
    int x = 0;
    int y = 0;
    int height = 0;
};

bool GetBarRect(CScBar* bar, BarRect* pRect)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff)
        return false;
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    // The origin stands on the bottom line; the staff reaches its height above it.
    pRect->height = 4 * systemStaff->GetStaffHeightPt();
    pRect->x = origin.x();
    pRect->y = origin.y() - pRect->height;
    return true;
}

// The system's first or last staff that the page shows (its first or last staff where it shows none). A
// staff of the score that this page does not print stands hidden in each of its systems, below the printed
// ones: a text area measured to it reached over the systems below, and read another area than the page's
// build alone read.
CScSystemStaff* ShownSystemStaff(CScSystem* system, bool bLast)
{
    const int count = system ? system->GetSystemStaffCount() : 0;
    for (int k = 0; k < count; ++k) {
        CScSystemStaff* staff = system->GetSystemStaffAt(bLast ? count - 1 - k : k);
        if (staff && staff->IsVisible())
            return staff;
    }
    return count > 0 ? system->GetSystemStaffAt(bLast ? count - 1 : 0) : nullptr;
}

CScBar* FirstBarOfSystem(CScSystem* system)
{
    CScSystemStaff* first = ShownSystemStaff(system, false);
    return first && first->GetBarCount() > 0 ? first->GetBarAt(0) : nullptr;
}

CScBar* LastBarOfSystem(CScSystem* system)
{
    CScSystemStaff* last = ShownSystemStaff(system, true);
    return last && last->GetBarCount() > 0 ? last->GetBarAt(last->GetBarCount() - 1) : nullptr;
}

// The passes' pictures: one byte per pixel through a two-colour table (index 0 white, 1 black). Tesseract
// binarises whatever it gets, and a page this way is a quarter of its 32-bit form on disk.
QImage MakeBlankPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    if (picture.isNull())
        return picture;
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    return picture;
}

bool IsDataFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString CLoadSem::GetTessdataPath()
{
    // The data shipped beside the application's resources wins; a user's TESSDATA_PREFIX comes next, then the
    // folders Debian's tesseract-ocr packages install into.
    const QString resources = GetResourceFolder();
    const QStringList candidates = {
        resources + QStringLiteral("/tessdata"),
        QString::fromLocal8Bit(qgetenv("TESSDATA_PREFIX")),
        QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"),
        QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata"),
    };
    for (const QString& candidate : candidates) {
        if (IsDataFolder(candidate))
            return candidate;
    }
    qCWarning(lcTexts) << "Tesseract data directory 'tessdata' not found";
    return resources;
}

void CLoadSem::RecognizeTexts(bool bRecognizeLyrics)
{
    if (IsStopRequested())
        return;
    // A page that hands over no pieces and no page image has nothing any pass could read.
    if (m_pieces.isEmpty() && (!m_pServices || m_pServices->pageBitmap.isNull()))
        return;
    OcrTextReader ownEngine;
    OcrTextReader* engine = m_pTextReader;
    if (engine && engine->IsReady() && engine->Language() == GetRecognitionLanguage()) {
        // The run's reader comes from the page before: back to the engine's default layout mode.
        engine->SetPageSegMode(OcrTextReader::kSegSingleBlock);
    } else {
        engine = &ownEngine;
        if (!engine->Init(GetTessdataPath(), GetRecognitionLanguage())) {
            qCWarning(lcTexts) << "Could not initialize Tesseract.";
            return;
        }
    }
    int nStaveTop = 0;
    int nStaveBottom = 0;
    CalculateAllStaveBounds(&nStaveTop, &nStaveBottom);
    const SEMPage* page = EnginePage();
    if (IsStopRequested() || !page)
        return;
    const int nScale = page->nOrigWidth > 0 ? page->nWidth * 100 / page->nOrigWidth : 100;
    const int nSpacing = page->nSpacing;
    const int nSkew = page->nSkewAngle;
    const int nRowOffset = page->nRowOffset;
    const int nColOffset = page->nColOffset;

    m_marksOverStaveTop.clear();
    m_bandRows.clear();
    m_headRows.clear();
    m_tempoChangeTexts.clear();
    m_lastTempoChange = MadeTempoChange();
    if (bRecognizeLyrics) {
        m_marksOverStaveTop = FindMarksOverStaveTop(nStaveTop, nSpacing, nSkew, nRowOffset, nColOffset);
        FindRowsAcrossBandTop(nStaveTop, nSpacing, nSkew, nRowOffset, nColOffset, &m_bandRows, &m_headRows);
        QImage picture;
        const bool bPicture =
            CreateStaveTextImage(nStaveTop, nStaveBottom, nSpacing, nSkew, nRowOffset, nColOffset, &picture);
        if (IsStopRequested()) {
            m_pImageFolder.reset();
            return;
        }
        // Without a picture (no text piece, or none could be written) there are no words to read.
        if (bPicture) {
            LyricLines lines;
            ReadStaveTextWords(engine, &lines, picture, nScale, nSpacing, nSkew, nRowOffset, nColOffset);
            TakeTempoHeadingsFromSyllables(&lines);
            DropLoneMarkSyllables(&lines);
            DropRowsOfStavesThatDoNotSing(&lines);
            GiveMarksUnderSungWordsToTheStaffBelow(lines);
            GiveTempoChangesUnderSungWordsToTheStaffAbove(lines);
            NumberLyricVerses(&lines);
        }
    }
    const TextPassPage values = GetTextPassPage();
    RecognizeRehearsalMarks(engine, values);
    engine->SetPageSegMode(OcrTextReader::kSegAuto);
    // The pieces above the first staff, shared by the title, top-text and tempo passes.
    QList<int> titlePieces;
    OcrReading titleLines;
    RecognizePageTitleTexts(engine, &titlePieces, nStaveTop, values, &titleLines);
    RecognizeOutsideStaveTopTexts(engine, titlePieces, nStaveTop, values);
    RecognizeTempoTexts(titleLines, values);
    SettleTempoChanges();
    GiveRepeatedHeadingsToTheirStaves();
    RecognizeOutsideStaveBottomTexts(engine, nStaveBottom, values);
    for (int i = 0; m_pPage && i < m_pPage->GetSystemCount(); ++i) {
        int top = 0, bottom = 0, left = 0;
        GetSystemTextBounds(i, &top, &bottom, &left);
        BarRect first;
        const int firstLine = GetBarRect(FirstBarOfSystem(m_pPage->GetSystemAt(i)), &first) ? first.y : top;
        RecognizeInstrumentTexts(engine, top, bottom, left, firstLine, values);
    }
    RecognizeSystemBarNumbers(engine, values);
    m_marksOverStaveTop.clear();
    m_bandRows.clear();
    m_headRows.clear();
    m_pImageFolder.reset();
    m_preparedPage = QImage();
    m_pagePepper.clear();
}

namespace {

// Set once at a program's start, before any recognition runs; the worker only reads it.
QString& gDefaultRecognitionLanguage()
{
    static QString languages = QStringLiteral("eng");
    return languages;
}

} // namespace

void CLoadSem::SetDefaultRecognitionLanguage(const QString& languages)
{
    gDefaultRecognitionLanguage() = languages;
}

void CLoadSem::ResetDefaultRecognitionLanguage()
{
    gDefaultRecognitionLanguage() = QStringLiteral("eng");
}

QString CLoadSem::GetRecognitionLanguage()
{
    // Several languages are joined with "+" ("eng+deu"). Tesseract reads with the first one as its main
    // language, so the same choice stored in another order would read other texts: the window's first start
    // stores "eng+deu" while its language dialog and menu store "deu+eng", and the converter, which has no
    // dialog, would then read a page other than the window did. The reader always gets the languages in one
    // order: English, German, French, Italian, then any other code as it was stored.
    const QString stored = QSettings(gSettingsOrganization, gSettingsApplication)
                               .value(QStringLiteral("RecognitionLanguage"), gDefaultRecognitionLanguage())
                               .toString();
    QStringList codes = stored.split(QLatin1Char('+'));
    static const QStringList kOrder = {QStringLiteral("eng"), QStringLiteral("deu"), QStringLiteral("fra"),
                                       QStringLiteral("ita")};
    auto rank = [](const QString& code) {
        const int at = kOrder.indexOf(code);
        return at < 0 ? kOrder.size() : at;
    };
    std::stable_sort(codes.begin(), codes.end(),
                     [&rank](const QString& a, const QString& b) { return rank(a) < rank(b); });
    return codes.join(QLatin1Char('+'));
}

void CLoadSem::CalculateAllStaveBounds(int* pTop, int* pBottom) const
{
    int top = 0;
    int bottom = m_pPage ? m_pPage->GetHeight() : 0;
    const int systemCount = m_pPage ? m_pPage->GetSystemCount() : 0;
    BarRect rect;
    if (systemCount > 0 && GetBarRect(FirstBarOfSystem(m_pPage->GetSystemAt(0)), &rect))
        top = rect.y - rect.height;
    // The free space between systems tells how much room the lyrics under a system take.
    long long sum = 0;
    int count = 0;
    int maximum = 0;
    for (int i = 0; i + 1 < systemCount; ++i) {
        BarRect r, n;
        if (!GetBarRect(LastBarOfSystem(m_pPage->GetSystemAt(i)), &r) ||
            !GetBarRect(FirstBarOfSystem(m_pPage->GetSystemAt(i + 1)), &n))
            continue;
        const int gap = (n.y - n.height) - r.y - 2 * r.height;
        if (gap < 1)
            continue;
        sum += gap;
        ++count;
        maximum = qMax(maximum, gap);
    }
    const int average = count > 0 ? static_cast<int>(sum / count) : 0;
    if (systemCount > 0 && GetBarRect(LastBarOfSystem(m_pPage->GetSystemAt(systemCount - 1)), &rect)) {
        if (average <= 0) {
            bottom = rect.y + static_cast<int>(rect.height * 2.5);
        } else {
            const int allowance = maximum > 1.5 * average ? maximum : static_cast<int>(1.2 * average);
            bottom = rect.y + rect.height + allowance;
        }
        if (m_pPage && bottom > m_pPage->GetHeight())
            bottom = m_pPage->GetHeight();
    }
    if (pTop)
        *pTop = top;
    if (pBottom)
        *pBottom = bottom;
}

void CLoadSem::GetSystemTextBounds(int i, int* pTop, int* pBottom, int* pLeft) const
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    CScSystem* system =
        m_pPage && i >= 0 && i < m_pPage->GetSystemCount() ? m_pPage->GetSystemAt(i) : nullptr;
    BarRect rect;
    if (system && GetBarRect(FirstBarOfSystem(system), &rect)) {
        top = rect.y - rect.height;
        left = rect.x;
    }
    if (system && GetBarRect(LastBarOfSystem(system), &rect))
        bottom = rect.y + 2 * rect.height;
    if (pTop)
        *pTop = top;
    if (pBottom)
        *pBottom = bottom;
    if (pLeft)
        *pLeft = left;
}

bool CLoadSem::CreateStaveTextImage(int nStaveTop, int nStaveBottom, int nSpacing, int nSkew, int nRowOffset,
                                    int nColOffset, QImage* pPicture)
{
    const SEMPage* page = EnginePage();
    if (IsStopRequested() || !page || page->nOrigWidth <= 0 || page->nOrigHeight <= 0)
        return false;
    m_staveTextInk.clear();
    m_givenBackLetters.clear();
    m_nStaveTextPepper = 0;
    if (m_TextPieces.isEmpty())
        return false;
    QImage picture = MakeBlankPicture(page->nOrigWidth, page->nOrigHeight);
    if (picture.isNull())
        return false;
    // A noisy page hands over thousands of text pieces: they are marked once instead of searched per piece.
    QVector<bool> isText(m_pieces.size(), false);
    for (int index : qAsConst(m_TextPieces)) {
        if (index >= 0 && index < isText.size())
            isText[index] = true;
    }
    const QVector<bool> noise = FindStraySpecks(m_pieces, isText, nSpacing);
    m_nStaveTextPepper = static_cast<int>(std::count(noise.begin(), noise.end(), true));
    QVector<bool> painted(m_pieces.size(), false);
    for (int i = 0; i < m_pieces.size() && !IsStopRequested(); ++i) {
        if (!isText.at(i) || noise.at(i) || IsTextSpeck(m_pieces.at(i), nSpacing) ||
            IsHairpinPiece(m_pieces.at(i), nSpacing) || IsTallerThanText(m_pieces.at(i), nSpacing))
            continue;
        const SemBitmapPiece& piece = m_pieces[i];
        int y = piece.y;
        int x = piece.x;
        MapFromSourceImage(&y, &x, nSkew, nRowOffset, nColOffset, nSpacing);
        const int modelY = PixelToModel(y);
        // Only the top-left corner decides: a piece that starts in the stave area is painted whole; so is a
        // mark that rises over its top (FindMarksOverStaveTop). A row of letters across the top goes whole
        // to one side (FindRowsAcrossBandTop).
        if ((modelY < nStaveTop && !IsReadWithTheBand(i)) || modelY > nStaveBottom || IsReadWithTheHead(i))
            continue;
        const int w = piece.image.GetWidth();
        const int h = piece.image.GetHeight();
        painted[i] = true;
        // Painted level; the reading is moved back (ReadStaveTextWords).
        const QPoint level = LevelledOffset(piece.x, piece.y, nSkew);
        m_staveTextInk.append(QRect(piece.x + level.x(), piece.y + level.y(), w, h));
        for (int py = 0; py < h; ++py) {
            const int row = piece.y + level.y() + py;
            if (row < 0 || row >= picture.height())
                continue;
            uchar* line = picture.scanLine(row);
            for (int px = 0; px < w; ++px) {
                const int column = piece.x + level.x() + px;
                if (column >= 0 && column < picture.width() && piece.image.GetPixelIndex(px, py) == 0)
                    line[column] = 1;
            }
        }
    }
    if (IsStopRequested())
        return false;
    // The letters the engine took out of a word (an italic r read as a rest, a bold a as a note head) are
    // given back from the page: the reader sees "ritard." where it saw "rita d.".
    if (m_pServices) {
        const QImage& page = m_pServices->pageBitmap;
        m_givenBackLetters = LostLetterGaps(m_pieces, painted, page, nSpacing);
        for (const QRect& gap : qAsConst(m_givenBackLetters)) {
            const QPoint level = LevelledOffset(gap.x(), gap.y(), nSkew);
            for (int y = gap.top(); y <= gap.bottom(); ++y) {
                const int row = y + level.y();
                if (row < 0 || row >= picture.height())
                    continue;
                uchar* line = picture.scanLine(row);
                for (int x = gap.left(); x <= gap.right(); ++x) {
                    const int column = x + level.x();
                    if (column >= 0 && column < picture.width() && qGray(page.pixel(x, y)) < 128)
                        line[column] = 1;
                }
            }
        }
    }
    if (pPicture)
        *pPicture = picture;
    return true;
}

QString CLoadSem::GetRecognitionImagePath(const QString& name)
{
    // One private folder per page in the user's own temporary folder: nobody else can plant or read the
    // pictures, and two runs never share a folder.
    if (!m_pImageFolder) {
        const QString root = CMFile::GetSystemFolder(CMFile::kFolderTemp);
        if (root.isEmpty())
            return QString();
        m_pImageFolder = std::make_unique<QTemporaryDir>(root + QStringLiteral("/RecognitionImages-XXXXXX"));
    }
    if (!m_pImageFolder->isValid())
        return QString();
    // The folder holds only the latest pass's picture.
    CMFile::DeleteFiles(m_pImageFolder->path());
    return QDir(m_pImageFolder->path()).absoluteFilePath(name);
}

QRect CLoadSem::SystemBarNumberArea(CScSystem* system, const TextPassPage& page, int nSpace) const
{
    BarRect first;
    if (nSpace <= 0 || !GetBarRect(FirstBarOfSystem(system), &first))
        return QRect();
    int y = ModelToPixel(first.y);
    int x = ModelToPixel(first.x);
    MapToSourceImage(&y, &x, page.nSkew, page.nRowOffset, page.nColOffset, page.nSpacing);
    // A number of up to four digits ends about half a space right of the staff's start, its foot two
    // spaces above the top line; the clef rises less than two spaces over the line, and stands further
    // right.
    return QRect(QPoint(x - 4 * nSpace, y - 4 * nSpace), QPoint(x + nSpace, y - 7 * nSpace / 4));
}

int CLoadSem::RecognizeSystemBarNumbers(OcrTextReader* engine, const TextPassPage& page)
{
    if (IsStopRequested() || !m_pPage || !m_pScore)
        return 0;
    const QImage picture = engine ? PreparedPageImage() : QImage();
    const int space = page.nSpacing / 1024;
    int read = 0;
    bool firstSystemRead = false;
    QVector<PrintedBarNumber> numbers;
    if (engine)
        engine->SetPageSegMode(OcrTextReader::kSegSingleWord);
    for (int i = 0;
         engine && !picture.isNull() && space > 0 && i < m_pPage->GetSystemCount() && !IsStopRequested();
         ++i) {
        CScSystem* system = m_pPage->GetSystemAt(i);
        const QRect area = SystemBarNumberArea(system, page, space) & picture.rect();
        if (area.isEmpty() || !HoldsLetterSizedInk(picture.copy(area), space))
            continue;
        if (!engine->SetPicture(picture, area) || !engine->Recognize())
            continue;
        QString text = engine->GetUTF8Text().simplified();
        text.remove(QLatin1Char(' '));
        bool digits = !text.isEmpty() && text.size() <= 4;
        for (const QChar c : text)
            digits = digits && c.isDigit();
        if (!digits)
            continue;
        ++read;
        firstSystemRead = firstSystemRead || i == 0;
        // The least sure of its words: a number read as two is not read with confidence.
        OcrReading reading;
        float confidence = 0.0f;
        if (engine->ReadElements(OcrTextReader::kLevelWord, &reading)) {
            confidence = 100.0f;
            for (const OcrElement& element : reading.elements)
                confidence = std::min(confidence, element.fConfidence);
        }
        numbers.append({system->GetFirstBarNo(), text.toInt(), confidence});
    }
    if (engine)
        engine->SetPageSegMode(OcrTextReader::kSegAuto);
    CScScoreHeadView* view = m_pScore->GetHeadView();
    if (!view)
        return read;
    const bool wasShown = view->IsViewFlag0();
    const bool wasPerSystem = view->IsViewFlag4();
    if (read > 0) {
        // The score draws the numbers where the page prints them; the first bar of a score goes without one
        // when its page prints none there.
        view->SetViewFlag0(true);
        view->SetViewFlag4(true);
        if (m_pScore->GetPage(0) == m_pPage)
            view->SetViewFlag2(!firstSystemRead);
    }
    // A page whose own numbers were not read, after one whose were, is numbered by the score all the same:
    // its digits are cleared too, or a number's end ("00" of a "100") stands over the score's number.
    if (!view->IsViewFlag0())
        return read;
    // The digits the stave words read there are those numbers' ends, and the other digit texts between
    // the staves tuplet or finger numbers: no bar numbers, which the score now draws itself.
    QList<CScTextMsg*> digitTexts;
    for (CScObject* sub = m_pPage->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && text->GetKind() == CScTextMsg::kKindBarNumber)
            digitTexts.append(text);
    }
    for (CScTextMsg* text : digitTexts)
        text->Delete(false);
    // In a run the pages numbered before keep their numbers, unless what every number depends on changed
    // since: the settings or the opening's upbeat (a septuplet read later may fill it).
    const bool upbeat = OpeningIsUpbeat();
    const bool goesOn = m_pBarNumbering && m_pBarNumbering->bPlaced && m_pBarNumbering->bUpbeat == upbeat &&
                        wasShown == view->IsViewFlag0() && wasPerSystem == view->IsViewFlag4();
    UpdateBarNumberMsgsFrom(m_pScore, goesOn ? m_pBarNumbering->nFirstColumn : 0);
    if (m_pBarNumbering) {
        m_pBarNumbering->bPlaced = true;
        m_pBarNumbering->bUpbeat = upbeat;
        if (m_pPage->GetSystemCount() > 0)
            m_pBarNumbering->nFirstColumn = std::max(0, m_pPage->GetSystemAt(0)->GetFirstBarNo());
    }
    // A score that starts on this page counts from the number printed over its first bar (a page of a
    // song recognised alone), where the readings prove it; the numbers of every column follow it.
    if (m_pScore->GetPage(0) == m_pPage && firstSystemRead && !numbers.isEmpty() &&
        numbers.front().nColumn == 0) {
        CScPartList* parts = m_pScore->GetPartList();
        CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
        const int printed = ProvenPrintedBarNumber(numbers);
        auto* first =
            guide && printed > 0 && guide->GetGuideBarCount() > 0
                ? qobject_cast<CScBarNumberMsg*>(guide->GetGuideBarAt(0)->FindSubObject(ScKind::kBarNumber))
                : nullptr;
        if (first) {
            const int offset = printed - (first->GetShownNumber() - first->GetOffsetNumber());
            for (int c = 0; c < guide->GetGuideBarCount(); ++c) {
                if (auto* number = qobject_cast<CScBarNumberMsg*>(
                        guide->GetGuideBarAt(c)->FindSubObject(ScKind::kBarNumber)))
                    number->SetOffsetNumber(static_cast<short>(offset));
            }
        }
    }
    ApplyPrintedRestarts(m_pScore, m_pPage, numbers);
    return read;
}

bool CLoadSem::OpeningIsUpbeat() const
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
    CScGuideBar* opening = guide ? guide->GetGuideBarAt(0) : nullptr;
    return opening && opening->IsUpbeatBar();
}

void CLoadSem::ApplyPrintedRestarts(CScScore* score, CScPage* page, const QVector<PrintedBarNumber>& numbers)
{
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
    CScSystem* firstSystem = page && page->GetSystemCount() > 0 ? page->GetSystemAt(0) : nullptr;
    if (!guide || !firstSystem)
        return;
    const int columns = guide->GetGuideBarCount();
    QVector<PrintedBarNumber> later;
    QVector<int> counted;
    for (const PrintedBarNumber& number : numbers) {
        // The score's first bar is numbered from the print above.
        if (number.nColumn <= 0 || number.nColumn >= columns)
            continue;
        later.append(number);
        counted.append(CScBarNumberMsg::NumberOfColumn(guide->GetGuideBarAt(number.nColumn)));
    }
    for (const int restart : PrintedRestartColumns(later, counted, firstSystem->GetFirstBarNo())) {
        // The numbers from the restart's column on count from 1 there, each number object of those columns
        // taking the offset that gives it.
        const int change = 1 - CScBarNumberMsg::NumberOfColumn(guide->GetGuideBarAt(restart));
        for (int c = restart; c < columns; ++c) {
            if (auto* number =
                    qobject_cast<CScBarNumberMsg*>(guide->GetGuideBarAt(c)->FindSubObject(ScKind::kBarNumber)))
                number->SetOffsetNumber(static_cast<short>(number->GetOffsetNumber() + change));
        }
    }
}

QVector<int> CLoadSem::PrintedRestartColumns(const QVector<PrintedBarNumber>& numbers, const QVector<int>& counted,
                                             int firstColumn)
{
    constexpr float kSure = 80.0f;
    QVector<int> restarts;
    // What the restarts found so far take off the count from their columns on.
    int shift = 0;
    int previousColumn = firstColumn - 1;
    for (int k = 0; k < numbers.size() && k < counted.size(); ++k) {
        const PrintedBarNumber& number = numbers[k];
        if (number.fConfidence < kSure || number.nNumber <= 0)
            continue;
        const int expected = counted[k] + shift;
        const int restart = number.nColumn - (number.nNumber - 1);
        // A count one or two off from a bar line missed or added puts bar 1 far back, before the last reading
        // that agreed with the count: only a print that goes back to 1 since then is a restart.
        if (number.nNumber < expected && restart > previousColumn && restart > 0) {
            const PrintedBarNumber* next = nullptr;
            for (int m = k + 1; m < numbers.size() && !next; ++m) {
                if (numbers[m].fConfidence >= kSure)
                    next = &numbers[m];
            }
            if (next && next->nNumber - number.nNumber == next->nColumn - number.nColumn) {
                restarts.append(restart);
                shift += number.nNumber - expected;
            }
        }
        previousColumn = number.nColumn;
    }
    return restarts;
}

int CLoadSem::ProvenPrintedBarNumber(const QVector<PrintedBarNumber>& numbers)
{
    // Two systems can agree on a misread: the reader takes a plain font's "1" for a "4" on every system
    // alike ("43", "47" for 13, 17), but then unsure of it. A number counts only as read with confidence,
    // and one that no later system confirms only as read with the reader's full confidence.
    constexpr float kSure = 80.0f;
    constexpr float kSureAlone = 90.0f;
    if (numbers.isEmpty() || numbers.front().nNumber <= 0 || numbers.front().fConfidence < kSure)
        return 0;
    const PrintedBarNumber& first = numbers.front();
    bool later = false;
    for (int i = 1; i < numbers.size(); ++i) {
        const PrintedBarNumber& next = numbers[i];
        if (next.nColumn <= first.nColumn || next.fConfidence < kSure)
            continue;
        // A sure reading that does not count on from the first leaves the first unproven.
        if (next.nNumber - first.nNumber != next.nColumn - first.nColumn)
            return 0;
        later = true;
    }
    return later || first.fConfidence >= kSureAlone ? first.nNumber : 0;
}
