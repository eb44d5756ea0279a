/*
 * Keeps a score's note-spacing settings and answers the width factor of a duration from one of two
 * built-in tables or the user's percentages. The setters skip values that change nothing and
 * record the rest under a property id; SetProperty puts a value back by the same id without
 * recording. Those ids also serve as stream tags, so FactorProperty, SetProperty, WriteProperties
 * and ReadProperty must agree on the numbering. The last-system-full flag is run-time state and
 * takes no part in copying or streaming.
 */
#include "score/defaults/CScScoreDefNoteSpace.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

namespace {

// The two built-in factor sets, per duration index 1 (whole note) to 7 (64th); index 8 uses 7. The first
// spaces long values generously, the second keeps lines tighter. Every kind uses the same row.
constexpr float kBuiltInFactors[2][7] = {
    {2.0f, 1.5f, 1.0f, 0.75f, 0.6f, 0.5f, 0.45f},
    {1.6f, 1.3f, 1.0f, 0.8f, 0.7f, 0.6f, 0.55f},
};

// Gives a user factor its property id, with the kind as the outer step and the 1-based duration
// index as the inner one. Kind 0, index 1 gives 53; kind 2, index 8 gives 53 + 16 + 8 - 1 = 76.
// The readers undo this with a division and a remainder by kDurationCount.
int FactorProperty(int kind, int durationIndex)
{
    return CScScoreDefNoteSpace::kPropFirstUserFactor + kind * CScScoreDefNoteSpace::kDurationCount +
           durationIndex - 1;
}

} // namespace

CScScoreDefNoteSpace::CScScoreDefNoteSpace(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreDefNoteSpace);
    // The user's set starts as the first built-in one, in percent.
    for (int kind = 0; kind < kKindCount; ++kind) {
        // The built-in rows have seven columns and the user's eight, so the last column repeats
        // the seventh. Adding 0.5 before the cast rounds, so a product just under a whole percent
        // does not lose one. The result is 200, 150, 100, 75, 60, 50, 45, 45.
        for (int d = 0; d < kDurationCount; ++d)
            m_nUserFactors[kind][d] = static_cast<short>(kBuiltInFactors[0][qMin(d, 6)] * 100.0f + 0.5f);
    }
}

void CScScoreDefNoteSpace::SetNoteSpaceSetDefVal(bool on)
{
    // An unchanged value returns early, so that setting it again leaves no empty step in the undo
    // record.
    if (on == m_bNoteSpaceSetDefVal)
        return;
    ChangeMember<bool>(this, kPropNoteSpaceSetDefVal, m_bNoteSpaceSetDefVal, on);
}

void CScScoreDefNoteSpace::SetAutoSpacing(bool on)
{
    if (on == m_bAutoSpacing)
        return;
    ChangeMember<bool>(this, kPropAutoSpacing, m_bAutoSpacing, on);
}

bool CScScoreDefNoteSpace::IsChangeMeasWidth() const
{
    // Read from the preferences at each call and not stored in the score, so a changed preference
    // takes effect at once and is the same for every score.
    return ScPreferenceStates::Get()->GetState_ChangeMeasWidth();
}

bool CScScoreDefNoteSpace::IsChangeBlockMeasCount() const
{
    return ScPreferenceStates::Get()->GetState_ChangeBlockMeasCount();
}

bool CScScoreDefNoteSpace::IsChangeBlockNum() const
{
    return ScPreferenceStates::Get()->GetState_ChangeBlockNum();
}

void CScScoreDefNoteSpace::SetFactorSet(unsigned char set)
{
    // The upper bound matters beyond the setting itself: GetNoteSpaceFactor uses values 0 and 1 as
    // a row index into the built-in tables, and 2 selects the user's factors.
    if (set > kUserFactorSet || set == m_nFactorSet)
        return;
    ChangeMember<unsigned char>(this, kPropFactorSet, m_nFactorSet, set);
}

short CScScoreDefNoteSpace::GetUserFactor(int kind, int durationIndex) const
{
    // Kinds count from 0 but duration indexes from 1, hence the different bounds. The answer 0 for
    // a bad argument cannot be mistaken for a factor set through SetUserFactor, which refuses
    // values below 1.
    if (kind < 0 || kind >= kKindCount || durationIndex < 1 || durationIndex > kDurationCount)
        return 0;
    return m_nUserFactors[kind][durationIndex - 1];
}

void CScScoreDefNoteSpace::SetUserFactor(int kind, int durationIndex, short percent)
{
    if (kind < 0 || kind >= kKindCount || durationIndex < 1 || durationIndex > kDurationCount || percent < 1)
        return;
    short& field = m_nUserFactors[kind][durationIndex - 1];
    if (field == percent)
        return;
    // The record is made while the field still holds the old percentage; assigning first would
    // lose the value that undo has to bring back.
    ChangeObject<short>(this, FactorProperty(kind, durationIndex), field, percent);
    field = percent;
}

float CScScoreDefNoteSpace::GetNoteSpaceFactor(unsigned char kind, unsigned char durationIndex) const
{
    // Both arguments are unsigned, so the kind needs no lower bound. The neutral factor 1 leaves a
    // width that is multiplied by it unchanged.
    if (kind >= kKindCount || durationIndex < 1 || durationIndex > kDurationCount)
        return 1.0f;
    // The limit is applied before the set is chosen, so index 8 reads the seventh factor from the
    // user's set as well as from the built-in ones.
    const int index = qMin<int>(durationIndex, 7);
    // User factors are stored as whole percentages and answered as multipliers: 75 becomes 0.75.
    if (m_nFactorSet == kUserFactorSet)
        return m_nUserFactors[kind][index - 1] / 100.0f;
    return kBuiltInFactors[m_nFactorSet][index - 1];
}

CScScoreDefNoteSpace& CScScoreDefNoteSpace::operator=(CScScoreDefNoteSpace& other)
{
    CopyData(&other);
    return *this;
}

void CScScoreDefNoteSpace::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScScoreDefNoteSpace*>(other);
    // The cast gives null for a null pointer or an object of another class, and the base class
    // then deals with these, as it does with a copy onto itself.
    if (!source || source == this) {
        CScObject::CopyData(other);
        return;
    }
    CopyBaseData(source);
    m_bAutoSpacing = source->m_bAutoSpacing;
    m_bNoteSpaceSetDefVal = source->m_bNoteSpaceSetDefVal;
    m_nFactorSet = source->m_nFactorSet;
    // The array is contiguous, so its 3 x 8 factors are copied as one run of 24 values.
    std::copy(&source->m_nUserFactors[0][0], &source->m_nUserFactors[0][0] + kKindCount * kDurationCount,
              &m_nUserFactors[0][0]);
}

// The id decides the type the untyped pointer is read as: short for a user factor, bool for the
// two switches, unsigned char for the factor set. A caller has to pass a pointer to exactly that
// type.
void CScScoreDefNoteSpace::SetProperty(int id, const void* value)
{
    if (!value) {
        CScObject::SetProperty(id, value);
        return;
    }
    // The factor ids form a range and are tested before the switch. Id 70 gives 70 - 53 = 17, so
    // kind 17 / 8 = 2 and column 17 % 8 = 1, which is duration index 2.
    const int factor = id - kPropFirstUserFactor;
    if (factor >= 0 && factor < kKindCount * kDurationCount) {
        m_nUserFactors[factor / kDurationCount][factor % kDurationCount] = *static_cast<const short*>(value);
        return;
    }
    switch (id) {
    case kPropAutoSpacing:
        m_bAutoSpacing = *static_cast<const bool*>(value);
        return;
    case kPropNoteSpaceSetDefVal:
        m_bNoteSpaceSetDefVal = *static_cast<const bool*>(value);
        return;
    case kPropFactorSet:
        m_nFactorSet = *static_cast<const unsigned char*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScScoreDefNoteSpace::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!Write<quint8>(device, kPropAutoSpacing, m_bAutoSpacing ? 1 : 0) ||
        !Write<quint8>(device, kPropNoteSpaceSetDefVal, m_bNoteSpaceSetDefVal ? 1 : 0) ||
        !Write<quint8>(device, kPropFactorSet, m_nFactorSet))
        return false;
    // All user factors are written even while a built-in set is chosen, so the user's values
    // survive saving and can be chosen again later.
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int d = 1; d <= kDurationCount; ++d) {
            if (!Write<qint16>(device, FactorProperty(kind, d), m_nUserFactors[kind][d - 1]))
                return false;
        }
    }
    return CScObject::WriteProperties(device, context);
}

bool CScScoreDefNoteSpace::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed, and a tag above 127 would then turn into a negative id; going
    // through unsigned char keeps it in 0 to 255.
    const int id = static_cast<unsigned char>(tag);
    const int factor = id - kPropFirstUserFactor;
    if (factor >= 0 && factor < kKindCount * kDurationCount) {
        qint16 percent = 0;
        if (!ScStreamReadValue<qint16>(device, &percent))
            return false;
        // A factor below 1 % would collapse the spacing; such a value keeps the one there is.
        if (percent >= 1)
            m_nUserFactors[factor / kDurationCount][factor % kDurationCount] = percent;
        // A refused percentage also answers true: its two bytes have been consumed, so the stream
        // already stands at what follows.
        return true;
    }
    quint8 byte = 0;
    switch (id) {
    case kPropAutoSpacing:
        if (!ScStreamReadValue<quint8>(device, &byte))
            return false;
        m_bAutoSpacing = byte != 0;
        return true;
    case kPropNoteSpaceSetDefVal:
        if (!ScStreamReadValue<quint8>(device, &byte))
            return false;
        m_bNoteSpaceSetDefVal = byte != 0;
        return true;
    case kPropFactorSet:
        if (!ScStreamReadValue<quint8>(device, &byte))
            return false;
        // A set number above 2 falls back to the first built-in set, which keeps the row index in
        // GetNoteSpaceFactor within the table.
        m_nFactorSet = byte <= kUserFactorSet ? byte : 0;
        return true;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}
