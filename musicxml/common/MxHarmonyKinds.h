#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The chord kinds of MusicXML harmonies and the chord symbol suffixes they stand for. Where the suffix table
// of the chord symbols has the chord, the suffix is that row's text, so that an imported chord plays with
// the row's key numbers; kinds the table lacks carry their own key numbers.
namespace MxHarmonyKinds {

struct KindRow
{
    const char* kind;
    const char* suffix;
    // Semitone steps from the root upward (root to third, third to fifth, fifth to seventh).
    const char* keys;
};

// The row of a kind; null for a kind that names no chord we spell (the suffix then stays the major mark).
const KindRow* FindKind(const QString& kind);
// The row whose suffix is the whole of the given suffix; null when none.
const KindRow* FindSuffix(const QString& suffix);

// A suffix split at its raise mark: the head before "~" and the items of the alteration list after it
// ("7~(9,#11,13)" gives "7" and 9, #11, 13).
void SplitAlterations(const QString& suffix, QString* head, QStringList* items);
// The suffix of a head and alteration items ("7" with 9, #11 gives "7~(9,#11)"; no items give the head).
QString JoinAlterations(const QString& head, const QStringList& items);

} // namespace MxHarmonyKinds
