/*
 * Turns the stored percentages and heights of a curve into vectors, and edits, copies, loads and
 * saves them. Edits of the tagged fields go through ChangeMember under a property id, while
 * SetProperty, ReadProperty and CopyTieSlur assign the fields directly. The same ids tag the
 * stream, so SetProperty, ReadProperty, WriteProperties and CopyFrom must agree on the id and
 * width of a field. Horizontal lengths come from virtual point methods, which here answer the
 * origin, so a vector has no x extent until a derived class overrides them. Commands from the
 * property page enter at SetAttribute, and the count of dividing points is settled before their
 * positions are spread.
 */
#include "score/connectors/CScBaseTieSlur.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bounds a count to 0..8, the entries that have stream tags: 12 becomes 8 and -1 becomes 0. The
// setter, SetProperty, the reader and the writer all use it, so a loop up to the count stays
// inside the tagged entries.
short ClampCenterCtrlCount(int count)
{
    return static_cast<short>(std::clamp(count, 0, CScBaseTieSlur::kMaxStoredCenterCtrl));
}

} // namespace

CScBaseTieSlur::CScBaseTieSlur(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kBaseTieSlur);
}

// ---- stored shape
// ----------------------------------------------------------------------------------------------

short CScBaseTieSlur::GetCenterCtrlXRatio(int index) const
{
    // Reading accepts all 16 entries although only the first 8 can be set by index. An index
    // outside the array gives 0, which is also the ratio of a point in the middle.
    if (index < 0 || index >= kCenterCtrlEntries)
        return 0;
    return m_centerCtrlXRatio[index];
}

// The selector order is start, end, virtual end, virtual start. VectorYField and the two id tables
// in SetVector follow the same order, so a change to one must be made in all of them.
short* CScBaseTieSlur::RatioField(int selector)
{
    switch (selector) {
    case 0:
        return &m_startXVectorRatio;
    case 1:
        return &m_endXVectorRatio;
    case 2:
        return &m_virEndXVectorRatio;
    case 3:
        return &m_virStartXVectorRatio;
    default:
        return nullptr;
    }
}

// Null for a selector outside 0..3. SetVector dereferences the result unchecked, so its callers
// must keep to that range.
short* CScBaseTieSlur::VectorYField(int selector)
{
    switch (selector) {
    case 0:
        return &m_startVectorY;
    case 1:
        return &m_endVectorY;
    case 2:
        return &m_virEndVectorY;
    case 3:
        return &m_virStartVectorY;
    default:
        return nullptr;
    }
}

int CScBaseTieSlur::GetVectorBaseLength(int selector)
{
    // A broken curve has two pieces, each measured on its own. With the start at x 100, the
    // virtual end at 500, the virtual start at 40 and the end at 240, selectors 0 and 2 give 400,
    // and 1 and 3 give 200. Unbroken, all four give the distance from start to end.
    const bool broken = IsCrossSystem();
    switch (selector) {
    case 0:
    case 2:
        return std::abs((broken ? GetVirEndPoint() : GetEndPoint()).x() - GetStartPoint().x());
    case 1:
    case 3:
        return std::abs(GetEndPoint().x() - (broken ? GetVirStartPoint() : GetStartPoint()).x());
    default:
        return 0;
    }
}

CMPoint CScBaseTieSlur::GetStartVector()
{
    // The multiplication comes before the integer division, as 17 / 100 alone would be 0. A ratio
    // of 17 on a length of 200 gives x 34. The y does not scale with the length.
    return CMPoint(GetVectorBaseLength(0) * m_startXVectorRatio / 100, m_startVectorY);
}

CMPoint CScBaseTieSlur::GetEndVector()
{
    return CMPoint(GetVectorBaseLength(1) * m_endXVectorRatio / 100, m_endVectorY);
}

CMPoint CScBaseTieSlur::GetVirEndVector()
{
    return CMPoint(GetVectorBaseLength(2) * m_virEndXVectorRatio / 100, m_virEndVectorY);
}

CMPoint CScBaseTieSlur::GetVirStartVector()
{
    return CMPoint(GetVectorBaseLength(3) * m_virStartXVectorRatio / 100, m_virStartVectorY);
}

CMPoint CScBaseTieSlur::GetVirEndVectorOrDefault()
{
    // Tests the stored fields and not the computed vector: a ratio of 10 on a piece 5 units long
    // computes to x 0, yet it still counts as set.
    if (m_virEndXVectorRatio == 0 && m_virEndVectorY == 0)
        return GetDefaultVirEndVector();
    return GetVirEndVector();
}

CMPoint CScBaseTieSlur::GetVirStartVectorOrDefault()
{
    // Both fields must be 0 for the mirrored default to apply; a vector with only a height or only
    // a ratio is used as stored.
    if (m_virStartXVectorRatio == 0 && m_virStartVectorY == 0)
        return GetDefaultVirStartVector();
    return GetVirStartVector();
}

void CScBaseTieSlur::SetStartOffset(short x, short y)
{
    ChangeMember<short>(this, kPropStartOffsetX, m_startOffsetX, x);
    ChangeMember<short>(this, kPropStartOffsetY, m_startOffsetY, y);
}

void CScBaseTieSlur::SetEndOffset(short x, short y)
{
    ChangeMember<short>(this, kPropEndOffsetX, m_endOffsetX, x);
    ChangeMember<short>(this, kPropEndOffsetY, m_endOffsetY, y);
}

void CScBaseTieSlur::SetVirEndOffset(short x, short y)
{
    ChangeMember<short>(this, kPropVirEndOffsetX, m_virEndOffsetX, x);
    ChangeMember<short>(this, kPropVirEndOffsetY, m_virEndOffsetY, y);
}

void CScBaseTieSlur::SetVirStartOffset(short x, short y)
{
    ChangeMember<short>(this, kPropVirStartOffsetX, m_virStartOffsetX, x);
    ChangeMember<short>(this, kPropVirStartOffsetY, m_virStartOffsetY, y);
}

// Takes the percentage itself and leaves the height alone, whereas SetStartVector derives the
// percentage from a displacement and records both.
void CScBaseTieSlur::SetStartXVectorRatio(short ratio)
{
    ChangeMember<short>(this, kPropStartXVectorRatio, m_startXVectorRatio, ratio);
}

void CScBaseTieSlur::SetEndXVectorRatio(short ratio)
{
    ChangeMember<short>(this, kPropEndXVectorRatio, m_endXVectorRatio, ratio);
}

void CScBaseTieSlur::SetVirEndXVectorRatio(short ratio)
{
    ChangeMember<short>(this, kPropVirEndXVectorRatio, m_virEndXVectorRatio, ratio);
}

void CScBaseTieSlur::SetVirStartXVectorRatio(short ratio)
{
    ChangeMember<short>(this, kPropVirStartXVectorRatio, m_virStartXVectorRatio, ratio);
}

void CScBaseTieSlur::SetVector(int selector, int dx, int dy)
{
    // Indexed by selector, in the order RatioField and VectorYField use, so that each change is
    // recorded under the id of the field it alters.
    static const int kRatioIds[4] = {kPropStartXVectorRatio, kPropEndXVectorRatio, kPropVirEndXVectorRatio,
                                     kPropVirStartXVectorRatio};
    static const int kYIds[4] = {kPropStartVectorY, kPropEndVectorY, kPropVirEndVectorY,
                                 kPropVirStartVectorY};
    // The end points must already be in place, because the ratio is taken against the length they
    // give now. Lengths 0 and 1 both count as 1, which avoids a division by zero.
    int length = GetVectorBaseLength(selector);
    if (length < 2)
        length = 1;
    // Rounded half away from zero, so that a vector read back lies as near as the ratio allows.
    const int ratio = dx <= 0 ? (dx * 100 - length / 2) / length : (dx * 100 + length / 2) / length;
    // On a length of 200, dx 33 gives (3300 + 100) / 200 = 17, and dx -33 gives -17; the getter
    // then reads back 34 or -34. The height is stored as given.
    ChangeMember<short>(this, kYIds[selector], *VectorYField(selector), static_cast<short>(dy));
    ChangeMember<short>(this, kRatioIds[selector], *RatioField(selector), static_cast<short>(ratio));
}

void CScBaseTieSlur::SetStartVector(int dx, int dy)
{
    SetVector(0, dx, dy);
}

void CScBaseTieSlur::SetEndVector(int dx, int dy)
{
    SetVector(1, dx, dy);
}

void CScBaseTieSlur::SetVirEndVector(int dx, int dy)
{
    SetVector(2, dx, dy);
}

void CScBaseTieSlur::SetVirStartVector(int dx, int dy)
{
    SetVector(3, dx, dy);
}

void CScBaseTieSlur::SetLineKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropLineKind, m_lineKind, kind);
}

void CScBaseTieSlur::SetCenterCtrlXRatio(int index, short ratio)
{
    // The limit is the 8 tagged entries, not the array size: the id is the first ratio's id plus
    // the index, and a larger index would run into ids that belong to no ratio or to the count.
    if (index < 0 || index >= kMaxStoredCenterCtrl)
        return;
    ChangeMember<short>(this, kPropCenterCtrlXRatio0 + index, m_centerCtrlXRatio[index], ratio);
}

void CScBaseTieSlur::SetCenterCtrlCount(short count)
{
    ChangeMember<short>(this, kPropCenterCtrlCount, m_centerCtrlCount, ClampCenterCtrlCount(count));
}

void CScBaseTieSlur::SetTieSlurThick(unsigned char thick)
{
    ChangeMember<unsigned char>(this, kPropTieSlurThick, m_tieSlurThick, thick);
}

void CScBaseTieSlur::SpreadCenterCtrl(short count, bool respread)
{
    // With a count of 3 the ratios become -25, 0 and 25, percentages measured from the middle of
    // the piece. Entries from the count upwards are cleared in either mode, so no old position
    // returns when the count grows later.
    for (int i = 0; i < kCenterCtrlEntries - 1; ++i) {
        if (i >= count) {
            // Entries 8 and above have no property id, so they are cleared directly and without a
            // record.
            if (i < kMaxStoredCenterCtrl)
                SetCenterCtrlXRatio(i, 0);
            else
                m_centerCtrlXRatio[i] = 0;
        } else if (respread) {
            // The divisor is count + 1 because n points cut the piece into n + 1 parts. Without
            // respread, entries below the count keep their values.
            SetCenterCtrlXRatio(i, static_cast<short>((i + 1) * 100 / (count + 1) - 50));
        }
    }
}

void CScBaseTieSlur::ChangeLineKind(unsigned char kind)
{
    // A copy is kept because the choice to respread further down depends on the kind before the
    // change, after m_lineKind has been overwritten.
    unsigned char old = m_lineKind;
    // Apex curves become an ordinary curve first, even when the requested kind is neither 0 nor 1.
    // The kind is read again afterwards, so a request for 0 ends at the next test with the
    // conversion done.
    if (old == 2 || old == 3) {
        ConvertToBezier(0);
        old = m_lineKind;
    }
    if (kind == old)
        return;
    SetLineKind(kind);
    // Must be worked out before the count changes below. From 5 to 6 with 3 points, the positions
    // stay. From 0 to 5 with no points, the count becomes 1 and its ratio 100 / 2 - 50 = 0, the
    // middle. From 5 to 0, the count drops to 0, so every entry is cleared whatever this flag
    // says.
    const bool partlyDotted = old == 5 || old == 6 || kind == 5 || kind == 6;
    const bool respread = !(partlyDotted && m_centerCtrlCount > 0);
    if (kind != 5 && kind != 6)
        SetCenterCtrlCount(0);
    else if (m_centerCtrlCount <= 0)
        SetCenterCtrlCount(1);
    SpreadCenterCtrl(m_centerCtrlCount, respread);
}

void CScBaseTieSlur::ChangeCenterCtrlCount(short count)
{
    if ((m_lineKind != 5 && m_lineKind != 6) || count == m_centerCtrlCount)
        return;
    SetCenterCtrlCount(count);
    // Spreads by the stored count and not the argument, since the setter may have clamped it: 10
    // is stored as 8 and spread as 8. Positions the user had dragged are replaced.
    SpreadCenterCtrl(m_centerCtrlCount, true);
}

void CScBaseTieSlur::OffsetX(int dx)
{
    // The untouched coordinate is passed back as it is, because the setter takes both.
    SetStartOffset(static_cast<short>(m_startOffsetX + dx), m_startOffsetY);
    SetEndOffset(static_cast<short>(m_endOffsetX + dx), m_endOffsetY);
    // The inner ends at the system break have x offsets of their own, so they must move too or the
    // two pieces would stretch instead of shift.
    if (IsCrossSystem()) {
        SetVirStartOffset(static_cast<short>(m_virStartOffsetX + dx), m_virStartOffsetY);
        SetVirEndOffset(static_cast<short>(m_virEndOffsetX + dx), m_virEndOffsetY);
    }
}

void CScBaseTieSlur::OffsetY(int dy)
{
    // The virtual points take their height from the start and end points.
    SetStartOffset(m_startOffsetX, static_cast<short>(m_startOffsetY + dy));
    SetEndOffset(m_endOffsetX, static_cast<short>(m_endOffsetY + dy));
}

// ---- what the leaves answer
// ------------------------------------------------------------------------------------

void CScBaseTieSlur::CopyTieSlur(CScObject* other)
{
    // The base data is copied before the type is checked, so a source that is not a curve still
    // hands over its CScObject part. The fields below are assigned without a record; the anchor
    // and the shape mode are not copied.
    CScObject::CopyData(other);
    auto* source = qobject_cast<CScBaseTieSlur*>(other);
    if (!source)
        return;
    m_startOffsetX = source->m_startOffsetX;
    m_startOffsetY = source->m_startOffsetY;
    m_endOffsetX = source->m_endOffsetX;
    m_endOffsetY = source->m_endOffsetY;
    m_startXVectorRatio = source->m_startXVectorRatio;
    m_startVectorY = source->m_startVectorY;
    m_endXVectorRatio = source->m_endXVectorRatio;
    m_endVectorY = source->m_endVectorY;
    m_lineKind = source->m_lineKind;
    m_virEndOffsetX = source->m_virEndOffsetX;
    m_virEndOffsetY = source->m_virEndOffsetY;
    m_virStartOffsetX = source->m_virStartOffsetX;
    m_virStartOffsetY = source->m_virStartOffsetY;
    m_virEndXVectorRatio = source->m_virEndXVectorRatio;
    m_virEndVectorY = source->m_virEndVectorY;
    m_virStartXVectorRatio = source->m_virStartXVectorRatio;
    m_virStartVectorY = source->m_virStartVectorY;
    std::copy(std::begin(source->m_centerCtrlXRatio), std::end(source->m_centerCtrlXRatio),
              std::begin(m_centerCtrlXRatio));
    m_centerCtrlCount = source->m_centerCtrlCount;
    m_tieSlurThick = source->m_tieSlurThick;
}

void CScBaseTieSlur::SetDefaultPosition(char) {}

// Decided by the start vector's height alone; a curve whose height is still 0 counts as above.
unsigned char CScBaseTieSlur::GetCurveDirection()
{
    return m_startVectorY <= 0 ? 1 : 2;
}

void CScBaseTieSlur::SetDefaultShape(char) {}

int CScBaseTieSlur::GetStaffSize()
{
    return 0;
}

void CScBaseTieSlur::DrawSelectionMarks(CMDC*, CScScore*) {}

// With this and the other three points at the origin and no system break, every base length is 0,
// so the vectors keep their y but have x 0.
CMPoint CScBaseTieSlur::GetStartPoint()
{
    return CMPoint();
}

CMPoint CScBaseTieSlur::GetEndPoint()
{
    return CMPoint();
}

CMPoint CScBaseTieSlur::GetVirStartPoint()
{
    return CMPoint();
}

CMPoint CScBaseTieSlur::GetVirEndPoint()
{
    return CMPoint();
}

bool CScBaseTieSlur::IsInActiveVoice()
{
    return true;
}

bool CScBaseTieSlur::IsCrossSystem()
{
    return false;
}

bool CScBaseTieSlur::IsStartPageVisible()
{
    return false;
}

bool CScBaseTieSlur::IsEndPageVisible()
{
    return false;
}

CMPoint CScBaseTieSlur::GetDefaultVirStartVector()
{
    // Flips x and keeps y, so the second piece opens with the slope at which it closes. An end
    // vector of (-30, -20) gives (30, -20).
    const CMPoint v = GetEndVector();
    return CMPoint(-v.x(), v.y());
}

CMPoint CScBaseTieSlur::GetDefaultVirEndVector()
{
    // Taken from the start vector, whose length belongs to the same first piece, so the piece
    // comes out symmetric.
    const CMPoint v = GetStartVector();
    return CMPoint(-v.x(), v.y());
}

// ---- object
// ----------------------------------------------------------------------------------------------------

void CScBaseTieSlur::CopyData(CScObject* other)
{
    CopyTieSlur(other);
}

void CScBaseTieSlur::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScBaseTieSlur*>(other);
    // A source of another type, or the object itself, changes nothing at all; unlike CopyTieSlur,
    // no base data is taken over in that case.
    if (!source || source == this)
        return;
    // Field by field through the recorded setters, so that an undo gives the old shape back.
    SetStartOffset(source->m_startOffsetX, source->m_startOffsetY);
    SetEndOffset(source->m_endOffsetX, source->m_endOffsetY);
    SetStartXVectorRatio(source->m_startXVectorRatio);
    // The height is recorded directly because SetStartVector would also recompute the ratio, and
    // against this curve's length rather than the source's.
    ChangeMember<short>(this, kPropStartVectorY, m_startVectorY, source->m_startVectorY);
    SetEndXVectorRatio(source->m_endXVectorRatio);
    ChangeMember<short>(this, kPropEndVectorY, m_endVectorY, source->m_endVectorY);
    // The plain setter is needed here: ChangeLineKind would convert apex curves, reset the count
    // and spread the points.
    SetLineKind(source->m_lineKind);
    SetVirEndOffset(source->m_virEndOffsetX, source->m_virEndOffsetY);
    SetVirStartOffset(source->m_virStartOffsetX, source->m_virStartOffsetY);
    SetVirEndXVectorRatio(source->m_virEndXVectorRatio);
    ChangeMember<short>(this, kPropVirEndVectorY, m_virEndVectorY, source->m_virEndVectorY);
    SetVirStartXVectorRatio(source->m_virStartXVectorRatio);
    ChangeMember<short>(this, kPropVirStartVectorY, m_virStartVectorY, source->m_virStartVectorY);
    // Covers only the entries with property ids; the rest of the array is left as it was.
    for (int i = 0; i < kMaxStoredCenterCtrl; ++i)
        SetCenterCtrlXRatio(i, source->m_centerCtrlXRatio[i]);
    SetCenterCtrlCount(source->m_centerCtrlCount);
    SetTieSlurThick(source->m_tieSlurThick);
    if (GetColor() != source->GetColor())
        SetColor(source->GetColor(), true);
}

// Assigns without recording. The caller must pass a pointer of the field's width: an unsigned char
// for line kind and thickness, a short for the other ids handled here.
void CScBaseTieSlur::SetProperty(int id, const void* value)
{
    // A lambda, so that the value is read as a short only in the cases that hold one; an id not
    // handled here passes to the base class with its pointer unread.
    auto shortValue = [value] { return *static_cast<const short*>(value); };
    switch (id) {
    case kPropStartOffsetX:
        m_startOffsetX = shortValue();
        return;
    case kPropStartOffsetY:
        m_startOffsetY = shortValue();
        return;
    case kPropEndOffsetX:
        m_endOffsetX = shortValue();
        return;
    case kPropEndOffsetY:
        m_endOffsetY = shortValue();
        return;
    case kPropStartXVectorRatio:
        m_startXVectorRatio = shortValue();
        return;
    case kPropStartVectorY:
        m_startVectorY = shortValue();
        return;
    case kPropEndXVectorRatio:
        m_endXVectorRatio = shortValue();
        return;
    case kPropEndVectorY:
        m_endVectorY = shortValue();
        return;
    case kPropLineKind:
        m_lineKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropVirEndOffsetX:
        m_virEndOffsetX = shortValue();
        return;
    case kPropVirEndOffsetY:
        m_virEndOffsetY = shortValue();
        return;
    case kPropVirStartOffsetX:
        m_virStartOffsetX = shortValue();
        return;
    case kPropVirStartOffsetY:
        m_virStartOffsetY = shortValue();
        return;
    case kPropVirEndXVectorRatio:
        m_virEndXVectorRatio = shortValue();
        return;
    case kPropVirEndVectorY:
        m_virEndVectorY = shortValue();
        return;
    case kPropVirStartXVectorRatio:
        m_virStartXVectorRatio = shortValue();
        return;
    case kPropVirStartVectorY:
        m_virStartVectorY = shortValue();
        return;
    case kPropCenterCtrlCount:
        m_centerCtrlCount = ClampCenterCtrlCount(shortValue());
        return;
    case kPropTieSlurThick:
        m_tieSlurThick = *static_cast<const unsigned char*>(value);
        return;
    default:
        // Ids 67 to 74 map to entries 0 to 7. Ids 75 to 82 lie between the ratios and the count
        // and go to the base class.
        if (id >= kPropCenterCtrlXRatio0 && id < kPropCenterCtrlXRatio0 + kMaxStoredCenterCtrl) {
            m_centerCtrlXRatio[id - kPropCenterCtrlXRatio0] = shortValue();
            return;
        }
        CScObject::SetProperty(id, value);
    }
}

bool CScBaseTieSlur::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Goes through unsigned char so that a tag above 127 does not turn negative where char is
    // signed.
    const int id = static_cast<unsigned char>(tag);
    // Line kind has to be caught before the range test further down: its id 58 lies inside that
    // range but its value is one byte, and reading two would shift everything that follows in the
    // stream.
    if (id == kPropLineKind) {
        if (!ScStreamReadValue<quint8>(device, &m_lineKind))
            return false;
        // A partly dotted curve whose count was not stored has one dividing point; a later count wins.
        if (m_lineKind == 5 || m_lineKind == 6)
            m_centerCtrlCount = 1;
        return true;
    }
    if (id == kPropTieSlurThick)
        return ScStreamReadValue<quint8>(device, &m_tieSlurThick);
    if (id == kPropCenterCtrlCount) {
        qint16 count = 0;
        if (!ScStreamReadValue<qint16>(device, &count))
            return false;
        // A stored count of 20 is taken as 8, so later loops over the count stay within the tagged
        // entries.
        m_centerCtrlCount = ClampCenterCtrlCount(count);
        return true;
    }
    // Ids 50 to 74, which apart from line kind are all 16-bit values. SetProperty places them, so
    // loading records no change.
    if (id >= kPropStartOffsetX && id <= kPropCenterCtrlXRatio0 + kMaxStoredCenterCtrl - 1) {
        qint16 value = 0;
        if (!ScStreamReadValue<qint16>(device, &value))
            return false;
        SetProperty(id, &value);
        return true;
    }
    return CScObject::ReadProperty(device, tag, context);
}

bool CScBaseTieSlur::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // A zero is left out and counts as success. Reading relies on this: a missing tag leaves the
    // field as it was, which is 0 in a newly built object.
    auto writeShort = [device](int tag, short value) {
        return value == 0 || Write<qint16>(device, static_cast<char>(tag), value);
    };
    if (!writeShort(kPropStartOffsetX, m_startOffsetX) || !writeShort(kPropStartOffsetY, m_startOffsetY) ||
        !writeShort(kPropStartXVectorRatio, m_startXVectorRatio) ||
        !writeShort(kPropStartVectorY, m_startVectorY) || !writeShort(kPropEndOffsetX, m_endOffsetX) ||
        !writeShort(kPropEndOffsetY, m_endOffsetY) || !writeShort(kPropEndXVectorRatio, m_endXVectorRatio) ||
        !writeShort(kPropEndVectorY, m_endVectorY))
        return false;
    // Must be written before the count, because reading a kind of 5 or 6 sets the count to 1 and
    // would overwrite a count read earlier.
    if (m_lineKind != 0 && !Write<quint8>(device, static_cast<char>(kPropLineKind), m_lineKind))
        return false;
    // The shape of a curve broken over a system break is kept: without these the second piece would come
    // back mirrored from the first after a save.
    if (!writeShort(kPropVirEndOffsetX, m_virEndOffsetX) ||
        !writeShort(kPropVirEndOffsetY, m_virEndOffsetY) ||
        !writeShort(kPropVirStartOffsetX, m_virStartOffsetX) ||
        !writeShort(kPropVirStartOffsetY, m_virStartOffsetY) ||
        !writeShort(kPropVirEndXVectorRatio, m_virEndXVectorRatio) ||
        !writeShort(kPropVirEndVectorY, m_virEndVectorY) ||
        !writeShort(kPropVirStartXVectorRatio, m_virStartXVectorRatio) ||
        !writeShort(kPropVirStartVectorY, m_virStartVectorY))
        return false;
    const short count = ClampCenterCtrlCount(m_centerCtrlCount);
    // A partly dotted curve read without a count has one dividing point: one with none writes its 0.
    const bool partlyDotted = m_lineKind == 5 || m_lineKind == 6;
    if ((count != 0 || partlyDotted) &&
        !Write<qint16>(device, static_cast<char>(kPropCenterCtrlCount), count))
        return false;
    // Only points below the count are written. The middle one of three evenly spread points has
    // ratio 0 and so leaves no tag; it loads as 0 again.
    for (int i = 0; i < count; ++i) {
        if (!writeShort(kPropCenterCtrlXRatio0 + i, m_centerCtrlXRatio[i]))
            return false;
    }
    if (m_tieSlurThick != 0 && !Write<quint8>(device, static_cast<char>(kPropTieSlurThick), m_tieSlurThick))
        return false;
    return CScObject::WriteProperties(device, context);
}

int CScBaseTieSlur::SetAttribute(int code, int value, void* data)
{
    static constexpr int kOffX = MakeActionCode("OffX");
    static constexpr int kOffY = MakeActionCode("OffY");
    // The codes handled here need data; with a null pointer they fall through to the base class.
    if ((code == kOffX || code == kOffY) && data) {
        // The nudge record carries the distance as its third 32-bit integer.
        const int distance = static_cast<const int*>(data)[2];
        if (code == kOffX)
            OffsetX(distance);
        else
            OffsetY(distance);
        return 1;
    }
    // The property page's three choices, each an int handed by address. Every selected tie and slur takes
    // them, so the answer lets the selection go on to the next one.
    static constexpr int kThick = MakeActionCode("CTST");
    static constexpr int kKind = MakeActionCode("CTSK");
    static constexpr int kCount = MakeActionCode("CTSC");
    // More points than the page offers would only crowd the curve; a count from elsewhere is bounded here.
    static constexpr int kMaxDividingPoints = 7;
    if ((code == kThick || code == kKind || code == kCount) && data) {
        // Called before and after the change, once with the old shape and once with the new, so
        // that what the curve leaves behind is redrawn as well.
        Invalidate();
        const int given = *static_cast<const int*>(data);
        // Thickness and kind are stored in one byte, so 256 would wrap to 0 without the range
        // test. A value out of range changes nothing, yet the call still answers 0.
        if (code == kThick && given >= 0 && given <= 0xFF)
            SetTieSlurThick(static_cast<unsigned char>(given));
        else if (code == kKind && given >= 0 && given <= 0xFF)
            ChangeLineKind(static_cast<unsigned char>(given));
        else if (code == kCount && given >= 0 && given <= kMaxDividingPoints)
            ChangeCenterCtrlCount(static_cast<short>(given));
        Invalidate();
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScBaseTieSlur::SetShapeMode(unsigned char mode)
{
    // Assigned without a record. Passing 0 rebuilds the default shape even when the mode was
    // already 0; the base version of SetDefaultShape does nothing, so the effect comes from an
    // override.
    m_nShapeMode = mode;
    if (mode == 0)
        SetDefaultShape(0);
}
