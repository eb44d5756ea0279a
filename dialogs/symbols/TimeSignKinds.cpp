#include "dialogs/symbols/TimeSignKinds.h"

#include "foundation/draw/MusicFonts.h"
#include "score/fonts/CScKayFontCode.h"

#include <QComboBox>
#include <QFont>
#include <QPainterPath>
#include <QPalette>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>
#include <utility>

namespace timesignkinds {

namespace {

constexpr KindValues kKinds[] = {
    {"2", 2, false}, {"2", 4, false}, {"3", 4, false}, {"4", 4, false},
    {"6", 8, false}, {"4", 4, true},  {"2", 2, true},  {"", 0, false},
};

constexpr int kDenominators[kDenominatorCount] = {1, 2, 4, 8, 16, 32, 64, 128};

} // namespace

const KindValues& ValuesOf(int kind)
{
    return kKinds[std::clamp(kind, 0, static_cast<int>(kKindOther))];
}

int GetTimeSignKind(const QString& text, int down, bool symbol)
{
    int kind = kKindOther;
    for (int k = 0; k < kKindCommon; ++k) {
        if (text == QLatin1String(kKinds[k].pszText) && down == kKinds[k].nDown)
            kind = k;
    }
    if (symbol && text == QLatin1String("4") && down == 4)
        kind = kKindCommon;
    if (symbol && text == QLatin1String("2") && down == 2)
        kind = kKindCut;
    return kind;
}

int DenominatorAt(int index)
{
    return index >= 0 && index < kDenominatorCount ? kDenominators[index] : 0;
}

bool IsListedDenominator(int down)
{
    return std::find(std::begin(kDenominators), std::end(kDenominators), down) != std::end(kDenominators);
}

int ComboIndexOf(int down)
{
    for (int i = 1; i < kDenominatorCount; ++i) {
        if (kDenominators[i] == down)
            return i;
    }
    return 0;
}

int ShownDenominator(const QComboBox* box)
{
    const int index = std::max(0, box->currentIndex());
    const QString shown = box->currentText().trimmed();
    return shown == box->itemText(index) ? box->itemText(index).toInt() : shown.toInt();
}

QIcon SymbolIcon(int kind, const QSize& size, const QPalette& palette)
{
    RegisterMusicFonts();
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    QFont font(QString(table->GetMusicFontName()));
    font.setPixelSize(std::max(size.height(), 1) * 4);
    const QChar glyph = kind == kKindCommon ? table->GetCommonTime() : table->GetAllaBreve();
    // A music font's ascent and descent span the whole staff and more, so a text box centres the sign
    // nowhere near the middle and crops it: the sign's own outline is fitted into the icon instead, a pixel
    // clear of every edge.
    QPainterPath outline;
    outline.addText(0.0, 0.0, font, QString(glyph));
    const QRectF box = outline.boundingRect();
    const QRectF room = QRectF(QPointF(0.0, 0.0), QSizeF(size)).adjusted(1.0, 1.0, -1.0, -1.0);
    const qreal scale =
        box.isEmpty() ? 1.0 : std::min(room.width() / box.width(), room.height() / box.height());
    QIcon icon;
    // The sign is drawn in the colour of the button's label, so that it shows on a dark theme as well as on a
    // light one, greyed like the label when the button is off.
    for (const auto& [mode, group] : {std::pair{QIcon::Normal, QPalette::Active},
                                      std::pair{QIcon::Disabled, QPalette::Disabled}}) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(room.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
        painter.fillPath(outline, palette.color(group, QPalette::WindowText));
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace timesignkinds
