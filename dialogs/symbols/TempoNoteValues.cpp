#include "dialogs/symbols/TempoNoteValues.h"

#include "foundation/draw/MusicFonts.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/fonts/CScKayFontCode.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

namespace TempoNoteValues {

int Length(int nIndex)
{
    // One table of lengths in the program: the tempo mark's, which its drawing and playback use too.
    return CScTempoMsg::NoteUnitLength(nIndex);
}

int ToUnit(int nQuarterTempo, int nUnit)
{
    return nQuarterTempo * Length(kQuarter) / Length(nUnit);
}

int ToQuarters(int nShownTempo, int nUnit)
{
    return nShownTempo * Length(nUnit) / Length(kQuarter);
}

int ChangeUnit(int nShownTempo, int nFromUnit, int nToUnit)
{
    return nShownTempo * Length(nFromUnit) / Length(nToUnit);
}

int ClampTempo(int nTempo)
{
    return std::clamp(nTempo, kMinTempo, kMaxTempo);
}

bool IsValidTempo(int nTempo)
{
    return nTempo >= kMinTempo && nTempo <= kMaxTempo;
}

QString PicturePath(int nIndex, Pictures set)
{
    // The dialog's files carry the palette numbers of the notes they show (51641 whole to 51645 sixteenth,
    // 51649 dotted half to 51652 dotted sixteenth).
    static constexpr int kDialogNumbers[kCount] = {51641, 51642, 51643, 51644, 51645,
                                                   51649, 51650, 51651, 51652};
    if (nIndex < 0 || nIndex >= kCount)
        return QString();
    if (set == Pictures::kDialog)
        return QStringLiteral(":/Image/Resources/images/%1_2.PNG").arg(kDialogNumbers[nIndex]);
    return QStringLiteral(":/Image/Resources/images/tempo_%1.png").arg(nIndex + 1);
}

QString Name(int nIndex)
{
    static const char* const kNames[kCount] = {
        QT_TRANSLATE_NOOP("TempoNoteValues", "Whole"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Half"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Quarter"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Eighth"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Sixteenth"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Dotted half"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Dotted quarter"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Dotted eighth"),
        QT_TRANSLATE_NOOP("TempoNoteValues", "Dotted sixteenth"),
    };
    if (nIndex < 0 || nIndex >= kCount)
        return QString();
    return QCoreApplication::translate("TempoNoteValues", kNames[nIndex]);
}

QPixmap DrawnPicture(int nIndex, const QSize& size, const QColor& inkColor)
{
    if (nIndex < 0 || nIndex >= kCount || size.isEmpty() || !RegisterMusicFonts())
        return QPixmap();
    // The same glyphs a tempo mark draws its notes with, the dotted values with the dot after the note.
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    QString glyphs(table->GetTempoNote(nIndex));
    const bool dotted = nIndex >= 5;
    if (dotted)
        glyphs += QChar(0x2009) + QString(table->GetDot());
    QFont font(QString(table->GetMusicFontName()));
    // Measured large once, then scaled so that the ink fills the picture's height less a pixel each side.
    font.setPixelSize(100);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(glyphs);
    if (ink.isEmpty())
        return QPixmap();
    const qreal scale = std::min((size.height() - 2) / ink.height(), (size.width() - 2) / ink.width());
    font.setPixelSize(std::max(1, static_cast<int>(100 * scale)));
    const QRectF fitted = QFontMetricsF(font).tightBoundingRect(glyphs);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(inkColor);
    const QPointF origin((size.width() - fitted.width()) / 2 - fitted.left(),
                         (size.height() - fitted.height()) / 2 - fitted.top());
    painter.drawText(origin, glyphs);
    painter.end();
    return picture;
}

void FillCombo(QComboBox* pBox, Pictures set)
{
    if (!pBox)
        return;
    const QSignalBlocker blocker(pBox);
    pBox->clear();
    // The window's style sheet gives the box its colours when it is polished.
    pBox->ensurePolished();
    const QColor ink = pBox->palette().color(QPalette::ButtonText);
    for (int i = 0; i < kCount; ++i) {
        QIcon icon(PicturePath(i, set));
        // Without the picture files the notes are drawn from the music font; only without that font too do
        // the items show the names.
        if (icon.availableSizes().isEmpty()) {
            const QPixmap drawn = DrawnPicture(i, pBox->iconSize(), ink);
            icon = drawn.isNull() ? QIcon() : QIcon(drawn);
        }
        if (icon.isNull())
            pBox->addItem(Name(i));
        else
            pBox->addItem(icon, QString());
        pBox->setItemData(i, Name(i), Qt::ToolTipRole);
    }
}

} // namespace TempoNoteValues
