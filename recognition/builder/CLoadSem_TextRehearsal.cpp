// Rehearsal marks: framed pieces of the page, read one by one, become marks in the column of the bar under
// them.

#include "recognition/builder/CLoadSem.h"

#include "foundation/io/CMFile.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/engine/BitmapShapes.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcRehearsal, "cantivo.recognition.rehearsal", QtWarningMsg)

// The longest text a rehearsal mark carries.
constexpr int kRehearsalTextLength = 3;

// The y of the bar's system staff above the system's first shown staff, model units.
int StaffOffsetOf(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system =
        systemStaff ? qobject_cast<CScSystem*>(systemStaff->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    if (!system)
        return 0;
    for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
        CScSystemStaff* first = system->GetSystemStaffAt(k);
        if (first && first->IsVisible())
            return systemStaff->GetAbsolutePos().y() - first->GetAbsolutePos().y();
    }
    return 0;
}

// True when the frame holds ink of its own: a mark's letter stands free inside its box or circle, while a
// round or closed letter of a title ("o", "B") darkens all four edges of its piece as a frame does but is
// one stroke with nothing inside it. The free ink must be as tall as a letter, so that a speck caught in a
// letter's bowl does not count.
bool HoldsInkInsideFrame(const CxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    std::vector<char> dark(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RGBQUAD colour = image.GetPixelColor(x, y);
            dark[static_cast<size_t>(y) * w + x] = colour.rgbRed + colour.rgbGreen + colour.rgbBlue < 384;
        }
    }
    // Take away all ink joined to the piece's edges: that is the frame (and whatever touches it).
    std::vector<int> todo;
    auto take = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || !dark[static_cast<size_t>(y) * w + x])
            return;
        dark[static_cast<size_t>(y) * w + x] = 0;
        todo.push_back(y * w + x);
    };
    for (int x = 0; x < w; ++x) {
        take(x, 0);
        take(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        take(0, y);
        take(w - 1, y);
    }
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                take(at % w + dx, at / w + dy);
    }
    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (dark[static_cast<size_t>(y) * w + x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom >= top && (bottom - top + 1) * 4 >= h;
}

// The frame's piece with the ink of the pieces lying wholly inside it: the page keeps a letter that does not
// touch its frame as a piece of its own, and the mark is read from both together.
CxImage WithPiecesInside(const SemBitmapPiece& frame, const QVector<SemBitmapPiece>& pieces)
{
    CxImage joined(frame.image);
    const int w = frame.image.GetWidth();
    const int h = frame.image.GetHeight();
    RGBQUAD black{};
    for (const SemBitmapPiece& inner : pieces) {
        const int dx = inner.x - frame.x;
        const int dy = inner.y - frame.y;
        const int iw = inner.image.GetWidth();
        const int ih = inner.image.GetHeight();
        if (&inner == &frame || dx < 0 || dy < 0 || dx + iw > w || dy + ih > h)
            continue;
        for (int y = 0; y < ih; ++y) {
            for (int x = 0; x < iw; ++x) {
                const RGBQUAD colour = inner.image.GetPixelColor(x, y);
                if (colour.rgbRed + colour.rgbGreen + colour.rgbBlue < 384)
                    joined.SetPixelColor(dx + x, dy + y, black);
            }
        }
    }
    return joined;
}

} // namespace

bool CLoadSem::ChooseRehearsalText(const QString& read, QString* pText, bool* pNumbered)
{
    bool ok = false;
    const int number = read.toInt(&ok, 10);
    if (ok && number >= 1 && number <= 12) {
        *pText = QString::number(number);
        *pNumbered = true;
        return true;
    }
    *pNumbered = false;
    *pText = read;
    // A frame with nothing legible inside (an empty box, a boxed word the engine rejects, an unreadable
    // picture) is no rehearsal mark. Marks are short words of letters and numbers ("B", "13", "A2"): a
    // reading with brackets, bars or spaces in it ("U)", "{ J") is the engine guessing at a shape that is
    // no mark, and a long word is a boxed text.
    if (read.isEmpty() || read.size() > kRehearsalTextLength)
        return false;
    for (const QChar c : read) {
        if (!c.isLetterOrNumber())
            return false;
    }
    return true;
}

void CLoadSem::RecognizeRehearsalMarks(OcrTextReader* engine, const TextPassPage& page)
{
    if (!engine)
        return;
    for (const SemBitmapPiece& piece : m_pieces) {
        // The frame test reads top and bottom alike, so it looks at the piece as stored: a noisy page has
        // thousands of pieces, and only a framed one is copied for the engine.
        if (!IsBoxedImage(piece.image))
            continue;
        const CxImage framed = WithPiecesInside(piece, m_pieces);
        if (!HoldsInkInsideFrame(framed))
            continue;
        const int width = piece.image.GetWidth();
        const int height = piece.image.GetHeight();
        // One piece width to the left of the frame, at its lower edge: over the bar the mark belongs to.
        int y = piece.y + height;
        int x = piece.x - width;
        MapFromSourceImage(&y, &x, page.nSkew, page.nRowOffset, page.nColOffset, page.nSpacing);
        QPoint relative;
        CScBar* bar = FindBarAtPixel(QPoint(x, y), &relative, false);
        if (!bar)
            continue;
        const int staffOffset = StaffOffsetOf(bar);
        // The piece's first stored row is its top; a file keeps its bottom row first, so the copy is turned.
        CxImage copy(framed);
        copy.Flip();
        const QString path = GetRecognitionImagePath(QStringLiteral("rehearsal_piece.bmp"));
        if (path.isEmpty() || !copy.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP))
            continue;
        const int mx = qBound(2, width / 10, 6);
        const int my = qBound(2, height / 10, 6);
        engine->SetPageSegMode(static_cast<double>(width) / height > 1.4 ? OcrTextReader::kSegSingleWord
                                                                         : OcrTextReader::kSegSingleChar);
        QString read;
        if (engine->SetImageFile(path)) {
            engine->SetRectangle(mx, my, width - 2 * mx, height - 2 * my);
            read = engine->GetUTF8Text().simplified().toUpper();
        }
        CMFile::Remove(path);
        QString text;
        bool bNumbered = false;
        if (!ChooseRehearsalText(read, &text, &bNumbered)) {
            qCDebug(lcRehearsal) << "framed piece without legible text at" << piece.x << piece.y;
            continue;
        }
        CScGuideBar* column = bar->GetSuperGuideBar();
        std::unique_ptr<CScRehearsalMark> prototype(
            qobject_cast<CScRehearsalMark*>(CreateScObject(&CScRehearsalMark::staticMetaObject, column)));
        if (!prototype)
            continue;
        prototype->SetUnDrawed(false);
        prototype->SetPosX(relative.x());
        prototype->SetPosY(staffOffset);
        prototype->SetText(text, true);
        prototype->SetFlag(1u << 16, false, true);
        prototype->SetFlag(CScRehearsalMark::kFlagNumbers, bNumbered, true);
        prototype->AddToColumn(bar, nullptr, nullptr);
    }
}
