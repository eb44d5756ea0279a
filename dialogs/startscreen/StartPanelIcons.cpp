/*
 * Paints the start panel's button pictures in code and packs them into icons. StartPanelIcon calls
 * DrawStartPanelPicture once for the grey off image and, where the button has one, again for the
 * blue on image. The painter is set up once, so the branches of the switch add shapes only and
 * share the same pen and the 80 x 80 coordinate space.
 */
#include "dialogs/startscreen/StartPanelIcons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap DrawStartPanelPicture(StartPanelPicture picture, bool bActive)
{
    QPixmap pixmap(80, 80);
    // A new pixmap has undefined content, so it must be cleared before painting; transparent lets
    // the panel show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = bActive ? QColor(0, 153, 204) : QColor(204, 204, 204);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case StartPanelPicture::kScanner:
        // A flat-bed scanner with its lid raised.
        p.drawRoundedRect(QRectF(10, 46, 60, 20), 3, 3);
        p.drawLine(QPointF(16, 56), QPointF(50, 56));
        p.drawLine(QPointF(12, 44), QPointF(62, 18));
        p.drawLine(QPointF(62, 18), QPointF(68, 28));
        break;
    case StartPanelPicture::kAddFiles:
        // An open tray with a plus above it.
        p.drawPolyline(QPolygonF({QPointF(10, 48), QPointF(10, 66), QPointF(70, 66), QPointF(70, 48)}));
        p.drawPolyline(QPolygonF({QPointF(10, 48), QPointF(26, 48), QPointF(30, 56), QPointF(50, 56),
                                  QPointF(54, 48), QPointF(70, 48)}));
        p.drawLine(QPointF(40, 12), QPointF(40, 40));
        p.drawLine(QPointF(26, 26), QPointF(54, 26));
        break;
    case StartPanelPicture::kPhoneApp:
        // A phone holding the round logo.
        p.drawRoundedRect(QRectF(24, 8, 32, 64), 5, 5);
        p.drawLine(QPointF(36, 64), QPointF(44, 64));
        p.drawEllipse(QPointF(40, 36), 9, 9);
        break;
    case StartPanelPicture::kOpenProject: {
        // A folder.
        QPainterPath folder(QPointF(10, 66));
        folder.lineTo(10, 18);
        folder.lineTo(30, 18);
        folder.lineTo(36, 26);
        folder.lineTo(66, 26);
        folder.lineTo(66, 36);
        p.drawPath(folder);
        // The front of the folder starts at the corner where the open back outline began (10, 66),
        // and its top edge at y 36 meets the point where that outline ended (66, 36).
        p.drawPolygon(QPolygonF({QPointF(10, 66), QPointF(20, 36), QPointF(74, 36), QPointF(64, 66)}));
        break;
    }
    }
    return pixmap;
}

QIcon StartPanelIcon(StartPanelPicture picture)
{
    QIcon icon;
    icon.addPixmap(DrawStartPanelPicture(picture, false), QIcon::Normal, QIcon::Off);
    // Without an on image, QIcon falls back to the off one, so the open button stays grey when it
    // is checked.
    if (picture != StartPanelPicture::kOpenProject)
        icon.addPixmap(DrawStartPanelPicture(picture, true), QIcon::Normal, QIcon::On);
    return icon;
}
