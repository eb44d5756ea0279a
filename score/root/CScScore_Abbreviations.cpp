// The check of the abbreviations at the left of the systems: a reader must be able to tell the parts apart by
// them, so one part should show one abbreviation, and parts should not share one unless they are the staves
// of one braced instrument.
#include "score/root/CScScore.h"

#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDebug>
#include <QStringList>

namespace {

// Brace marks of a staff (connection index 2).
constexpr int kBraceConnection = 2;
constexpr unsigned char kBraceStart = 1;
constexpr unsigned char kBracePass = 2;
constexpr unsigned char kBraceStop = 3;
constexpr unsigned char kBraceAlone = 4;

// An empty result stands both for a staff without a name entry and for a name without an
// abbreviation; callers skip it, so unnamed staves never count as sharing a text.
QString FirstAbbreviation(CScStaff* staff)
{
    CScStaffNameMsg* name = staff->GetStaffNameCount() > 0 ? staff->GetStaffNameAt(0) : nullptr;
    return name ? QString(name->GetAbbrevName()) : QString();
}

// Every staff of the part list, part by part, with its part.
template <typename Visit> void ForEachPartStaff(CScScore* score, Visit visit)
{
    // A missing part list ends the loop before its first pass, and null parts and staves are
    // skipped, so the visitor can use both pointers unchecked. It has no way to stop the walk
    // early.
    CScPartList* partList = score->GetPartList();
    for (int p = 0; partList && p < partList->GetPartCount(); ++p) {
        CScPart* part = partList->GetPartAt(p);
        for (int s = 0; part && s < part->GetStaffCount(); ++s) {
            if (CScStaff* staff = part->GetStaffAt(s))
                visit(part, staff);
        }
    }
}

template <typename Container> QString JoinNumbers(const Container& ids)
{
    QStringList texts;
    for (short id : ids)
        texts.append(QString::number(id));
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Answers whether two different staves may show the same abbreviation. Staves of one part may,
// whatever their braces; staves of two parts need the same non-empty instrument name, direct
// neighbourhood and a brace joining them. The order of the arguments does not matter.
bool CScScore::IsSameInstrumentStaves(CScStaff* first, CScStaff* second)
{
    // A staff paired with itself gives false, so a caller whose list can hold a staff twice must
    // sort out that case first.
    if (!first || !second || first == second)
        return false;
    CScPart* firstPart = first->GetPart();
    CScPart* secondPart = second->GetPart();
    if (!firstPart || !secondPart)
        return false;
    if (firstPart == secondPart)
        return true;
    const QString name = firstPart->GetInstrumentName();
    if (name.isEmpty() || name != QString(secondPart->GetInstrumentName()))
        return false;
    CScStaff* upper = nullptr;
    CScStaff* lower = nullptr;
    if (first->GetNextStaff() == second) {
        upper = first;
        lower = second;
    } else if (second->GetNextStaff() == first) {
        upper = second;
        lower = first;
    } else {
        return false;
    }
    // The brace must run from the upper staff into the lower one. Marks 1 above and 3 below pass;
    // 3 above and 1 below fail, because one brace ends where the next begins.
    const unsigned char above = upper->GetStaffConnection(kBraceConnection);
    const unsigned char below = lower->GetStaffConnection(kBraceConnection);
    return (above == kBraceStart || above == kBracePass || above == kBraceAlone) &&
           (below == kBraceStop || below == kBracePass || below == kBraceAlone);
}

// Compares each staff with the earlier ones that carry the same text. It reads only the staves'
// own names in this score and leaves the stored results of CheckInstrumentAbbreviations untouched.
bool CScScore::FindAbbreviationConflicts()
{
    bool found = false;
    QHash<QString, QVector<CScStaff*>> seen;
    ForEachPartStaff(this, [&](CScPart*, CScStaff* staff) {
        const QString abbreviation = FirstAbbreviation(staff);
        if (abbreviation.isEmpty())
            return;
        QVector<CScStaff*>& staves = seen[abbreviation];
        for (CScStaff* listed : staves) {
            if (!IsSameInstrumentStaves(listed, staff)) {
                found = true;
                // Leaves only the inner loop; the staff must still be appended below so that later
                // staves are compared with it.
                break;
            }
        }
        staves.append(staff);
    });
    return found;
}

// Reads the given score but stores the findings in this object, where the getters below pick them
// up until the next run. True means that something was found. A null score returns before the
// clearing, so earlier findings stay.
bool CScScore::CheckInstrumentAbbreviations(CScScore* score)
{
    if (!score)
        return false;
    m_abbreviationConflicts.clear();
    m_duplicateAbbreviations.clear();
    // The sets swallow repeats, so a part that shows one text on every system still counts once.
    // The vector keeps repeats: a staff enters once for its own name and again for each visible
    // appearance.
    QHash<short, QSet<QString>> abbreviationsOfPart;
    QHash<QString, QSet<short>> partsOfAbbreviation;
    QHash<QString, QVector<CScStaff*>> stavesOfAbbreviation;
    auto record = [&](short id, const QString& text, CScStaff* staff) {
        abbreviationsOfPart[id].insert(text);
        partsOfAbbreviation[text].insert(id);
        stavesOfAbbreviation[text].append(staff);
    };

    ForEachPartStaff(score, [&](CScPart* part, CScStaff* staff) {
        const QString text = FirstAbbreviation(staff);
        if (!text.isEmpty())
            record(part->GetPartID(), text, staff);
    });
    // What the systems show may differ from the staff's own name: a system staff can point at another name.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
                // A hidden staff shows the reader nothing, so its text must not raise a conflict.
                if (!systemStaff || !systemStaff->IsVisible())
                    continue;
                CScStaff* staff = systemStaff->GetStaff();
                CScPart* part = staff ? staff->GetPart() : nullptr;
                if (!part)
                    continue;
                const QString text = systemStaff->GetStaffNameText();
                if (!text.isEmpty())
                    record(part->GetPartID(), text, staff);
            }
        }
    }

    for (auto it = abbreviationsOfPart.cbegin(); it != abbreviationsOfPart.cend(); ++it) {
        // A part recorded with both "Vl." and "Vln." has a set of two and is reported; one text,
        // however often shown, is not.
        if (it.value().size() <= 1)
            continue;
        m_abbreviationConflicts.insert(it.key(), AbbreviationConflict{it.key(), it.value()});
        qWarning().noquote() << QStringLiteral("CONFLICT - InstrumentID: %1 has multiple abbreviations: [%2]")
                                    .arg(it.key())
                                    .arg(QStringList(it.value().values()).join(QStringLiteral(", ")));
    }
    for (auto it = partsOfAbbreviation.cbegin(); it != partsOfAbbreviation.cend(); ++it) {
        if (it.value().size() <= 1)
            continue;
        const QVector<CScStaff*>& staves = stavesOfAbbreviation[it.key()];
        // Every pair of different staves must be allowed to share, and one failing pair settles
        // it. If parts 3 and 4 both show "Pno." on neighbouring staves of the same instrument name
        // with marks 1 and 3, nothing is reported; without the brace, both IDs are.
        bool mayShare = true;
        for (int i = 0; i < staves.size() && mayShare; ++i) {
            for (int j = i + 1; j < staves.size() && mayShare; ++j) {
                // Repeated entries of one staff are passed over here, since IsSameInstrumentStaves
                // would answer false for them.
                if (staves[i] != staves[j])
                    mayShare = IsSameInstrumentStaves(staves[i], staves[j]);
            }
        }
        if (mayShare)
            continue;
        QVector<short> ids;
        for (short id : it.value())
            ids.append(id);
        m_duplicateAbbreviations.insert(it.key(), DuplicateAbbreviation{it.key(), ids});
        // Both texts go into a single arg() call, so a "%2" inside an abbreviation is not mistaken
        // for a place marker.
        qWarning().noquote() << QStringLiteral("DUPLICATE - Abbreviation %1 is used by InstrumentIDs: [%2]")
                                    .arg(it.key(), JoinNumbers(ids));
    }
    return !m_abbreviationConflicts.isEmpty() || !m_duplicateAbbreviations.isEmpty();
}

QVector<short> CScScore::getConflictingIDs() const
{
    QVector<short> ids;
    for (auto it = m_abbreviationConflicts.cbegin(); it != m_abbreviationConflicts.cend(); ++it) {
        if (it.value().hasConflict())
            ids.append(it.key());
    }
    return ids;
}

// A part without a conflict yields an empty set, and the lookup adds no entry.
QSet<QString> CScScore::getConflictAbbreviations(short partId) const
{
    return m_abbreviationConflicts.value(partId).abbreviations;
}

QVector<QString> CScScore::getDuplicateAbbreviations() const
{
    return m_duplicateAbbreviations.keys().toVector();
}

// The text must match a recorded abbreviation exactly, as getDuplicateAbbreviations returns it;
// any other gives an empty list.
QVector<short> CScScore::getDuplicateIDs(const QString& abbreviation) const
{
    return m_duplicateAbbreviations.value(abbreviation).partIDs;
}
