/*
 * Converts between note names, note indexes and keys by searching two parallel tables, so a note
 * index must mean the same pitch in both. ParseNoteName yields the index and octave that
 * NoteNameToKey adds up to a key, and KeyToNoteName goes the other way.
 */
#include "sound/instruments/NoteNames.h"

#include "settings/names/PitchNames.h"

namespace {

// Index of each note's spelling in the pitch names, and its semitone above the letter's C.
const int gNoteNameIndex[kNoteNameCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 20};
// Row order matters: KeyToNoteName takes the first match, so C# wins over Db for semitone 1.
const int gNoteSemitone[kNoteNameCount] = {0, 1, 1, 2, 3, 3, 4, 5, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 12, -1};

} // namespace

CMString GetNoteIndexName(int noteIndex)
{
    return noteIndex >= 0 && noteIndex < kNoteNameCount ? GetPitchName(gNoteNameIndex[noteIndex]) : CMString();
}

int GetNoteIndexSemitone(int noteIndex)
{
    return noteIndex >= 0 && noteIndex < kNoteNameCount ? gNoteSemitone[noteIndex] : 0;
}

bool ParseNoteName(const CMString& text, int* pNoteIndex, int* pOctave)
{
    if (!pNoteIndex || text.isEmpty())
        return false;
    int nameLength = 1;
    if (text.size() > 1 && (text[1] == QLatin1Char('#') || text[1] == QLatin1Char('b')))
        nameLength = 2;
    const QString pitch = text.left(nameLength);
    QString octavePart = text.mid(nameLength);
    // Cleared text counts as no octave: "C100" gives -1, while "C99" gives 0.
    if (octavePart.size() > 2)
        octavePart.clear();
    int noteIndex = -1;
    for (int i = 0; i < kNoteNameCount; ++i) {
        if (GetNoteIndexName(i) == pitch) {
            noteIndex = i;
            break;
        }
    }
    if (noteIndex < 0)
        return false;
    int octave = -1;
    if (!octavePart.isEmpty()) {
        octave = octavePart.toInt(); // 0 when it is not a number
        if (octave < 0 || octave > 10)
            octave = 0;
    }
    *pNoteIndex = noteIndex;
    if (pOctave)
        *pOctave = octave;
    return true;
}

int NoteNameToKey(const CMString& text)
{
    int noteIndex = -1;
    int octave = -1;
    // The result can be ignored because a failed parse leaves noteIndex at -1.
    ParseNoteName(text, &noteIndex, &octave);
    if (noteIndex < 0)
        return 0;
    // "Bb5" is 10 + 12 * 5 = 70; "Cb" without an octave gives -1.
    return gNoteSemitone[noteIndex] + (octave > 0 ? 12 * octave : 0);
}

CMString KeyToNoteName(int key)
{
    const int octave = key / 12;
    const int semitone = key % 12;
    for (int i = 0; i < kNoteNameCount; ++i) {
        if (gNoteSemitone[i] == semitone)
            return CMString(GetNoteIndexName(i) + QString::number(octave));
    }
    return CMString();
}
