#include "recognition/builder/TextPassWords.h"

#include <QByteArray>

int FindPrintedExpressionWord(const QString& text)
{
    static const char* const kWords[] = {
        "a tempo.", "Abnehmend.", "accerlerando.", "ad lib.", "Adagietto.", "Adagio.", "adagissimo.",
        "agitato.", "Allegreto de capo.", "Allegretto.", "Allegro vivace.", "Allegro manontroppo.", "Allegro.",
        "Andante.", "arco.", "Attacca subito.", "Be Goofy.", "cresc.", "decresc.", "diminuendo", "dolce.",
        "espress.", "gliss", "Grave", "Largando", "Larghetto.", "Largo", "Legato.", "leggieramente.", "Lento.",
        "L.H.", "marcato.", "Moderato.", "molto rit.", "perdendosi.", "piu mosso", "pizz.", "poco a poco.",
        "prestissimo.", "Presto agitato.", "Presto.", "rit.", "ritardando.", "R.H.", "rubato", "simile con ped",
        "sotto voce.", "staccato.", "Tempo l.", "tranquillo.", "Vivace.", "Vivo.", "a poco piulente",
        "decrescendo"};
    const QByteArray latin = text.toLatin1();
    for (int i = 0; i < static_cast<int>(sizeof kWords / sizeof kWords[0]); ++i) {
        if (latin == kWords[i])
            return i;
    }
    return -1;
}
