/*
 * Holds a score's paper, margins and staff sizes and derives the page in model units (quarter
 * points) from them. The print ratio, viewport staff size over print staff size, scales the paper
 * in millimetres up or down to the page on screen. Page width, page height and staff size are
 * stored results: setters for paper, print staff size or resolution do not renew them, so
 * UpdatePageSize has to follow such a change. On load the fields are filled as they come, and
 * ReadObject then has RepairUnusableValues replace what cannot be calculated with.
 */
#include "score/settings/CScScoreHeadSize.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

#include <cmath>

using namespace ScSettingsStream;

namespace {

// One paper format in upright position. A size of -1 means the kind has no fixed measurements.
struct PaperKindRow
{
    short nKind;
    short nWidthMM;
    short nHeightMM;
};

// Searched by kind number. The custom row (15) has no size of its own.
constexpr PaperKindRow kPaperKinds[] = {
    {0, 297, 420},  // A3
    {1, 210, 297},  // A4
    {2, 148, 210},  // A5
    {3, 257, 364},  // B4
    {4, 182, 257},  // B5
    {5, 128, 182},  // B6
    {6, 90, 125},   // 4x6 half size
    {7, 125, 185},  // 4x6 size
    {8, 185, 255},  // 4x6 double size
    {9, 105, 145},  // half medium octavo
    {10, 145, 210}, // medium octavo
    {11, 210, 290}, // double medium octavo
    {12, 233, 319}, // system
    {13, 228, 300}, // wind music
    {14, 215, 279}, // standard US letter
    {15, -1, -1},   // custom size
};

// 24 dots of the model staff, in mm times dots per inch.
constexpr float kModelStaffMMTimesDpi = 609.6f;

// Millimetres to model units (quarter points), truncated.
int MMToUnits(double mm)
{
    // One millimetre is about 11.34 units. A4 is 210 by 297 mm, which is 2381.1 by 3367.6 and so
    // 2381 by 3367 after truncation. MatchPaperKind compares for equality and depends on this
    // exact rounding.
    return static_cast<int>(mm * 72.0 / 25.4 * 4.0);
}

// A page dimension in model units: the page fields are 16 bits wide, and a damaged ratio must not reach an
// undefined conversion.
unsigned short PageUnits(double units)
{
    // Written as a negation so that a value that is not a number also ends here, as it fails every
    // comparison.
    if (!(units > 0.0))
        return 0;
    // Also catches infinity, so the cast below sees only values that fit.
    if (units >= 65535.0)
        return 65535;
    return static_cast<unsigned short>(units);
}

// The print staff sizes a stored score may hold; anything else (0, negative, not a number, absurd) would make
// the page size meaningless.
bool IsUsablePrintStaffSize(float sizeMM)
{
    // Both limits are usable sizes. GetPrintRatio and RepairUnusableValues share this test, so
    // they agree on when the default takes over.
    return std::isfinite(sizeMM) && sizeMM >= 0.5f && sizeMM <= 100.0f;
}

} // namespace

CScScoreHeadSize::CScScoreHeadSize(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadSize);
    int width = 0;
    int height = 0;
    // The last argument asks for millimetres. The paper has to be set before ComputePageSize,
    // which reads these two fields.
    GetPaperSize(kPaperKindA4, kDefaultPaperPercent, &width, &height, 1);
    m_nPrintPaperWidth = static_cast<unsigned short>(width);
    m_nPrintPaperHeight = static_cast<unsigned short>(height);
    // Stored directly: a new object records nothing, even when it is made inside an open transaction.
    ComputePageSize(&m_nPageWidth, &m_nPageHeight, &m_nStaffSize);
}

// In this and the following setters, the property id and the template type must agree with the
// matching case in SetProperty, which casts the value back by id.
void CScScoreHeadSize::SetPageWidth(unsigned short width)
{
    ChangeMember<unsigned short>(this, kPropPageWidth, m_nPageWidth, width);
}

void CScScoreHeadSize::SetPageHeight(unsigned short height)
{
    ChangeMember<unsigned short>(this, kPropPageHeight, m_nPageHeight, height);
}

void CScScoreHeadSize::SetPaperKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropPaperKind, m_nPaperKind, kind);
}

void CScScoreHeadSize::SetPaperPercent(unsigned char percent)
{
    ChangeMember<unsigned char>(this, kPropPaperPercent, m_nPaperPercent, percent);
}

void CScScoreHeadSize::SetStaffSize(unsigned char size)
{
    ChangeMember<unsigned char>(this, kPropStaffSize, m_nStaffSize, size);
}

void CScScoreHeadSize::SetPrintPaperWidth(int widthMM)
{
    // The field is 16 bits wide; widths from 0 to 65535 mm pass unchanged.
    const auto value = static_cast<unsigned short>(widthMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperWidth, m_nPrintPaperWidth, value);
}

void CScScoreHeadSize::SetPrintPaperHeight(int heightMM)
{
    const auto value = static_cast<unsigned short>(heightMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperHeight, m_nPrintPaperHeight, value);
}

void CScScoreHeadSize::SetPrintStaffSize(float sizeMM)
{
    // Single precision throughout, so a value on a boundary snaps as the stored float says (6.45 gives 6.5).
    const float scaled = (sizeMM + 0.05f) * 10.0f;
    // Rounds to the nearest tenth of a millimetre by adding half a tenth and cutting off the rest:
    // 6.42 becomes 64.7, then 64, then 6.4. A size already on a tenth lands on itself, so setting
    // it again does not make it drift.
    const float snapped = static_cast<float>(static_cast<int>(scaled)) / 10.0f;
    ChangeMember<float>(this, kPropPrintStaffSize, m_fPrintStaffSize, snapped);
}

void CScScoreHeadSize::SetPrintPaperMarginL(int marginMM)
{
    const auto value = static_cast<unsigned short>(marginMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperMarginL, m_nPrintPaperMarginL, value);
}

void CScScoreHeadSize::SetPrintPaperMarginR(int marginMM)
{
    const auto value = static_cast<unsigned short>(marginMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperMarginR, m_nPrintPaperMarginR, value);
}

void CScScoreHeadSize::SetPrintPaperMarginT(int marginMM)
{
    const auto value = static_cast<unsigned short>(marginMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperMarginT, m_nPrintPaperMarginT, value);
}

void CScScoreHeadSize::SetPrintPaperMarginB(int marginMM)
{
    const auto value = static_cast<unsigned short>(marginMM);
    ChangeMember<unsigned short>(this, kPropPrintPaperMarginB, m_nPrintPaperMarginB, value);
}

void CScScoreHeadSize::SetFlipOddEven(bool flip)
{
    ChangeMember<bool>(this, kPropFlipOddEven, m_bFlipOddEven, flip);
}

// The resolution enters the viewport staff size, and through it the print ratio and the margins.
// GetStaffHeightPt notices the change by itself, but the stored page size does not.
void CScScoreHeadSize::SetViewportResolution(unsigned char dpi)
{
    ChangeMember<unsigned char>(this, kPropViewportResolution, m_nViewportResolution, dpi);
}

void CScScoreHeadSize::SetSystemFirstTopGapMM(unsigned short gapMM)
{
    ChangeMember<unsigned short>(this, kPropSystemFirstTopGap, m_nSystemFirstTopGap, gapMM);
}

void CScScoreHeadSize::SetSystemSecondTopGapMM(unsigned short gapMM)
{
    ChangeMember<unsigned short>(this, kPropSystemSecondTopGap, m_nSystemSecondTopGap, gapMM);
}

void CScScoreHeadSize::SetSystemBottomGapMM(unsigned short gapMM)
{
    ChangeMember<unsigned short>(this, kPropSystemBottomGap, m_nSystemBottomGap, gapMM);
}

// Goes through the setters, so each difference is treated as an ordinary change. Page size and
// staff size are taken over as stored and not derived again.
void CScScoreHeadSize::CopySettings(CScScoreHeadSize* other)
{
    if (!other)
        return;
    SetPageWidth(other->m_nPageWidth);
    SetPageHeight(other->m_nPageHeight);
    SetPaperKind(other->m_nPaperKind);
    SetPaperPercent(other->m_nPaperPercent);
    SetStaffSize(other->m_nStaffSize);
    SetPrintPaperWidth(other->m_nPrintPaperWidth);
    SetPrintPaperHeight(other->m_nPrintPaperHeight);
    SetPrintStaffSize(other->m_fPrintStaffSize);
    SetPrintPaperMarginL(other->m_nPrintPaperMarginL);
    SetPrintPaperMarginR(other->m_nPrintPaperMarginR);
    SetPrintPaperMarginT(other->m_nPrintPaperMarginT);
    SetPrintPaperMarginB(other->m_nPrintPaperMarginB);
    SetFlipOddEven(other->m_bFlipOddEven);
    SetViewportResolution(other->m_nViewportResolution);
    SetSystemFirstTopGapMM(other->m_nSystemFirstTopGap);
    SetSystemSecondTopGapMM(other->m_nSystemSecondTopGap);
    SetSystemBottomGapMM(other->m_nSystemBottomGap);
}

// The results are written only for a kind in the table. For an unknown kind both outputs keep
// their previous contents, so callers set them beforehand; RepairUnusableValues relies on this for
// its fallback.
void CScScoreHeadSize::GetPaperSize(short kind, short percent, int* width, int* height, short mmFlag)
{
    const PaperKindRow* found = nullptr;
    for (const PaperKindRow& row : kPaperKinds) {
        if (row.nKind == kind) {
            found = &row;
            break;
        }
    }
    if (!found)
        return;
    // The percentage divides: 50 doubles the paper and 120 shrinks it. A4 at 120 gives 175 by 247
    // mm, as the fraction of 247.5 is dropped. Zero or a negative percentage counts as 100.
    const int divisor = percent > 0 ? percent : 100;
    int w = found->nWidthMM * 100 / divisor;
    int h = found->nHeightMM * 100 / divisor;
    // Conversion comes after scaling and starts from whole millimetres: the 247 mm above become
    // 2800 units.
    if (!mmFlag) {
        w = MMToUnits(w);
        h = MMToUnits(h);
    }
    // Either output may be null if the caller needs only one dimension.
    if (width)
        *width = w;
    if (height)
        *height = h;
}

// The match is exact and respects orientation. In model units, 2381 by 3367 is A4, while the same
// sheet turned sideways or one unit off counts as custom.
int CScScoreHeadSize::MatchPaperKind(int width, int height, bool mmFlag)
{
    for (const PaperKindRow& row : kPaperKinds) {
        const int w = mmFlag ? row.nWidthMM : MMToUnits(row.nWidthMM);
        const int h = mmFlag ? row.nHeightMM : MMToUnits(row.nHeightMM);
        if (w == width && h == height)
            return row.nKind;
    }
    return kPaperKindCustom;
}

// At 96 dots per inch the 24 dots measure 609.6 / 96 = 6.35 mm. A resolution of 0 is replaced
// before the division.
float CScScoreHeadSize::GetViewportStaffSizeMM() const
{
    const unsigned char dpi = m_nViewportResolution ? m_nViewportResolution : kDefaultViewportResolution;
    return kModelStaffMMTimesDpi / static_cast<float>(dpi);
}

float CScScoreHeadSize::GetPrintRatio() const
{
    const float printStaff =
        IsUsablePrintStaffSize(m_fPrintStaffSize) ? m_fPrintStaffSize : kDefaultPrintStaffSizeMM;
    return GetViewportStaffSizeMM() / printStaff;
}

float CScScoreHeadSize::ComputePageSize(unsigned short* width, unsigned short* height,
                                        unsigned char* staffSize) const
{
    const float ratio = GetPrintRatio();
    // The paper scaled in single precision, then converted to model units in double precision.
    const float widthMM = ratio * static_cast<float>(m_nPrintPaperWidth);
    const float heightMM = ratio * static_cast<float>(m_nPrintPaperHeight);
    *width = PageUnits(static_cast<double>(widthMM) * 72.0 / 25.4 * 4.0);
    *height = PageUnits(static_cast<double>(heightMM) * 72.0 / 25.4 * 4.0);
    *staffSize = static_cast<unsigned char>(static_cast<int>(GetViewportStaffSizeMM()));
    return ratio;
}

// The recorded counterpart of ComputePageSize, for use after the paper, the print staff size or
// the resolution has changed. The results go through the setters, so undo can bring back the
// previous page too.
float CScScoreHeadSize::UpdatePageSize()
{
    unsigned short width = 0;
    unsigned short height = 0;
    unsigned char staffSize = 0;
    const float ratio = ComputePageSize(&width, &height, &staffSize);
    SetPageWidth(width);
    SetPageHeight(height);
    SetStaffSize(staffSize);
    return ratio;
}

int CScScoreHeadSize::GetStaffHeightPt() const
{
    // Every head and stem asks for the line space: the answer is kept for the two values it comes from, so
    // any change of either (setter, undo, read, copy) is seen at the next call.
    if (m_nCachedForStaffSize == m_nStaffSize && m_nCachedForResolution == m_nViewportResolution &&
        m_nCachedStaffHeightPt >= 0)
        return m_nCachedStaffHeightPt;
    const int dpi = m_nViewportResolution ? m_nViewportResolution : kDefaultViewportResolution;
    // Staff size (mm) to points is 2.83; one staff space is a quarter of the staff, in dots at the viewport
    // resolution, rounded to whole dots and given back in model units.
    float dots = static_cast<float>(m_nStaffSize * 2.83);
    // Staff size 6 at 96 dots per inch: 16.98 points become 5.66 dots per staff space, rounded to
    // 6.
    dots = dots * static_cast<float>(dpi) / 72.0f / 4.0f;
    const int wholeDots = static_cast<int>(dots + 0.5f);
    // Multiplies before dividing, because 72 / dpi alone would be 0 in whole numbers for
    // resolutions above 72. Six dots at 96 give 1728 / 96 = 18 units, or 4.5 points.
    m_nCachedStaffHeightPt = wholeDots * 4 * 72 / dpi;
    m_nCachedForStaffSize = m_nStaffSize;
    // The raw field is kept, not the replaced dpi, because the test at the top compares with the
    // field. A resolution of 0 can therefore hit the cache as well.
    m_nCachedForResolution = m_nViewportResolution;
    return m_nCachedStaffHeightPt;
}

// Margins use the same ratio as the paper and so keep their proportion to the page. They are
// worked out on each call instead of being stored: 10 mm at a ratio of 0.977 gives 110 units.
int CScScoreHeadSize::MarginToUnits(unsigned short marginMM) const
{
    return static_cast<int>(static_cast<double>(GetPrintRatio()) * (marginMM * 72.0 / 25.4 * 4.0));
}

int CScScoreHeadSize::GetPageMarginL() const
{
    return MarginToUnits(m_nPrintPaperMarginL);
}

int CScScoreHeadSize::GetPageMarginR() const
{
    return MarginToUnits(m_nPrintPaperMarginR);
}

int CScScoreHeadSize::GetPageMarginT() const
{
    return MarginToUnits(m_nPrintPaperMarginT);
}

int CScScoreHeadSize::GetPageMarginB() const
{
    return MarginToUnits(m_nPrintPaperMarginB);
}

// Stores a single value by id, without recording and without deriving the page again. The pointer
// must refer to the type of the field named by the id. A null value is ignored.
void CScScoreHeadSize::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    switch (id) {
    case kPropPageWidth:
        m_nPageWidth = *static_cast<const unsigned short*>(value);
        return;
    case kPropPageHeight:
        m_nPageHeight = *static_cast<const unsigned short*>(value);
        return;
    case kPropStaffSize:
        m_nStaffSize = *static_cast<const unsigned char*>(value);
        return;
    case kPropViewportResolution:
        m_nViewportResolution = *static_cast<const unsigned char*>(value);
        return;
    case kPropPaperKind:
        m_nPaperKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropPaperPercent:
        m_nPaperPercent = *static_cast<const unsigned char*>(value);
        return;
    case kPropPrintPaperWidth:
        m_nPrintPaperWidth = *static_cast<const unsigned short*>(value);
        return;
    case kPropPrintPaperHeight:
        m_nPrintPaperHeight = *static_cast<const unsigned short*>(value);
        return;
    case kPropPrintStaffSize:
        m_fPrintStaffSize = *static_cast<const float*>(value);
        return;
    case kPropPrintPaperMarginL:
        m_nPrintPaperMarginL = *static_cast<const unsigned short*>(value);
        return;
    case kPropPrintPaperMarginR:
        m_nPrintPaperMarginR = *static_cast<const unsigned short*>(value);
        return;
    case kPropPrintPaperMarginT:
        m_nPrintPaperMarginT = *static_cast<const unsigned short*>(value);
        return;
    case kPropPrintPaperMarginB:
        m_nPrintPaperMarginB = *static_cast<const unsigned short*>(value);
        return;
    case kPropFlipOddEven:
        // The setter hands this over as a bool, and here it is read as one byte of which the
        // lowest bit counts.
        m_bFlipOddEven = (*static_cast<const unsigned char*>(value) & 1) != 0;
        return;
    case kPropSystemFirstTopGap:
        m_nSystemFirstTopGap = *static_cast<const unsigned short*>(value);
        return;
    case kPropSystemSecondTopGap:
        m_nSystemSecondTopGap = *static_cast<const unsigned short*>(value);
        return;
    case kPropSystemBottomGap:
        m_nSystemBottomGap = *static_cast<const unsigned short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

// Repairs wait until the whole object has been read, since a replacement value can depend on
// several fields that arrive as separate records.
bool CScScoreHeadSize::ReadObject(QIODevice* device, int length, void* context)
{
    const bool read = CScObject::ReadObject(device, length, context);
    // Also after a failed read: whatever arrived must not leave a divisor of 0 behind.
    RepairUnusableValues();
    if (!read)
        return false;
    unsigned short version = 0;
    if (GetStreamVersion(context, &version) && version == 768) {
        // The oldest files did not store the paper kind reliably; the page size tells it.
        m_nPaperKind = static_cast<unsigned char>(MatchPaperKind(m_nPageWidth, m_nPageHeight, false));
        // The match was made against unscaled paper sizes, so the scale has to be the default as
        // well.
        m_nPaperPercent = kDefaultPaperPercent;
    }
    return true;
}

// The order matters: resolution, print staff size and paper are put right first, because
// ComputePageSize derives the page from them. Fields are set directly, so loading leaves no
// changes to undo.
void CScScoreHeadSize::RepairUnusableValues()
{
    if (m_nViewportResolution == 0)
        m_nViewportResolution = kDefaultViewportResolution;
    if (m_nPaperPercent == 0)
        m_nPaperPercent = kDefaultPaperPercent;
    if (!IsUsablePrintStaffSize(m_fPrintStaffSize))
        m_fPrintStaffSize = kDefaultPrintStaffSizeMM;
    // One missing side replaces both, so the paper never mixes a stored width with a height from
    // the table.
    if (m_nPrintPaperWidth == 0 || m_nPrintPaperHeight == 0) {
        int width = 0;
        int height = 0;
        // A4 is filled in first because the next call leaves the values alone if the stored kind
        // is unknown. The custom kind does overwrite them, with a size that is not positive, and
        // the check after it restores A4.
        GetPaperSize(kPaperKindA4, kDefaultPaperPercent, &width, &height, 1);
        GetPaperSize(m_nPaperKind, kDefaultPaperPercent, &width, &height, 1);
        if (width <= 0 || height <= 0)
            GetPaperSize(kPaperKindA4, kDefaultPaperPercent, &width, &height, 1);
        m_nPrintPaperWidth = static_cast<unsigned short>(width);
        m_nPrintPaperHeight = static_cast<unsigned short>(height);
    }
    // The staff size and the page are derived values; a zero one is derived again, without undo records.
    unsigned short width = 0;
    unsigned short height = 0;
    unsigned char staffSize = 0;
    ComputePageSize(&width, &height, &staffSize);
    // A staff size can be above zero and still give a line space of 0: size 1 at 50 dots per inch
    // is 0.49 dots, which rounds to none. The derived size there would be 12.
    if (m_nStaffSize == 0 || GetStaffHeightPt() == 0)
        m_nStaffSize = staffSize;
    // Width and height are tested separately, so a stored dimension other than 0 is kept even if
    // it differs from the derived one.
    if (m_nPageWidth == 0)
        m_nPageWidth = width;
    if (m_nPageHeight == 0)
        m_nPageHeight = height;
}

// Values are taken as they come, without range checks; ReadObject repairs them once all records
// are in. The width read for each tag must equal the one WriteProperties writes, or the following
// records would be read out of step.
bool CScScoreHeadSize::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPageWidth:
        return ScStreamReadValue<quint16>(device, &m_nPageWidth);
    case kPropPageHeight:
        return ScStreamReadValue<quint16>(device, &m_nPageHeight);
    case kPropStaffSize:
        return ScStreamReadValue<quint8>(device, &m_nStaffSize);
    case kPropViewportResolution:
        return ScStreamReadValue<quint8>(device, &m_nViewportResolution);
    case kPropPaperKind:
        return ScStreamReadValue<quint8>(device, &m_nPaperKind);
    case kPropPaperPercent:
        return ScStreamReadValue<quint8>(device, &m_nPaperPercent);
    case kPropPrintPaperWidth:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperWidth);
    case kPropPrintPaperHeight:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperHeight);
    case kPropPrintStaffSize:
        return ScStreamReadValue<float>(device, &m_fPrintStaffSize);
    case kPropPrintPaperMarginL:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperMarginL);
    case kPropPrintPaperMarginR:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperMarginR);
    case kPropPrintPaperMarginT:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperMarginT);
    case kPropPrintPaperMarginB:
        return ScStreamReadValue<quint16>(device, &m_nPrintPaperMarginB);
    case kPropFlipOddEven: {
        quint8 flip = 0;
        if (!ScStreamReadValue<quint8>(device, &flip))
            return false;
        // Any byte other than 0 counts as true here.
        m_bFlipOddEven = flip != 0;
        return true;
    }
    case kPropSystemFirstTopGap:
        return ScStreamReadValue<quint16>(device, &m_nSystemFirstTopGap);
    case kPropSystemSecondTopGap:
        return ScStreamReadValue<quint16>(device, &m_nSystemSecondTopGap);
    case kPropSystemBottomGap:
        return ScStreamReadValue<quint16>(device, &m_nSystemBottomGap);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// The chain stops at the first record that fails to write, and the records before it are already
// in the device by then.
bool CScScoreHeadSize::WriteProperties(QIODevice* device, void*)
{
    // Every tag every time, in id order; no base property, not even the flag word.
    return WriteTagged<quint16>(device, kPropPageWidth, m_nPageWidth) &&
           WriteTagged<quint16>(device, kPropPageHeight, m_nPageHeight) &&
           WriteTagged<quint8>(device, kPropStaffSize, m_nStaffSize) &&
           WriteTagged<quint8>(device, kPropViewportResolution, m_nViewportResolution) &&
           WriteTagged<quint8>(device, kPropPaperKind, m_nPaperKind) &&
           WriteTagged<quint8>(device, kPropPaperPercent, m_nPaperPercent) &&
           WriteTagged<quint16>(device, kPropPrintPaperWidth, m_nPrintPaperWidth) &&
           WriteTagged<quint16>(device, kPropPrintPaperHeight, m_nPrintPaperHeight) &&
           WriteTagged<float>(device, kPropPrintStaffSize, m_fPrintStaffSize) &&
           WriteTagged<quint16>(device, kPropPrintPaperMarginL, m_nPrintPaperMarginL) &&
           WriteTagged<quint16>(device, kPropPrintPaperMarginR, m_nPrintPaperMarginR) &&
           WriteTagged<quint16>(device, kPropPrintPaperMarginT, m_nPrintPaperMarginT) &&
           WriteTagged<quint16>(device, kPropPrintPaperMarginB, m_nPrintPaperMarginB) &&
           WriteTagged<quint8>(device, kPropFlipOddEven, m_bFlipOddEven ? 1 : 0) &&
           WriteTagged<quint16>(device, kPropSystemFirstTopGap, m_nSystemFirstTopGap) &&
           WriteTagged<quint16>(device, kPropSystemSecondTopGap, m_nSystemSecondTopGap) &&
           WriteTagged<quint16>(device, kPropSystemBottomGap, m_nSystemBottomGap);
}

// Passes the request on to the score that owns these settings.
void CScScoreHeadSize::Invalidate()
{
    InvalidateOwningScore(this);
}
