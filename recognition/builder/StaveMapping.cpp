/*
 * Decides which score slot each printed stave goes to. Fingerprints of the score's slots come from
 * the system's first bars and connections, and group kinds can be laid over a fingerprint list
 * afterwards. The alignment rates stave and slot pairs by fingerprint and picks the best
 * order-preserving assignment, with joined flags derived from groups forcing neighbouring slots.
 * The functions share no state, so everything passes through arguments and results.
 */
#include "recognition/builder/StaveMapping.h"

#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <cstdlib>

namespace StaveMapping {

namespace {
// Far below any real total: a pair scores at worst -180, or -18000 once weighted, so thousands of
// staves would be needed to reach it.
constexpr int kUnreachable = -100000000;

bool Reachable(int value)
{
    return value > kUnreachable;
}
} // namespace

QVector<Fingerprint> ScoreFingerprints(CScSystem* system)
{
    QVector<Fingerprint> result;
    if (!system)
        return result;
    const int count = system->GetSystemStaffCount();
    result.resize(count);
    bool anyConnection = false;
    for (int i = 0; i < count; ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
        // The slot keeps its default fingerprint, so index i still means slot i.
        if (!systemStaff)
            continue;
        CScBar* bar = systemStaff->GetFirstBar();
        if (!bar && staff)
            bar = staff->GetBarAt(0);
        if (bar) {
            result[i].clef = bar->GetClefType();
            result[i].keyKind = bar->GetKeyAcciKind();
            result[i].keyCount = bar->GetKeyAcciCount();
            result[i].lineKind = bar->GetStaffLineKind();
        }
        if (staff && (staff->GetConnection(0) || staff->GetConnection(1) || staff->GetConnection(2)))
            anyConnection = true;
    }
    // Groups are filled in only when some staff has a connection. Otherwise they all stay -1 and
    // PairScore leaves groups out instead of counting every slot as standing alone.
    if (anyConnection) {
        for (int i = 0; i < count; ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
            if (!staff)
                continue;
            const bool connected =
                staff->GetConnection(0) || staff->GetConnection(1) || staff->GetConnection(2);
            // The connections tell only that the staff is joined, so the unspecified kind 9 is
            // used, which PairScore matches with any non-zero kind.
            result[i].group = connected ? 9 : 0;
        }
    }
    return result;
}

void ApplyGroups(QVector<Fingerprint>* fingerprints, const QVector<Group>& groups)
{
    // With no groups the fingerprints keep the group values they already have.
    if (!fingerprints || groups.isEmpty())
        return;
    for (Fingerprint& fingerprint : *fingerprints)
        fingerprint.group = 0;
    for (const Group& group : groups) {
        // Staves outside the list are skipped; where groups overlap, the later one wins.
        for (int i = group.first; i <= group.last; ++i) {
            if (i >= 0 && i < fingerprints->size())
                (*fingerprints)[i].group = group.kind;
        }
    }
}

QVector<bool> JoinedToPrevious(int n, const QVector<Group>& groups)
{
    QVector<bool> joined(qMax(0, n), false);
    for (const Group& group : groups) {
        // Starts after the group's first stave, which isn't tied to the one above it: group 1..3
        // of 4 staves gives false, false, true, true.
        for (int i = group.first + 1; i <= group.last; ++i) {
            if (i > 0 && i < n)
                joined[i] = true;
        }
    }
    return joined;
}

// A property counts only when both sides have it set, so an unknown neither helps nor hurts. Two
// lone five-line staves with equal clef and key score 40 + 60 + 30 + 10 = 140. One alone and one
// grouped adds nothing.
int PairScore(const Fingerprint& a, const Fingerprint& b)
{
    int score = 0;
    if (a.lineKind >= 0 && b.lineKind >= 0)
        score += a.lineKind == b.lineKind ? 40 : -80;
    if (a.clef >= 0 && b.clef >= 0)
        score += a.clef == b.clef ? 60 : -50;
    if (a.keyKind >= 0 && b.keyKind >= 0)
        score += (a.keyKind == b.keyKind && a.keyCount == b.keyCount) ? 30 : -25;
    if (a.group >= 0 && b.group >= 0) {
        if (a.group == 0 && b.group == 0)
            score += 10;
        else if (a.group != 0 && b.group != 0) {
            if (a.group == 9 || b.group == 9)
                score += 20;
            else
                score += a.group == b.group ? 30 : -25;
        }
    }
    return score;
}

int IndexDistance(int a, int b)
{
    return std::abs(a - b);
}

QVector<int> Align(const QVector<Fingerprint>& P, const QVector<Fingerprint>& S, const QVector<bool>& J,
                   int* pAverageScore, int* pVerdict)
{
    int average = 0;
    // Captures the average by reference, so a rejection after the average is computed still
    // reports it; earlier exits report 0.
    auto finish = [&](int v, QVector<int> order) {
        if (pAverageScore)
            *pAverageScore = average;
        if (pVerdict)
            *pVerdict = v;
        return order;
    };
    const int p = P.size();
    const int s = S.size();
    if (p <= 0 || s <= 0)
        return finish(kNothingToAlign, {});
    if (s < p)
        return finish(kMorePrintedThanSlots, {});
    // With equal counts only one order-preserving assignment exists, so nothing is scored and the
    // average stays 0.
    if (p == s)
        return finish(kAccepted, IdentityOrder(p));

    const int columns = s + 1;
    // Cell (j, k), both counted from 1, describes the first j printed staves with stave j on slot
    // k: V the best total, C how many ways reach it, B the slot column of stave j - 1.
    QVector<int> V((p + 1) * columns, kUnreachable);
    QVector<int> C((p + 1) * columns, 0);
    QVector<int> B((p + 1) * columns, -1);
    auto at = [columns](int j, int k) { return j * columns + k; };

    for (int k = 1; k <= s; ++k) {
        // The weight of 100 lets the fingerprints decide and leaves the distance to separate equal
        // matches. Two alike staves over three alike slots take 0, 1 rather than 0, 2, which
        // totals 1 less.
        V[at(1, k)] = 100 * PairScore(P[0], S[k - 1]) - IndexDistance(k - 1, 0);
        C[at(1, k)] = 1;
    }
    for (int j = 2; j <= p; ++j) {
        const bool joined = (j - 1) < J.size() ? J[j - 1] : false;
        int best = kUnreachable;
        int bestCount = 0;
        int bestColumn = -1;
        for (int k = 1; k <= s; ++k) {
            // The best of the previous row grows along with k, covering just the columns left of
            // k. This keeps the slots strictly increasing without rescanning the row for each
            // cell.
            if (k > 1 && Reachable(V[at(j - 1, k - 1)])) {
                const int value = V[at(j - 1, k - 1)];
                if (value > best) {
                    best = value;
                    bestCount = C[at(j - 1, k - 1)];
                    bestColumn = k - 1;
                } else if (value == best) {
                    // Another predecessor with the same total adds its ways, which is how ties
                    // reach the final count.
                    bestCount += C[at(j - 1, k - 1)];
                }
            }
            int candidate = kUnreachable;
            int candidateCount = 0;
            int candidateColumn = -1;
            if (!joined) {
                candidate = best;
                candidateCount = bestCount;
                candidateColumn = bestColumn;
            } else if (k > 1 && Reachable(V[at(j - 1, k - 1)])) {
                // A joined stave takes the slot right after the previous stave's.
                candidate = V[at(j - 1, k - 1)];
                candidateCount = C[at(j - 1, k - 1)];
                candidateColumn = k - 1;
            }
            if (Reachable(candidate)) {
                V[at(j, k)] = candidate + 100 * PairScore(P[j - 1], S[k - 1]) - IndexDistance(j - 1, k - 1);
                // Only one way or several matters, so the cap at 2 keeps the counts from growing
                // without limit.
                C[at(j, k)] = qMin(candidateCount, 2);
                B[at(j, k)] = candidateColumn;
            }
        }
    }
    int bestEnd = kUnreachable;
    int endColumn = -1;
    int endCount = 0;
    for (int k = 1; k <= s; ++k) {
        const int value = V[at(p, k)];
        if (!Reachable(value))
            continue;
        if (value > bestEnd) {
            bestEnd = value;
            endColumn = k;
            endCount = C[at(p, k)];
        } else if (value == bestEnd) {
            endCount += C[at(p, k)];
        }
    }
    if (endColumn < 0)
        return finish(kNoSlotFound, {});
    // Back in PairScore points per stave, truncated: totals of 14000 and 13999 for two staves give
    // 27999 / 200 = 139.
    average = bestEnd / (p * 100);
    // Checked before the strength, so a tied result is reported as ambiguous even when it is also
    // weak.
    if (endCount != 1)
        return finish(kAmbiguous, {});
    if (average < 40)
        return finish(kTooWeak, {});
    QVector<int> order(p, -1);
    int column = endColumn;
    // Walks back from the last stave's column, turning 1-based columns into 0-based slots. Row 1
    // has no predecessor, hence the check only for j > 1.
    for (int j = p; j >= 1; --j) {
        order[j - 1] = column - 1;
        column = B[at(j, column)];
        if (j > 1 && column < 1)
            return finish(kNoSlotFound, {});
    }
    return finish(kAccepted, order);
}

bool GroupsStayContiguous(const QVector<int>& order, const QVector<Group>& groups)
{
    for (const Group& group : groups) {
        // Single staves and groups reaching outside the order are passed over, so an empty order
        // counts as contiguous.
        if (group.first < 0 || group.last >= order.size() || group.first >= group.last)
            continue;
        for (int i = group.first; i < group.last; ++i) {
            // Order 0, 2, 3 keeps group 1..2 together but breaks group 0..1; an unassigned stave
            // inside a group breaks it too.
            if (order[i] < 0 || order[i + 1] < 0 || order[i + 1] != order[i] + 1)
                return false;
        }
    }
    return true;
}

QVector<int> IdentityOrder(int n)
{
    // A negative count gives an empty order.
    QVector<int> order(qMax(0, n));
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    return order;
}

int PrintedIndexOfSlot(const QVector<int>& order, int slot)
{
    for (int i = 0; i < order.size(); ++i) {
        if (order[i] == slot)
            return i;
    }
    return -1;
}

QString VerdictText(int verdict)
{
    switch (verdict) {
    case kAccepted:
        return QStringLiteral("accepted");
    case kNothingToAlign:
        return QStringLiteral("nothing to align");
    case kMorePrintedThanSlots:
        return QStringLiteral("more printed staves than slots");
    case kAmbiguous:
        return QStringLiteral("AMBIGUOUS - several alignments score the same");
    case kNoSlotFound:
        return QStringLiteral("a printed stave found no slot");
    case kTooWeak:
        return QStringLiteral("best match still too weak");
    default:
        return QStringLiteral("unknown");
    }
}

} // namespace StaveMapping
