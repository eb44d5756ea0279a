/*
 * Serialises one page's truth to JSON by appending to a single byte array. ToJson walks the
 * staves, bar lines and symbols in their stored order and writes the keys in a fixed sequence,
 * while the helpers format numbers, strings and boxes onto the end of that same buffer. No helper
 * adds a separator after its value, so the calling loop puts a comma before each element but the
 * first.
 */
#include "SampleTruth.h"

#include <cmath>

namespace {

// Fixed two-decimal numbers without trailing zeros: short files and no dependence on how a JSON writer prints
// doubles.
void AppendNumber(QByteArray& out, double dValue)
{
    double dRounded = std::round(dValue * 100.0) / 100.0;
    // Rounding -0.004 gives negative zero, which compares equal to 0.0, so the assignment drops
    // the sign.
    if (dRounded == 0.0)
        dRounded = 0.0; // no "-0"
    QByteArray text = QByteArray::number(dRounded, 'f', 2);
    // With two decimals printed, the point stops this loop before it can eat zeros of the whole
    // part: 100.00 becomes "100." and then "100", while 12.50 becomes "12.5".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    out += text;
}

void AppendString(QByteArray& out, const QString& value)
{
    out += '"';
    for (QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += '\\';
            out += static_cast<char>(c.unicode());
        } else if (c.unicode() < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void AppendQuad(QByteArray& out, double d0, double d1, double d2, double d3)
{
    out += '[';
    AppendNumber(out, d0);
    out += ',';
    AppendNumber(out, d1);
    out += ',';
    AppendNumber(out, d2);
    out += ',';
    AppendNumber(out, d3);
    out += ']';
}

// Writes the edges, not width and height: a box at 10, 20 that is 5 wide and 8 high becomes
// [10,20,15,28].
void AppendBox(QByteArray& out, const QRectF& box)
{
    AppendQuad(out, box.left(), box.top(), box.right(), box.bottom());
}

} // namespace

QByteArray SampleTruth::ToJson() const
{
    QByteArray out;
    // Only an estimate that saves reallocations; the array still grows when many staves, bar lines
    // or parts exceed it.
    out.reserve(256 + symbols.size() * 96);
    out += "{\"dpi\":" + QByteArray::number(nDpi) + ",\"width\":" + QByteArray::number(nWidth) +
           ",\"height\":" + QByteArray::number(nHeight) + ",\"staves\":[";
    for (int i = 0; i < staves.size(); ++i) {
        const SampleStaffTruth& staff = staves[i];
        if (i > 0)
            out += ',';
        out += "\n{\"system\":" + QByteArray::number(staff.nSystem) + ",\"lines\":[";
        for (int j = 0; j < staff.lines.size(); ++j) {
            const QLineF& line = staff.lines[j];
            if (j > 0)
                out += ',';
            AppendQuad(out, line.x1(), line.y1(), line.x2(), line.y2());
        }
        out += "],\"space\":";
        AppendNumber(out, staff.dSpace);
        out += '}';
    }
    out += "],\n\"systems\":" + QByteArray::number(nSystems) + ",\n\"barlines\":[";
    for (int i = 0; i < barlines.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendBox(out, barlines[i]);
    }
    out += "],\n\"symbols\":[";
    for (int i = 0; i < symbols.size(); ++i) {
        const SampleSymbolTruth& symbol = symbols[i];
        if (i > 0)
            out += ',';
        out += "\n{\"class\":";
        AppendString(out, symbol.cls);
        out += ",\"label\":";
        AppendString(out, symbol.label);
        out += ",\"box\":";
        AppendBox(out, symbol.box);
        out += ",\"shape\":";
        AppendString(out, symbol.shape);
        // Readers must take a missing "hand" as false and a missing "parts" as none.
        if (symbol.bHand)
            out += ",\"hand\":true";
        if (!symbol.parts.isEmpty()) {
            out += ",\"parts\":[";
            for (int j = 0; j < symbol.parts.size(); ++j) {
                const SampleSymbolPart& part = symbol.parts[j];
                if (j > 0)
                    out += ',';
                out += "{\"label\":";
                AppendString(out, part.label);
                out += ",\"box\":";
                AppendBox(out, part.box);
                out += ",\"shape\":";
                AppendString(out, part.shape);
                out += '}';
            }
            out += ']';
        }
        out += '}';
    }
    out += "]}\n";
    return out;
}
