#include "musicxml/common/MxHarmonyKinds.h"

#include <iterator>

namespace MxHarmonyKinds {

namespace {

// Whole kinds first, so that a suffix that a kind spells whole ("7~(9)") finds that kind rather than its head
// with degrees.
constexpr KindRow kRows[] = {
    {"major", "(major)", "\x04\x03"},
    {"minor", "m", "\x03\x04"},
    {"augmented", "aug", "\x04\x04"},
    {"diminished", "dim", "\x03\x03"},
    {"dominant", "7", "\x04\x03\x03"},
    {"major-seventh", "maj7", "\x04\x03\x04"},
    {"minor-seventh", "m7", "\x03\x04\x03"},
    {"diminished-seventh", "dim7", "\x03\x03\x03"},
    {"augmented-seventh", "7aug", "\x04\x04\x02"},
    {"half-diminished", "m7~(b5)", "\x03\x03\x04"},
    {"major-minor", "m.maj7", "\x03\x04\x04"},
    {"major-sixth", "6", "\x04\x03\x02"},
    {"minor-sixth", "m6", "\x03\x04\x02"},
    {"dominant-ninth", "7~(9)", "\x04\x03\x03"},
    {"major-ninth", "maj7~(9)", "\x04\x03\x04"},
    {"minor-ninth", "m7~(9)", "\x03\x04\x03"},
    {"dominant-11th", "7~(9,11)", "\x04\x03\x03"},
    {"major-11th", "maj7~(9,11)", "\x04\x03\x04"},
    {"minor-11th", "m7~(9,11)", "\x03\x04\x03"},
    {"dominant-13th", "7~(9,13)", "\x04\x03\x03"},
    {"major-13th", "maj7~(9,13)", "\x04\x03\x04"},
    {"minor-13th", "m7~(9,13)", "\x03\x04\x03"},
    {"suspended-second", "sus2", "\x02\x05"},
    {"suspended-fourth", "sus4", "\x05\x02"},
    {"power", "5", "\x07"},
    // The named chords of harmony teaching spell no stack of thirds; each keeps a short name of its own so
    // that it reads, plays and writes back as what the file said instead of a major triad.
    {"Neapolitan", "N6", "\x04\x03"},
    {"Italian", "It+6", "\x04\x06"},
    {"French", "Fr+6", "\x04\x02\x04"},
    {"German", "Ger+6", "\x04\x03\x03"},
    {"Tristan", "Tristan", "\x06\x04\x05"},
    // A pedal sounds its root alone; the octave above keeps it from playing as the default triad.
    {"pedal", "ped", "\x0c"},
};

} // namespace

const KindRow* FindKind(const QString& kind)
{
    for (const KindRow& row : kRows) {
        if (kind == QLatin1String(row.kind))
            return &row;
    }
    return nullptr;
}

const KindRow* FindSuffix(const QString& suffix)
{
    for (const KindRow& row : kRows) {
        if (suffix == QLatin1String(row.suffix))
            return &row;
    }
    return nullptr;
}

void SplitAlterations(const QString& suffix, QString* head, QStringList* items)
{
    const int mark = suffix.indexOf(QLatin1String("~("));
    *head = mark < 0 ? suffix : suffix.left(mark);
    items->clear();
    if (mark < 0)
        return;
    QString inside = suffix.mid(mark + 2);
    const int close = inside.indexOf(QLatin1Char(')'));
    if (close >= 0)
        inside.truncate(close);
    for (const QString& item : inside.split(QLatin1Char(','))) {
        if (!item.trimmed().isEmpty())
            items->append(item.trimmed());
    }
}

QString JoinAlterations(const QString& head, const QStringList& items)
{
    if (items.isEmpty())
        return head;
    return head + QStringLiteral("~(") + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace MxHarmonyKinds
