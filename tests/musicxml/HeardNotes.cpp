/*
 * Flattens a score into a list of sounding notes and compares two such lists without depending on
 * voice names. NotesOfScore walks parts, staves, bars and chords, and asks OctaveShiftAt for the
 * octave line over each head, so the stored key is the sounding one. SameNotes then works in
 * stages: totals, groups of notes equal in all but voice, and last a one-to-one renaming of voices
 * per staff. Each stage relies on the one before it, and the first difference ends the comparison
 * with a message.
 */
#include "HeardNotes.h"

#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace mxtest {

// The voice is filled in last because it is free text: a percent sign in it cannot be taken for a
// marker by a later arg call.
QString Describe(const HeardNote& n)
{
    return QStringLiteral("part %1 staff %2 measure %3 onset %4 key %5 duration %6 voice %7")
        .arg(n.part)
        .arg(n.staff)
        .arg(n.measure)
        .arg(n.onset)
        .arg(n.key)
        .arg(n.duration)
        .arg(n.voice);
}

namespace {

// The semitones the staff's octave lines move what a chord at the bar and time sounds, from the line's start
// up to its end (0 outside every line): the heads under a line stand where it prints them.
int OctaveShiftAt(CScStaff* staff, int barIndex, int time)
{
    // The search starts at the first bar because a line belongs to the bar it starts in and may
    // reach over many later ones.
    for (int b = 0; b <= barIndex; ++b) {
        CScBar* bar = staff->GetBarAt(b);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* line = qobject_cast<CSc8VABMsg*>(sub);
            if (!line)
                continue;
            // A negative bar span is treated as zero, so such a line ends in its own bar.
            const int endBar = b + std::max(0, line->GetInterBarNum());
            const bool afterStart = barIndex > b || time >= line->GetTimePosition();
            // The end is exclusive. A line starting in bar 2 at 480 with a span of 1 and an end
            // time of 960 covers bar 2 from 480 on and bar 3 up to 959; a chord at 960 in bar 3 is
            // outside.
            const bool beforeEnd = barIndex < endBar || (barIndex == endBar && time < line->GetEndTimeSlice());
            if (!afterStart || !beforeEnd)
                continue;
            int semitones = line->GetTransposition();
            // For these two kinds the sign comes from the line's vertical position, not from the
            // stored transposition: a positive position lowers the sound, zero or a negative one
            // raises it.
            if (line->GetKind() == 2 || line->GetKind() == 3)
                semitones = line->GetBasePosY() > 0 ? -std::abs(semitones) : std::abs(semitones);
            // The first line found to cover the time decides; shifts of overlapping lines are not
            // added up.
            return semitones;
        }
    }
    return 0;
}

} // namespace

QVector<HeardNote> NotesOfScore(CScScore* score, bool voicesOfTheirStaff)
{
    QVector<HeardNote> notes;
    CScPartList* parts = score->GetPartList();
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    // Skips whatever in the bar is not a chord, and grace chords too, so neither
                    // adds to the count SameNotes compares first.
                    if (!chord || chord->IsGrace())
                        continue;
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        // A head shown in another staff of the part (a beam between a piano's hands) counts
                        // there, under that staff's octave lines, as the page shows it.
                        CScNoteHead* head = chord->GetNoteHead(h);
                        // Stays the chord's own staff when the head has no view bar, or when that
                        // bar's staff is not in this part.
                        int shownStaff = s;
                        if (CScBar* shown = head->GetViewBarInStaffStep()) {
                            for (int other = 0; other < part->GetStaffCount(); ++other) {
                                if (part->GetStaffAt(other) == shown->GetStaff())
                                    shownStaff = other;
                            }
                        }
                        // Voices are the staff's own: a shown head is of its chord's staff's voice.
                        QString voice = QString::number(chord->GetVoice());
                        // Keeps a visiting voice apart from the host staff's own: voice 1 of staff
                        // 0 shown in staff 1 becomes "1 of staff 0".
                        if (voicesOfTheirStaff && shownStaff != s)
                            voice = QStringLiteral("%1 of staff %2").arg(voice).arg(s);
                        // The shift is looked up in the staff that shows the head, at the chord's
                        // own bar index and time. A key of 72 with a shift of 12 is stored as 84.
                        const int shift = OctaveShiftAt(part->GetStaffAt(shownStaff), b, chord->GetTimePosition());
                        notes.append({p, shownStaff, b, chord->GetTimePosition(), chord->GetDuration(true),
                                      head->GetMIDIKey() + shift, voice});
                    }
                }
            }
        }
    }
    return notes;
}

::testing::AssertionResult SameNotes(QVector<HeardNote> file, QVector<HeardNote> score)
{
    using Key = std::tuple<int, int, int, int, int, int>;
    // The key leaves the voice out, so notes of a unison that differ only in voice fall into one
    // group.
    auto keyOf = [](const HeardNote& n) { return Key(n.part, n.staff, n.measure, n.onset, n.key, n.duration); };
    // Equal totals let the group check below run from the file's side only: if every file group
    // has its match in size, the score has no notes left over.
    if (file.size() != score.size())
        return ::testing::AssertionFailure() << file.size() << " notes in the file, " << score.size() << " imported";
    QMap<Key, QStringList> fileGroups;
    QMap<Key, QStringList> scoreGroups;
    for (const HeardNote& n : file)
        fileGroups[keyOf(n)] << n.voice;
    for (const HeardNote& n : score)
        scoreGroups[keyOf(n)] << n.voice;
    for (auto it = fileGroups.begin(); it != fileGroups.end(); ++it) {
        if (scoreGroups.value(it.key()).size() != it.value().size()) {
            const HeardNote& n = *std::find_if(file.begin(), file.end(), [&](const HeardNote& f) { return keyOf(f) == it.key(); });
            return ::testing::AssertionFailure() << "the score lacks " << Describe(n).toStdString();
        }
    }
    QMap<QString, QString> fileToScore;
    QMap<QString, QString> scoreToFile;
    // The first pass learns voice pairs from notes that stand alone in their group. Unisons wait
    // for the second pass, because a note later in the piece may be the one that settles their
    // voices.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = fileGroups.begin(); it != fileGroups.end(); ++it) {
            const Key& key = it.key();
            // The part and staff prefix, such as "0/1/", gives each staff its own renaming, so
            // voice 1 may map differently on two staves.
            const QString staff = QStringLiteral("%1/%2/").arg(std::get<0>(key)).arg(std::get<1>(key));
            QStringList fileVoices = it.value();
            QStringList scoreVoices = scoreGroups.value(key);
            if (fileVoices.size() == 1) {
                const QString from = staff + fileVoices[0];
                const QString to = staff + scoreVoices[0];
                // Both directions are checked. If file voice 1 is paired with score voice 2, then
                // 1 with 3 is a split and 3 with 2 is a merge.
                if ((fileToScore.contains(from) && fileToScore[from] != to) ||
                    (scoreToFile.contains(to) && scoreToFile[to] != from))
                    return ::testing::AssertionFailure() << "voices split or merged at measure " << std::get<2>(key)
                                                         << " onset " << std::get<3>(key) << " key " << std::get<4>(key);
                fileToScore[from] = to;
                scoreToFile[to] = from;
            } else if (pass == 1) {
                // Voices that were never paired become "?", which equals no score voice because
                // those carry the staff prefix. Sorting both lists makes the order within the
                // unison irrelevant.
                QStringList mapped;
                for (const QString& v : fileVoices)
                    mapped << fileToScore.value(staff + v, QStringLiteral("?"));
                for (QString& v : scoreVoices)
                    v = staff + v;
                mapped.sort();
                scoreVoices.sort();
                if (mapped != scoreVoices)
                    return ::testing::AssertionFailure() << "voices of a unison differ at measure " << std::get<2>(key)
                                                         << " onset " << std::get<3>(key);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace mxtest
