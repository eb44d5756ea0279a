/*
 * Paints the playback panel's pictures in code, with no image files. PlaybackIcon has
 * DrawPlaybackPicture paint the idle and the active form and packs both into one icon;
 * DrawQuarterNotePicture is a separate path that centres a glyph of the music font. Colours are
 * read from the application palette at the moment of drawing, so a finished picture keeps them
 * when the palette changes later.
 */
#include "dialogs/mixer/PlaybackPanelIcons.h"

#include "foundation/draw/MusicFonts.h"
#include "score/fonts/CScKayFontCode.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace {

// Side of the square canvas in pixels. The shape coordinates are absolute and do not scale with
// it.
constexpr int kSize = 32;

// The metronome's body: a trapezoid with its pendulum.
void DrawMetronome(QPainter& p)
{
    // The caller sets pen and brush. With a brush in the pen's colour the body would be filled and
    // hide the pendulum.
    QPainterPath body;
    body.moveTo(11, 27);
    body.lineTo(14, 6);
    body.lineTo(18, 6);
    body.lineTo(21, 27);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(16, 24, 22, 9);
}

} // namespace

QPixmap DrawPlaybackPicture(PlaybackPicture picture, bool active)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The button text colour of the application's palette, so that the pictures read on light and dark
    // themes alike.
    const QColor ink = active ? QColor(40, 130, 235) : QApplication::palette().color(QPalette::ButtonText);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    // Every case starts with a 2-pixel pen and a brush in ink, and may change both freely: the
    // painter ends with this call.
    switch (picture) {
    case PlaybackPicture::kPlayFromStart:
        p.drawRect(QRectF(7, 8, 2, 16));
        p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(25, 16), QPointF(12, 24)}));
        break;
    case PlaybackPicture::kPlay:
        p.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(25, 16), QPointF(10, 25)}));
        break;
    case PlaybackPicture::kPause:
        p.drawRect(QRectF(9, 8, 4, 16));
        p.drawRect(QRectF(19, 8, 4, 16));
        break;
    case PlaybackPicture::kRecord:
        p.setPen(Qt::NoPen);
        // Red while idle; when active it takes the blue ink like the other pictures.
        p.setBrush(active ? ink : QColor(220, 60, 60));
        p.drawEllipse(QPointF(16, 16), 8, 8);
        break;
    case PlaybackPicture::kRegardlessRepeat:
        // A repeat sign struck through: its bar lines, its dots and the stroke.
        p.setBrush(Qt::NoBrush);
        p.drawLine(20, 7, 20, 25);
        p.setPen(QPen(ink, 3.5));
        p.drawLine(24, 7, 24, 25);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(15, 13), 1.8, 1.8);
        p.drawEllipse(QPointF(15, 19), 1.8, 1.8);
        p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 26, 27, 6);
        break;
    case PlaybackPicture::kClickWhenPlaying:
        p.setBrush(Qt::NoBrush);
        DrawMetronome(p);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(23, 20), QPointF(30, 24), QPointF(23, 28)}));
        break;
    case PlaybackPicture::kClickWhenRecording:
        p.setBrush(Qt::NoBrush);
        DrawMetronome(p);
        p.setPen(Qt::NoPen);
        p.setBrush(active ? ink : QColor(220, 60, 60));
        p.drawEllipse(QPointF(26, 24), 4, 4);
        break;
    case PlaybackPicture::kResetTempo: {
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this one starts at the top and runs 270 degrees to three o'clock, leaving the upper
        // right quarter open. The arrow head sits on its start.
        p.drawArc(QRectF(7, 7, 18, 18), 90 * 16, 270 * 16);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(21, 7), QPointF(16, 11)}));
        break;
    }
    }
    return pixmap;
}

QIcon PlaybackIcon(PlaybackPicture picture)
{
    QIcon icon;
    icon.addPixmap(DrawPlaybackPicture(picture, false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(DrawPlaybackPicture(picture, true), QIcon::Normal, QIcon::On);
    icon.addPixmap(DrawPlaybackPicture(picture, true), QIcon::Active, QIcon::On);
    return icon;
}

QPixmap DrawQuarterNotePicture(int height)
{
    // The family must be registered before the font below is looked up by name, or Qt would
    // substitute another.
    RegisterMusicFonts();
    // The floor of 8 keeps the pixmap and font size above zero. A height of 20 gives a 16 x 20
    // pixmap and a 15-pixel font.
    const int h = std::max(height, 8);
    QPixmap pixmap(h * 4 / 5, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("NeumalisSc"));
    font.setPixelSize(h * 3 / 4);
    p.setFont(font);
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    // The quarter note the tempo marks draw.
    const QString note(CScKayFontCode::GetInstance()->GetTempoNote(2));
    const QRect bounds = QFontMetrics(font).boundingRect(note);
    // The text is placed by its baseline origin, and the bounds are relative to it, so their left
    // and top are subtracted. With h 20, top -12 and height 14, y is 3 + 12 = 15 and the glyph
    // spans 3 to 17.
    p.drawText(QPoint((pixmap.width() - bounds.width()) / 2 - bounds.left(), (h - bounds.height()) / 2 - bounds.top()),
               note);
    return pixmap;
}
