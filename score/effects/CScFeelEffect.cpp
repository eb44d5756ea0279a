/*
 * Looks up how a playing feel moves, shortens and accents the steps of its grid, and streams which
 * feel is chosen. The feel kind indexes two parallel tables, names and patterns, so their rows
 * must keep the same order, and moving a row would change what stored kinds mean. The shifts are
 * scaled from 256ths of a quarter to the division in use.
 */
#include "score/effects/CScFeelEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <QString>
#include <array>

namespace {

// "Hearvy Swing" is spelt as scores and the feel box have always named it.
const char* const kFeelNames[CScFeelEffect::kFeelCount] = {
    "Straight",       "Light Swing",   "Regular Swing",  "Hearvy Swing", "Triplet Swing",  "Shuffle",
    "Swing 16ths",    "Dotted Eights", "Notes Inegales", "Light Waltz",  "Viennese Waltz", "Samba",
    "Pop",            "Rock",          "Reggae",         "Funk"};

// One pattern per feel, repeated over the twelve steps of a row: grid, then time shift, length shift and
// velocity percent (0 unchanged), in 256ths of a quarter except the percentages.
struct FeelPattern
{
    short grid;
    std::array<short, 4> time;
    std::array<short, 4> length;
    std::array<short, 4> velocity;
    // How many slots of each array repeat; the rest are unused zeros. Each count must be 1 to 4,
    // as PatternValue takes a remainder by it and indexes four slots.
    int timeCount, lengthCount, velocityCount;
};

const FeelPattern kFeels[CScFeelEffect::kFeelCount] = {
    {0, {0}, {0}, {0}, 1, 1, 1},
    {128, {0, 17}, {0, -17}, {105, 95}, 2, 2, 2},
    {128, {0, 26}, {0, -26}, {105, 95}, 2, 2, 2},
    {128, {0, 37}, {0, -37}, {105, 95}, 2, 2, 2},
    {128, {0, 42}, {0, -42}, {105, 92}, 2, 2, 2},
    {64, {0, 12}, {0, -12}, {105, 95}, 2, 2, 2},
    {64, {0, 21}, {0, -21}, {105, 95}, 2, 2, 2},
    {128, {0, 64}, {0, -64}, {105, 95}, 2, 2, 2},
    {128, {0, 42}, {0, -42}, {0}, 2, 2, 1},
    {256, {0, -26, 2}, {0, 28, -2}, {110, 90, 0}, 3, 3, 3},
    {256, {0, -57, 2}, {0, 315, 254}, {110, 80, 90}, 3, 3, 3},
    {64, {0, 4, 2, 8}, {0, -2, 6, -8}, {120, 80, 80, 120}, 4, 4, 4},
    {128, {0}, {0}, {110, 95, 105, 95}, 1, 1, 4},
    {128, {0}, {0}, {116, 92, 108, 92}, 1, 1, 4},
    {64, {0, 2, -7, -10}, {0, -5, -3, 10}, {88, 88, 112, 112}, 4, 4, 4},
    {128, {0, -4, -8, 0}, {0, -4, 8, 0}, {110, 95, 105, 95}, 4, 4, 4},
};

// A row has twelve steps; the pattern repeats within it, and the row again from step 12.
int PatternValue(const std::array<short, 4>& values, int count, int step)
{
    // The remainder of a negative number is negative in C++, so 12 is added: step -1 becomes 11,
    // which in a pattern of two picks slot 1.
    const int inRow = ((step % 12) + 12) % 12;
    return values[static_cast<size_t>(inRow % count)];
}

const FeelPattern* PatternOf(int kind)
{
    return kind >= 0 && kind < CScFeelEffect::kFeelCount ? &kFeels[kind] : nullptr;
}

} // namespace

int CScFeelEffect::GetGridTicks() const
{
    const FeelPattern* feel = PatternOf(m_nFeelKind);
    // At a division of 480, a grid of 128 gives 240 ticks. Straight and an unknown kind both give
    // 0, so a caller must not divide by the result unchecked.
    return feel ? GetDivision() * feel->grid / 256 : 0;
}

int CScFeelEffect::GetTimeShift(int step) const
{
    const FeelPattern* feel = PatternOf(m_nFeelKind);
    // Triplet Swing at a division of 480 delays step 1 by 480 x 42 / 256 = 78 ticks, the fraction
    // dropped. Its length shift is -78, so the note still ends where it did.
    return feel ? GetDivision() * PatternValue(feel->time, feel->timeCount, step) / 256 : 0;
}

int CScFeelEffect::GetLengthShift(int step) const
{
    const FeelPattern* feel = PatternOf(m_nFeelKind);
    return feel ? GetDivision() * PatternValue(feel->length, feel->lengthCount, step) / 256 : 0;
}

int CScFeelEffect::GetVelocityPercent(int step) const
{
    const FeelPattern* feel = PatternOf(m_nFeelKind);
    // 0 means unchanged, not silent, so it must not be used as a factor.
    return feel ? PatternValue(feel->velocity, feel->velocityCount, step) : 0;
}

QString CScFeelEffect::GetFeelName(int kind)
{
    if (kind < 0 || kind >= kFeelCount)
        return QString();
    return QLatin1String(kFeelNames[kind]);
}

short CScFeelEffect::GetFeelKindByName(const QString& name)
{
    for (int kind = 0; kind < kFeelCount; ++kind) {
        if (name == QLatin1String(kFeelNames[kind]))
            return static_cast<short>(kind);
    }
    // An unmatched name, including one that differs only in case, gives the same answer as
    // "Straight".
    return 0;
}

bool CScFeelEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    // The number is kept without a range check; PatternOf turns one outside the table into no
    // shift and no accent.
    if (tag == kTagFeelKind)
        return ReadValue<qint16>(device, &m_nFeelKind);
    if (tag == kTagReserved)
        return ReadValue<qint16>(device, &m_nReserved);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScFeelEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nFeelKind != 0 &&
        !(device->putChar(static_cast<char>(kTagFeelKind)) && ScStreamWriteValue<qint16>(device, m_nFeelKind)))
        return false;
    // The reserved value is written even when 0, unlike the feel kind.
    return device->putChar(static_cast<char>(kTagReserved)) && ScStreamWriteValue<qint16>(device, m_nReserved) &&
           CScBaseEffect::WriteTags(device, context);
}
