// Small score-wide lookups: names of parts by id, the staff-name suggestions, the lyric-search marks and a
// few counts and resets the editor asks for.
#include "score/root/CScScore.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// The last non-empty text a staff's first staff name gives, over every staff of the parts with the id.
template <typename Text>
QString LastStaffNameText(CScScore* score, int partId, Text text)
{
    QString found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        CScPart* part = staff ? staff->GetPart() : nullptr;
        if (!part || part->GetPartID() != partId)
            continue;
        // A staff without a name counts as giving an empty text, so the callback never receives
        // null.
        CScStaffNameMsg* name = staff->GetStaffNameCount() > 0 ? staff->GetStaffNameAt(0) : nullptr;
        const QString value = name ? text(name) : QString();
        // An empty text does not overwrite an earlier one: staves giving "Vln." and then nothing
        // still yield "Vln.".
        if (!value.isEmpty())
            found = value;
    }
    return found;
}

} // namespace

CScStaffNameMsg* CScScore::GetStaffNameOfPart(short partId, bool second)
{
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        CScPart* part = staff ? staff->GetPart() : nullptr;
        if (!part)
            return nullptr;
        if (part->GetPartID() != partId)
            continue;
        // The first staff of the part decides alone. If it has no second name, the result is null,
        // even if another staff of the same part has one.
        const int index = second ? 1 : 0;
        return index < staff->GetStaffNameCount() ? staff->GetStaffNameAt(index) : nullptr;
    }
    return nullptr;
}

QString CScScore::GetPartAbbreviation(int partId)
{
    return LastStaffNameText(this, partId, [](CScStaffNameMsg* name) { return QString(name->GetAbbrevName()); });
}

QString CScScore::GetPartStaffName(int partId)
{
    return LastStaffNameText(this, partId, [](CScStaffNameMsg* name) { return QString(name->GetFullName(0)); });
}

QString CScScore::GetPartInstrumentName(int partId)
{
    CScPartList* parts = GetPartList();
    // Several parts may share the id; the last of them decides, even when its instrument name is
    // empty.
    QString found;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        CScPart* part = parts->GetPartAt(i);
        if (part && part->GetPartID() == partId)
            found = part->GetInstrumentName();
    }
    return found;
}

// Tries the instrument name, then the full staff name, then the part's own name, and returns the
// first that is not blank. Each is trimmed before the test, so a name made of spaces falls through
// to the next source.
QString CScScore::GetPartDisplayName(int partId)
{
    QString name = GetPartInstrumentName(partId).trimmed();
    if (name.isEmpty())
        name = GetPartStaffName(partId).trimmed();
    if (name.isEmpty()) {
        CScPart* part = GetPartList() ? GetPartList()->FindPartByID(static_cast<short>(partId)) : nullptr;
        name = part ? QString(part->GetPartName()).trimmed() : QString();
    }
    return name;
}

// Keeps the list free of repeats when adding and returns false if the name is already there. The
// comparison is exact, so a different case makes a different name.
bool CScScore::AddStaffNameSuggestion(const QString& name)
{
    if (m_abbreviationNames.contains(name))
        return false;
    m_abbreviationNames.append(name);
    return true;
}

// Removes every equal entry and reports whether there was at least one.
bool CScScore::RemoveStaffNameSuggestion(const QString& name)
{
    return m_abbreviationNames.removeAll(name) > 0;
}

bool CScScore::ReplaceStaffNameSuggestion(const QString& oldName, const QString& newName)
{
    // The new name takes the place of the first match, so the order of the suggestions stays as it
    // was.
    const int index = m_abbreviationNames.indexOf(oldName);
    if (index < 0)
        return false;
    m_abbreviationNames[index] = newName;
    return true;
}

void CScScore::AddLyricSearchRect(CScPage* page, const CMRect& rect)
{
    // A page of another score is ignored, because ClearLyricSearchRects reaches the pages of this
    // score only and would leave its marks standing.
    if (page && page->GetScore() == this)
        page->GetSearchLyricRectArray()->append(rect);
}

void CScScore::ClearLyricSearchRects()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CScPage* page = GetPage(i))
            page->GetSearchLyricRectArray()->clear();
    }
}

// Counts how many more bars the first columns stand for than there are columns. Outside the scan
// mode, or without a part list, the answer is 0.
int CScScore::CountMergedRestBars(int columns)
{
    if (ApplicationMode::Get() != ApplicationMode::kScan || !GetPartList())
        return 0;
    short merged = 0;
    const short limit = static_cast<short>(columns);
    for (int i = 0; i < limit && i < GetBarCount(); ++i) {
        CScGuideBar* column = GetPartList()->GetGuideBarAt(i);
        CScLongRest* rest = column && column->IsLongRestBar() ? column->GetLongRest() : nullptr;
        // The column itself is already one bar, so a rest adds its merged bars less one. Two rests
        // that merge 4 and 2 bars add 3 and 1, giving 4.
        if (rest)
            merged = static_cast<short>(merged + rest->GetMergedBarCount() - 1);
    }
    return merged;
}

bool CScScore::HasSpecialModeStaff()
{
    // Staff 0 is fetched only when the score has staves; from there the walk follows the links
    // between staves and stops at the first match.
    for (CScStaff* staff = GetStaffCount() > 0 ? GetStaffAt(0) : nullptr; staff; staff = staff->GetNextStaff()) {
        if (staff->GetSpecialMode() == 2)
            return true;
    }
    return false;
}

void CScScore::ClearAllVoiceInfo()
{
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            if (CScBar* bar = staff->GetBarAt(b))
                bar->ClearVoiceInfo();
        }
    }
}

CMString CScScore::GetShownStaffNameText(int staffNo)
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            // The very first system is passed over, so the text comes from the earliest later
            // system in which the staff is found. A score with a single system gives an empty
            // string.
            if (p == 0 && s == 0)
                continue;
            CScSystem* system = page->GetSystemAt(s);
            if (CScSystemStaff* shown = system ? system->FindSystemStaffByNo(staffNo, true) : nullptr)
                return shown->GetStaffNameText();
        }
    }
    return CMString();
}
