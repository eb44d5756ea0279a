/*
 * Holds a picture twice: as the encoded bytes, which are what the stream stores, and as the
 * decoded image, which is what gets drawn. Bytes from a file and bytes from a stream both pass
 * through DecodePicture, which refuses oversized pictures. When used as a tool, the object asks
 * for a file on the mouse release, loads it into itself, limits its extent, and has a copy placed
 * in the container under the click. Later size changes go through SetWidth and SetHeight, which
 * record them.
 */
#include "score/graphics/CScImageMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kUnitsPerPixel = 4;
// The picture of a page is printed at 72 / resolution points a pixel.
constexpr int kPointsPerInch = 72;
// Files larger than this are no pictures a score places.
constexpr qint64 kMaximumFileBytes = 256 * 1024 * 1024;
// The body is grabbed a little inside its edges, which belong to the handles.
constexpr int kBodyInset = 8;

} // namespace

CScImageMsg::CScImageMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kImage);
}

void CScImageMsg::SetWidth(short width)
{
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScImageMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

// Converts pixels to extents by a fraction and fits the result into a short with its proportions
// kept. A picture of 10000 by 5000 pixels at 4 to 1 would be 40000 by 20000; it becomes 32767 by
// 16383. The 64-bit arithmetic leaves room for the product with the limit.
void CScImageMsg::ExtentOfPixels(qint64 width, qint64 height, qint64 numerator, qint64 denominator,
                                 short* outWidth, short* outHeight)
{
    // Guards the division; a denominator of zero or less counts as 1.
    if (denominator <= 0)
        denominator = 1;
    qint64 w = width * numerator / denominator;
    qint64 h = height * numerator / denominator;
    const qint64 limit = std::numeric_limits<short>::max();
    const qint64 longer = std::max(w, h);
    if (longer > limit) {
        // Scaled to fit, never wrapped.
        w = w * limit / longer;
        h = h * limit / longer;
    }
    *outWidth = static_cast<short>(w);
    *outHeight = static_cast<short>(h);
}

QImage CScImageMsg::DecodePicture(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    // QBuffer needs a pointer to an array it may change. The copy shares its data with the
    // original, so it costs nothing while only read.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so that a small file claiming a huge picture is
    // refused before memory is taken for its pixels.
    const QSize claimed = reader.size();
    if (claimed.isValid() &&
        (claimed.width() > kMaximumDecodedSide || claimed.height() > kMaximumDecodedSide ||
         qint64(claimed.width()) * claimed.height() > kMaximumDecodedPixels))
        return QImage();
    QImage picture;
    if (!reader.read(&picture))
        return QImage();
    // Some formats cannot tell their size in advance, so the sides are checked again on the
    // decoded result.
    if (picture.width() > kMaximumDecodedSide || picture.height() > kMaximumDecodedSide)
        return QImage();
    return picture;
}

bool CScImageMsg::LoadImageBytes(const QByteArray& bytes)
{
    // Decoding comes first, so bytes that are no picture leave the present picture, bytes and
    // extent untouched.
    const QImage picture = DecodePicture(bytes);
    if (picture.isNull())
        return false;
    m_imageData.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    m_picture = picture;
    short width = 0;
    short height = 0;
    // Four units a pixel: 300 by 200 pixels give an extent of 1200 by 800.
    ExtentOfPixels(picture.width(), picture.height(), kUnitsPerPixel, 1, &width, &height);
    SetWidth(width);
    SetHeight(height);
    return true;
}

bool CScImageMsg::LoadImageFile(const QString& path)
{
    QFile file(path);
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaximumFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    // A file that could be read only in part is refused as a whole.
    if (bytes.size() != file.size())
        return false;
    return LoadImageBytes(bytes);
}

void CScImageMsg::FitToResolution(int dotsPerInch)
{
    if (m_picture.isNull())
        return;
    if (dotsPerInch < 1)
        dotsPerInch = kPointsPerInch;
    short width = 0;
    short height = 0;
    // At 72 dots per inch this gives the same four units a pixel as loading does; at 150 a picture
    // 300 pixels wide becomes 300 * 288 / 150 = 576. A resolution below 1 counts as 72.
    ExtentOfPixels(m_picture.width(), m_picture.height(), qint64(kUnitsPerPixel) * kPointsPerInch, dotsPerInch,
                   &width, &height);
    SetWidth(width);
    SetHeight(height);
}

void CScImageMsg::LimitToInsertedExtent()
{
    // Both sides are kept in locals because the first setter changes a field that the ratio for
    // the other side still needs.
    const int w = m_nWidth;
    const int h = m_nHeight;
    if (w <= kMaximumInsertedExtent && h <= kMaximumInsertedExtent)
        return;
    // The height counts as the longer side when the two are equal.
    if (w > h) {
        SetWidth(kMaximumInsertedExtent);
        // The shorter side follows in proportion: a picture twice as wide as high gets half the
        // maximum as its height.
        SetHeight(static_cast<short>(float(kMaximumInsertedExtent) / float(w) * float(h)));
    } else {
        SetHeight(kMaximumInsertedExtent);
        SetWidth(static_cast<short>(float(kMaximumInsertedExtent) / float(h) * float(w)));
    }
}

void CScImageMsg::ScaleBy(int percent)
{
    // Each side is cut to a whole unit by itself, so repeated scaling can shift the proportions
    // slightly.
    SetWidth(static_cast<short>(m_nWidth * percent / 100));
    SetHeight(static_cast<short>(m_nHeight * percent / 100));
}

void CScImageMsg::DrawShape(CMDC* dc, CScScore* score)
{
    CMRect r(0, 0, m_nWidth, m_nHeight);
    // Extents may be negative after a handle drag; the picture is drawn into the normalized
    // rectangle.
    r.NormalizeRect();
    // A hidden picture is still drawn while it is selected; otherwise a plain area in the hidden
    // colour takes its place.
    if (IsVisible() || IsSelected())
        dc->DrawImage(&m_picture, r, CMRect(), 1);
    else
        dc->FillRect(r, gColorHidden);
    if (score && IsSelected() && !dc->IsPrinting() && !dc->GetHitDraw()) {
        CMDCState state(dc);
        const bool antialiased = dc->SetAntialiasing(false);
        CMPen pen(0, 0, gColorSelection);
        dc->SelectPen(&pen);
        // Without a hollow brush, one selected earlier could paint over the picture inside the
        // frame.
        const QBrush hollow(Qt::NoBrush);
        dc->SelectBrush(&hollow);
        dc->FrameRect(r);
        dc->SetAntialiasing(antialiased);
    }
    const CMPoint corners[] = {{0, 0}, {m_nWidth, m_nHeight}, {0, m_nHeight}, {m_nWidth, 0}};
    DrawHandles(dc, score, corners, 4);
    SetCachedRect(GetBoundRect());
}

CMRect CScImageMsg::GetBoundRect()
{
    CMRect rect = ExtentRect();
    const int margin = GetHandleMargin();
    rect.InflateRect(margin, margin);
    return rect;
}

short CScImageMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    const CMPoint p(point->x(), point->y());
    // Handles go first, because the body rectangle below also covers places near them.
    const short handle = HitHandle(p, HandleTolerance(dc));
    if (handle > 0)
        return handle;
    // A picture is grabbed anywhere on it, transparent parts included.
    CMRect body = GetBoundRect();
    // The inset is counted from the bound rectangle, which already includes the room for the
    // handles.
    body.InflateRect(-kBodyInset, -kBodyInset);
    return body.PtInRect(p) ? 0 : -1;
}

bool CScImageMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // A picture is placed by a click: the tool's drag draws nothing.
    if (score && score->IsEditStatus() && score->GetEdit()->GetEditObject() == this)
        return false;
    return CScBaseGraphicMsg::MouseMove(dc, point, modifiers);
}

void CScImageMsg::OnHandleDragEnd()
{
    constexpr short kLeastExtent = 4;
    // Acts when the drag is over, not during it. A negative extent is below the limit too, so a
    // side dragged past its opposite to -30 ends at 4.
    if (m_nWidth < kLeastExtent)
        SetWidth(kLeastExtent);
    if (m_nHeight < kLeastExtent)
        SetHeight(kLeastExtent);
}

void CScImageMsg::CompleteAction(int code, void* data)
{
    // The pointer is cast only for this code, since other codes may pass something else in data.
    // For it, data is an edited picture whose extent alone is taken over.
    auto* edited =
        code == MakeActionCode("MOFS") ? qobject_cast<CScImageMsg*>(static_cast<CScObject*>(data)) : nullptr;
    if (!edited) {
        CScBaseGraphicMsg::CompleteAction(code, data);
        return;
    }
    Invalidate();
    SetWidth(edited->GetWidth());
    SetHeight(edited->GetHeight());
    Invalidate();
}

bool CScImageMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || score->GetEdit()->GetEditObject() != this)
        return CScBaseGraphicMsg::MouseUp(dc, point, modifiers);
    // A release without a placement begun on this object is not the tool's.
    if (!IsEditStarted())
        return false;
    // Cleared before the file dialog opens, so that another release reaching this object finds
    // nothing begun.
    SetEditStarted(false);
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    // Taken before the dialog, so the picture lands where the click was.
    const CMPoint onPage = GetOffsetPoint();
    // A cancelled dialog or a file that is no picture places nothing.
    const QString path = ScEditorHost::Get()->AskImageFileName();
    // The file is loaded into the tool's own object, which then serves as the pattern for the
    // placed copy; the limit must be applied before that copy is made.
    if (page && !path.isEmpty() && LoadImageFile(path)) {
        LimitToInsertedExtent();
        CMPoint local;
        if (CScObject* container = ContainerAt(page, onPage, &local))
            CreatePlacedCopy(score, container, local);
    }
    // Done after a cancelled or failed load as well, and only once the copy exists: the tool's
    // object goes back to having no extent.
    SetWidth(0);
    SetHeight(0);
    return true;
}

void CScImageMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScImageMsg*>(other)) {
        // The fields are assigned directly, so unlike the setters this records nothing. The
        // decoded image is shared by QImage and not decoded again.
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_imageData = source->m_imageData;
        m_picture = source->m_picture;
    }
}

void CScImageMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        // Assigned directly, because SetWidth would record the write-back as another change.
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropImageData:
        m_imageData = *static_cast<const CMMemBuffer*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
    }
}

bool CScImageMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropImageData: {
        qint32 count = 0;
        if (!ScStreamReadValue<qint32>(device, &count))
            return false;
        // A count below zero or beyond what the stream holds is damage, not a picture.
        if (count < 0 || count > ScStreamBytesLeft(device))
            return false;
        const QByteArray bytes = device->read(count);
        // A stream that ends early fails the read before the present bytes are replaced.
        if (bytes.size() != count)
            return false;
        m_imageData.SetBufferSize(0);
        m_imageData.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), count);
        // Bytes that are no picture stay as they are and draw nothing.
        m_picture = DecodePicture(bytes);
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScImageMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // A zero extent is left out, which is also what a new object starts with.
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    const qint32 count = m_imageData.GetBufferSize();
    // The count is written even when it is 0, and the raw bytes follow it at once, in the order
    // ReadProperty expects.
    if (!Write<qint32>(device, kPropImageData, count))
        return false;
    if (count > 0 &&
        device->write(reinterpret_cast<const char*>(m_imageData.GetBuffer()), count) != qint64(count))
        return false;
    return CScObject::WriteProperties(device, context);
}
