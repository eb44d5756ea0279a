#pragma once

// The notes of a score as a list that two readings can be compared by: what a MusicXML file means to a
// listener, independent of how the score or the file spells it.

#include <QString>
#include <QVector>
#include <gtest/gtest.h>

#include <tuple>

class CScScore;

namespace mxtest {

// One sounding note: part, staff within the part, measure index, onset and duration in ticks of 480 a
// quarter, MIDI key, and the voice as the file or the score names it.
struct HeardNote
{
    int part;
    int staff;
    int measure;
    int onset;
    int duration;
    int key;
    QString voice;
    bool operator<(const HeardNote& o) const
    {
        return std::tie(part, staff, measure, onset, key, duration, voice) <
               std::tie(o.part, o.staff, o.measure, o.onset, o.key, o.duration, o.voice);
    }
};

QString Describe(const HeardNote& n);

// The score's pitched notes, grace notes left out, with the ticks of the score (480 a quarter in an import).
// A head shown in another staff of its part counts in that staff. Its voice is its chord's number, as a file
// numbers a voice that crosses staves; with voicesOfTheirStaff, the voice of its chord's staff (a score
// compared with a score: another staff's voice 1 is not this staff's voice 1).
QVector<HeardNote> NotesOfScore(CScScore* score, bool voicesOfTheirStaff = false);

// Equal once the voices of each staff are renamed one to one: the file's voice v stands for one voice of
// the score in all its notes on that staff, and no two file voices share one. Notes alike in all but their
// voice (a unison of two voices) are paired once the voices are known from the other notes.
::testing::AssertionResult SameNotes(QVector<HeardNote> file, QVector<HeardNote> score);

} // namespace mxtest
