#pragma once

// Which score staff slot each printed stave of a system goes to. Staves are described by short fingerprints
// (clef, key, staff-line kind, brace or bracket group) and a printed system is aligned with a reference that
// shows every slot by dynamic programming over order-preserving assignments. An assignment is accepted only
// when it is the single best one, strong enough, and keeps joined staves in neighbouring slots.

#include <QString>
#include <QVector>

class CScSystem;

namespace StaveMapping {

struct Fingerprint
{
    int clef = -1;    // score clef type (1 G, 2 F, 5/6 C, 9/10 G with 8); -1 not set
    int keyKind = -1; // 0 none, 1 sharps, 2 flats; -1 not set
    int keyCount = 0;
    int lineKind = -1; // staff-line kind: 2 one line, 6 five lines; -1 not set
    int group = -1;    // 0 alone, 1 brace, 2 bracket, 3 double bracket, 9 bar line / unspecified; -1 not set
};

// Staves first..last (within one system, top = 0) tied by a brace (1), bracket (2), double bracket (3) or
// only a joined bar line (9).
struct Group
{
    int first = -1;
    int last = -1;
    int kind = 9;
};

// Verdicts of Align.
enum Verdict
{
    kAccepted = 0,
    kNothingToAlign = 1,
    kMorePrintedThanSlots = 2,
    kAmbiguous = 3,
    kNoSlotFound = 4,
    kTooWeak = 5,
};

// One fingerprint per system staff (slot) of a score system; empty for null.
QVector<Fingerprint> ScoreFingerprints(CScSystem* system);
// Every fingerprint's group becomes 0, then each group's kind over its staves; nothing for no groups.
void ApplyGroups(QVector<Fingerprint>* fingerprints, const QVector<Group>& groups);
// For each of n staves: does it belong to the same group as the stave above it.
QVector<bool> JoinedToPrevious(int n, const QVector<Group>& groups);
int PairScore(const Fingerprint& printed, const Fingerprint& slot);
int IndexDistance(int a, int b);
// The order (slot of each printed stave) with the best total, or empty with the verdict saying why. The
// average score is the best total per printed stave, in hundredths.
QVector<int> Align(const QVector<Fingerprint>& printed, const QVector<Fingerprint>& slots,
                   const QVector<bool>& joined, int* pAverageScore, int* pVerdict);
bool GroupsStayContiguous(const QVector<int>& order, const QVector<Group>& groups);
QVector<int> IdentityOrder(int n);
// The printed stave of a slot: the first i with order[i] = slot, else -1.
int PrintedIndexOfSlot(const QVector<int>& order, int slot);
QString VerdictText(int verdict);

} // namespace StaveMapping
