/*
 * Supplies the picture for a resource path and paints one with QPainter when the path does not
 * load. LoadAssistantPicture picks the painter by the file name at the end of the path, so the
 * names in the step table and the names tested here have to agree.
 */
#include "dialogs/assistant/AssistantPictures.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// A treble staff with three notes, 210 x 135.
QPixmap DrawStaffPicture()
{
    QPixmap picture(210, 135);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(10, 45 + 10 * i), QPointF(200, 45 + 10 * i));
    p.setBrush(Qt::black);
    // The staff lines lie at y = 45, 55, 65, 75 and 85, so the heads sit on the bottom, second and
    // middle lines.
    const double heads[3][2] = {{80, 85}, {120, 75}, {160, 65}};
    for (const auto& head : heads) {
        // save and restore confine the tilt to the head; the stem is drawn upright in picture
        // coordinates.
        p.save();
        p.translate(head[0], head[1]);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 6.5, 4.5);
        p.restore();
        p.drawLine(QPointF(head[0] + 6, head[1] - 1), QPointF(head[0] + 6, head[1] - 35));
    }
    // A simple treble clef: a spiral on a stroke.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(32, 30), QPointF(32, 112));
    p.drawEllipse(QPointF(32, 78), 11, 13);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 from 0 is the upper half.
    p.drawArc(QRectF(26, 22, 16, 24), 0, 180 * 16);
    return picture;
}

// The bar-line palette's split tool: a red stripe between two black bar lines, 32 x 26.
QPixmap DrawSplitToolPicture()
{
    QPixmap picture(32, 26);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(QRect(6, 3, 2, 20), Qt::black);
    p.fillRect(QRect(24, 3, 2, 20), Qt::black);
    p.fillRect(QRect(14, 1, 4, 24), QColor(220, 30, 30));
    return picture;
}

// The main window with the step's tool open, as a line drawing about the size of a screenshot.
QPixmap DrawWindowPicture(const QString& title)
{
    QPixmap picture(1240, 720);
    picture.fill(QColor(56, 56, 56));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 1240, 48), QColor(40, 40, 40));
    p.fillRect(QRect(60, 80, 760, 610), Qt::white);
    p.setPen(QPen(QColor(120, 120, 120), 2));
    for (int nSystem = 0; nSystem < 4; ++nSystem)
        for (int i = 0; i < 5; ++i) {
            // The first system has its lines at y = 140 to 180, the fourth at 560 to 600, inside
            // the page that ends at 690.
            const int y = 140 + nSystem * 140 + i * 10;
            p.drawLine(100, y, 780, y);
        }
    p.fillRect(QRect(850, 120, 350, 420), QColor(41, 41, 41));
    p.setPen(QPen(QColor(0, 153, 204), 3));
    p.drawRect(QRect(850, 120, 350, 420));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"), 22, QFont::Bold);
    p.setFont(font);
    p.drawText(QRect(870, 140, 310, 380), Qt::AlignCenter | Qt::TextWordWrap, title);
    return picture;
}

} // namespace

QPixmap LoadAssistantPicture(const QString& imagePath, const QString& title)
{
    QPixmap picture(imagePath);
    // A path that does not load gives a null pixmap. For an empty path that null is returned as it
    // is, with no drawing.
    if (!picture.isNull() || imagePath.isEmpty())
        return picture;
    const QString name = QFileInfo(imagePath).fileName();
    if (name.startsWith(QLatin1String("ScanAssistant_Step")))
        return DrawWindowPicture(title);
    if (name == QLatin1String("split_measure.PNG"))
        return DrawSplitToolPicture();
    if (name == QLatin1String("51663.PNG"))
        return DrawStaffPicture();
    // An unknown name yields a null pixmap, so callers have to test for it.
    return picture;
}
