#include "dialogs/symbols/TimeSignKinds.h"

#include "foundation/draw/MusicFonts.h"
#include "score/fonts/CScKayFontCode.h"

#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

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

int KindOf(const QString& text, int down, bool symbol)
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

QIcon SymbolIcon(int kind, const QSize& size)
{
    RegisterMusicFonts();
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QString(table->GetMusicFontName()));
    // The sign spans two line spaces at an em of four.
    font.setPixelSize(size.width() * 3 / 2);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QChar glyph = kind == kKindCommon ? table->GetCommonTime() : table->GetAllaBreve();
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString(glyph));
    return QIcon(pixmap);
}

} // namespace timesignkinds
