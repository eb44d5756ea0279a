/*
 * Plain lookups and conversions between the values of a MusicXML file and the codes and sizes of
 * the score. Nothing is remembered between calls, and bad input is answered with a default that
 * differs from function to function, such as 0, -1, 22 or 15. Noteheads are mapped both ways
 * through one shared table, whose order therefore matters.
 */
#include "musicxml/import/MxImportTables.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace MxImport {

int ClefTypeOf(const QString& sign, int line, int octaveChange)
{
    const QString s = sign.trimmed().toUpper();
    if (s == QLatin1String("G")) {
        // Only the direction of the octave change counts: one octave up and two up give the same
        // clef.
        if (octaveChange > 0)
            return 9;
        if (octaveChange < 0)
            return 10;
        return 1;
    }
    if (s == QLatin1String("F")) {
        if (octaveChange > 0)
            return 11;
        if (octaveChange < 0)
            return 12;
        return 2;
    }
    if (s == QLatin1String("C")) {
        // C clefs on lines 1 to 4; the baritone C clef on line 5 is shown as the tenor one.
        if (line <= 0)
            line = 3;
        return 2 + std::min(std::max(line, 1), 4);
    }
    if (s == QLatin1String("PERCUSSION"))
        return kPercussionClef;
    if (s == QLatin1String("TAB"))
        return 15;
    return 0;
}

int GroupSymbolOf(const QString& symbol)
{
    static const char* const kSymbols[] = {"bracket", "brace", "line", "dotline", "bracket3"};
    for (int i = 0; i < 5; ++i) {
        if (symbol == QLatin1String(kSymbols[i]))
            return i + 1;
    }
    return 0;
}

int NoteCodeOf(const QString& type)
{
    static const char* const kTypes[] = {"breve", "whole", "half", "quarter", "eighth", "16th", "32nd", "64th"};
    // The index is the duration code, so a new type can't be put in between without shifting the
    // codes after it.
    for (int i = 0; i < 8; ++i) {
        if (type == QLatin1String(kTypes[i]))
            return i;
    }
    if (type == QLatin1String("128th") || type == QLatin1String("256th") || type == QLatin1String("512th") ||
        type == QLatin1String("1024th"))
        return 7;
    if (type == QLatin1String("longa") || type == QLatin1String("maxima"))
        return 0;
    return -1;
}

namespace {

// Several names may share a type, and the first of them is the one written: "circle-x" is read as
// 23 and written as "x", which reads back as 23.
const struct
{
    const char* text;
    int type;
} kHeads[] = {
    {"normal", 22},   {"slash", 25},  {"slashed", 25},          {"triangle", 29},     {"diamond", 27},
    {"x", 23},        {"cross", 23},  {"circle-x", 23},         {"inverted triangle", 33},
    {"left triangle", 32}, {"rectangle", 30}, {"none", 21},
};

} // namespace

const char* GetNoteheadName(int headType)
{
    // The first name the reading takes for the head, so that a file written reads back to the same head.
    for (const auto& head : kHeads) {
        if (head.type == headType)
            return head.text;
    }
    return "normal";
}

int HeadTypeOf(const QString& notehead)
{
    if (notehead.isEmpty())
        return 0;
    for (const auto& head : kHeads) {
        if (notehead == QLatin1String(head.text))
            return head.type;
    }
    return 22;
}

int StepIndexOf(const QString& step)
{
    static const char kSteps[] = "CDEFGAB";
    const QString s = step.trimmed();
    // This also makes sure that there is a character to look at below. The match is for capitals
    // only, so "c" gives -1.
    if (s.size() != 1)
        return -1;
    for (int i = 0; i < 7; ++i) {
        if (s.at(0) == QLatin1Char(kSteps[i]))
            return i;
    }
    return -1;
}

int SemitoneOfStep(int stepIndex)
{
    static const int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    // An index out of range gives 0, the same as C, so the result doesn't show that a step was
    // unknown.
    return stepIndex >= 0 && stepIndex < 7 ? kSemitones[stepIndex] : 0;
}

int SumOfBeats(const QString& beats)
{
    int sum = 0;
    for (const QString& part : beats.split(QLatin1Char('+'))) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        // Parts that are no positive number are passed over: "3+x" counts 3.
        if (ok && value > 0)
            sum += value;
        if (sum > 10000)
            return 0;
    }
    return sum;
}

bool IsSplitNumerator(const QString& beats)
{
    // Stricter than SumOfBeats: "3 + 2" with spaces adds up to 5 there but doesn't match here. A
    // single number does match.
    static const QRegularExpression split(QStringLiteral("^[0-9]+(\\+[0-9]+)*$"));
    return split.match(beats).hasMatch();
}

double StaffSizeFromScaling(double millimeters, double tenths)
{
    // The range is tested before the cast, since a double too large for an int has no defined
    // conversion. A value such as 0.5 passes but truncates to 0, so the divisor is tested again
    // below.
    const int t = tenths > 0.0 && tenths < 1e9 ? static_cast<int>(tenths) : 40;
    const double q = 47.0 * millimeters / (t > 0 ? t : 40);
    // The printed staff is 0.8466666937 of the 47 tenths a staff takes with its lines, in single precision.
    const float c = static_cast<float>(static_cast<double>(0.8466666937f) * q);
    return static_cast<float>(static_cast<int>(100.0f * c)) / 100.0f;
}

unsigned char PaperKindOf(int widthMM, int heightMM)
{
    // A millimetre either way allows for rounded page sizes: 209 by 298 is still A4, while 297 by
    // 210 is not.
    if (std::abs(widthMM - 210) <= 1 && std::abs(heightMM - 297) <= 1)
        return 1;
    return 15;
}

int LowestLineStepOfKind(unsigned char kind)
{
    // Kinds: 0 no lines, 1 one dashed line, 2 one line, 3 two, 4 three two spaces apart, 5 four, 6 five, 7 six.
    static const int kLowest[] = {0, 4, 4, 2, 0, 1, 0, -1};
    // Two steps make a line space, and five lines span steps 0 to 8 around 4. One line therefore
    // lies at 4, four lines start at 1 and six at -1.
    return kind < 8 ? kLowest[kind] : 0;
}

} // namespace MxImport
