// Common-time and cut-time signs a copyist wrote with a brush: neither the engine's templates nor the
// classifier know them, and the engine hands the bar over with no time sign. Where the page's first bar
// opens with none, the ink after its clef is read by its shape (BrushTimeReader).

#include "recognition/builder/CLoadSem.h"

#include "recognition/builder/BrushTimeReader.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/structure/CScBar.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The ink of the page inside area (1 = ink), the staff lines taken out where nothing meets them: a line's
// rows are cleared except where ink stands right above or below the line, as where a sign's stroke runs
// through it or a sign's curve runs along it (a C's top on a line would fall off it otherwise). lineRows are the lines' page rows at the area's middle; the lines are found near them
// in strips a space or so wide, which follow a slightly turned page.
QImage InkWithoutLines(const QImage& page, const QRect& area, const std::vector<int>& lineRows, int nSpace)
{
    QImage ink(area.size(), QImage::Format_Indexed8);
    ink.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    ink.fill(0);
    const QImage grey = page.copy(area).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            ink.scanLine(y)[x] = grey.constScanLine(y)[x] < 128 ? 1 : 0;
    }
    const QImage marked = ink.copy();
    const int strip = std::max(4, nSpace);
    const int reach = std::max(2, nSpace / 3);
    for (int x0 = 0; x0 < area.width(); x0 += strip) {
        const int x1 = std::min(area.width(), x0 + strip);
        for (int lineRow : lineRows) {
            const int centre = lineRow - area.top();
            // Rows of the strip nearly all ink, near where the line runs.
            std::vector<int> rows;
            for (int y = std::max(0, centre - reach); y <= std::min(area.height() - 1, centre + reach); ++y) {
                int n = 0;
                for (int x = x0; x < x1; ++x)
                    n += marked.constScanLine(y)[x];
                if (n * 10 >= (x1 - x0) * 7)
                    rows.push_back(y);
            }
            if (rows.empty())
                continue;
            const int top = rows.front(), bottom = rows.back();
            // A stroke that meets the line aslant stands beside the column by a pixel.
            const auto inkNear = [&](int y, int x) {
                if (y < 0 || y >= area.height())
                    return false;
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx >= 0 && x + dx < area.width() && marked.constScanLine(y)[x + dx])
                        return true;
                }
                return false;
            };
            for (int x = x0; x < x1; ++x) {
                if (inkNear(top - 1, x) || inkNear(bottom + 1, x))
                    continue;
                for (int y = top; y <= bottom; ++y)
                    ink.scanLine(y)[x] = 0;
            }
        }
    }
    return ink;
}

// The boxes of the 8-connected pieces of ink, left to right; pLabels gets each pixel's piece (-1 none).
QVector<QRect> Pieces(const QImage& ink, std::vector<int>* pLabels)
{
    const int w = ink.width(), h = ink.height();
    pLabels->assign(static_cast<size_t>(w) * h, -1);
    QVector<QRect> boxes;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!ink.constScanLine(y)[x] || (*pLabels)[static_cast<size_t>(y) * w + x] >= 0)
                continue;
            const int label = boxes.size();
            QRect box(x, y, 1, 1);
            stack.push_back(QPoint(x, y));
            (*pLabels)[static_cast<size_t>(y) * w + x] = label;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !ink.constScanLine(ny)[nx])
                            continue;
                        int& at = (*pLabels)[static_cast<size_t>(ny) * w + nx];
                        if (at >= 0)
                            continue;
                        at = label;
                        stack.push_back(QPoint(nx, ny));
                    }
                }
            }
            boxes.append(box);
        }
    }
    return boxes;
}

} // namespace

bool CLoadSem::ReadBrushTimeSign(const SEMStaff& printed, const SEMBar& engineBar, CScBar* bar)
{
    auto* time = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    const SEMPage* page = EnginePage();
    if (!time || !page || !m_pServices || m_pServices->pageBitmap.isNull() || printed.nStaffSize <= 0 ||
        printed.bOneLine)
        return false;
    // Staff columns in engine units: a time sign stands after the clef, before the bar's line and within some
    // twenty spaces of the staff's start. Its first note and the key's signs are no sign's shape.
    const double space = printed.nStaffSize / 4.0;
    double from = 0;
    double to = 20 * space;
    for (int m = 0; m < SemMsgCount(engineBar); ++m) {
        const SEMMsg& msg = engineBar.pMsgs[m];
        // Not the first chord: the engine makes heads of a clef's or key's parts now and then.
        if (msg.nType == kMsgBarline)
            to = std::min(to, static_cast<double>(msg.payload.barline.nLeftPos));
        else if (msg.nType == kMsgClef)
            from = std::max(from, msg.payload.clef.posCentre.x + space);
    }
    if (to - from < space)
        return false;
    const auto toPage = [&](double column, double row) {
        int y = static_cast<int>(std::lround(row));
        int x = static_cast<int>(std::lround(printed.nLeft + column));
        MapToSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        return QPoint(x, y);
    };
    const double top = printed.nTop, bottom = printed.nTop + printed.nStaffSize;
    const QRect area = QRect(toPage(from, top - 2 * space), toPage(to, bottom + 2 * space))
                           .normalized()
                           .intersected(m_pServices->pageBitmap.rect());
    const int spacePx = toPage(0, bottom).y() - toPage(0, top).y();
    if (area.width() < 4 || area.height() < 4 || spacePx < 16)
        return false;
    const int pxSpace = spacePx / 4;
    std::vector<int> lineRows;
    for (int i = 0; i < 5; ++i)
        lineRows.push_back(toPage((from + to) / 2, top + i * space).y());
    const QImage ink = InkWithoutLines(m_pServices->pageBitmap, area, lineRows, pxSpace);
    std::vector<int> labels;
    const QVector<QRect> boxes = Pieces(ink, &labels);
    QVector<int> order;
    const int middle = lineRows[2] - area.top();
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect& b = boxes[i];
        // A sign spans the staff's middle, at least its two middle spaces or nearly, and its stroke stays
        // within a space or two of the staff.
        if (b.height() * 10 < 14 * pxSpace || b.height() > 15 * pxSpace / 2 || b.width() * 10 < 6 * pxSpace ||
            b.width() > 4 * pxSpace || std::abs(b.center().y() - middle) > 3 * pxSpace / 2)
            continue;
        order.append(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].left() < boxes[b].left(); });
    for (int i : order) {
        const QRect& b = boxes[i];
        QImage own(b.size(), QImage::Format_Indexed8);
        own.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        own.fill(0);
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x)
                own.scanLine(y)[x] =
                    labels[static_cast<size_t>(b.top() + y) * ink.width() + b.left() + x] == i ? 1 : 0;
        }
        const BrushTimeReader::Sign sign = BrushTimeReader::Read(own, own.rect());
        if (sign == BrushTimeReader::Sign::None)
            continue;
        const int n = sign == BrushTimeReader::Sign::Cut ? 2 : 4;
        time->SetRecognizedTimeSignature(true);
        time->SetStyleFlag0(true);
        time->SetStyleFlag1(true);
        time->SetTimeText(QString::number(n));
        time->SetTimeUp(static_cast<unsigned char>(n));
        time->SetTimeDn(static_cast<unsigned char>(n));
        return true;
    }
    return false;
}
