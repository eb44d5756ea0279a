/*
 * Supplies the tempo vocabulary and finds the beats per minute that a heading phrase stands for.
 * One table pairs words with a metronome value, while the other marks tempo expressions with -1.
 * The phrase lookup cuts its text into words and tries them against the first table only,
 * neighbouring pairs before single words. Both tables are built on first use, stay constant
 * afterwards and are handed out by reference, so a call copies no map.
 */
#include "recognition/builder/TextPassWords.h"

#include <QRegularExpression>
#include <QStringList>

// The entries here are what TempoPhraseWordValue can answer with, so a value must be above zero to
// be found at all. Several words may share a value, as Adagissimo and Grave do at 24.
const TempoWordMap& TempoWordTable()
{
    // The map sorts its keys by TempoWordLess, so the order of the lines below has no effect on a
    // walk through it. A key listed twice would keep its first value.
    static const TempoWordMap kWords = {{QStringLiteral("Larghissimo"), 10},
                                        {QStringLiteral("Adagissimo"), 24},
                                        {QStringLiteral("Grave"), 24},
                                        {QStringLiteral("Largo"), 40},
                                        {QStringLiteral("Larghetto"), 44},
                                        {QStringLiteral("Adagio"), 44},
                                        {QStringLiteral("Adagietto"), 46},
                                        {QStringLiteral("Lento"), 52},
                                        {QStringLiteral("Andante"), 56},
                                        {QStringLiteral("Andantino"), 80},
                                        {QStringLiteral("Marcia moderato"), 66},
                                        {QStringLiteral("Andante moderato"), 66},
                                        {QStringLiteral("Moderato"), 86},
                                        {QStringLiteral("Allegretto"), 76},
                                        {QStringLiteral("Allegro moderato"), 96},
                                        {QStringLiteral("Allegro"), 110},
                                        {QStringLiteral("Molto Allegro"), 124},
                                        {QStringLiteral("Allegro vivace"), 124},
                                        {QStringLiteral("Vivace"), 136},
                                        {QStringLiteral("Vivacissimo"), 160},
                                        {QStringLiteral("Allegrissimo"), 160},
                                        {QStringLiteral("Presto"), 168},
                                        {QStringLiteral("Prestissimo"), 200}};
    return kWords;
}

// Some words stand in both tables: Adagio is 44 in the first and -1 here. Finding a word in this
// one therefore does not mean that it lacks a metronome value.
const TempoWordMap& TempoWordTable2()
{
    // The lambda runs once, during the initialisation of the static, which lets the finished map
    // be const although it is filled in a loop.
    static const TempoWordMap kWords = [] {
        const char* const kNames[] = {"a tempo",
                                      "accelerando",
                                      "Adagio",
                                      "allargando",
                                      "Allegreto Vivace",
                                      "Allegreto de capo",
                                      "Allegretto",
                                      "Allegro",
                                      "Andante",
                                      "Andantino",
                                      "Ballad",
                                      "Bewegt",
                                      "Con brio",
                                      "Con moto",
                                      "Entrainant",
                                      "Fast",
                                      "Grave",
                                      "Langsam",
                                      "Larghetto",
                                      "Largo",
                                      "Lebhaft",
                                      "Lent",
                                      "Lento",
                                      "Lively",
                                      "Maestoso",
                                      "Moderate",
                                      "Moderato",
                                      "Prestissimo",
                                      "Presto",
                                      "presto agitato",
                                      "Rapide",
                                      "ralentando",
                                      "Regulier",
                                      "ritardando",
                                      "ritenuto",
                                      "Schnell",
                                      "Slow",
                                      "stringendo",
                                      "Tempo di marcia",
                                      "Tempo di valse",
                                      "Tempo",
                                      "Very fast",
                                      "Very slow",
                                      "Vif",
                                      "Vite",
                                      "Vivace",
                                      "Vivacimo",
                                      "Vivement",
                                      "Vivo",
                                      "With movement",
                                      "accel.",
                                      "rall.",
                                      "ritard.",
                                      "rit.",
                                      "meno mosso",
                                      "rubato",
                                      "freely"};
        TempoWordMap words;
        // emplace leaves an existing key alone, so a repeated name would do no harm. Keys differ
        // by case, and a spelling in another case would be an entry of its own.
        for (const char* pszName : kNames)
            words.emplace(QString::fromLatin1(pszName), -1);
        return words;
    }();
    return kWords;
}

// Empty text, or text of nothing but separators, gives no words; both loops are then skipped and
// nDefault comes back.
int TempoPhraseWordValue(const QString& text, int nDefault)
{
    // Punctuation separates words just as spaces do, so "Allegro." still matches, and "Allegro,
    // moderato" forms the pair "Allegro moderato". A hyphen is not in the set and stays inside its
    // word.
    static const QRegularExpression kWordBreaks(QStringLiteral("[\\s,.;:!()]+"));
    const QStringList words = text.split(kWordBreaks, Qt::SkipEmptyParts);
    // Walks the whole table instead of calling find, because the map's order is case-sensitive and
    // a find for "ALLEGRO" would miss "Allegro".
    auto valueOf = [](const QString& candidate) {
        for (const auto& entry : TempoWordTable()) {
            if (entry.second > 0 && candidate.compare(entry.first, Qt::CaseInsensitive) == 0)
                return entry.second;
        }
        // Zero can mean "no match" because entries at or below zero are passed over above; the
        // callers test the result as a condition.
        return 0;
    };
    // A term of two words is printed in either order ("Molto allegro", "Allegro molto"): the same tempo.
    for (int i = 0; i + 1 < words.size(); ++i) {
        // Pairs come first so that a longer term wins over a word inside it: "Andante moderato"
        // gives 66, not the 56 of "Andante". The leftmost matching pair decides, even when a
        // single listed word stands before it.
        if (const int value = valueOf(words[i] + QLatin1Char(' ') + words[i + 1]))
            return value;
        if (const int value = valueOf(words[i + 1] + QLatin1Char(' ') + words[i]))
            return value;
    }
    // Reached when no pair matched. The first listed word from the left decides: "Allegro ma non
    // troppo" gives 110.
    for (const QString& word : words) {
        if (const int value = valueOf(word))
            return value;
    }
    return nDefault;
}
