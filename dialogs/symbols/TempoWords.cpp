/*
 * Keeps one shared list of tempo words and appends it to combo boxes, so that the boxes filled
 * through AppendTo offer the same entries in the same order.
 */
#include "dialogs/symbols/TempoWords.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace TempoWords {

const QStringList& Words()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build nothing. The order is not strictly alphabetical ("Tempo" comes
    // after "Tempo di valse"), which rules out a binary search.
    static const QStringList words = {
        QStringLiteral("a tempo"),          QStringLiteral("accelerando"),    QStringLiteral("Adagio"),
        QStringLiteral("allargando"),       QStringLiteral("Allegreto Vivace"), QStringLiteral("Allegreto de capo"),
        QStringLiteral("Allegretto"),       QStringLiteral("Allegro"),        QStringLiteral("Andante"),
        QStringLiteral("Andantino"),        QStringLiteral("Ballad"),         QStringLiteral("Bewegt"),
        QStringLiteral("Con brio"),         QStringLiteral("Con moto"),       QStringLiteral("Entrainant"),
        QStringLiteral("Fast"),             QStringLiteral("Grave"),          QStringLiteral("Langsam"),
        QStringLiteral("Larghetto"),        QStringLiteral("Largo"),          QStringLiteral("Lebhaft"),
        QStringLiteral("Lent"),             QStringLiteral("Lento"),          QStringLiteral("Lively"),
        QStringLiteral("Maestoso"),         QStringLiteral("Moderate"),       QStringLiteral("Moderato"),
        QStringLiteral("Prestissimo"),      QStringLiteral("Presto"),         QStringLiteral("presto agitato"),
        QStringLiteral("Rapide"),           QStringLiteral("ralentando"),     QStringLiteral("Regulier"),
        QStringLiteral("ritardando"),       QStringLiteral("ritenuto"),       QStringLiteral("Schnell"),
        QStringLiteral("Slow"),             QStringLiteral("stringendo"),     QStringLiteral("Tempo di marcia"),
        QStringLiteral("Tempo di valse"),   QStringLiteral("Tempo"),          QStringLiteral("Very fast"),
        QStringLiteral("Very slow"),        QStringLiteral("Vif"),            QStringLiteral("Vite"),
        QStringLiteral("Vivace"),           QStringLiteral("Vivacimo"),       QStringLiteral("Vivement"),
        QStringLiteral("Vivo"),             QStringLiteral("With movement"),
    };
    return words;
}

// Items already in the box stay ahead of the words. Nothing is cleared or compared, so a second
// call on the same box lists the words twice.
void AppendTo(QComboBox* pBox)
{
    if (!pBox)
        return;
    // Adding to an empty combo box can make Qt select the first item and signal the change; the
    // blocker holds that back until the function returns.
    const QSignalBlocker blocker(pBox);
    pBox->addItems(Words());
}

} // namespace TempoWords
