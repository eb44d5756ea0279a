/*
 * Turns a classifier's class id into what the builder needs to know of it, through two constant
 * tables scanned from the top. FindSymbolClass is the broad lookup: it maps an id, or a span of
 * ids, to an action with its value, dots and mark kinds. For the span 273 to 405 it says only
 * Chord; the root, accidental and quality of the single id come from FindChordClass. The two
 * tables have to agree on that span, so a chord id added to one needs its place in the other.
 */
#include "recognition/builder/SemClassTables.h"

namespace {

// Chord classes, their root, accidental and quality as their class names print them ("_" in a name is the
// printed "-", "Plus" the printed "+"). The four classes printed without a root have none.
const SemChordClass kChordClasses[] = {
    {273, 'A', 0, "7"},     {274, 'A', 2, ""},      {275, 'A', 2, "6"},     {276, 'A', 2, "7"},
    {277, 'A', 2, "m"},     {278, 'A', 2, "m7"},    {279, 'A', 0, "m"},     {280, 'A', 0, "m6"},
    {281, 'A', 0, "m7"},    {282, 'A', 0, "m9"},    {283, 'A', 1, "m5-7"},  {284, 'B', 0, "7"},
    {285, 'B', 2, ""},      {286, 'B', 2, "13"},    {287, 'B', 2, "6"},     {288, 'B', 2, "7"},
    {289, 'B', 2, "7-3"},   {290, 'B', 2, "9"},     {291, 'B', 2, "m"},     {292, 'B', 2, "m7"},
    {293, 'B', 0, "m"},     {294, 'B', 0, "m6"},    {295, 'B', 0, "m7"},    {296, 'C', 0, "6"},
    {297, 'C', 0, "7"},     {298, 'C', 0, "9"},     {299, 'C', 0, "m"},     {300, 'C', 0, "m7"},
    {301, 'C', 0, "m9"},    {302, 'C', 0, "mM7"},   {303, 'C', 1, ""},      {304, 'C', 1, "7"},
    {305, 'C', 1, "m"},     {306, 'C', 1, "m7"},    {307, 'D', 0, "7"},     {308, 'D', 0, "9"},
    {309, 'D', 2, ""},      {310, 'D', 2, "7"},     {311, 'D', 2, "m"},     {312, 'D', 0, "m"},
    {313, 'D', 0, "m6"},    {314, 'D', 0, "m7"},    {315, 'D', 0, "m9"},    {316, 'D', 0, "mM7"},
    {317, 'D', 1, "m"},     {318, 'E', 0, "7"},     {319, 'E', 0, "7"},     {320, 'E', 2, ""},
    {321, 'E', 2, "6"},     {322, 'E', 2, "7"},     {323, 'E', 2, "7b5"},   {324, 'E', 2, "m"},
    {325, 'E', 2, "m7"},    {326, 'E', 2, "m9"},    {327, 'E', 0, "m"},     {328, 'E', 0, "m7"},
    {329, 'E', 1, "m"},     {330, 'F', 0, "6"},     {331, 'F', 0, "7"},     {332, 'F', 0, "9"},
    {333, 'F', 0, "m"},     {334, 'F', 0, "m6"},    {335, 'F', 0, "m7"},    {336, 'F', 0, "m9"},
    {337, 'F', 1, ""},      {338, 'F', 1, "7"},     {339, 'F', 1, "m"},     {340, 'F', 1, "m5-7"},
    {341, 'F', 1, "m7"},    {342, 'F', 1, "m9"},    {343, 'F', 1, "mb5-7"}, {344, 'G', 0, "7"},
    {345, 'G', 0, "7-13"},  {346, 'G', 0, "9"},     {347, 'G', 2, "7"},     {348, 'G', 2, "9"},
    {349, 'G', 2, "m9"},    {350, 'G', 0, "m"},     {351, 'G', 0, "m6"},    {352, 'G', 0, "m7"},
    {353, 'G', 0, "m9"},    {354, 'G', 0, "m9-6"},  {355, 'G', 1, ""},      {356, 'G', 1, "7"},
    {357, 'G', 1, "m"},     {358, 0, 2, "7"},       {359, 0, 0, "m7"},      {360, 'A', 0, "7-9"},
    {361, 'A', 0, "m+7"},   {362, 'A', 0, "m7-5"},  {363, 'B', 0, "7-9"},   {364, 'B', 2, "7+5"},
    {365, 'B', 2, "7-9"},   {366, 'B', 0, "m7-5"},  {367, 'C', 0, "7-9"},   {368, 'C', 0, "m+7"},
    {369, 'D', 0, "7-9"},   {370, 'D', 0, "m+7"},   {371, 'D', 0, "m-5"},   {372, 'D', 0, "m7-5"},
    {373, 'E', 0, "+5"},    {374, 'E', 0, "7+5"},   {375, 'E', 0, "7+9"},   {376, 'E', 2, "+5"},
    {377, 'F', 0, "6-9"},   {378, 'G', 0, "9+5"},   {379, 'G', 0, "m7-5"},  {380, 'B', 2, "dim"},
    {381, 'C', 1, "dim"},   {382, 'C', 0, "dim"},   {383, 'D', 1, "dim"},   {384, 'D', 0, "dim"},
    {385, 'E', 1, "dim"},   {386, 'F', 1, "dim"},   {387, 'G', 0, "dim"},   {388, 'A', 0, "maj7"},
    {389, 'B', 2, "maj7"},  {390, 'C', 2, "maj"},   {391, 'C', 0, "maj7"},  {392, 'D', 0, "maj"},
    {393, 'D', 0, "maj7"},  {394, 'D', 0, "maj9"},  {395, 'E', 2, "maj7"},  {396, 'E', 0, "maj7"},
    {397, 'F', 0, "maj7"},  {398, 0, 0, "maj7"},    {399, 0, 0, "7Sus4"},   {400, 'A', 0, "7Sus4"},
    {401, 'B', 0, "7Sus4"}, {402, 'D', 0, "7Sus4"}, {403, 'E', 0, "7Sus4"}, {404, 'F', 0, "7Sus4"},
    {405, 'G', 0, "7Sus4"},
};

using A = SemSymbolAction;

// Note-mark kinds: 1 marcato, 6/7 accent with tenuto below/above, 8/9 accent with staccato below/above,
// 18/19 fermata upright/inverted, 25 tenuto, 28/30 up-bow/down-bow, 29 accent, 32 trill, 38/39 turn and
// inverted turn, 40/41/42 flat/sharp/natural beside it, 45 mordent, 46 long inverted mordent.
const SemSymbolClass kSymbolClasses[] = {
    {186, 186, A::Arpeggio, 0, 0, {}, 0, false},
    {190, 190, A::Clef, 2, 0, {}, 0, false},
    {191, 191, A::Clef, 1, 0, {}, 0, false},
    {196, 196, A::KeySign, 2, 0, {}, 0, false},
    // Rests keep the value their class names: half, eighth, quarter (each also dotted), sixteenth.
    {248, 248, A::Rest, 2, 0, {}, 0, false},
    {249, 249, A::Rest, 2, 1, {}, 0, false},
    {250, 250, A::Rest, 4, 0, {}, 0, false},
    {251, 251, A::Rest, 4, 1, {}, 0, false},
    {252, 252, A::Rest, 3, 0, {}, 0, false},
    {253, 253, A::Rest, 3, 1, {}, 0, false},
    {254, 254, A::Rest, 5, 0, {}, 0, false},
    {255, 255, A::KeySign, 1, 0, {}, 0, false},
    {260, 260, A::NoteMarks, 0, 0, {29}, 1, true},
    {261, 261, A::NoteMarks, 0, 0, {6}, 1, true},
    {262, 262, A::NoteMarks, 0, 0, {7}, 1, true},
    {263, 263, A::NoteMarks, 0, 0, {8}, 1, true},
    {264, 264, A::NoteMarks, 0, 0, {9}, 1, true},
    {265, 266, A::NoteMarks, 0, 0, {29}, 1, true},
    {267, 267, A::NoteMarks, 0, 0, {1}, 1, true},
    {268, 268, A::NoteMarks, 0, 0, {28}, 1, true},
    {269, 270, A::Hairpin, 0, 0, {}, 0, false},
    {271, 272, A::Hairpin, 1, 0, {}, 0, false},
    {273, 405, A::Chord, 0, 0, {}, 0, false},
    {406, 406, A::OctaveLine, 0, 0, {}, 0, false},
    {407, 407, A::OctaveLine, 1, 0, {}, 0, false},
    {408, 410, A::OctaveLine, 4, 0, {}, 0, false},
    {411, 412, A::OctaveLine, 5, 0, {}, 0, false},
    {413, 413, A::OctaveLine, 4, 0, {}, 0, false},
    {414, 414, A::Volta, 0, 0, {}, 0, false},
    {415, 415, A::NoteMarks, 0, 0, {18}, 1, false},
    {416, 416, A::NoteMarks, 0, 0, {19}, 1, false},
    {417, 417, A::NoteMarks, 0, 0, {38}, 1, false},
    {418, 418, A::NoteMarks, 0, 0, {39}, 1, false},
    {419, 419, A::NoteMarks, 0, 0, {38, 40}, 2, false},
    {420, 420, A::NoteMarks, 0, 0, {38, 41}, 2, false},
    {421, 421, A::NoteMarks, 0, 0, {38, 42}, 2, false},
    {422, 422, A::NoteMarks, 0, 0, {46}, 1, false},
    {423, 423, A::NoteMarks, 0, 0, {45}, 1, false},
    {424, 425, A::NoteMarks, 0, 0, {46}, 1, false},
    {426, 440, A::Pedal, 0, 0, {}, 0, false},
    {441, 444, A::JumpMark, 0, 0, {}, 0, false},
    {445, 445, A::PedalStar, 0, 0, {}, 0, false},
    {446, 446, A::NoteMarks, 0, 0, {25}, 1, false},
    {447, 447, A::NoteMarks, 0, 0, {32}, 1, true},
    {448, 448, A::NoteMarks, 0, 0, {32, 40}, 2, true},
    {449, 449, A::NoteMarks, 0, 0, {32, 41}, 2, true},
    {450, 450, A::Bowing, 0, 0, {30}, 1, true},
    {451, 451, A::Bowing, 0, 0, {28, 30}, 2, true},
    {452, 452, A::Bowing, 0, 0, {30, 28}, 2, true},
    {453, 453, A::Bowing, 0, 0, {28, 30, 28}, 3, true},
    {454, 454, A::Bowing, 0, 0, {30, 28, 30}, 3, true},
    {455, 455, A::Bowing, 0, 0, {28, 30, 28, 30}, 4, true},
    {456, 456, A::Bowing, 0, 0, {}, 0, true},
};

} // namespace

// The relation runs one way: 318 and 319 both give E with "7", so a chord text cannot be turned
// back into one id. For 276 the result is root 'A', accidental 2 and suffix "7", an A flat
// seventh. For 358, 359, 398 and 399 cRoot is 0, which a caller has to test before using it as a
// letter.
const SemChordClass* FindChordClass(int nClass)
{
    // The row is bound by reference because its address is returned: it points into the static
    // table and stays valid for the whole run, while the address of a loop copy would dangle.
    for (const SemChordClass& row : kChordClasses) {
        // The ids run from 273 to 405 without a gap or a repeat, so at most one row matches and
        // the row order has no effect on the result.
        if (row.nClass == nClass)
            return &row;
    }
    // Reached for ids below 273 or above 405, among them the 478 that SemLoggingClassifier answers
    // with when it has no classifier behind it.
    return nullptr;
}

// An id inside a span finds the span's row: 409 falls in 408 to 410 and gives OctaveLine with
// value 4. Only the first nKindCount entries of kinds count: 453 gives 28, 30, 28, and its fourth
// entry is just zero fill.
const SemSymbolClass* FindSymbolClass(int nClass)
{
    // The first row that holds the id wins. The spans do not overlap, so their order is free; a
    // new span that overlapped an earlier one would be hidden for the ids they share.
    for (const SemSymbolClass& row : kSymbolClasses) {
        // Both ends belong to the span; a row for one class repeats its id, and with an exclusive
        // end it would match nothing.
        if (nClass >= row.nFirst && nClass <= row.nLast)
            return &row;
    }
    // Ids in the gaps (187 to 189, 192 to 195, 197 to 247, 256 to 259) and outside 186 to 456 end
    // here. Null means the table does not know the class, unlike 456, which is found and has an
    // empty kind list.
    return nullptr;
}
