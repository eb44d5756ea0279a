/*
 * Holds the built-in instrument catalogue and the 128 program names, and answers look-ups in both.
 * The data stands as plain literals in constant arrays, and InitInstrumentCatalogue turns it once
 * into vectors of strings that the three look-up functions then read. These functions do not start
 * the filling themselves: before it has run, the row list is empty and a search by name finds
 * nothing, while a program name is still built straight from its literal. After the filling
 * nothing here changes the vectors, so references and pointers to rows stay good. A row's position
 * carries meaning, because the foreign-name ranges are given as row indexes and a search returns
 * the first match.
 */
#include "sound/instruments/InstrumentCatalogue.h"

#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"

#include <mutex>

namespace {

// One catalogue row as plain literals, so that the table needs no string objects until
// InitInstrumentCatalogue converts it. The rows below are filled by position: a field added or
// moved here has to be added or moved in each of them, and two neighbouring fields of one type can
// be swapped without an error from the compiler.
struct Row
{
    // Null names: all three are entry stringId of string table 11.
    const char* name;
    // The text for the staff, which may drop a qualifier that the name needs to tell rows apart:
    // "Strings 1" and "Strings 2" both have "Strings", and "Horn in F(No Key)" has "Horn in F". It
    // is null exactly where name is null, and the conversion tests name alone, so the three have
    // to be null or set together.
    const char* staffName;
    // An abbreviation, not a key: "Cl." stands in the rows of the clarinets in Ab, Bb and A alike.
    const char* shortName;
    // Used only when name is null; those rows run from 50 to 69. The other rows hold -1, which
    // never reaches the string table because the conversion looks at name first. A row named this
    // way gets one text for all three names, so its short name is as long as its full one.
    int stringId;
    // A dotted path that several rows may share, such as "Woodwinds.Flute" in rows 10 and 11, so
    // it does not identify a row. Its first part need not match group either: the "Synths." rows
    // are in "Keyboards", and "Keyboards.Kalimba" is in "Percussion".
    const char* soundID;
    // 1 or 2. The rows with 2 are those with a second clef, such as Piano, Choir and Brass.
    int staffCount;
    // 0 for an ordinary staff; 1 and 2 are the two drum kinds. "Percussion(5-Line)" has 1 and
    // "Percussion(1-Line)" has 2. Drum rows also have clef 13 and noKeySign set, so a new drum row
    // should follow suit. Timpani are not among them: they are pitched and have type 0.
    int staffType;
    // Clef code of the first staff. The rows use 1, 2, 5, 10 and 13: Violin has 1, Violoncello 2,
    // Viola 5, Tenor 10, and 13 goes with the drum staff types only.
    int clef;
    // Clef code of the second staff. It is 2 in the rows with two staves and 0, for no second
    // staff, in the rows with one. It has to change together with staffCount.
    int clef2;
    // The family by which the row is grouped, one of eight texts from "Woodwinds" to "Other".
    // CInstrumentSetting derives the bracket group from it, so a new spelling is not just a new
    // label. It can also tell two rows of one name apart: "Glockenspiel" is in "Percussion" as row
    // 128 and in "Keyboards" as row 141.
    const char* group;
    // True where the staff shows no key signature. It can be the one setting that separates two
    // rows: "Horn in F" and "Horn in F(No Key)" differ in their name and in this flag, and agree
    // in staff name, sound, transposition and range.
    bool noKeySign;
    // Counted from 1 in the pitched rows, so Piano is 1 and Gunshot 128, while kProgramNames and
    // GetProgramName count from 0: Flute has 74 here and is entry 73 there. The drum rows do not
    // follow that count. Tambourine has 54 and Triangle 81, which as programs would be Voice and
    // Lead 1(Square), and the three drum rows named from the string table have 0.
    int program;
    // The note that sounds for a written C, as letter, accidental and octave, with "C5" for no
    // transposition. "F4" of the Horn in F lies 7 semitones and 4 steps below C5, "Bb4" of the
    // Trumpet in Bb 2 semitones and 1 step below, and "C6" of the Piccolo an octave above. The
    // spelling matters because the steps are taken from the letter; the rows use flats here.
    const char* transpose;
    // Lowest note of the range, spelled with sharps where it needs an accidental, unlike the
    // transposition. Octaves count from 0, with twelve keys to each, so Piano's "A1" is key 12 + 9
    // = 21.
    const char* lowest;
    // Highest note of the range, written like the lowest. "C0" to "G10" is the whole MIDI range,
    // as 10 * 12 + 7 = 127, and serves the rows that set no limit. Piano's "C9" is key 108, which
    // with 21 at the bottom gives the 88 keys of the instrument.
    const char* highest;
};

// Catalogue order matters: readers scan from the first row, and the sound database keeps the last row of a name.
// Within a group the English names come first; the German and Italian rows repeat an English row's values.
const Row kRows[] = {
    {nullptr, nullptr, nullptr, 50, "", 1, 0, 1, 0, "Woodwinds", false, 76, "Bb5", "G#6", "A#8"}, // 0
    {nullptr, nullptr, nullptr, 51, "", 1, 0, 1, 0, "Woodwinds", false, 76, "Bb5", "G#6", "A#8"}, // 1
    {nullptr, nullptr, nullptr, 52, "", 1, 0, 1, 0, "Woodwinds", false, 76, "Bb5", "G#6", "A#8"}, // 2
    {nullptr, nullptr, nullptr, 53, "", 1, 0, 1, 0, "Woodwinds", false, 76, "Eb5", "F6", "G8"}, // 3
    {nullptr, nullptr, nullptr, 54, "", 1, 0, 1, 0, "Woodwinds", false, 76, "Bb4", "G#5", "A#7"}, // 4
    {nullptr, nullptr, nullptr, 55, "", 1, 0, 1, 0, "Woodwinds", false, 69, "Eb5", "G5", "F8"}, // 5
    {nullptr, nullptr, nullptr, 56, "", 1, 0, 1, 0, "Woodwinds", false, 69, "Bb4", "D4", "G7"}, // 6
    {nullptr, nullptr, nullptr, 57, "", 1, 0, 2, 0, "Woodwinds", false, 76, "Bb4", "A#3", "A#6"}, // 7
    {nullptr, nullptr, nullptr, 58, "", 1, 0, 2, 0, "Woodwinds", false, 76, "Bb4", "A#2", "A#5"}, // 8
    {"Piccolo", "Piccolo", "Picc.", -1, "Woodwinds.Piccolo", 1, 0, 1, 0, "Woodwinds", false, 73, "C6", "D6", "C9"}, // 9
    {"Eb Flute", "Eb Flute", "Eb Fl.", -1, "Woodwinds.Flute", 1, 0, 1, 0, "Woodwinds", false, 74, "Eb5", "D#5", "F#8"}, // 10
    {"Flute", "Flute", "Fl.", -1, "Woodwinds.Flute", 1, 0, 1, 0, "Woodwinds", false, 74, "C5", "B4", "D8"}, // 11
    {"Alto Flute", "Alto Flute", "A.Fl.", -1, "Woodwinds.Flute.Alto", 1, 0, 1, 0, "Woodwinds", false, 74, "G4", "G4", "G7"}, // 12
    {"Bass Flute", "Bass Flute", "B.Fl.", -1, "Woodwinds.Flute.Bass", 1, 0, 1, 0, "Woodwinds", false, 74, "C4", "C4", "C7"}, // 13
    {"Oboe", "Oboe", "Ob.", -1, "Woodwinds.Oboe", 1, 0, 1, 0, "Woodwinds", false, 69, "C5", "A#4", "A7"}, // 14
    {"Oboe d'Amore", "Oboe d'Amore", "Ob.d'am.", -1, "Woodwinds.Oboe.Amore", 1, 0, 1, 0, "Woodwinds", false, 69, "A4", "G#4", "E7"}, // 15
    {"Baritone Oboe", "Baritone Oboe", "Bar.Ob.", -1, "Woodwinds.Oboe.Baritone", 1, 0, 1, 0, "Woodwinds", false, 69, "C4", "A#3", "G6"}, // 16
    {"Bass Oboe", "Bass Oboe", "Bar.Ob.", -1, "Woodwinds.Oboe.Baritone", 1, 0, 1, 0, "Woodwinds", false, 69, "C4", "A#3", "G6"}, // 17
    {"Cor Anglais", "Cor Anglais", "C.A.", -1, "Woodwinds.EnglishHorn", 1, 0, 1, 0, "Woodwinds", false, 70, "F4", "E4", "C7"}, // 18
    {"English Horn", "English Horn", "C.A.", -1, "Woodwinds.EnglishHorn", 1, 0, 1, 0, "Woodwinds", false, 70, "F4", "E4", "C7"}, // 19
    {"Clarinet in Ab", "Clarinet in Ab", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Ab5", "C5", "F8"}, // 20
    {"Clarinet in Eb", "Clarinet in Eb", "Eb Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Eb4", "G4", "C8"}, // 21
    {"Clarinet in Bb", "Clarinet in Bb", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Bb4", "D4", "A#7"}, // 22
    {"Clarinet in A", "Clarinet in A", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "A4", "C#4", "A7"}, // 23
    {"Basset Horn", "Basset Horn", "Bst.Hn.", -1, "Woodwinds.BassetHorn", 1, 0, 1, 0, "Woodwinds", false, 72, "F4", "F3", "F6"}, // 24
    {"Bass Clarinet in Bb", "Bass Clarinet in Bb", "B.Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Bb3", "A#2", "G6"}, // 25
    {"Contrabass Clarinet", "Contrabass Clarinet", "Cb.Cl.", -1, "Woodwinds.Clarinet.Contrabass", 1, 0, 2, 0, "Woodwinds", false, 72, "Bb2", "D2", "F5"}, // 26
    {"Soprano Saxophone", "Soprano Saxophone", "Sop.Sax.", -1, "Woodwinds.Sax.Soprano", 1, 0, 1, 0, "Woodwinds", false, 65, "Bb4", "G#4", "E7"}, // 27
    {"Alto Saxophone", "Alto Saxophone", "Alto Sax.", -1, "Woodwinds.Sax.Alto", 1, 0, 1, 0, "Woodwinds", false, 66, "Eb4", "G#4", "A6"}, // 28
    {"Tenor Saxophone", "Tenor Saxophone", "Ten.Sax.", -1, "Woodwinds.Sax.Tenor", 1, 0, 2, 0, "Woodwinds", false, 67, "Bb3", "G#3", "E6"}, // 29
    {"Baritone Saxophone", "Baritone Saxophone", "Bar.Sax.", -1, "Woodwinds.Sax.Baritone", 1, 0, 2, 0, "Woodwinds", false, 68, "Eb3", "C#3", "A5"}, // 30
    {"Bass Saxophone", "Bass Saxophone", "B.Sax.", -1, "Woodwinds.Sax.Bass", 1, 0, 2, 0, "Woodwinds", false, 68, "Bb2", "G#2", "E5"}, // 31
    {"Bassoon", "Bassoon", "Bsn.", -1, "Woodwinds.Bassoon", 1, 0, 2, 0, "Woodwinds", false, 71, "C5", "A#2", "D#6"}, // 32
    {"Contrabassoon", "Contrabassoon", "Cbsn.", -1, "Woodwinds.Contrabassoon", 1, 0, 2, 0, "Woodwinds", false, 71, "C4", "A#1", "F4"}, // 33
    {"Recorder", "Recorder", "Rec.", -1, "Woodwinds.Recorder", 1, 0, 1, 0, "Woodwinds", false, 75, "C5", "C0", "G10"}, // 34
    {"Blown Bottle", "Blown Bottle", "Bot.", -1, "Woodwinds.BlownBottle", 1, 0, 1, 0, "Woodwinds", false, 77, "C5", "C5", "C8"}, // 35
    {"Shakuhachi", "Shakuhachi", "Shaku.", -1, "Woodwinds.Shakuhachi", 1, 0, 1, 0, "Woodwinds", false, 78, "C5", "D5", "D8"}, // 36
    {"Whistling", "Whistling", "Wh.", -1, "Woodwinds.Whistling", 1, 0, 1, 0, "Woodwinds", false, 79, "C5", "C5", "C8"}, // 37
    {"Ocarina", "Ocarina", "Oc.", -1, "Woodwinds.Ocarina", 1, 0, 1, 0, "Woodwinds", false, 80, "C5", "C6", "F8"}, // 38
    {"Harmonica", "Harmonica", "Harm.", -1, "Woodwinds.Harmonica", 1, 0, 1, 0, "Woodwinds", false, 23, "C5", "E3", "G8"}, // 39
    {"Shanai", "Shanai", "Shn.", -1, "Woodwinds.Shanai", 1, 0, 1, 0, "Woodwinds", false, 112, "C5", "C5", "C8"}, // 40
    {"Pan Flute", "Pan Flute", "Pan Fl.", -1, "Woodwinds.PanFlute", 1, 0, 1, 0, "Woodwinds", false, 76, "C5", "C5", "C8"}, // 41
    {"Englischhorn", "Englischhorn", "C.A.", -1, "Woodwinds.EnglishHorn", 1, 0, 1, 0, "Woodwinds", false, 70, "F4", "E4", "C7"}, // 42
    {"Piccoloflöte", "Piccoloflöte", "Picc.", -1, "Woodwinds.Piccolo", 1, 0, 1, 0, "Woodwinds", false, 73, "C6", "D6", "C9"}, // 43
    {"Eb Flöte", "Eb Flöte", "Eb Fl.", -1, "Woodwinds.Flute", 1, 0, 1, 0, "Woodwinds", false, 74, "Eb5", "D#5", "F#8"}, // 44
    {"Flöte", "Flöte", "Fl.", -1, "Woodwinds.Flute", 1, 0, 1, 0, "Woodwinds", false, 74, "C5", "B4", "D8"}, // 45
    {"Altflöte", "Altflöte", "A.Fl.", -1, "Woodwinds.Flute.Alto", 1, 0, 1, 0, "Woodwinds", false, 74, "G4", "G4", "G7"}, // 46
    {"Bassflöte", "Bassflöte", "B.Fl.", -1, "Woodwinds.Flute.Bass", 1, 0, 1, 0, "Woodwinds", false, 74, "C4", "C4", "C7"}, // 47
    {"Baritonoboe", "Baritone Oboe", "Bar.Ob.", -1, "Woodwinds.Oboe.Baritone", 1, 0, 1, 0, "Woodwinds", false, 69, "C4", "A#3", "G6"}, // 48
    {"Bassoboe", "Bass Oboe", "Bar.Ob.", -1, "Woodwinds.Oboe.Baritone", 1, 0, 1, 0, "Woodwinds", false, 69, "C4", "A#3", "G6"}, // 49
    {"Cor Anglais", "Cor Anglais", "C.A.", -1, "Woodwinds.EnglishHorn", 1, 0, 1, 0, "Woodwinds", false, 70, "F4", "E4", "C7"}, // 50
    {"Englisch Horn", "Englisch Horn", "C.A.", -1, "Woodwinds.EnglishHorn", 1, 0, 1, 0, "Woodwinds", false, 70, "F4", "E4", "C7"}, // 51
    {"Klarinette in As", "Klarinette in As", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Ab5", "C5", "F8"}, // 52
    {"Klarinette in Es", "Klarinette in Es", "Eb Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Eb4", "G4", "C8"}, // 53
    {"Klarinette in B", "Klarinette in B", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Bb4", "D4", "A#7"}, // 54
    {"Klarinette in A", "Klarinette in A", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "A4", "C#4", "A7"}, // 55
    {"Bassethorn", "Bassethorn", "Bst.Hn.", -1, "Woodwinds.BassetHorn", 1, 0, 1, 0, "Woodwinds", false, 72, "F4", "F3", "F6"}, // 56
    {"Bassklarinette in B", "Bassklarinette in B", "B.Cl.", -1, "Woodwinds.Clarinet", 1, 0, 2, 0, "Woodwinds", false, 72, "Bb3", "A#2", "G6"}, // 57
    {"Kontrabassklarinette", "Kontrabassklarinette", "Cb.Cl.", -1, "Woodwinds.Clarinet.Contrabass", 1, 0, 2, 0, "Woodwinds", false, 72, "Bb2", "D2", "F5"}, // 58
    {"Sopransaxophon", "Sopransaxophone", "Sop.Sax.", -1, "Woodwinds.Sax.Soprano", 1, 0, 1, 0, "Woodwinds", false, 65, "Bb4", "G#4", "E7"}, // 59
    {"Altsaxophon", "Altsaxophon", "Alto Sax.", -1, "Woodwinds.Sax.Alto", 1, 0, 1, 0, "Woodwinds", false, 66, "Eb4", "G#4", "A6"}, // 60
    {"Tenorsaxophon", "Tenorsaxophon", "Ten.Sax.", -1, "Woodwinds.Sax.Tenor", 1, 0, 2, 0, "Woodwinds", false, 67, "Bb3", "G#3", "E6"}, // 61
    {"Baritonsaxophon", "Baritonsaxophon", "Bar.Sax.", -1, "Woodwinds.Sax.Baritone", 1, 0, 2, 0, "Woodwinds", false, 68, "Eb3", "C#3", "A5"}, // 62
    {"Basssaxophon", "Basssaxophon", "B.Sax.", -1, "Woodwinds.Sax.Bass", 1, 0, 2, 0, "Woodwinds", false, 68, "Bb2", "G#2", "E5"}, // 63
    {"Fagott", "Fagott", "Bsn.", -1, "Woodwinds.Bassoon", 1, 0, 2, 0, "Woodwinds", false, 71, "C5", "A#2", "D#6"}, // 64
    {"Kontrafagott", "Kontrafagott", "Cbsn.", -1, "Woodwinds.Contrabassoon", 1, 0, 2, 0, "Woodwinds", false, 71, "C4", "A#1", "F4"}, // 65
    {"Blockflöte", "Blockflöte", "Rec.", -1, "Woodwinds.Recorder", 1, 0, 1, 0, "Woodwinds", false, 75, "C5", "C0", "G10"}, // 66
    {"Pfeifen", "Whistling", "Wh.", -1, "Woodwinds.Whistling", 1, 0, 1, 0, "Woodwinds", false, 79, "C5", "C5", "C8"}, // 67
    {"Okarina", "Okarina", "Oc.", -1, "Woodwinds.Ocarina", 1, 0, 1, 0, "Woodwinds", false, 80, "C5", "C6", "F8"}, // 68
    {"Harmonika", "Harmonika", "Harm.", -1, "Woodwinds.Harmonica", 1, 0, 1, 0, "Woodwinds", false, 23, "C5", "E3", "G8"}, // 69
    {"Panflöte", "Panflöte", "Pan Fl.", -1, "Woodwinds.PanFlute", 1, 0, 1, 0, "Woodwinds", false, 76, "C5", "C5", "C8"}, // 70
    {"Clarinetto in B.", "Clarinetto in B.", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Bb4", "D4", "A#7"}, // 71
    {"Fagotto", "Fagotto", "Bsn.", -1, "Woodwinds.Bassoon", 1, 0, 2, 0, "Woodwinds", false, 71, "C5", "A#2", "D#6"}, // 72
    {"Flauto", "Flauto", "Fl.", -1, "Woodwinds.Flute", 1, 0, 1, 0, "Woodwinds", false, 74, "C5", "B4", "D8"}, // 73
    {"Clarinetto in Es", "Clarinetto in Es", "Eb Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "Eb4", "G4", "C8"}, // 74
    {"Clarinetto in A", "Clarinetto in A", "Cl.", -1, "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72, "A4", "C#4", "A7"}, // 75
    {"Horn in F", "Horn in F", "Hn.", -1, "Brass.Horn", 1, 0, 1, 0, "Brass", false, 61, "F4", "E2", "F6"}, // 76
    {"Horn in F(No Key)", "Horn in F", "Hn.", -1, "Brass.Horn", 1, 0, 1, 0, "Brass", true, 61, "F4", "E2", "F6"}, // 77
    {"Mellophone in F", "Mellophone in F", "Mel.", -1, "Brass.Mellophone", 1, 0, 1, 0, "Brass", false, 59, "F4", "F#4", "D7"}, // 78
    {"Trumpet in D", "Trumpet in D", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "D5", "F#5", "B7"}, // 79
    {"Trumpet in C", "Trumpet in C", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "C5", "F#4", "C8"}, // 80
    {"Trumpet in Bb", "Trumpet in Bb", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4", "F7"}, // 81
    {"Trumpet in Bb(No Key)", "Trumpet in Bb", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", true, 57, "Bb4", "E4", "F7"}, // 82
    {"Trumpet(Muted)", "Trumpet", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 60, "Bb4", "E4", "F7"}, // 83
    {"Cornet in Bb", "Cornet in Bb", "Cnt.", -1, "Brass.Cornet", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4", "F7"}, // 84
    {"Trombone", "Trombone", "Tbn.", -1, "Brass.Trombone", 1, 0, 1, 0, "Brass", false, 58, "C5", "E3", "F6"}, // 85
    {"Alto Trombone", "Alto Trombone", "A.Tbn.", -1, "Brass.Trombone", 1, 0, 5, 0, "Brass", false, 58, "C5", "A3", "F6"}, // 86
    {"Tenor Trombone", "Tenor Trombone", "T.Tbn.", -1, "Brass.Trombone.Tenor", 1, 0, 2, 0, "Brass", false, 58, "C5", "E3", "F6"}, // 87
    {"Bass Trombone", "Bass Trombone", "B.Tbn.", -1, "Brass.Trombone.Bass", 1, 0, 2, 0, "Brass", false, 58, "C5", "A#1", "A#5"}, // 88
    {"Baritone in C", "Baritone Horn", "Bar.", -1, "Brass.Baritone", 1, 0, 2, 0, "Brass", false, 59, "C5", "E3", "A#6"}, // 89
    {"Euphonium", "Euphonium", "Euph.", -1, "Brass.Euphonium", 1, 0, 2, 0, "Brass", false, 57, "C5", "E3", "A#6"}, // 90
    {"Tuba", "Tuba", "Tba.", -1, "Brass.Tuba", 1, 0, 2, 0, "Brass", false, 59, "C5", "D2", "A#5"}, // 91
    {"Tuba in F", "Tuba in F", "Tba.", -1, "Brass.Tuba", 1, 0, 2, 0, "Brass", false, 59, "C5", "D2", "A#5"}, // 92
    {"Ophicleide", "Ophicleide", "Oph.", -1, "Brass.Ophicleide", 1, 0, 2, 0, "Brass", false, 58, "C5", "A#2", "C6"}, // 93
    {"Cimbasso in Bb", "Cimbasso in Bb", "Cimb.", -1, "Brass.Cimbasso", 1, 0, 2, 0, "Brass", false, 58, "C5", "D2", "F5"}, // 94
    {"Synth Brass 1", "Synth Brass", "Syn.Br.", -1, "Brass.Synth1", 1, 0, 1, 0, "Brass", false, 63, "C5", "C0", "G10"}, // 95
    {"Synth Brass 2", "Synth Brass", "Syn.Br.", -1, "Brass.Synth2", 1, 0, 1, 0, "Brass", false, 64, "C5", "C0", "G10"}, // 96
    {"Brass", "Brass", "Br.", -1, "brass.brass group", 2, 0, 1, 2, "Brass", false, 62, "C5", "C0", "G10"}, // 97
    {"Mellophon in F", "Mellophon in F", "Mel.", -1, "Brass.Mellophone", 1, 0, 1, 0, "Brass", false, 59, "F4", "F#4", "D7"}, // 98
    {"Trompete in D", "Trompete in D", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "D5", "F#5", "B7"}, // 99
    {"Trompete in C", "Trompete in C", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "C5", "F#4", "C8"}, // 100
    {"Trompete in B", "Trompete in B", "Tpt.", -1, "Brass.Trompete", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4", "F7"}, // 101
    {"Trompete(Gestopft)", "Trompete", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 60, "Bb4", "E4", "F7"}, // 102
    {"Kornett in B", "Kornett in B", "Cnt.", -1, "Brass.Cornet", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4", "F7"}, // 103
    {"Posaune", "Posaune", "Tbn.", -1, "Brass.Trombone", 1, 0, 1, 0, "Brass", false, 58, "C5", "E3", "F6"}, // 104
    {"Altposaune", "Altposaune", "A.Tbn.", -1, "Brass.Trombone", 1, 0, 5, 0, "Brass", false, 58, "C5", "A3", "F6"}, // 105
    {"Tenorposaune", "Tenorposaune", "T.Tbn.", -1, "Brass.Trombone.Tenor", 1, 0, 2, 0, "Brass", false, 58, "C5", "E3", "F6"}, // 106
    {"Bassposaune", "Bassposaune", "B.Tbn.", -1, "Brass.Trombone.Bass", 1, 0, 2, 0, "Brass", false, 58, "C5", "A#1", "A#5"}, // 107
    {"Bariton in C", "Bariton Horn", "Bar.", -1, "Brass.Baritone", 1, 0, 2, 0, "Brass", false, 59, "C5", "E3", "A#6"}, // 108
    {"Trombe in B", "Trombe in B", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4", "F7"}, // 109
    {"Trombe in D", "Trombe in D", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "D5", "F#5", "B7"}, // 110
    {"Trombe in C", "Trombe in C", "Tpt.", -1, "Brass.Trumpet", 1, 0, 1, 0, "Brass", false, 57, "C5", "F#4", "C8"}, // 111
    {"Corni in D", "Corni in D", "Cor.", -1, "Brass.Horn", 1, 0, 1, 0, "Brass", false, 61, "D5", "F#3", "D7"}, // 112
    {"Corno in D", "Corno in D", "Cor.", -1, "Brass.Horn", 1, 0, 1, 0, "Brass", false, 61, "D5", "F#3", "D7"}, // 113
    {"Corno in Es", "Corno in Es", "Cor.", -1, "Brass.Horn", 1, 0, 1, 0, "Brass", false, 61, "Eb5", "G3", "D#7"}, // 114
    {"Timpani (No Key)", "Timpani (No Key)", "Timp.", -1, "Percussion.Timpani", 1, 0, 2, 0, "Percussion", true, 48, "C5", "C3", "F#5"}, // 115
    {"Timpani (With Key)", "Timpani (With Key)", "Timp.", -1, "Percussion.Timpani", 1, 0, 2, 0, "Percussion", false, 48, "C5", "C3", "F#5"}, // 116
    {"Drum Set", "Drum Set", "Dr.", -1, "Percussion.DrumSet", 1, 1, 13, 0, "Percussion", true, 36, "C5", "C0", "G10"}, // 117
    {"Percussion(1-Line)", "Percussion", "Perc.", -1, "Percussion.Percussion", 1, 2, 13, 0, "Percussion", true, 38, "C5", "C0", "G10"}, // 118
    {"Percussion(5-Line)", "Percussion", "Perc.", -1, "Percussion.Percussion", 1, 1, 13, 0, "Percussion", true, 35, "C5", "C0", "G10"}, // 119
    {"Snare Drum", "Snare Drum", "S.D.", -1, "Percussion.SnareDrum", 1, 2, 13, 0, "Percussion", true, 40, "C5", "C0", "G10"}, // 120
    {"Cymbals", "Cymbals", "Cym.", -1, "Percussion.Cymbals", 1, 2, 13, 0, "Percussion", true, 49, "C5", "C0", "G10"}, // 121
    {"Tambourine", "Tambourine", "Tamb.", -1, "Percussion.Tambourine", 1, 2, 13, 0, "Percussion", true, 54, "C5", "C0", "G10"}, // 122
    {"Triangle", "Triangle", "Tri.", -1, "Percussion.Triangle", 1, 2, 13, 0, "Percussion", true, 81, "C5", "C0", "G10"}, // 123
    {nullptr, nullptr, nullptr, 59, "", 1, 1, 13, 0, "Percussion", true, 0, "C5", "C0", "G10"}, // 124
    {nullptr, nullptr, nullptr, 60, "", 1, 1, 13, 0, "Percussion", true, 0, "C5", "C0", "G10"}, // 125
    {nullptr, nullptr, nullptr, 61, "", 1, 1, 13, 0, "Percussion", true, 0, "C5", "C0", "G10"}, // 126
    {"Crotales", "Crotales", "Crot.", -1, "Percussion.Crotales", 1, 0, 1, 0, "Percussion", false, 12, "C7", "C7", "C9"}, // 127
    {"Glockenspiel", "Glockenspiel", "Glock.", -1, "Percussion.Glockenspiel", 1, 0, 1, 0, "Percussion", false, 10, "C7", "F6", "D9"}, // 128
    {"Vibraphone", "Vibraphone", "Vib.", -1, "Percussion.Vibraphone", 1, 0, 1, 0, "Percussion", false, 12, "C5", "F4", "F7"}, // 129
    {"Marimba", "Marimba", "Mar.", -1, "Percussion.Marimba", 1, 0, 1, 0, "Percussion", false, 13, "C5", "C3", "C8"}, // 130
    {"Xylophone", "Xylophone", "Xyl.", -1, "Percussion.Xylophone", 1, 0, 1, 0, "Percussion", false, 14, "C6", "F5", "C9"}, // 131
    {"Tubular bells", "Tubular bells", "T.B.", -1, "Percussion.TubularBells", 1, 0, 1, 0, "Percussion", false, 15, "C5", "C5", "F6"}, // 132
    {"Tinkle Bell", "Tinkle Bell", "T.Bell", -1, "Percussion.TinkleBell", 1, 0, 1, 0, "Percussion", false, 113, "C5", "C5", "C9"}, // 133
    {"Agogo", "Agogo", "Agogo", -1, "Percussion.Agogo", 1, 0, 1, 0, "Percussion", false, 114, "C5", "C4", "C7"}, // 134
    {"Steel Drums", "Steel Drums", "St.Dr.", -1, "Percussion.SteelDrums", 1, 0, 1, 0, "Percussion", false, 115, "C5", "D4", "C7"}, // 135
    {"Woodblock", "Woodblock", "W.B.", -1, "Percussion.Woodblock", 1, 0, 1, 0, "Percussion", false, 116, "C5", "C4", "C7"}, // 136
    {"Taiko Drum", "Taiko Drum", "Taiko", -1, "Percussion.Taiko", 1, 0, 1, 0, "Percussion", false, 117, "C5", "C2", "C6"}, // 137
    {"Melodic Tom", "Melodic Tom", "Mel.Tom", -1, "Percussion.MelodicTom", 1, 0, 1, 0, "Percussion", false, 118, "C5", "C2", "C6"}, // 138
    {"Dulcimer", "Dulcimer", "Dulc.", -1, "Percussion.Dulcimer", 1, 0, 1, 0, "Percussion", false, 16, "C5", "D3", "E7"}, // 139
    {nullptr, nullptr, nullptr, 62, "", 1, 0, 1, 0, "Percussion", false, 12, "Bb4", "A#3", "F7"}, // 140
    {"Glockenspiel", "Glockenspiel", "Glock.", -1, "Percussion.Glockenspiel", 1, 0, 1, 0, "Keyboards", false, 10, "C5", "A1", "C9"}, // 141
    {"Music Box", "Music Box", "M.Box", -1, "Keyboards.MusicBox", 1, 0, 1, 0, "Keyboards", false, 11, "C5", "C5", "C9"}, // 142
    {"Synth Drums", "Synth Drums", "Syn.Dr.", -1, "Keyboards.SynthDrums", 1, 0, 1, 0, "Keyboards", false, 119, "C5", "C2", "C7"}, // 143
    {"Reverse Cymbals", "Reverse Cymbals", "Rev.Cym.", -1, "Keyboards.ReverseCymbals", 1, 0, 1, 0, "Keyboards", false, 120, "C5", "C0", "G10"}, // 144
    {"Kalimba", "Kalimba", "Kal.", -1, "Keyboards.Kalimba", 1, 0, 1, 0, "Percussion", false, 109, "C7", "C6", "C9"}, // 145
    {"Pauke(nicht gestimmt)", "Pauke", "Timp.", -1, "Percussion.Timpani", 1, 0, 2, 0, "Percussion", true, 48, "C5", "C3", "F#5"}, // 146
    {"Pauke(gestimmt)", "Pauke", "Timp.", -1, "Percussion.Timpani", 1, 0, 2, 0, "Percussion", false, 48, "C5", "C3", "F#5"}, // 147
    {"Vibraphon", "Vibraphon", "Vib.", -1, "Percussion.Vibraphone", 1, 0, 1, 0, "Percussion", false, 12, "C5", "F4", "F7"}, // 148
    {"Xylophon", "Xylophon", "Xyl.", -1, "Percussion.Xylophone", 1, 0, 1, 0, "Percussion", false, 14, "C6", "F5", "C9"}, // 149
    {"Acoustic Guitar", "Acoustic Guitar", "Gtr.", -1, "Guitars.Steel", 1, 0, 1, 0, "Guitars", false, 26, "C4", "E3", "E7"}, // 150
    {"Classical Guitar", "Guitar", "Gtr.", -1, "Guitars.Nylon", 1, 0, 1, 0, "Guitars", false, 25, "C4", "E3", "E7"}, // 151
    {"Jazz Guitar", "Jazz Guitar", "Gtr.", -1, "Guitars.Jazz", 1, 0, 1, 0, "Guitars", false, 27, "C4", "E3", "E7"}, // 152
    {"Electric Guitar", "Electric Guitar", "E.Gtr.", -1, "Guitars.Electric", 1, 0, 1, 0, "Guitars", false, 28, "C4", "E3", "E7"}, // 153
    {"Electric Guitar(Muted)", "Electric Guitar", "E.Gtr.", -1, "Guitars.Electric.Muted", 1, 0, 1, 0, "Guitars", false, 29, "C4", "E3", "E7"}, // 154
    {"Bass Guitar", "Bass Guitar", "Bass", -1, "Guitars.bass.electric.fretless", 1, 0, 1, 0, "Guitars", false, 36, "C4", "E2", "G5"}, // 155
    {"Fretless Bass Guitar", "Fretless Bass Guitar", "Bass", -1, "Guitars.bass.electric.fretless", 1, 0, 1, 0, "Guitars", false, 36, "C4", "E2", "G5"}, // 156
    {"Acoustic Bass", "Acoustic Bass", "A.Bass", -1, "Guitars.bass.acoustic", 1, 0, 1, 0, "Guitars", false, 33, "C4", "E2", "G5"}, // 157
    {"Electric Bass", "Electric Bass", "E.Bass", -1, "Guitars.bass.electric", 1, 0, 1, 0, "Guitars", false, 34, "C4", "E2", "G5"}, // 158
    {"Electric Bass(Finger)", "Electric Bass", "E.Bass", -1, "Guitars.bass.electric", 1, 0, 1, 0, "Guitars", false, 34, "C4", "E2", "G5"}, // 159
    {"Electric Bass(Picked)", "Electric Bass", "E.Bass", -1, "Guitars.bass.electric.picked", 1, 0, 1, 0, "Guitars", false, 35, "C4", "E2", "G5"}, // 160
    {"Overdriven Guitar", "Overdriven Guitar", "E.Gtr.", -1, "Guitars.Overdriven", 1, 0, 1, 0, "Guitars", false, 30, "C4", "E3", "E7"}, // 161
    {"Distortion Guitar", "Distortion Guitar", "E.Gtr.", -1, "Guitars.Distortion", 1, 0, 1, 0, "Guitars", false, 31, "C4", "E3", "E7"}, // 162
    {"Guitar Harmonics", "Guitar Harmonics", "Gtr.", -1, "Guitars.Harmonics", 1, 0, 1, 0, "Guitars", false, 32, "C4", "E4", "E8"}, // 163
    {"Sitar", "Sitar", "Sitar", -1, "Guitars.Sitar", 1, 0, 1, 0, "Guitars", false, 105, "C5", "C4", "C7"}, // 164
    {"Banjo", "Banjo", "Bjo.", -1, "Guitars.Banjo", 1, 0, 1, 0, "Guitars", false, 106, "C5", "C4", "D7"}, // 165
    {"Shamisen", "Shamisen", "Sham.", -1, "Guitars.Shamisen", 1, 0, 1, 0, "Guitars", false, 107, "C4", "C3", "C7"}, // 166
    {"Koto", "Koto", "Koto", -1, "Guitars.Koto", 1, 0, 1, 0, "Guitars", false, 108, "C4", "C3", "C7"}, // 167
    {"Synth Bass 1", "Synth Bass", "Syn.B.", -1, "Guitars.bass.synth1", 1, 0, 2, 0, "Guitars", false, 39, "C4", "E1", "G5"}, // 168
    {"Synth Bass 2", "Synth Bass", "Syn.B.", -1, "Guitars.bass.synth2", 1, 0, 2, 0, "Guitars", false, 40, "C4", "E1", "G5"}, // 169
    {"Slap Bass 1", "Slap Bass", "Sl.B.", -1, "Guitars.bass.slap1", 1, 0, 2, 0, "Guitars", false, 37, "C4", "E2", "G5"}, // 170
    {"Slap Bass 2", "Slap Bass", "Sl.B.", -1, "Guitars.bass.slap2", 1, 0, 2, 0, "Guitars", false, 38, "C4", "E2", "G5"}, // 171
    {nullptr, nullptr, nullptr, 63, "", 1, 0, 1, 0, "Guitars", false, 28, "Bb4", "D4", "C8"}, // 172
    {"Voice", "Voice", "Voice", -1, "Singers.synth.oh", 1, 0, 1, 0, "Singers", false, 54, "C5", "A4", "C7"}, // 173
    {"Solo Treble", "Treble Solo", "Tr.Solo", -1, "Singers.Treble.Solo", 1, 0, 1, 0, "Singers", false, 53, "C5", "A4", "F7"}, // 174
    {"Solo Soprano", "Soprano Solo", "S.Solo", -1, "Singers.Soprano.Solo", 1, 0, 1, 0, "Singers", false, 53, "C5", "C5", "C7"}, // 175
    {"Solo Alto", "Alto Solo", "A.Solo", -1, "Singers.Alto.Solo", 1, 0, 1, 0, "Singers", false, 53, "C5", "F4", "F6"}, // 176
    {"Solo Tenor", "Tenor Solo", "T.Solo", -1, "Singers.Tenor.Solo", 1, 0, 10, 0, "Singers", false, 53, "C4", "A3", "C6"}, // 177
    {"Solo Baritone", "Baritone Solo", "Bar.Solo", -1, "Singers.Baritone.Solo", 1, 0, 2, 0, "Singers", false, 53, "C5", "A3", "G5"}, // 178
    {"Solo Bass", "Bass Solo", "B.Solo", -1, "Singers.Bass.Solo", 1, 0, 2, 0, "Singers", false, 53, "C5", "E3", "E5"}, // 179
    {"Treble", "Treble", "Tr.", -1, "Singers.Treble", 1, 0, 1, 0, "Singers", false, 53, "C5", "A4", "F7"}, // 180
    {"Soprano", "Soprano", "S.", -1, "Singers.Soprano", 1, 0, 1, 0, "Singers", false, 53, "C5", "C5", "C7"}, // 181
    {"Alto", "Alto", "A.", -1, "Singers.Alto", 1, 0, 1, 0, "Singers", false, 53, "C5", "F4", "F6"}, // 182
    {"Tenor", "Tenor", "T.", -1, "Singers.Tenor", 1, 0, 10, 0, "Singers", false, 53, "C4", "A3", "C6"}, // 183
    {"Baritone", "Baritone", "Bar.", -1, "Singers.Baritone", 1, 0, 2, 0, "Singers", false, 53, "C5", "A3", "G5"}, // 184
    {"Bass", "Bass", "B.", -1, "Singers.Bass", 1, 0, 2, 0, "Singers", false, 53, "C5", "E3", "E5"}, // 185
    {"Choir", "Choir", "Choir", -1, "Singers.Choir", 2, 0, 1, 2, "Singers", false, 53, "C5", "C3", "D#7"}, // 186
    {"Synth Voice", "Synth Voice", "Syn.Vo.", -1, "Singers.synth.voice", 1, 0, 1, 0, "Singers", false, 55, "C5", "C3", "C8"}, // 187
    {"Melody", "Melody", "Voice", -1, "Singers.synth.oh", 1, 0, 1, 0, "Singers", false, 54, "C5", "A4", "C7"}, // 188
    {"Sopran", "Sopran", "S.", -1, "Singers.Soprano", 1, 0, 1, 0, "Singers", false, 53, "C5", "C5", "C7"}, // 189
    {"Alt", "Alt", "A.", -1, "Singers.Alto", 1, 0, 1, 0, "Singers", false, 53, "C5", "F4", "F6"}, // 190
    {"Tenor", "Tenor", "T.", -1, "Singers.Tenor", 1, 0, 10, 0, "Singers", false, 53, "C4", "A3", "C6"}, // 191
    {"Bariton", "Bariton", "Bar.", -1, "Singers.Baritone", 1, 0, 2, 0, "Singers", false, 53, "C5", "A3", "G5"}, // 192
    {"Chor", "Chor", "Choir", -1, "Singers.Choir", 2, 0, 1, 2, "Singers", false, 53, "C5", "C3", "D#7"}, // 193
    {"Singstimme", "Singstimme", "Voice", -1, "Singers.synth.oh", 1, 0, 1, 0, "Singers", false, 54, "C5", "A4", "C7"}, // 194
    {"Gesang", "Gesang", "Voice", -1, "Singers.synth.oh", 1, 0, 1, 0, "Singers", false, 54, "C5", "A4", "C7"}, // 195
    {"Melodie", "Melodie", "Voice", -1, "Singers.synth.oh", 1, 0, 1, 0, "Singers", false, 54, "C5", "A4", "C7"}, // 196
    {nullptr, nullptr, nullptr, 64, "", 2, 0, 1, 2, "Keyboards", false, 47, "C5", "B1", "G#8"}, // 197
    {nullptr, nullptr, nullptr, 65, "", 1, 0, 1, 0, "Keyboards", false, 47, "Bb3", "B1", "G#8"}, // 198
    {"Celesta", "Celesta", "Cel.", -1, "Keyboards.Celesta", 2, 0, 1, 2, "Keyboards", false, 9, "C6", "C5", "C10"}, // 199
    {"Piano", "Piano", "Pno.", -1, "Keyboards.piano.grand", 2, 0, 1, 2, "Keyboards", false, 1, "C5", "A1", "C9"}, // 200
    {"Keyboard", "Keyboard", "Kbd.", -1, "Keyboards.piano.bright", 2, 0, 1, 2, "Keyboards", false, 2, "C5", "A1", "C9"}, // 201
    {"Electric Piano(Grand)", "Electric Piano", "E.Pno.", -1, "Keyboards.piano.electric.grand", 2, 0, 1, 2, "Keyboards", false, 3, "C5", "A1", "C9"}, // 202
    {"Honkytonk Piano", "Honkytonk Piano", "Pno.", -1, "Keyboards.piano.honkytonk", 2, 0, 1, 2, "Keyboards", false, 4, "C5", "A1", "C9"}, // 203
    {"Electric Piano(Stage)", "Electric Piano", "E.Pno.", -1, "Keyboards.piano.electric", 2, 0, 1, 2, "Keyboards", false, 5, "C5", "A1", "C9"}, // 204
    {"Electric Piano(FM)", "Electric Piano", "E.Pno.", -1, "Keyboards.piano.fm", 2, 0, 1, 2, "Keyboards", false, 6, "C5", "A1", "C9"}, // 205
    {"Harpsichord", "Harpsichord", "Hpsd.", -1, "Keyboards.Harpsichord", 2, 0, 1, 2, "Keyboards", false, 7, "C5", "F1", "F7"}, // 206
    {"Electric Clavichord", "Electric Clavichord", "Clav.", -1, "Keyboards.Clavichord", 2, 0, 1, 2, "Keyboards", false, 8, "C5", "F1", "F7"}, // 207
    {"Organ", "Organ", "Org.", -1, "Keyboards.organ.pipe", 2, 0, 1, 2, "Keyboards", false, 20, "C5", "C3", "C8"}, // 208
    {"Ped.", "Ped.", "Ped.", -1, "Keyboards.Ped", 1, 0, 2, 0, "Keyboards", false, 1, "C5", "C3", "G5"}, // 209
    {"Electric Organ", "Electric Organ", "E.Org.", -1, "Keyboards.organ.electric", 2, 0, 1, 2, "Keyboards", false, 17, "C5", "C1", "C9"}, // 210
    {"Percussive Organ", "Percussive Organ", "Org.", -1, "Keyboards.organ.percussive", 2, 0, 1, 2, "Keyboards", false, 18, "C5", "C1", "C9"}, // 211
    {"Rock Organ", "Rock Organ", "Org.", -1, "Keyboards.organ.rock", 2, 0, 1, 2, "Keyboards", false, 19, "C5", "C1", "C9"}, // 212
    {"Reed Organ", "Reed Organ", "Harmon.", -1, "Keyboards.organ.reed", 2, 0, 1, 2, "Keyboards", false, 21, "C5", "F2", "F7"}, // 213
    {"Bandoneon", "Bandoneon", "Band.", -1, "Keyboards.Bandoneon", 2, 0, 1, 2, "Keyboards", false, 24, "C5", "C2", "A7"}, // 214
    {"Accordion", "Accordion", "Acc.", -1, "Keyboards.Accordion", 2, 0, 1, 2, "Keyboards", false, 22, "C5", "F2", "A7"}, // 215
    {"Harp", "Harp", "Hp.", -1, "Keyboards.Harp", 2, 0, 1, 2, "Keyboards", false, 47, "C5", "B1", "G#8"}, // 216
    {"Lead 1(Square)", "Lead 1(Square)", "Lead 1", -1, "Synths.Lead1", 1, 0, 1, 0, "Keyboards", false, 81, "C5", "A1", "C9"}, // 217
    {"Lead 2(Sawtooth)", "Lead 2(Sawtooth)", "Lead 2", -1, "Synths.Lead2.Sawtooth", 1, 0, 1, 0, "Keyboards", false, 82, "C5", "A1", "C9"}, // 218
    {"Lead 3(Calliope)", "Lead 3(Calliope)", "Lead 3", -1, "Synths.Lead3.Calliope", 1, 0, 1, 0, "Keyboards", false, 83, "C5", "A1", "C9"}, // 219
    {"Lead 4(Chiff)", "Lead 4(Chiff)", "Lead 4", -1, "Synths.Lead4.Chiff", 1, 0, 1, 0, "Keyboards", false, 84, "C5", "A1", "C9"}, // 220
    {"Lead 5(Charang)", "Lead 5(Charang)", "Lead 5", -1, "Synths.Lead5.Charang", 1, 0, 1, 0, "Keyboards", false, 85, "C5", "A1", "C9"}, // 221
    {"Lead 6(Voice)", "Lead 6(Voice)", "Lead 6", -1, "Synths.Lead6.Voice", 1, 0, 1, 0, "Keyboards", false, 86, "C5", "A1", "C9"}, // 222
    {"Lead 7(Fifths)", "Lead 7(Fifths)", "Lead 7", -1, "Synths.Lead7.Fifths", 1, 0, 1, 0, "Keyboards", false, 87, "C5", "A1", "C9"}, // 223
    {"Lead 8(Bass+Lead)", "Lead 8(Bass+Lead)", "Lead 8", -1, "Synths.Lead8.Bass+Lead", 1, 0, 1, 0, "Keyboards", false, 88, "C5", "A1", "C9"}, // 224
    {"Pad 1(New Age)", "Pad 1(New Age)", "Pad 1", -1, "Synths.Pad1.NewAge", 1, 0, 1, 0, "Keyboards", false, 89, "C5", "A1", "C9"}, // 225
    {"Pad 2(Warm)", "Pad 2(Warm)", "Pad 2", -1, "Synths.Pad2.Warm", 1, 0, 1, 0, "Keyboards", false, 90, "C5", "A1", "C9"}, // 226
    {"Pad 3(Polysynth)", "Pad 3(Polysynth)", "Pad 3", -1, "Synths.Pad3.Polysynth", 1, 0, 1, 0, "Keyboards", false, 91, "C5", "A1", "C9"}, // 227
    {"Pad 4(Choir)", "Pad 4(Choir)", "Pad 4", -1, "Synths.Pad4.Choir", 1, 0, 1, 0, "Keyboards", false, 92, "C5", "A1", "C9"}, // 228
    {"Pad 5(Bowed)", "Pad 5(Bowed)", "Pad 5", -1, "Synths.Pad5.Bowed", 1, 0, 1, 0, "Keyboards", false, 93, "C5", "A1", "C9"}, // 229
    {"Pad 6(Metallic)", "Pad 6(Metallic)", "Pad 6", -1, "Synths.Pad6.Metallic", 1, 0, 1, 0, "Keyboards", false, 94, "C5", "A1", "C9"}, // 230
    {"Pad 7(Halo)", "Pad 7(Halo)", "Pad 7", -1, "Synths.Pad7.Halo", 1, 0, 1, 0, "Keyboards", false, 95, "C5", "A1", "C9"}, // 231
    {"Pad 8(Sweep)", "Pad 8(Sweep)", "Pad 8", -1, "Synths.Pad8.Sweep", 1, 0, 1, 0, "Keyboards", false, 96, "C5", "A1", "C9"}, // 232
    {"FX 1(Rain)", "FX 1(Rain)", "FX 1", -1, "Synths.FX1.Rain", 1, 0, 1, 0, "Keyboards", false, 97, "C5", "A1", "C9"}, // 233
    {"FX 2(Soundtrack)", "FX 2(Soundtrack)", "FX 2", -1, "Synths.FX2.Soundtrack", 1, 0, 1, 0, "Keyboards", false, 98, "C5", "A1", "C9"}, // 234
    {"FX 3(Crystal)", "FX 3(Crystal)", "FX 3", -1, "Synths.FX3.Crystal", 1, 0, 1, 0, "Keyboards", false, 99, "C5", "A1", "C9"}, // 235
    {"FX 4(Atmosphere)", "FX 4(Atmosphere)", "FX 4", -1, "Synths.FX4.Atmosphere", 1, 0, 1, 0, "Keyboards", false, 100, "C5", "A1", "C9"}, // 236
    {"FX 5(Brightness)", "FX 5(Brightness)", "FX 5", -1, "Synths.FX5.Brightness", 1, 0, 1, 0, "Keyboards", false, 101, "C5", "A1", "C9"}, // 237
    {"FX 6(Goblins)", "FX 6(Goblins)", "FX 6", -1, "Synths.FX6.Goblins", 1, 0, 1, 0, "Keyboards", false, 102, "C5", "A1", "C9"}, // 238
    {"FX 7(Echoes)", "FX 7(Echoes)", "FX 7", -1, "Synths.FX7.Echoes", 1, 0, 1, 0, "Keyboards", false, 103, "C5", "A1", "C9"}, // 239
    {"FX 8(Sci-fi)", "FX 8(Sci-fi)", "FX 8", -1, "Synths.FX8.Sci-fi", 1, 0, 1, 0, "Keyboards", false, 104, "C5", "A1", "C9"}, // 240
    {"Pianoforte", "Pianoforte", "Pno.", -1, "Keyboards.piano.grand", 2, 0, 1, 2, "Keyboards", false, 1, "C5", "A1", "C9"}, // 241
    {"Klavier", "Klavier", "Pno.", -1, "Keyboards.piano.grand", 2, 0, 1, 2, "Keyboards", false, 1, "C5", "A1", "C9"}, // 242
    {nullptr, nullptr, nullptr, 66, "", 1, 0, 1, 0, "Strings", false, 49, "Bb4", "C2", "C9"}, // 243
    {nullptr, nullptr, nullptr, 67, "", 1, 0, 2, 0, "Strings", false, 49, "Bb4", "C2", "C9"}, // 244
    {nullptr, nullptr, nullptr, 68, "", 1, 0, 5, 0, "Strings", false, 49, "Bb4", "C2", "C9"}, // 245
    {nullptr, nullptr, nullptr, 69, "", 1, 0, 2, 0, "Strings", false, 49, "Bb4", "C2", "C9"}, // 246
    {"Violin", "Violin", "Vln.", -1, "Strings.Violin", 1, 0, 1, 0, "Strings", false, 41, "C5", "G4", "B8"}, // 247
    {"Viola", "Viola", "Vla.", -1, "Strings.Viola", 1, 0, 5, 0, "Strings", false, 42, "C5", "C4", "A7"}, // 248
    {"Violoncello", "Violoncello", "Vc.", -1, "Strings.Violoncello", 1, 0, 2, 0, "Strings", false, 43, "C5", "C3", "C8"}, // 249
    {"Contrabass", "Contrabass", "Cb.", -1, "Strings.Contrabass", 1, 0, 2, 0, "Strings", false, 44, "C4", "C2", "G6"}, // 250
    {"Double Bass", "Double Bass", "D.B.", -1, "Strings.DoubleBass", 1, 0, 2, 0, "Strings", false, 49, "C4", "C2", "G6"}, // 251
    {"String Bass", "String Bass", "D.B.", -1, "Strings.DoubleBass", 1, 0, 2, 0, "Strings", false, 49, "C4", "C2", "G6"}, // 252
    {"Bass(Double)", "Bass(Double)", "D.B.", -1, "Strings.DoubleBass", 1, 0, 1, 0, "Strings", false, 49, "C4", "C2", "G6"}, // 253
    {"Strings 1", "Strings", "Str.", -1, "Strings.Section1", 1, 0, 1, 0, "Strings", false, 49, "C5", "C2", "C9"}, // 254
    {"Strings 2", "Strings", "Str.", -1, "Strings.Section2", 1, 0, 1, 0, "Strings", false, 50, "C5", "C2", "C9"}, // 255
    {"Strings(Tremolo)", "Strings", "Str.", -1, "Strings.Tremolo", 1, 0, 1, 0, "Strings", false, 45, "C5", "C2", "C9"}, // 256
    {"Strings(Pizzicato)", "Strings", "Str.", -1, "Strings.Pizzicato", 1, 0, 1, 0, "Strings", false, 46, "C5", "C2", "C9"}, // 257
    {"Synth Strings 1", "Synth Strings", "Syn.Str.", -1, "Strings.Synth1", 1, 0, 1, 0, "Strings", false, 51, "C5", "C2", "C9"}, // 258
    {"Synth Strings 2", "Synth Strings", "Syn.Str.", -1, "Strings.Synth2", 1, 0, 1, 0, "Strings", false, 52, "C5", "C2", "C9"}, // 259
    {"Orchestra Hit", "Orchestra Hit", "Orch.Hit", -1, "Strings.OrchestraHit", 1, 0, 1, 0, "Strings", false, 56, "C5", "C3", "C8"}, // 260
    {"Fiddle", "Fiddle", "Fdl.", -1, "Strings.Fiddle", 1, 0, 1, 0, "Strings", false, 111, "C5", "G4", "E8"}, // 261
    {"Violine", "Violine", "Vln.", -1, "Strings.Violin", 1, 0, 1, 0, "Strings", false, 41, "C5", "G4", "B8"}, // 262
    {"Kontrabass", "Kontrabass", "Cb.", -1, "Strings.Contrabass", 1, 0, 2, 0, "Strings", false, 44, "C4", "C2", "G6"}, // 263
    {"Violino", "Violino", "Vln.", -1, "Strings.Violin", 1, 0, 1, 0, "Strings", false, 41, "C5", "G4", "B8"}, // 264
    {"Violone", "Violone", "Vla.", -1, "Strings.Viola", 1, 0, 5, 0, "Strings", false, 42, "C5", "C4", "A7"}, // 265
    {"Bratsche", "Bratsche", "Vla.", -1, "Strings.Viola", 1, 0, 5, 0, "Strings", false, 42, "C5", "C4", "A7"}, // 266
    {"Bagpipes", "Bagpipes", "Bagp.", -1, "Other.Bagpipes", 1, 0, 1, 0, "Other", false, 110, "C4", "G5", "A6"}, // 267
    {"Guitar Fret Noise", "Guitar Fret Noise", "Fret N.", -1, "Other.Guitar Fret Noise", 1, 0, 1, 0, "Other", false, 121, "C4", "C0", "G10"}, // 268
    {"Breath Noise", "Breath Noise", "Breath", -1, "Other.Breath Noise", 1, 0, 1, 0, "Other", false, 122, "C4", "C0", "G10"}, // 269
    {"Sea Shore", "Seashore", "Seash.", -1, "Other.Sea Shore", 1, 0, 1, 0, "Other", false, 123, "C4", "C0", "G10"}, // 270
    {"Birdsong", "Birdsong", "Bird.", -1, "Other.Birdsong", 1, 0, 1, 0, "Other", false, 124, "C4", "C0", "G10"}, // 271
    {"Telephone", "Telephone", "Tel.", -1, "Other.Telephone", 1, 0, 1, 0, "Other", false, 125, "C4", "C0", "G10"}, // 272
    {"Helicopter", "Helicopter", "Heli.", -1, "Other.Helicopter", 1, 0, 1, 0, "Other", false, 126, "C4", "C0", "G10"}, // 273
    {"Applause", "Applause", "Appl.", -1, "Other.Applause", 1, 0, 1, 0, "Other", false, 127, "C4", "C0", "G10"}, // 274
    {"Gunshot", "Gunshot", "Gun.", -1, "Other.Gunshot", 1, 0, 1, 0, "Other", false, 128, "C4", "C0", "G10"}, // 275
};
// Ties the table to the count that the header declares and that the filling reserves room for, so
// adding or removing a row stops the build until the count is changed too. It checks the number of
// rows only. The index comments beside the rows and the ranges in kForeignRows have to be moved by
// hand: one row inserted above row 42 shifts all six ranges.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kDefaultInstrumentCount, "the catalogue has 276 rows");

// The German and Italian sections of the groups, first and last row: each row repeats an English row.
constexpr struct
{
    // Index in kRows of the first row in the range, counted from 0 and included. The first range
    // starts at 42, "Englischhorn", right after "Pan Flute" in row 41.
    int first;
    // Index of the last row, included as well. The first range ends at 75, "Clarinetto in A", and
    // row 76, "Horn in F", is English again. The six ranges are in ascending order, do not overlap
    // and cover 34 + 17 + 4 + 8 + 2 + 5 = 70 rows.
    int last;
} kForeignRows[] = {{42, 75}, {98, 114}, {146, 149}, {189, 196}, {241, 242}, {262, 266}};

// Tells from a row's index alone whether it belongs to one of the German and Italian sections. The
// text of the name is not looked at and could not decide it: "Cor Anglais" is the English row 18
// and also row 50 inside the first range, and "Tenor" is row 183 and also row 191 inside the
// fourth.
bool IsForeignRow(int index)
{
    // Both ends count, so 42 and 75 are foreign while 41 and 76 are not. An index beyond the table
    // falls in none of the ranges and gives false.
    for (const auto& range : kForeignRows)
        if (index >= range.first && index <= range.last)
            return true;
    // Rows outside the ranges count as not foreign, among them the twenty that take their names
    // from the string table, whatever language that text is in.
    return false;
}

// Names by MIDI program, counted from 0: entry 0 is "Piano", entry 40 "Violin" and entry 127
// "Gunshot". They are worded as this catalogue names its instruments rather than as General MIDI
// does, so entry 56 is "Trumpet in Bb". The array size is written out, so one name too many fails
// to compile, but one too few would leave a null pointer at the end and, if dropped in the middle,
// shift the names after it.
const char* const kProgramNames[128] = {
    "Piano", "Keyboard", "Electric Piano(Grand)", "Honkytonk Piano", "Electric Piano(Stage)", "Electric Piano(FM)",
    "Harpsichord", "Electric Clavichord", "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular bells", "Dulcimer", "Electric Organ", "Percussive Organ",
    "Rock Organ", "Organ", "Reed Organ", "Accordion", "Harmonica", "Bandoneon",
    "Classical Guitar", "Acoustic Guitar", "Jazz Guitar", "Electric Guitar", "Electric Guitar(Muted)", "Overdriven Guitar",
    "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass", "Electric Bass", "Electric Bass(Picked)", "Bass Guitar",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola",
    "Violoncello", "Contrabass", "Strings(Tremolo)", "Strings(Pizzicato)", "Harp", "Timpani(No Key)",
    "Strings 1", "Strings 2", "Synth Strings 1", "Synth Strings 2", "Choir", "Voice",
    "Synth Voice", "Orchestra Hit", "Trumpet in Bb", "Trombone", "Tuba", "Trumpet(Muted)",
    "Horn in F", "Brass", "Synth Brass 1", "Synth Brass 2", "Soprano Saxophone", "Alto Saxophone",
    "Tenor Saxophone", "Baritone Saxophone", "Oboe", "Cor Anglais", "Bassoon", "Clarinet in Bb",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi",
    "Whistling", "Ocarina", "Lead 1(Square)", "Lead 2(Sawtooth)", "Lead 3(Calliope)", "Lead 4(Chiff)",
    "Lead 5(Charang)", "Lead 6(Voice)", "Lead 7(Fifths)", "Lead 8(Bass+Lead)", "Pad 1(New Age)", "Pad 2(Warm)",
    "Pad 3(Polysynth)", "Pad 4(Choir)", "Pad 5(Bowed)", "Pad 6(Metallic)", "Pad 7(Halo)", "Pad 8(Sweep)",
    "FX 1(Rain)", "FX 2(Soundtrack)", "FX 3(Crystal)", "FX 4(Atmosphere)", "FX 5(Brightness)", "FX 6(Goblins)",
    "FX 7(Echoes)", "FX 8(Sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipes", "Fiddle", "Shanai", "Tinkle Bell", "Agogo",
    "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drums", "Reverse Cymbals",
    "Guitar Fret Noise", "Breath Noise", "Sea Shore", "Birdsong", "Telephone", "Helicopter",
    "Applause", "Gunshot",
};

// The one store of converted rows. Being in the unnamed namespace, it can be reached for writing
// only from here, and InitInstrumentCatalogue is the one function that does so; callers elsewhere
// get it as const.
std::vector<CDefaultInstrument_Info>& Rows()
{
    // A static inside the function is constructed at the first call. A global object in another
    // source file may therefore use the catalogue while it is itself being constructed, without
    // depending on the order in which globals are set up.
    static std::vector<CDefaultInstrument_Info> rows;
    // Returned by reference, so that the filling and the readers work on the same vector. It is
    // empty until the filling has run.
    return rows;
}

// The converted program names, kept in the same way as the rows. Entry i is the text of
// kProgramNames[i], so it is indexed from 0.
std::vector<CMString>& ProgramNames()
{
    // Constructed empty at first use; an empty vector is what GetProgramName recognises as not
    // filled yet.
    static std::vector<CMString> names;
    // The same vector for the filling and for GetProgramName.
    return names;
}

// Makes the filling happen once in the process, for the rows and the program names together. The
// look-up functions do not consult it, so InitInstrumentCatalogue has to have returned before
// another thread starts reading.
std::once_flag gCatalogueOnce;

// Turns a literal of the tables into the program's string type. The names are not all ASCII: the
// "ö" of "Flöte" is two bytes in UTF-8 and has to come out as one character.
CMString Utf8(const char* text)
{
    // The encoding is named outright, so the result does not depend on the system's locale. It
    // does require that the compiler stores the literals as UTF-8; otherwise the German names
    // would come out garbled and no longer match in a search, while the ASCII names would still
    // work.
    return CMString(QString::fromUtf8(text));
}

} // namespace

// Takes the values in the order of the Row fields, without the string id, followed by level and
// hidden, which the table does not have. Many neighbouring parameters have the same type (staff
// count, staff type and the two clefs, or transposition, lowest and highest note), so a swapped
// pair compiles and shows up only as a wrong instrument. The foreign-name flag is not a parameter;
// the filling sets it afterwards.
CDefaultInstrument_Info::CDefaultInstrument_Info(const CMString& name, const CMString& staffName,
                                                 const CMString& shortName, const CMString& soundID, int staffCount,
                                                 int staffType, int clef, int clef2, const CMString& group,
                                                 bool noKeySign, int program, const CMString& transpose,
                                                 const CMString& lowest, const CMString& highest, int level,
                                                 bool hidden)
    : m_strName(name), m_strStaffName(staffName), m_strShortName(shortName), m_strSoundID(soundID),
      m_nStaffCount(staffCount), m_nStaffType(staffType), m_nClef(clef), m_nClef2(clef2), m_strGroup(group),
      m_bNoKeySign(noKeySign), m_nProgram(program), m_strTranspose(transpose), m_strLowest(lowest),
      m_strHighest(highest), m_nLevel(level), m_bHidden(hidden)
{
}

// Fills the row list and the program names from the literal tables. It may be called any number of
// times and from several threads: the first call does the work and later ones return at once. It
// has to run before the rows are listed or searched, because those functions do not call it.
void InitInstrumentCatalogue()
{
    // A second thread arriving during the filling waits here until it is finished, so no caller
    // returns from InitInstrumentCatalogue to a half-filled list.
    std::call_once(gCatalogueOnce, [] {
        // Twenty rows are named from the string tables; registering them again changes nothing.
        CreateStringTableRegistry();
        // From here on the string tables are registered, which the look-up by string id in the
        // loop below relies on.
        std::vector<CDefaultInstrument_Info>& rows = Rows();
        // Room for the 276 rows at once, so that the vector does not grow and move its rows while
        // they are being added.
        rows.reserve(kDefaultInstrumentCount);
        // Goes through the table in order, so the position in the vector equals the index written
        // beside each row. The foreign flag below and the first-match rule of
        // FindDefaultInstrument both rest on that.
        for (const Row& row : kRows) {
            // Only a row without a name reads the string table; for the others the id is -1 and
            // the text stays an unused empty string. The look-up happens once, during the filling,
            // and the row keeps the text it got then. Row 0, for example, takes entry 50 of table
            // 11.
            const CMString tableName = row.name ? CMString() : LoadTableString(11, row.stringId);
            // The three names are chosen by the same test on row.name, so a row cannot mix
            // literals with table text, and the null staff and short names are not passed on. The
            // last two arguments have no counterpart in the table: each row gets level 100 and is
            // not hidden.
            rows.emplace_back(row.name ? Utf8(row.name) : tableName, row.name ? Utf8(row.staffName) : tableName,
                              row.name ? Utf8(row.shortName) : tableName, Utf8(row.soundID), row.staffCount,
                              row.staffType, row.clef, row.clef2, Utf8(row.group), row.noKeySign, row.program,
                              Utf8(row.transpose), Utf8(row.lowest), Utf8(row.highest), 100, false);
            // The row has just been added, so its own index is the size less one: for
            // "Englischhorn" the size is 43 and the index 42, the start of the first foreign
            // range. Taken before the row was added, the size itself would be the index.
            rows.back().m_bForeignName = IsForeignRow(static_cast<int>(rows.size()) - 1);
        }
        // Filled under the same flag as the rows, so after the call both lists are complete.
        std::vector<CMString>& names = ProgramNames();
        // One entry for each MIDI program, 0 to 127, matching the declared size of kProgramNames.
        names.reserve(128);
        // Keeps the order of the array, since the position is the program number. The array has to
        // be full: the loop visits all 128 entries, including any that were left null.
        for (const char* name : kProgramNames)
            names.push_back(Utf8(name));
    });
}

// The whole catalogue in its fixed order, for callers that list it or scan it themselves. The
// reference is to the shared list and not to a copy, and it can be kept, since the list does not
// change after the filling.
const std::vector<CDefaultInstrument_Info>& GetDefaultInstruments()
{
    // Does not fill the list on demand: a caller that comes before InitInstrumentCatalogue gets an
    // empty vector and no error.
    return Rows();
}

// Searches by the catalogue name, not by staff name or abbreviation: "Trumpet(Muted)" finds row
// 83, while its staff name "Trumpet" finds nothing. The pointer leads into the shared list, so the
// caller must not delete it, and it stays good once the catalogue is filled.
const CDefaultInstrument_Info* FindDefaultInstrument(const CMString& name)
{
    // Goes from the first row on, so the earliest row of a repeated name wins. "Glockenspiel"
    // gives row 128, with the range F6 to D9, and not row 141, with A1 to C9. "Tenor" gives the
    // English row 183 and not 191. Reordering the table can thus change which instrument a name
    // stands for.
    for (const CDefaultInstrument_Info& row : Rows()) {
        // The whole name has to match, with its qualifier and spacing: "Timpani (No Key)" has a
        // space before the bracket and "Horn in F(No Key)" has none.
        if (row.m_strName == name)
            return &row;
    }
    // Null for a name that no row has, and for any name while the catalogue is not filled. Callers
    // have to test for it before using the row.
    return nullptr;
}

// Names a program as MIDI counts it, from 0: 0 gives "Piano", 73 "Flute" and 127 "Gunshot". The
// program field of a catalogue row counts from 1 for pitched instruments, so one has to be taken
// off first; Flute's 74 passed as it stands would give "Recorder".
CMString GetProgramName(unsigned char program)
{
    // MIDI programs end at 127, but the parameter can hold up to 255; the values from 128 up all
    // stand for the drum kit. The text is also the name of row 117, so FindDefaultInstrument leads
    // from it to a drum row. The test also keeps the index below within the 128 names.
    if (program >= 128)
        return CMString(QStringLiteral("Drum Set"));
    // May still be empty, as this function does not require the catalogue to be filled.
    const std::vector<CMString>& names = ProgramNames();
    // Before the filling the size is 0, so the name is made from the literal on each call;
    // afterwards the stored string is used. Both ways give the same text, because the stored names
    // come from the same array through the same conversion. The index into the literals is below
    // 128 thanks to the test above.
    return program < names.size() ? names[program] : Utf8(kProgramNames[program]);
}
