#include "dialogs/symbols/TempoNoteValues.h"

#include "score/barsymbols/CScTempoMsg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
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
    static constexpr int kDialogNumbers[kCount] = {51641, 51642, 51643, 51644, 51645, 51649, 51650, 51651, 51652};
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

void FillCombo(QComboBox* pBox, Pictures set)
{
    if (!pBox)
        return;
    const QSignalBlocker blocker(pBox);
    pBox->clear();
    for (int i = 0; i < kCount; ++i) {
        const QIcon icon(PicturePath(i, set));
        if (icon.availableSizes().isEmpty())
            pBox->addItem(Name(i));
        else
            pBox->addItem(icon, QString());
        pBox->setItemData(i, Name(i), Qt::ToolTipRole);
    }
}

} // namespace TempoNoteValues
