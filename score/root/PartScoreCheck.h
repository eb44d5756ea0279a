#pragma once

class CScObject;

// Why two objects that carry the same object id in a main score and one of its part scores no longer agree.
// The values are the message ids of the comparison reasons in string table 11; kSame means they agree.
namespace PartScoreFinding {
enum
{
    kSame = 0,
    kKinds = 6,
    kHeadCounts = 7,
    kGrace = 8,
    kTimePosition = 9,
    kTupletTimePosition = 10,
    kNoteValue = 11,
    kDots = 12,
    kBeamIDs = 13,
    kBeamedOnOneSide = 14,
    kSlurCounts = 15,
    kSlurMissing = 16,
    kSlurUnmatched = 17,
    kTupletCounts = 18,
    kTupletMissing = 19,
    kTupletUnmatched = 20,
    kMIDIKeys = 21,
    kRealDurations = 22,
    kOffsetTimes = 23,
    kHeadTypes = 24,
    kVelocities = 25,
    kReleases = 26,
    kTieCounts = 27,
    kTieMissing = 28,
    kTieUnmatched = 29,
    kTupletTexts = 30,
    kTupletFirstNumbers = 31,
    kTupletSecondNumbers = 32,
    kTupletTwoNumbers = 33,
    kTupletLinkLines = 34,
};
}

// The first difference between an object of the main score and its counterpart in a part score: kinds,
// then, for two chords or two rests, the note fields, for two note heads the head fields. Objects of any
// other common kind agree; so does a pair with a missing side.
int FindPartScoreDifference(CScObject* first, CScObject* second);
