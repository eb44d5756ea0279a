/*
 * Finds for the printed staves of a system the score staves they belong to, and builds the page's
 * systems in the score from the result. MapPrintedStaves drives the work: it first enlarges the
 * part list to the largest staff count on the page, then creates the score systems from top to
 * bottom, choosing for each an order whose index is the printed staff and whose value is the score
 * slot. The orders come from comparing fingerprints (clef, key, lines, group) with those of a
 * fuller system. They are kept in m_staveOrders, which later systems use to find the groups of
 * their reference system. ApplyStaffConnections reads the same list to translate printed staff
 * numbers, so it has to run after the mapping.
 */
#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/DiagLog.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

using StaveMapping::Fingerprint;
using StaveMapping::Group;

namespace {

// The width a system is drawn at. The engine places a bar line within a fraction of a space (its positions
// come in eighths of a space, and a turned page's line edges read a little short), so a staff end up to half
// a space past the final line is that line's own reading. Further past, up to a space, it is the staff end
// read long (the ends of the staff lines on a fine scan): the score draws the final line at the system's end,
// so the system ends at the line. A line further in still is a staff running on past it (courtesy signs
// follow) and keeps the staff's end.
int SystemWidth(const SEMSystem& system)
{
    const int width = system.nWidth;
    if (system.nStaffCount <= 0 || !system.pStaves)
        return width;
    const SEMStaff& staff = system.pStaves[0];
    const int bars = SemBarCount(staff);
    if (bars <= 0 || !staff.pBars)
        return width;
    // Only the last bar of the system's first staff is searched. It may hold several bar line
    // objects, so the rightmost edge is taken; without one, finalLine stays -1 and the caller gets
    // the staff's own width.
    const SEMBar& last = staff.pBars[bars - 1];
    int finalLine = -1;
    for (int m = 0; m < SemMsgCount(last); ++m) {
        if (last.pMsgs[m].nType == kMsgBarline)
            finalLine = std::max(finalLine, static_cast<int>(last.pMsgs[m].payload.barline.nRightPos));
    }
    const int space = staff.nStaffSize / 4;
    const int past = width - finalLine;
    // With a staff size of 32 a space is 8. At width 1000, a line ending at 994 is 6 short: 12 > 8
    // and 6 <= 8, so the width becomes 994. A line at 997 is 3 short, and 6 > 8 fails, so 1000
    // stays. One at 980 is 20 short, more than a space, and 1000 stays too. Comparing twice the
    // distance avoids losing half a space to integer division.
    return finalLine > 0 && 2 * past > space && past <= space ? finalLine : width;
}

// Names a pair code for the log. Codes 1 to 3 come from GetStaffPairBracket; 9 is set by
// GetSystemGroups for two staves that share bar lines but no bracket.
QString PairName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("brace");
    case 2:
        return QStringLiteral("bracket");
    case 3:
        return QStringLiteral("d-bracket");
    case 9:
        return QStringLiteral("barline");
    default:
        return QStringLiteral("-");
    }
}

// A group exists only where its pairs are joined, so a kind outside 1 to 3 can be read as a bar
// line group here, where PairName would answer "-".
QString GroupKindName(int kind)
{
    return kind >= 1 && kind <= 3 ? PairName(kind) : QStringLiteral("barline");
}

QString OrNone(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

} // namespace

// Turns the engine's clef shape into the score's clef type. The pitch position matters only for
// shape 2, the C clef; the other shapes map one to one, and an unknown shape falls back to type 1,
// the same as shape 0, so a clef read is always given a type.
int CLoadSem::ClefTypeFromShape(int nShape, int nPitchPos)
{
    switch (nShape) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        // The C clef names the line its middle stands on (staff steps from the middle line, downward):
        // soprano on the bottom line, mezzo-soprano, alto on the middle line, tenor. The score has no C clef
        // on the top line; such a clef is taken as the tenor clef, the nearest it has.
        if (nPitchPos >= 3)
            return 3;
        // The limits leave room for a position read a step off: 3 and more is soprano, 1 and 2
        // mezzo-soprano, -1 and 0 alto, -2 and less tenor. The tests must run from the largest
        // limit down, since a 4 would also pass the later ones.
        if (nPitchPos >= 1)
            return 4;
        if (nPitchPos >= -1)
            return 5;
        return 6;
    case 3:
        return 9;
    case 4:
        return 10;
    case 5:
        return 11;
    case 6:
        return 12;
    default:
        return 1;
    }
}

// Describes each printed staff by the clef and key in its first bar. A staff without bars still
// gets an entry, so the index in the result stays the printed staff index that Align and the
// groups work with. The group is not filled in here; callers add it with
// StaveMapping::ApplyGroups.
QVector<Fingerprint> CLoadSem::GetPrintedFingerprints(const SEMSystem* pSystem)
{
    QVector<Fingerprint> result;
    if (!pSystem || !pSystem->pStaves || pSystem->nStaffCount <= 0)
        return result;
    for (int i = 0; i < pSystem->nStaffCount; ++i) {
        const SEMStaff& staff = pSystem->pStaves[i];
        Fingerprint fingerprint;
        fingerprint.lineKind = staff.bOneLine ? 2 : 6;
        if (SemBarCount(staff) > 0) {
            const SEMBar& bar = staff.pBars[0];
            for (int m = 0; m < SemMsgCount(bar); ++m) {
                const SEMMsg& msg = bar.pMsgs[m];
                // No break follows a match, so if the first bar holds several clefs or key
                // signatures, the last of each kind counts.
                if (msg.nType == kMsgClef) {
                    fingerprint.clef = ClefTypeFromShape(msg.payload.clef.nShape, msg.payload.clef.nPitchPos);
                } else if (msg.nType == kMsgKeySign) {
                    const int key = msg.payload.keySign.nKey;
                    // The sign is split off from the count: a key of -3 becomes kind 2 with count
                    // 3, logged as "3b". A key of 0 is stored as kind 0, which differs from a
                    // staff where no key signature was read: that one keeps the fingerprint's
                    // initial values.
                    fingerprint.keyKind = key > 0 ? 1 : key < 0 ? 2 : 0;
                    fingerprint.keyCount = key > 0 ? key : -key;
                }
            }
        }
        result.append(fingerprint);
    }
    return result;
}

// Writes fingerprints for the log only. The second staff with an F clef, three flats, line kind 6
// and a brace reads "[1 F:3b:6:brace] ". A dot for the clef does not prove that none was read:
// types 3, 4, 11 and 12 have no short name here and print as a dot too.
QString CLoadSem::FingerprintText(const QVector<Fingerprint>& fingerprints)
{
    QString text;
    for (int i = 0; i < fingerprints.size(); ++i) {
        const Fingerprint& f = fingerprints[i];
        QString clef;
        switch (f.clef) {
        case 1:
            clef = QStringLiteral("G");
            break;
        case 2:
            clef = QStringLiteral("F");
            break;
        case 5:
            clef = QStringLiteral("Cb");
            break;
        case 6:
            clef = QStringLiteral("Cd");
            break;
        case 9:
            clef = QStringLiteral("G8up");
            break;
        case 10:
            clef = QStringLiteral("G8dn");
            break;
        default:
            clef = QStringLiteral(".");
        }
        QString key = f.keyKind == 1   ? QStringLiteral("%1#").arg(f.keyCount)
                      : f.keyKind == 2 ? QStringLiteral("%1b").arg(f.keyCount)
                      : f.keyKind == 0 ? QStringLiteral("0")
                                       : QStringLiteral(".");
        QString line = f.lineKind < 0 ? QStringLiteral(".") : QString::number(f.lineKind);
        QString group;
        switch (f.group) {
        case 0:
            group = QStringLiteral("alone");
            break;
        case 1:
            group = QStringLiteral("brace");
            break;
        case 2:
            group = QStringLiteral("bracket");
            break;
        case 3:
            group = QStringLiteral("dbracket");
            break;
        case 9:
            group = QStringLiteral("barline");
            break;
        default:
            group = QStringLiteral(".");
        }
        // The first arg fills %1; the call with four strings then fills %2 to %5 in a single pass.
        text += QStringLiteral("[%1 %2:%3:%4:%5] ").arg(i).arg(clef, key, line, group);
    }
    return text;
}

// Collects the runs of adjacent staves that a bracket or common bar lines join in system n of the
// page. First and last are printed staff indices, both included, and a staff belongs to one group
// at most. Fewer than two staves or missing services give no groups. A call that gets past these
// checks also writes two log lines, so repeated calls repeat them.
QVector<Group> CLoadSem::GetSystemGroups(int n)
{
    QVector<Group> groups;
    if (!m_pServices)
        return groups;
    const int m = m_pServices->GetSystemStaffCount(n);
    if (m < 2)
        return groups;
    QVector<int> pair(m - 1, 0);
    QString pairsText;
    for (int i = 0; i + 1 < m; ++i) {
        const int a = m_pServices->GetSystemStaff(n, i);
        const int b = m_pServices->GetSystemStaff(n, i + 1);
        pair[i] = m_pServices->GetStaffPairBracket(a, b);
        // Bar lines are asked about only where no bracket was found, so a bracket's kind is not
        // overwritten by 9.
        if (pair[i] == 0 && m_pServices->AreStavesBarlineJoined(a, b))
            pair[i] = 9;
        pairsText += QStringLiteral("%1|%2:%3 ").arg(i).arg(i + 1).arg(PairName(pair[i]));
    }
    int j = 0;
    while (j + 1 < m) {
        if (pair[j] == 0) {
            ++j;
            continue;
        }
        // Five staves with pairs 1, 9, 0, 2 give two groups: staves 0 to 2 as a brace, because the
        // 9 does not replace the bracket kind already found, and staves 3 to 4 as a bracket. If a
        // run contains different bracket kinds, the last one names the group.
        Group group;
        group.first = j;
        group.kind = 9;
        int k = j;
        while (k + 1 < m && pair[k] != 0) {
            if (pair[k] != 9)
                group.kind = pair[k];
            ++k;
        }
        group.last = k;
        groups.append(group);
        // Staff k ends the group just stored. Its pair with the next staff is 0 or does not exist,
        // so the scan goes on without taking k into a second group.
        j = k;
    }
    QString groupsText;
    for (const Group& group : groups)
        groupsText +=
            QStringLiteral("%1-%2:%3 ").arg(group.first).arg(group.last).arg(GroupKindName(group.kind));
    DiagLogWrite(QStringLiteral("system %1 : pairs %2").arg(n).arg(OrNone(pairsText)));
    DiagLogWrite(QStringLiteral("system %1 : groups %2").arg(n).arg(OrNone(groupsText)));
    return groups;
}

// Unlike GetSystemGroups, this follows braces alone: staves joined by a bracket or by bar lines do
// not lengthen a run, since the runs decide which staves become one part. A negative n, which
// MapPrintedStaves passes for a page without systems, gives an empty result.
QVector<Group> CLoadSem::GetBraceRuns(int n) const
{
    QVector<Group> runs;
    if (!m_pServices || n < 0)
        return runs;
    const int m = m_pServices->GetSystemStaffCount(n);
    for (int i = 0; i + 1 < m; ++i) {
        const int a = m_pServices->GetSystemStaff(n, i);
        const int b = m_pServices->GetSystemStaff(n, i + 1);
        if (m_pServices->GetStaffPairBracket(a, b) != 1)
            continue;
        // A pair that starts on the staff where the last run ended lengthens that run: braces on
        // 0-1 and 1-2 become one run from 0 to 2, while 0-1 and 2-3 stay two runs.
        if (!runs.isEmpty() && runs.last().last == i) {
            runs.last().last = i + 1;
            continue;
        }
        Group run;
        run.first = i;
        run.last = i + 1;
        run.kind = 1;
        runs.append(run);
    }
    return runs;
}

void CLoadSem::SetStaffConnection(int kind, int first, int last)
{
    if (!m_pScore)
        return;
    for (int i = first; i <= last; ++i) {
        CScStaff* staff = m_pScore->GetStaffAt(i);
        if (!staff)
            continue;
        // The second argument is the place within the connection: 1 for the first staff, 2 for
        // those between, 3 for the last. Slots 2 to 4 get 1, 2, 3. A connection of a single staff
        // gets 1, because the test for the first staff comes before the one for the last.
        staff->SetConnection(kind, i == first ? 1 : i == last ? 3 : 2);
    }
}

// Takes the connections from one system, the one that prints the most staves, since a shorter
// system may lack staves that a bracket spans. The strict comparison keeps the first such system
// when several are equal.
void CLoadSem::ApplyStaffConnections()
{
    if (!m_pServices)
        return;
    int reference = -1;
    int mostStaves = -1;
    for (const SystemStaveMap& entry : m_staveOrders) {
        if (entry.nPrintedStaves > mostStaves) {
            mostStaves = entry.nPrintedStaves;
            reference = entry.nSystemIndex;
        }
    }
    const QVector<int>* order = nullptr;
    for (const SystemStaveMap& entry : m_staveOrders) {
        if (entry.nSystemIndex == reference) {
            order = &entry.order;
            break;
        }
    }
    for (const SemStaffConnection& record : m_pServices->staffConnections) {
        int first = record.nFirstStave;
        int last = record.nLastStave;
        // If no system was mapped, there is no reference, and the records of all systems are
        // applied with their staff numbers unchanged.
        if (reference >= 0) {
            if (record.nSystem != reference)
                continue;
            if (order) {
                // The record counts printed staves. One that points outside the order is dropped
                // before the lookup, because at() must not be called with an index out of range.
                if (first < 0 || last < 0 || first >= order->size() || last >= order->size())
                    continue;
                first = order->at(first);
                last = order->at(last);
            }
        }
        if (record.nBracketKind > 0) {
            // The engine's record and the score's connection number the first two kinds the other
            // way round: 1 becomes 2 and 2 becomes 1, while 3 stays and a higher value becomes 0.
            // Passing the number through would exchange the two kinds.
            const int kind = record.nBracketKind == 1   ? 2
                             : record.nBracketKind == 2 ? 1
                             : record.nBracketKind == 3 ? 3
                                                        : 0;
            SetStaffConnection(kind, first, last);
        }
        // A record can carry both a bracket and common bar lines, so the bar line connection, kind
        // 0, is set by a call of its own and not as an alternative to the bracket.
        if (record.nBarlineFlag > 0)
            SetStaffConnection(0, first, last);
    }
}

// Finds the system with the most visible staves across all pages, the earliest one on a tie. The
// caller leaves out the system it is just building: that one is already on the page and would
// otherwise be compared with itself.
CScSystem* CLoadSem::FindReferenceSystem(CScScore* score, CScSystem* leaveOut)
{
    if (!score)
        return nullptr;
    CScSystem* best = nullptr;
    int bestCount = -1;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page)
            continue;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (!system || system == leaveOut)
                continue;
            const int count = system->GetVisibleSystemStaffCount();
            if (count > bestCount) {
                best = system;
                bestCount = count;
            }
        }
    }
    return best;
}

// Answers null for a system that has no entry. The pointer leads into m_staveOrders, so do not
// keep it across a change to that list.
const QVector<int>* CLoadSem::FindStaveMap(CScSystem* system) const
{
    for (const SystemStaveMap& entry : m_staveOrders) {
        if (entry.system == system)
            return &entry.order;
    }
    return nullptr;
}

// Finds the slot for each printed staff of a system that shows fewer staves than the score has. An
// empty result means that no reliable match was found, and MapPrintedStaves then falls back to the
// plain order. The reference is an already built system if one shows enough staves, otherwise the
// fullest system of the page.
QVector<int> CLoadSem::GetSystemStaveOrder(const SEMSystem* pSystem, int n, int nSlots, CScSystem* system,
                                           const SEMSystem* pFullest, int nFullest)
{
    if (!pSystem || !m_pScore)
        return {};
    const int printedCount = pSystem->nStaffCount;
    // With equal counts there is nothing to choose, so the staves keep their order without their
    // clefs and keys being compared.
    if (printedCount == nSlots) {
        DiagLogWrite(QStringLiteral("system %1 : prints all %2 staves, plain order kept").arg(n).arg(nSlots));
        return StaveMapping::IdentityOrder(printedCount);
    }
    QVector<Fingerprint> reference;
    CScSystem* referenceSystem = FindReferenceSystem(m_pScore, system);
    if (referenceSystem && referenceSystem->GetVisibleSystemStaffCount() >= nSlots) {
        reference = StaveMapping::ScoreFingerprints(referenceSystem);
        // The score's fingerprints lack the printed grouping. It is fetched again through the page
        // index stored when the reference system was mapped.
        for (const SystemStaveMap& entry : m_staveOrders) {
            if (entry.system == referenceSystem) {
                StaveMapping::ApplyGroups(&reference, GetSystemGroups(entry.nSystemIndex));
                break;
            }
        }
    } else if (pFullest && pFullest != pSystem && pFullest->nStaffCount == nSlots) {
        reference = GetPrintedFingerprints(pFullest);
        StaveMapping::ApplyGroups(&reference, GetSystemGroups(nFullest));
        DiagLogWrite(
            QStringLiteral("system %1 : no built reference yet, using the fullest system of the page")
                .arg(n));
    } else {
        DiagLogWrite(
            QStringLiteral("system %1 : no usable reference (%2 printed staves, %3 slots) - keeping the "
                           "positional order")
                .arg(n)
                .arg(printedCount)
                .arg(nSlots));
        return {};
    }
    // A built system may show more staves than nSlots, as the test above asks only for at least
    // that many. The alignment needs exactly one print for each slot, so any other size is
    // refused.
    if (reference.size() != nSlots) {
        DiagLogWrite(
            QStringLiteral("system %1 : reference has %2 prints for %3 slots - keeping the positional order")
                .arg(n)
                .arg(reference.size())
                .arg(nSlots));
        return {};
    }
    const QVector<Group> groups = GetSystemGroups(n);
    QVector<Fingerprint> printed = GetPrintedFingerprints(pSystem);
    StaveMapping::ApplyGroups(&printed, groups);
    const QVector<bool> joined = StaveMapping::JoinedToPrevious(printedCount, groups);
    DiagLogWrite(QStringLiteral("system %1 : reference %2").arg(n).arg(FingerprintText(reference)));
    DiagLogWrite(QStringLiteral("system %1 : printed   %2").arg(n).arg(FingerprintText(printed)));
    QString joinedText;
    for (bool flag : joined)
        joinedText += flag ? QLatin1Char('J') : QLatin1Char('-');
    DiagLogWrite(QStringLiteral("system %1 : groups %2, joined-to-previous %3")
                     .arg(n)
                     .arg(groups.size())
                     .arg(OrNone(joinedText)));
    int average = 0;
    int verdict = 0;
    const QVector<int> order = StaveMapping::Align(printed, reference, joined, &average, &verdict);
    if (order.isEmpty()) {
        DiagLogWrite(
            QStringLiteral("system %1 : REJECTED (%2), average score %3 - keeping the positional order")
                .arg(n)
                .arg(StaveMapping::VerdictText(verdict))
                .arg(average));
        return {};
    }
    // Align judges the staves by their score; this second test also refuses an order that would
    // pull apart staves joined in print, even if its average was good.
    if (!StaveMapping::GroupsStayContiguous(order, groups)) {
        DiagLogWrite(
            QStringLiteral("system %1 : alignment broke a barline group - keeping the positional order")
                .arg(n));
        return {};
    }
    QString pairs;
    for (int i = 0; i < order.size(); ++i)
        pairs += QStringLiteral("%1->%2 ").arg(i).arg(order[i]);
    DiagLogWrite(QStringLiteral("system %1 : mapped %2staves, average score %3, groups %4")
                     .arg(n)
                     .arg(pairs)
                     .arg(average)
                     .arg(groups.size()));
    return order;
}

// Orders the slots of the first page so that staves found in the fullest system alone go last. The
// result has one order for each system, left empty where a system could not be matched, or is
// empty as a whole when there is nothing to move.
QVector<QVector<int>> CLoadSem::GetFirstPageStrayOrders(const SEMPage* pPage, int nFullest)
{
    const int systemCount = pPage && pPage->pSystems ? pPage->nSystemCount : 0;
    if (nFullest < 0 || nFullest >= systemCount || systemCount < 2)
        return {};
    const SEMSystem* fullest = &pPage->pSystems[nFullest];
    const int slotCount = fullest->nStaffCount;
    QVector<Fingerprint> reference = GetPrintedFingerprints(fullest);
    StaveMapping::ApplyGroups(&reference, GetSystemGroups(nFullest));
    // Each system's staves against the fullest one's; a staff of the fullest system that no other system
    // shows is a hairpin or a line read as a staff, or a staff printed once. Only systems whose staves
    // were all found vote: one that was not says nothing about which staves the others lack.
    QVector<QVector<int>> toFullest(systemCount);
    QVector<int> shownBy(slotCount, 0);
    int voters = 0;
    for (int i = 0; i < systemCount; ++i) {
        const SEMSystem* printed = &pPage->pSystems[i];
        if (i == nFullest || printed->nStaffCount <= 0)
            continue;
        QVector<int> order;
        // Another system with the same number of staves counts as showing all of them. One such
        // system is enough to leave no stray staff, and the function then returns nothing.
        if (printed->nStaffCount == slotCount) {
            order = StaveMapping::IdentityOrder(slotCount);
        } else {
            const QVector<Group> groups = GetSystemGroups(i);
            QVector<Fingerprint> prints = GetPrintedFingerprints(printed);
            StaveMapping::ApplyGroups(&prints, groups);
            order = StaveMapping::Align(prints, reference,
                                        StaveMapping::JoinedToPrevious(printed->nStaffCount, groups), nullptr,
                                        nullptr);
            if (order.size() != printed->nStaffCount || !StaveMapping::GroupsStayContiguous(order, groups))
                continue;
        }
        ++voters;
        for (int slot : order) {
            if (slot >= 0 && slot < slotCount)
                ++shownBy[slot];
        }
        toFullest[i] = order;
    }
    // Nothing is moved if no system could vote, if every staff is shown elsewhere, or if none is:
    // in the last case there are no common staves to put first.
    if (voters == 0 || !shownBy.contains(0) || shownBy.count(0) == slotCount)
        return {};
    // Suppose the fullest system prints four staves and the others show 0, 2 and 3. The first pass
    // gives these the slots 0, 1 and 2, the second gives the stray staff 1 slot 3, so slotOf is 0,
    // 3, 1, 2. Both passes keep the printed order among their own staves.
    QVector<int> slotOf(slotCount, -1);
    int next = 0;
    for (int k = 0; k < slotCount; ++k) {
        if (shownBy[k] > 0)
            slotOf[k] = next++;
    }
    for (int k = 0; k < slotCount; ++k) {
        if (shownBy[k] == 0)
            slotOf[k] = next++;
    }
    QString pairs;
    for (int k = 0; k < slotCount; ++k)
        pairs += QStringLiteral("%1->%2 ").arg(k).arg(slotOf[k]);
    DiagLogWrite(QStringLiteral("system %1 : staves no other system shows go last, mapped %2staves")
                     .arg(nFullest)
                     .arg(pairs));
    QVector<QVector<int>> orders(systemCount);
    orders[nFullest] = slotOf;
    for (int i = 0; i < systemCount; ++i) {
        for (int slot : toFullest[i])
            orders[i].append(slotOf[slot]);
    }
    return orders;
}

// Must run with the score, the page and the part list in place; otherwise it returns without
// changing anything. Parts are added before any system is created, because each new system takes a
// system staff for every staff of every part.
void CLoadSem::MapPrintedStaves()
{
    const SEMPage* page = EnginePage();
    if (!m_pScore || !page || !m_pPage)
        return;
    CScPartList* partList = m_pScore->GetPartList();
    if (!partList)
        return;
    const int systemCount = page->pSystems ? page->nSystemCount : 0;
    int needed = m_pScore->GetStaffCount();
    // The staff count before this page separates three cases below: 0 is the first page, a smaller
    // count than needed means that the page adds staves, and an equal count leaves the parts as
    // they are.
    const int old = needed;
    for (int i = 0; i < systemCount; ++i)
        needed = qMax(needed, page->pSystems[i].nStaffCount);
    const SEMSystem* fullest = nullptr;
    int fullestIndex = -1;
    for (int i = 0; i < systemCount; ++i) {
        if (!fullest || page->pSystems[i].nStaffCount > fullest->nStaffCount) {
            fullest = &page->pSystems[i];
            fullestIndex = i;
        }
    }
    const QVector<QVector<int>> firstPageOrders =
        old == 0 ? GetFirstPageStrayOrders(page, fullestIndex) : QVector<QVector<int>>();
    if (old < needed) {
        // The first page's fullest system shows every staff in score order, its stray staves last: the
        // staves a brace joins there are one instrument's (a piano's two hands), one part of several staves.
        // The staves a later page adds are found among its printed ones only by the mapping below, so each
        // becomes a part of its own.
        const QVector<Group> braces = old == 0 ? GetBraceRuns(fullestIndex) : QVector<Group>();
        // The inverse of the fullest system's order: the orders 0, 3, 1, 2 become 0, 2, 3, 1, so
        // slot 1 holds printed staff 2. Without stray staves, slot and printed index are the same.
        QVector<int> printedOfSlot = StaveMapping::IdentityOrder(needed);
        if (!firstPageOrders.isEmpty()) {
            const QVector<int>& fullestOrder = firstPageOrders[fullestIndex];
            for (int k = 0; k < fullestOrder.size(); ++k)
                printedOfSlot[fullestOrder[k]] = k;
        }
        CScPart* previous = nullptr;
        for (int i = old; i < needed; ++i) {
            const int printedIndex = printedOfSlot[i];
            // A slot continues a part only if the slot before it holds a staff printed higher up
            // in the same brace. With a brace over 0 to 2 and staff 1 stray, staves 0 and 2 stand
            // next to each other and share a part. The stray, now last after staff 3, fails the
            // test and gets its own.
            const bool afterNeighbour = i > old && printedOfSlot[i - 1] < printedIndex;
            bool continuesBrace = false;
            for (const Group& brace : braces)
                continuesBrace |= afterNeighbour && printedIndex > brace.first &&
                                  printedIndex <= brace.last && printedOfSlot[i - 1] >= brace.first;
            // If the staff cannot be added to the previous part, the code goes on to insert a new
            // part for it.
            if (continuesBrace && previous && previous->AddStaff())
                continue;
            previous = partList->InsertPart(partList->GetPartCount());
            if (previous)
                previous->SetPartName(QStringLiteral("Piano"));
        }
        if (old > 0) {
            // The staves just added stay hidden in the systems that existed before this page.
            CScStaff* first = m_pScore->GetStaffAt(0);
            CScBar* bar = first ? first->GetBarAt(0) : nullptr;
            CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
            for (CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr; system;
                 system = system->GetNextSystem()) {
                // This runs before the loop that creates the new page's systems, so those are not
                // hidden along with the earlier ones.
                for (int k = old; k < system->GetSystemStaffCount(); ++k) {
                    if (CScSystemStaff* hidden = system->GetSystemStaffAt(k))
                        hidden->SetVisible(false);
                }
            }
        }
    }
    DiagLogSection(QStringLiteral("StaveMapping - printed staves to score slots"));
    DiagLogWrite(QStringLiteral("score staves : %1   systems on page : %2")
                     .arg(m_pScore->GetStaffCount())
                     .arg(page->nSystemCount));

    // A system that prints more staves than the score had before this page (a staff of its own, or a
    // hairpin or a line read as one) keeps the staves it shares with the earlier pages in their parts: they
    // are found by their clefs, keys, lines and groups against the last earlier system that shows every
    // part, and only the staves left over take the parts just added, in the order they stand. Read by
    // position, the stray staff would take the next part's place, and every later system, matched against
    // this fullest one, would follow it there.
    CScSystem* earlier = nullptr;
    // Searches backwards so that the nearest earlier system is found first. A missing page and the
    // page being built start at -1 and are passed over. Only the first old staves are checked,
    // because those just added have been hidden in the earlier systems.
    for (int p = m_pScore->GetPageCount() - 1; p >= 0 && !earlier && old > 0; --p) {
        CScPage* scorePage = m_pScore->GetPage(p);
        for (int s = scorePage && scorePage != m_pPage ? scorePage->GetSystemCount() - 1 : -1;
             s >= 0 && !earlier; --s) {
            CScSystem* candidate = scorePage->GetSystemAt(s);
            bool showsAll = candidate && candidate->GetSystemStaffCount() >= old;
            for (int k = 0; showsAll && k < old; ++k) {
                CScSystemStaff* systemStaff = candidate->GetSystemStaffAt(k);
                showsAll = systemStaff && systemStaff->IsVisible();
            }
            if (showsAll)
                earlier = candidate;
        }
    }
    const QVector<Fingerprint> reference =
        earlier ? StaveMapping::ScoreFingerprints(earlier).mid(0, old) : QVector<Fingerprint>();
    // Aligns in the opposite direction to GetSystemStaveOrder: here the printed system has more
    // staves, so each earlier part looks for its printed staff, and shown is indexed by slot. An
    // empty result leaves the order chosen before in force.
    auto grownOrder = [&](const SEMSystem* printed, int n, CScSystem* system) -> QVector<int> {
        if (reference.size() != old)
            return {};
        QVector<Fingerprint> prints = GetPrintedFingerprints(printed);
        StaveMapping::ApplyGroups(&prints, GetSystemGroups(n));
        int average = 0;
        int verdict = 0;
        const QVector<int> shown = StaveMapping::Align(reference, prints, {}, &average, &verdict);
        if (shown.size() != old) {
            DiagLogWrite(QStringLiteral("system %1 : grown to %2 staves, the earlier parts not found (%3)")
                             .arg(n)
                             .arg(printed->nStaffCount)
                             .arg(StaveMapping::VerdictText(verdict)));
            return {};
        }
        // With two earlier parts found at printed staves 0 and 2 of three, the order starts as 0,
        // -1, 1. The staff left over then takes the first added slot, giving 0, 2, 1.
        QVector<int> order(printed->nStaffCount, -1);
        for (int slot = 0; slot < old; ++slot)
            order[shown[slot]] = slot;
        int added = old;
        for (int& slot : order) {
            if (slot < 0)
                slot = added++;
        }
        // A slot beyond the system's staves would have no place to be shown, so the whole order is
        // given up.
        if (added > system->GetSystemStaffCount())
            return {};
        QString pairs;
        for (int k = 0; k < order.size(); ++k)
            pairs += QStringLiteral("%1->%2 ").arg(k).arg(order[k]);
        DiagLogWrite(QStringLiteral("system %1 : grown, mapped %2staves, average score %3")
                         .arg(n)
                         .arg(pairs)
                         .arg(average));
        return order;
    };

    // Declared outside the loop on purpose of use: the first staff with bars sets the count for
    // its system, and a system in which no staff has bars takes the count of the one before it.
    int barCount = 0;
    const int lineSpacePt = ScoreStaffHeightPt();
    for (int i = 0; i < systemCount; ++i) {
        SEMSystem* printed = &page->pSystems[i];
        for (int k = 0; k < printed->nStaffCount && printed->pStaves; ++k) {
            if (SemBarCount(printed->pStaves[k]) > 0) {
                barCount = SemBarCount(printed->pStaves[k]);
                break;
            }
        }
        auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, m_pPage));
        if (!system)
            continue;
        m_pPage->AddSubObject(system);
        // Reached with 0 only while no system so far had bars. The system then stays on the page
        // without staves and gets no entry in m_staveOrders.
        if (barCount == 0)
            continue;
        // Numbering continues from the system before: one that starts at bar 5 and has 4 bars
        // makes this one start at 9. This depends on the previous system's bar count having been
        // set in its own pass through the loop.
        if (CScSystem* previous = system->GetPrevSystem())
            system->SetFirstBarNo(previous->GetFirstBarNo() + previous->GetBarCount(), false, true);
        if (CScGuideStaff* guideStaff = partList->GetGuideStaff())
            guideStaff->AddGuideBars(barCount);
        // Staves are added part by part in score order. The code below relies on this when it uses
        // the index of a system staff as the slot number in an order.
        for (int p = 0; p < partList->GetPartCount(); ++p) {
            CScPart* part = partList->GetPartAt(p);
            for (int s = 0; part && s < part->GetStaffCount(); ++s) {
                CScStaff* staff = part->GetStaffAt(s);
                if (!staff)
                    continue;
                staff->AddBars(barCount);
                system->AddSystemStaff(staff, true);
            }
        }
        system->SetBarCount(barCount, false, true);
        system->ChangeWidth(static_cast<short>(PixelToModel(SystemWidth(*printed))), false, false);
        system->SetPosX(PixelToModel(printed->nLeft));
        system->SetPosY(PixelToModel(printed->nTop));
        system->RelinkBars(true, true);

        // An order from the first page's stray search comes first, provided that it covers all
        // printed staves; an empty one, from a system that could not be matched, fails the size
        // test and leads to the comparison with a reference.
        QVector<int> order = !firstPageOrders.isEmpty() && firstPageOrders[i].size() == printed->nStaffCount
                                 ? firstPageOrders[i]
                                 : GetSystemStaveOrder(printed, i, system->GetSystemStaffCount(), system,
                                                       fullest, fullestIndex);
        if (old > 0 && printed->nStaffCount > old) {
            const QVector<int> grown = grownOrder(printed, i, system);
            if (!grown.isEmpty())
                order = grown;
        } else if (old > 0 && old < system->GetSystemStaffCount() && reference.size() == old) {
            // On a page where the score grew, a system of no more staves than before holds the earlier
            // parts: it is matched against them, not against the grown system printed in another order.
            QVector<Fingerprint> prints = GetPrintedFingerprints(printed);
            StaveMapping::ApplyGroups(&prints, GetSystemGroups(i));
            const QVector<int> kept = printed->nStaffCount == old
                                          ? StaveMapping::IdentityOrder(old)
                                          : StaveMapping::Align(prints, reference,
                                                                StaveMapping::JoinedToPrevious(
                                                                    printed->nStaffCount, GetSystemGroups(i)),
                                                                nullptr, nullptr);
            // A refused alignment has the wrong size, and the order chosen above then stays.
            if (kept.size() == printed->nStaffCount)
                order = kept;
        }
        if (order.isEmpty())
            order = StaveMapping::IdentityOrder(printed->nStaffCount);
        // Stored before the next system is handled, so that GetSystemStaveOrder can find this
        // system's groups if it becomes the reference. The order kept here is the final one, after
        // all fallbacks.
        SystemStaveMap entry;
        entry.system = system;
        entry.nSystemIndex = i;
        entry.nPrintedStaves = printed->nStaffCount;
        entry.order = order;
        m_staveOrders.append(entry);

        for (int j = 0; j < system->GetSystemStaffCount(); ++j) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(j);
            if (!systemStaff)
                continue;
            // Looks the order up backwards, from slot to printed staff. A slot that no printed
            // staff takes is hidden; this also keeps the visible staff count right, by which
            // FindReferenceSystem compares systems.
            const int p = StaveMapping::PrintedIndexOfSlot(order, j);
            if (p < 0 || p >= printed->nStaffCount || !printed->pStaves) {
                systemStaff->SetVisible(false);
                continue;
            }
            CScStaff* staff = systemStaff->GetStaff();
            const int heightPt = staff ? staff->GetStaffHeightPt(-1) : lineSpacePt;
            const bool oneLine = printed->pStaves[p].bOneLine != 0;
            // The position is relative to the system, so its own offset is taken off. With a
            // converted top of 500, an offset of 300 and a height value of 10, a normal staff
            // lands at 500 - 300 + 40 = 240 and a one-line staff at 220.
            const int y = PixelToModel(printed->pStaves[p].nTop) - system->GetOffsetPoint().y() +
                          (oneLine ? 2 : 4) * heightPt;
            systemStaff->SetPosX(0);
            systemStaff->SetPosY(y);
        }
        SetupSystemBars(system, printed);
        system->UpdateBarPositions();
    }
    // No drawing pass over the page follows: nothing the build reads comes from a drawn box (the objects
    // that keep one measure themselves while it is empty), and the editor draws the page when it shows it.
}
