#include "recognition/builder/CLoadSem.h"

#include <cstdlib>

namespace {

// Head shapes of the engine: 0 to 2 the open heads, 3 a full-size black head, 4 a small black head; 5 on
// rests.
constexpr int kSmallHead = 4;

bool IsSmallChord(const SEMChord& chord)
{
    return chord.nNoteCount > 0 && chord.notes[0].nShape == kSmallHead;
}

bool IsFullSizeChord(const SEMChord& chord)
{
    return chord.nNoteCount > 0 && chord.notes[0].nShape >= 0 && chord.notes[0].nShape < kSmallHead;
}

bool IsBeamed(const SEMChord& chord)
{
    return chord.beam.nNodeCount > 1;
}

} // namespace

QSet<const SEMChord*> CLoadSem::FindCueSizeChords(const SEMBar& bar, int nLineSpace)
{
    QSet<const SEMChord*> cue;
    QList<const SEMChord*> chords;
    for (int m = 0; m < SemMsgCount(bar); ++m) {
        if (bar.pMsgs[m].nType == kMsgChord)
            chords.append(&bar.pMsgs[m].payload.chord);
    }
    // Two chords whose heads' left edges lie within a staff space of each other stand in one column.
    const int column = qMax(1, nLineSpace);
    for (const SEMChord* small : chords) {
        if (!IsSmallChord(*small))
            continue;
        for (const SEMChord* other : chords) {
            if (other == small || !IsFullSizeChord(*other))
                continue;
            const bool sameBeam = IsBeamed(*small) && IsBeamed(*other) && other->beam.nID == small->beam.nID;
            // Another voice's chord: its stem points the other way.
            const bool otherVoiceInColumn = other->bStemUp != small->bStemUp && !other->bVirtualStem &&
                                            std::abs(other->FlagPos.x - small->FlagPos.x) < column;
            if (sameBeam || otherVoiceInColumn) {
                cue.insert(small);
                break;
            }
        }
    }
    // A beam joins notes of one kind: the small chords beamed with a cue-size note are cue-size notes too.
    for (bool grown = !cue.isEmpty(); grown;) {
        grown = false;
        for (const SEMChord* small : chords) {
            if (!IsSmallChord(*small) || !IsBeamed(*small) || cue.contains(small))
                continue;
            for (const SEMChord* known : cue) {
                if (IsBeamed(*known) && known->beam.nID == small->beam.nID) {
                    cue.insert(small);
                    grown = true;
                    break;
                }
            }
        }
    }
    return cue;
}
