/*
 * Looks up a fixed word table by row number or by exact text. The two calls fit together: a row
 * number from FindTempoWord can go straight to GetTempoWord, and its -1 for no match gives a null
 * row there, so one check is enough. The table is constant, so the lookups need no setup and no
 * locking.
 */
#include "recognition/engine/aiengine/TempoWords.h"

#include <cstring>

namespace {

// Widths are what the words measure in a common text face, so the word matcher can estimate where
// a word that was only partly recognised ends.
constexpr TempoWord kTempoWords[kTempoWordCount] = {
    {"a tempo.", 3, 88},
    {"Abnehmend.", 1, 129},
    {"accerlerando.", 3, 135},
    {"ad lib.", 3, 63},
    {"Adagietto.", 1, 105},
    {"Adagio.", 1, 80},
    {"adagissimo.", 3, 119},
    {"agitato.", 3, 76},
    {"Allegreto de capo.", 1, 187},
    {"Allegretto.", 1, 110},
    {"Allegro vivace.", 1, 158},
    {"Allegro manontroppo.", 1, 229},
    {"Allegro.", 1, 85},
    {"Andante.", 1, 91},
    {"arco.", 3, 51},
    {"Attacca subito.", 1, 152},
    {"Be Goofy.", 1, 107},
    {"cresc.", 3, 59},
    {"decresc.", 3, 81},
    {"diminuendo", 3, 117},
    {"dolce.", 3, 60},
    {"espress.", 3, 81},
    {"gliss", 3, 47},
    {"Grave", 1, 62},
    {"Largando", 1, 96},
    {"Larghetto.", 1, 106},
    {"Largo", 1, 61},
    {"Legato.", 1, 77},
    {"leggieramente.", 3, 150},
    {"Lento.", 1, 66},
    {"L.H.", 1, 47},
    {"marcato.", 3, 88},
    {"Moderato.", 1, 104},
    {"molto rit.", 3, 96},
    {"perdendosi.", 3, 116},
    {"piu mosso", 3, 104},
    {"pizz.", 3, 49},
    {"poco a poco.", 3, 132},
    {"prestissimo.", 3, 123},
    {"Presto agitato.", 1, 147},
    {"Presto.", 1, 71},
    {"rit.", 3, 30},
    {"ritardando.", 3, 109},
    {"R.H.", 1, 48},
    {"rubato", 3, 65},
    {"simile con ped", 3, 147},
    {"sotto voce.", 3, 112},
    {"staccato.", 3, 88},
    {"Tempo l.", 1, 92},
    {"tranquillo.", 2, 93},
    {"Vivace.", 1, 78},
    {"Vivo.", 1, 58},
    {"a poco piulente", 3, 156},
    {"decrescendo", 3, 127},
};

} // namespace

const TempoWord* GetTempoWord(int i)
{
    // The pointer leads into the static table, so it stays valid for the whole run and must not be
    // freed.
    return i >= 0 && i < kTempoWordCount ? &kTempoWords[i] : nullptr;
}

int FindTempoWord(const char* pszLatin1)
{
    if (!pszLatin1)
        return -1;
    // kTempoWordCount has to equal the number of rows: a larger count would leave rows with null
    // text for strcmp to read. "Adagio." gives 5, while "Adagio" gives -1.
    for (int i = 0; i < kTempoWordCount; ++i)
        if (std::strcmp(kTempoWords[i].pszText, pszLatin1) == 0)
            return i;
    return -1;
}
