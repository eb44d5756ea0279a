/*
 * Works out default beam groupings for a time signature as comma-separated group sizes, and holds
 * five such texts, any of which can be replaced. FindForTimeSign ties the parts together: it
 * empties the target, copies the rules FindInForce meets first on its way back through the bars,
 * then lets SetRuleText complete whatever is still empty. An empty text therefore stands for the
 * default throughout. SetRule is the path that records a change; CopyFrom, SetProperty and
 * ReadProperty write the texts directly.
 */
#include "score/structure/CScAutoBeamData.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <QStringList>

namespace {

// Notes of a rule's value in a whole note: eighths, sixteenths, thirty-seconds.
int NotesPerWhole(int rule)
{
    return rule == 0 ? 8 : (rule <= 2 ? 16 : 32);
}

// The beat group of one time part in eighths.
int EighthGroupOfPart(int numerator, int denominator)
{
    // With a denominator other than 2 or 4, a numerator that is odd or divisible by 3 groups in
    // threes: 6/8 and 7/8 give 3, 4/8 gives 2.
    int group = 2;
    if (denominator == 2)
        group = numerator > 5 ? 4 : 2;
    else if (denominator == 4)
        group = numerator == 6 ? 6 : 2;
    else
        group = (numerator % 3 == 0 || numerator % 2 != 0) ? 3 : 2;
    return group;
}

// The group of a part in notes of the rule's value.
int GroupOfPart(int rule, int numerator, int denominator)
{
    const int base = EighthGroupOfPart(numerator, denominator);
    // The base counts eighths and is scaled to the rule's note value: 3/4 has base 2, so rule 1
    // gives 4 sixteenths and rule 3 gives 8 thirty-seconds, a quarter note both times.
    switch (rule) {
    case 0:
        // Half-note beats and 4/4 beam four eighths together.
        if ((denominator == 2 && base == 2) || (denominator == 4 && numerator == 4))
            return 4;
        return base;
    case 1:
        return base * 2;
    case 2:
        return base; // sub-groups of sixteenths: half a group
    case 3:
        return base * 4;
    default:
        return base * 2; // sub-groups of thirty-seconds: half a group
    }
}

} // namespace

CScAutoBeamData::CScAutoBeamData(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kAutoBeamData);
}

CMString CScAutoBeamData::GetRule(int index) const
{
    return index >= 0 && index < kRuleCount ? m_rules[index] : CMString();
}

void CScAutoBeamData::SetRule(int index, const CMString& text)
{
    if (index < 0 || index >= kRuleCount || m_rules[index] == text)
        return;
    // Comes before the assignment because it takes the old text from m_rules.
    ChangeObject<CMString>(this, kPropRule0 + index, m_rules[index], text);
    m_rules[index] = text;
}

void CScAutoBeamData::CopyFrom(CScAutoBeamData* other)
{
    if (!other || other == this)
        return;
    CopyBaseData(other);
    for (int i = 0; i < kRuleCount; ++i)
        m_rules[i] = other->m_rules[i];
}

void CScAutoBeamData::CopyData(CScObject* other)
{
    if (auto* source = qobject_cast<CScAutoBeamData*>(other))
        CopyFrom(source);
    else
        CScObject::CopyData(other);
}

CMString CScAutoBeamData::GetDefaultRuleText(int rule, int numerator, int denominator,
                                             const QVector<TimePart>& compoundParts)
{
    if (rule < 0 || rule >= kRuleCount || numerator <= 0 || denominator <= 0)
        return CMString();
    // Integer division: 1/16 has length 0 for rule 0 (8 * 1 / 16), so its text stays empty.
    const int length = NotesPerWhole(rule) * numerator / denominator;
    QVector<TimePart> parts;
    int compoundTotal = 0;
    for (const TimePart& part : compoundParts.mid(0, 4)) {
        if (part.first > 0 && part.second > 0) {
            compoundTotal += part.first * 128 / part.second;
            parts.append(part);
        }
    }
    // Totals are compared in 128ths: 2/8 + 3/8 gives 32 + 48 = 80, the same as 5/8, so the parts
    // are used. With another total the bar is grouped as one part.
    if (parts.isEmpty() || compoundTotal != numerator * 128 / denominator)
        parts = {TimePart(numerator, denominator)};
    QStringList groups;
    int used = 0;
    // The parts take turns, one group each, until the bar is full: 2/8 + 3/8 gives "2,3" for rule
    // 0. The last group is cut to what is left, so 7/8 alone gives "3,3,1". The minimum of 1
    // guarantees that the loop ends.
    for (int i = 0; used < length; i = (i + 1) % parts.size()) {
        const int group = qMax(1, GroupOfPart(rule, parts[i].first, parts[i].second));
        const int taken = qMin(group, length - used);
        groups.append(QString::number(taken));
        used += taken;
    }
    return CMString(groups.join(QLatin1Char(',')));
}

void CScAutoBeamData::SetRuleText(CScAutoBeamData* data, int numerator, int denominator,
                                  const QVector<TimePart>& compoundParts)
{
    if (!data)
        return;
    for (int i = 0; i < kRuleCount; ++i) {
        if (data->GetRule(i).isEmpty())
            data->SetRule(i, GetDefaultRuleText(i, numerator, denominator, compoundParts));
    }
}

void CScAutoBeamData::ClearRules(CScAutoBeamData* data)
{
    if (!data)
        return;
    for (int i = 0; i < kRuleCount; ++i)
        data->SetRule(i, CMString());
}

CScAutoBeamData* CScAutoBeamData::FindInForce(CScBar* bar)
{
    auto* time = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    for (CScBar* each = bar; each; each = each->GetPrevBar()) {
        auto* eachTime = qobject_cast<CScTimeSignMsg*>(each->GetTimeSign());
        // Tested before the column is looked at, so rules of another time are not picked up: with
        // rules at bar 2 in 4/4 and 3/4 from bar 4 on, a search from bar 5 ends at bar 3 with
        // null. A bar without a time signature does not end the run.
        if (each != bar && time && eachTime && !time->IsEqual(eachTime))
            return nullptr;
        CScGuideBar* column = each->GetSuperGuideBar();
        if (CScAutoBeamData* data = column ? column->GetAutoBeamData() : nullptr)
            return data;
    }
    return nullptr;
}

void CScAutoBeamData::FindForTimeSign(CScBar* bar, CScAutoBeamData* data)
{
    if (!bar || !data)
        return;
    // The target must not be the object the column itself keeps, because it is emptied before the
    // column's rules are read.
    ClearRules(data);
    if (CScAutoBeamData* found = FindInForce(bar)) {
        for (int i = 0; i < kRuleCount; ++i)
            data->SetRule(i, found->GetRule(i));
    }
    auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    QVector<TimePart> parts;
    for (int i = 0; time && i < 4; ++i) {
        if (time->HasMixedPart(i))
            parts.append({time->GetMixedTimeUpAt(i), time->GetMixedTimeDnAt(i)});
    }
    const CMFraction fraction = bar->GetTimeSignFraction();
    SetRuleText(data, fraction.GetNumerator(), fraction.GetDenominator(), parts);
}

void CScAutoBeamData::SetProperty(int id, const void* value)
{
    // The value must point to a CMString, the type SetRule hands to ChangeObject under the same
    // id. The text is stored without going through SetRule, so nothing is recorded here.
    if (value && id >= kPropRule0 && id < kPropRule0 + kRuleCount) {
        m_rules[id - kPropRule0] = *static_cast<const CMString*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScAutoBeamData::WriteProperties(QIODevice* device, void* context)
{
    for (int i = 0; i < kRuleCount; ++i) {
        if (!m_rules[i].isEmpty() && !ScTagged::WriteString(device, kPropRule0 + i, m_rules[i]))
            return false;
    }
    return CScObject::WriteProperties(device, context);
}

bool CScAutoBeamData::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Plain char may be signed; the cast keeps a tag above 127 from turning negative before the
    // range test.
    const int id = static_cast<unsigned char>(tag);
    if (id >= kPropRule0 && id < kPropRule0 + kRuleCount)
        return m_rules[id - kPropRule0].Read(device, ScTagged::StringKind(context));
    return CScObject::ReadProperty(device, tag, context);
}
