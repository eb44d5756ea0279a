/*
 * Keeps a text written along a sloping baseline: edits its lines, turns and scales it with the
 * mouse, draws it and streams it. The text is one byte buffer of line records, built by
 * MakeLineList, parsed by ReadLines and rewritten record by record by RebuildLines when font or
 * colour changes. Width and height hold the baseline at 100 percent, so drawing, hit testing and
 * bounds multiply them by the size percent, and dragging divides by it again. TextFrame turns
 * baseline and line metrics into the polygon that both the bounds and the hit test use. The tool's
 * own object receives its words on mouse release and gives them up again after placing.
 */
#include "score/graphics/CScRotatedTextMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScLineMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/RichTextLine.h"

#include <QPolygon>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace {

constexpr int kRecordHeaderBytes = 8;
constexpr int kCursorDiagonalUp = 7;
constexpr int kCursorDiagonalDown = 8;
// A dragged baseline never gets a component of 0: a text on a baseline of no length would draw nothing and
// could not be grabbed again.
constexpr short kShortestComponent = 4;

// Both limits are symmetric, so -32768 never results and a clamped value can be negated within a
// short: 40000 becomes 32767 and -40000 becomes -32767.
short ClampComponent(int value)
{
    if (value > 32766)
        return 32767;
    if (value < -32766)
        return -32767;
    return static_cast<short>(value);
}

// Writes big-endian on every platform, matching the qFromBigEndian reads in ReadLines: 0x000C000C
// is stored as the bytes 00 0C 00 0C.
void AppendWord(QByteArray* bytes, quint32 value)
{
    char word[4];
    qToBigEndian(value, word);
    bytes->append(word, 4);
}

} // namespace

CScRotatedTextMsg::CScRotatedTextMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kRotatedText);
}

void CScRotatedTextMsg::SetWidth(short width)
{
    if (width == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScRotatedTextMsg::SetHeight(short height)
{
    if (height == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

void CScRotatedTextMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

// On false the old text stays and nothing is recorded, so a caller can offer a list without
// measuring it first.
bool CScRotatedTextMsg::SetTextBuffer(const CMMemBuffer& lines)
{
    // The stream keeps the count in 16 bits: a longer list would come back cut.
    if (lines.GetBufferSize() > kMaximumTextBytes)
        return false;
    ChangeMember<CMMemBuffer>(this, kPropText, m_text, lines);
    ResetCachedRect();
    return true;
}

// Each record is an 8-byte header, two 16-bit metrics and a 32-bit content size, followed by the
// content. No line count is stored: the list ends where the buffer ends. An empty string still
// yields a record, so blank lines keep their place and height.
CMMemBuffer CScRotatedTextMsg::MakeLineList(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        CMTextEditor editor;
        editor.InitEdit();
        if (!line.isEmpty())
            editor.InsertText(line);
        const CMMemBuffer content = RichTextLine::Save(editor);
        const quint32 quarter = static_cast<quint32>(RichTextLine::QuarterLineHeight(editor));
        // The quarter height fills both halves of the word. A quarter of 12 gives 12 * 65536 + 12
        // = 786444; ReadLines adds the halves to 24, and drawing doubles that to a full line
        // height of 48.
        AppendWord(&bytes, quarter << 16 | quarter);
        AppendWord(&bytes, static_cast<quint32>(content.GetBufferSize()));
        bytes.append(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize());
    }
    CMMemBuffer list;
    list.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return list;
}

bool CScRotatedTextMsg::SetLineTexts(const QStringList& lines)
{
    return SetTextBuffer(MakeLineList(lines));
}

// An empty buffer is a valid list of no lines. On a damaged record the result is false, but the
// lines before it remain in the output: DrawShape and TextFrame go on with those, while
// GetLineTexts and RebuildLines give up.
bool CScRotatedTextMsg::ReadLines(QVector<Line>* lines) const
{
    const unsigned char* bytes = m_text.GetBuffer();
    const int size = m_text.GetBufferSize();
    int at = 0;
    while (at < size) {
        if (size - at < kRecordHeaderBytes)
            return false;
        const qint16 first = qFromBigEndian<qint16>(bytes + at);
        const qint16 second = qFromBigEndian<qint16>(bytes + at + 2);
        const qint32 count = qFromBigEndian<qint32>(bytes + at + 4);
        at += kRecordHeaderBytes;
        // The count is compared with the bytes left rather than added to the position, because a
        // huge count read from a file could overflow that sum.
        if (count < 0 || count > size - at)
            return false;
        Line line;
        line.nMetricsSum = first + second;
        // The undivided word is kept beside the sum so that RebuildLines can write back both
        // halves unchanged. The position already stands past the header, hence the step back.
        line.nMetricsWord = qFromBigEndian<qint32>(bytes + at - kRecordHeaderBytes);
        line.content.SetBuffer(bytes + at, count);
        lines->append(line);
        at += count;
    }
    return true;
}

QStringList CScRotatedTextMsg::GetLineTexts() const
{
    QVector<Line> lines;
    QStringList texts;
    // A damaged list gives no texts at all rather than the first few, so a caller never takes part
    // of the text for the whole.
    if (!ReadLines(&lines))
        return texts;
    for (const Line& line : lines) {
        QString text;
        // A content that yields no text still adds an entry, which keeps the index of each string
        // equal to that of its record.
        RichTextLine::ReadText(line.content, &text);
        texts.append(text);
    }
    return texts;
}

// The first line speaks for the whole text. With no readable line the caller's property is reset
// to defaults, so no earlier values are left in it.
void CScRotatedTextMsg::GetTextProperty(CMTE_Property* property) const
{
    QVector<Line> lines;
    if (!property || !ReadLines(&lines) || lines.isEmpty()) {
        if (property)
            *property = CMTE_Property();
        return;
    }
    const CMMemBuffer& content = lines.first().content;
    CMTextEditor::GetDataProperty(
        QByteArray(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize()), property, nullptr);
}

namespace {
// Parses the whole list on each call, so a caller that needs several values does better to call
// GetTextProperty once.
CMTE_Property FirstLineProperty(const CScRotatedTextMsg& text)
{
    CMTE_Property property;
    text.GetTextProperty(&property);
    return property;
}
} // namespace

int CScRotatedTextMsg::GetLineAdjust() const
{
    return FirstLineProperty(*this).GetLineAdjust();
}

int CScRotatedTextMsg::GetHSpace() const
{
    return FirstLineProperty(*this).GetHSpace();
}

int CScRotatedTextMsg::GetVSpaceValue() const
{
    return FirstLineProperty(*this).GetVSpaceValue();
}

bool CScRotatedTextMsg::GetVSpaceMode() const
{
    return FirstLineProperty(*this).GetVSpaceMode();
}

// Assigns the member directly, so no change is recorded. Even an empty line takes a record header,
// so the buffer is no longer empty afterwards and a second call does nothing.
void CScRotatedTextMsg::EnsureOneLine()
{
    if (m_text.GetBufferSize() == 0)
        m_text = MakeLineList({QString()});
}

// The snap works on int pointers, so the short members go through local copies and come back
// through the setters, which also drop the cached rectangle.
void CScRotatedTextMsg::ConstrainExtent()
{
    int w = m_nWidth;
    int h = m_nHeight;
    CScLineMsg::SnapToAngle(&w, &h);
    SetWidth(static_cast<short>(w));
    SetHeight(static_cast<short>(h));
}

int CScRotatedTextMsg::SetAttribute(int code, int value, void* data)
{
    // The font and spacing codes and the colour take their argument only through the data pointer:
    // with null they change nothing and still return 0. Unlike the font codes, the colour also
    // applies inside a user symbol.
    switch (code) {
    case MakeActionCode("FtNm"):
    case MakeActionCode("FtSt"):
    case MakeActionCode("FtSz"):
    case MakeActionCode("HSpc"):
    case MakeActionCode("VSpc"):
        // Inside a user symbol the text keeps the look it was grouped with.
        if (data && !(GetSuperObject() && GetSuperObject()->IsKindOf(ScKind::kCustomSymbol)))
            ApplyFontCommand(code, data);
        return 0;
    case MakeActionCode("SetC"):
        if (data)
            ApplyColor(*static_cast<const CMColorRef*>(data));
        return 0;
    case MakeActionCode("SymZ"): {
        const int percent = data ? *static_cast<const int*>(data) : value;
        // One call before and one after the change, so that both the area the text leaves and the
        // area it then takes are repainted.
        Invalidate();
        SetSizePercent(static_cast<short>(percent));
        Invalidate();
        return 0;
    }
    default:
        return CScBaseGraphicMsg::SetAttribute(code, value, data);
    }
}

void CScRotatedTextMsg::CompleteAction(int code, void* data)
{
    // The data pointer is treated as an object only under this code, since its type depends on the
    // code. An object of another class gives null and falls through to the base class.
    auto* edited = code == MakeActionCode("MOFS") ? qobject_cast<CScRotatedTextMsg*>(static_cast<CScObject*>(data))
                                                  : nullptr;
    if (!edited) {
        CScBaseGraphicMsg::CompleteAction(code, data);
        return;
    }
    Invalidate();
    SetTextBuffer(edited->GetTextBuffer());
    Invalidate();
}

// Applies the change to every line and stores the new list with a single SetTextBuffer, so a
// command over many lines is one change. When the callback returns false, the line keeps its old
// content, though the metrics word is written as the callback left it. The result is false for a
// damaged list or one grown past the limit, and the text then stays as it was.
bool CScRotatedTextMsg::RebuildLines(const std::function<bool(CMTextEditor*, int*)>& change)
{
    QVector<Line> lines;
    if (!ReadLines(&lines))
        return false;
    QByteArray bytes;
    for (const Line& line : lines) {
        CMTextEditor editor;
        editor.InitEdit();
        CMMemBuffer content = line.content;
        int metrics = line.nMetricsWord;
        // A content the editor does not load is kept as it is.
        if (RichTextLine::Load(&editor, line.content) && change(&editor, &metrics))
            content = RichTextLine::Save(editor);
        AppendWord(&bytes, static_cast<quint32>(metrics));
        AppendWord(&bytes, static_cast<quint32>(content.GetBufferSize()));
        bytes.append(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize());
    }
    CMMemBuffer list;
    list.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    Invalidate();
    const bool kept = SetTextBuffer(list);
    Invalidate();
    return kept;
}

// The code decides what the data pointer must point to: a string for the font name, a byte for the
// style, an int for size and horizontal spacing, a record for vertical spacing.
void CScRotatedTextMsg::ApplyFontCommand(int code, void* data)
{
    ResetCachedRect();
    RebuildLines([code, data](CMTextEditor* editor, int* metrics) {
        bool measured = false;
        switch (code) {
        case MakeActionCode("FtNm"):
            editor->SetFontName(*static_cast<const CMString*>(data));
            break;
        // The mask clears the bit of value 4 and leaves the others: a style of 7 is applied as 3.
        case MakeActionCode("FtSt"):
            // The underline bit is not a text's own style here.
            editor->SetFontStyle(*static_cast<const unsigned char*>(data) & 0xFB);
            break;
        case MakeActionCode("FtSz"):
            editor->SetFontSize(std::min(*static_cast<const int*>(data), kMaximumFontSize));
            measured = true;
            break;
        case MakeActionCode("HSpc"):
            editor->SetHSpace(*static_cast<const int*>(data));
            break;
        // Vertical spacing arrives here. Its record holds a 32-bit mode at offset 0 and a double
        // at offset 8, copied out with memcpy so that the record needs no double alignment. The
        // fraction is cut: 14.8 becomes 14.
        default: {
            const auto* record = static_cast<const unsigned char*>(data);
            double spacing = 0.0;
            std::memcpy(&spacing, record + 8, sizeof spacing);
            editor->SetVSpaceMode(*reinterpret_cast<const qint32*>(record) != 0);
            editor->SetVSpaceValue(static_cast<int>(spacing));
            measured = true;
            break;
        }
        }
        // Multiplying by 65537 puts the quarter height into both halves of the word, as the shift
        // in MakeLineList does: 12 * 65537 = 786444. Without this the lines would keep stacking at
        // their old distance.
        if (measured) {
            const int quarter = RichTextLine::QuarterLineHeight(*editor);
            *metrics = quarter * 65537;
        }
        return true;
    });
}

void CScRotatedTextMsg::ApplyColor(const CMColorRef& color)
{
    Invalidate();
    SetColor(color, true);
    // Read back after SetColor, so the lines receive the colour the symbol really holds. The
    // lambda keeps its own copy.
    const CMColorRef own = GetColor();
    RebuildLines([own](CMTextEditor* editor, int*) {
        editor->SetColor(own);
        return true;
    });
}

// Only the percentage changes; baseline and line metrics stay at their unscaled values. The
// division cuts fractions, so 75 scaled by 50 gives 37, and scaling back by 200 gives 74.
void CScRotatedTextMsg::ScaleBy(int percent)
{
    SetSizePercent(static_cast<short>(m_nSizePercent * percent / 100));
}

short CScRotatedTextMsg::HitHandle(CMPoint point, int tolerance)
{
    // The ends are grabbed only where they are shown, on a text selected alone: elsewhere a press at the
    // start of the words moves the text instead of turning its baseline.
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!IsSelected() || !select || select->IsMultiSelected() ||
        !ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        return -1;
    // The point is compared in drawn units: a width of 200 at 50 percent puts the end handle at
    // 100. The end is tested before the start, so it wins on a baseline so short that both are
    // within reach.
    const int endX = m_nWidth * m_nSizePercent / 100;
    const int endY = m_nHeight * m_nSizePercent / 100;
    if (std::abs(point.x() - endX) <= tolerance && std::abs(point.y() - endY) <= tolerance)
        return 2;
    if (std::abs(point.x()) <= tolerance && std::abs(point.y()) <= tolerance)
        return 1;
    return -1;
}

int CScRotatedTextMsg::CursorForPart(short part)
{
    // Parts 1 and 2, the start and the end, share a cursor because both lie on the same diagonal.
    if (part != 1 && part != 2)
        return CScBaseGraphicMsg::CursorForPart(part);
    // Up and right, or down and left: the diagonal from bottom-left to top-right.
    const bool rising = (m_nHeight <= 0 && m_nWidth > 0) || (m_nHeight > 0 && m_nWidth <= 0);
    return rising ? kCursorDiagonalUp : kCursorDiagonalDown;
}

void CScRotatedTextMsg::SetDraggedBaseline(int drawnX, int drawnY)
{
    // The handles stand at the baseline scaled by the size percent, so the pointer's distance from the start
    // is scaled back.
    const int percent = m_nSizePercent > 0 ? m_nSizePercent : 100;
    // Multiplying before dividing keeps precision: 90 drawn units at 150 percent store 60, which
    // is drawn at 90 again. The clamp comes last because a small percentage enlarges the value:
    // 5000 at 10 percent would be 50000.
    SetWidth(ClampComponent(drawnX * 100 / percent));
    SetHeight(ClampComponent(drawnY * 100 / percent));
    if (IsProportionalDrag())
        ConstrainExtent();
    // Checked after the snap, so a component that the snap brings to 0 is caught too. A level drag
    // therefore ends with a height of 4.
    if (m_nWidth == 0)
        SetWidth(kShortestComponent);
    if (m_nHeight == 0)
        SetHeight(kShortestComponent);
}

void CScRotatedTextMsg::DragEndHandle(CMPoint origin, CMPoint p)
{
    SetDraggedBaseline(p.x() - origin.x(), p.y() - origin.y());
}

void CScRotatedTextMsg::DragOtherHandle(short part, CMPoint inOwner, CMPoint)
{
    if (part != 1)
        return;
    // The start follows the pointer and the end stays where it is; the direction of writing is kept.
    const CMPoint origin = GetPositionOnPages(this);
    // The end must be worked out before SetOffsetPoint moves the origin. With the origin at 100
    // and a width of 200 at 50 percent the end is at 200; moving the start to 140 leaves 60 drawn
    // units, stored as a width of 120.
    const CMPoint end(origin.x() + m_nWidth * m_nSizePercent / 100,
                      origin.y() + m_nHeight * m_nSizePercent / 100);
    SetOffsetPoint(inOwner);
    // Read again after the move because inOwner is relative to the owner, while the end was taken
    // in page positions; the two cannot be subtracted directly.
    const CMPoint start = GetPositionOnPages(this);
    SetDraggedBaseline(end.x() - start.x(), end.y() - start.y());
}

bool CScRotatedTextMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // Words are asked for only while this very object is the one being inserted and its drag has
    // begun; any other release is left to the base class.
    if (!score || !score->IsEditStatus() || score->GetEdit()->GetEditObject() != this || !IsEditStarted())
        return CScBaseGraphicMsg::MouseUp(dc, point, modifiers);
    // The words of the text the tool places are asked for first; a cancel, or words too many for the text,
    // place nothing. No words give one empty line.
    QStringList words;
    CMMemBuffer lines;
    bool place = ScEditorHost::Get()->AskRotatedTextLines(&words);
    if (place) {
        lines = MakeLineList(words.isEmpty() ? QStringList{QString()} : words);
        // Checked before the base class handles the release, so a text too long is never placed.
        place = lines.GetBufferSize() <= kMaximumTextBytes;
    }
    if (!place) {
        // The base class does not see this release, so the insertion is ended and the prototype
        // reset here.
        SetEditStarted(false);
        ResetPrototype();
        ResetCachedRect();
        // The rubber baseline goes.
        if (CScObject* page = GetSuperObjectOfKind(ScKind::kPage))
            page->Invalidate();
        return true;
    }
    // Set before the base call, since CopyData takes the text from this member. The direct
    // assignment leaves no recorded change for the prototype.
    m_text = lines;
    const bool placed = CScBaseGraphicMsg::MouseUp(dc, point, modifiers);
    // The prototype asks again for the next text.
    m_text = CMMemBuffer();
    return placed;
}

bool CScRotatedTextMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // The MouseDown call stands last in the condition because it acts on the object: it must not
    // run without a score or during an insertion.
    if (!score || score->IsEditStatus() || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    CScSelect* select = score->GetSelect();
    // Reduces a multiple selection to this text, which HitHandle requires before either end can be
    // grabbed.
    if (select && select->IsMultiSelected()) {
        select->ClearSelection(true);
        select->SelectObject(this, modifiers, true);
    }
    return true;
}

bool CScRotatedTextMsg::PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage)
{
    auto* sheet = qobject_cast<CScPage*>(page);
    CMPoint local;
    // ContainerAt also fills in the position within the container. A click that finds none returns
    // before the prototype has been touched.
    CScObject* container = sheet ? ContainerAt(sheet, onPage, &local) : nullptr;
    if (!container)
        return false;
    EnsureOneLine();
    // A click gives no direction, so the baseline runs level to the right. The height may be 0
    // here, since the width alone gives the baseline its length.
    SetWidth(kClickedWidth);
    SetHeight(0);
    CreatePlacedCopy(score, container, local);
    return true;
}

void CScRotatedTextMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const int w = m_nWidth * m_nSizePercent / 100;
    const int h = m_nHeight * m_nSizePercent / 100;
    // Squared as double because a size above 100 percent can push the sum past the int range. At
    // length 0 the lines are skipped, which also avoids dividing by it.
    const double length = std::sqrt(double(w) * w + double(h) * h);
    if (length > 0.0) {
        QVector<Line> lines;
        ReadLines(&lines);
        const bool selected = score && IsSelected() && !dc->IsPrinting();
        const CMColorRef hidden = gColorHidden;
        // Selection colour wins over the hidden grey, and is not used when printing. Null means
        // neither applies, and the lines take the symbol's own colour.
        const CMColorRef* override = selected ? &gColorSelection : (!IsVisible() ? &hidden : nullptr);
        const CMColorRef own = GetColor();
        // The lines stack on the right-hand side of the direction of writing.
        int sum = 0;
        for (const Line& line : lines) {
            // The offset follows (-h, w) / length, the unit vector across the baseline. With a sum
            // of 24 at 100 percent, a baseline of (100, 0) starts the line at (0, 48), below; one
            // of (0, 100) starts it at (-48, 0).
            const int scaled = sum * m_nSizePercent / 100;
            const CMPoint start(static_cast<int>(-2.0 * scaled * h / length), static_cast<int>(2.0 * scaled * w / length));
            RichTextLine::Draw(dc, line.content, start, start + CMPoint(w, h), static_cast<int>(length),
                               dc->GetZoom() * m_nSizePercent / 100, override ? override : &own);
            // Added after drawing, so the first line starts on the baseline itself and each later
            // one is pushed by those before it.
            sum += line.nMetricsSum;
        }
        if (IsDrawnWithHandles(dc, score)) {
            CMDCState state(dc);
            const bool antialiased = dc->SetAntialiasing(false);
            CMPen pen(0, 0, gColorSelection);
            dc->SelectPen(&pen);
            dc->MoveTo(0, 0);
            dc->LineTo(w, h);
            dc->SetAntialiasing(antialiased);
        }
    }
    const CMPoint ends[] = {{0, 0}, {w, h}};
    DrawHandles(dc, score, ends, 2);
    SetCachedRect(GetBoundRect());
}

QPolygon CScRotatedTextMsg::TextFrame() const
{
    const int w = m_nWidth * m_nSizePercent / 100;
    const int h = m_nHeight * m_nSizePercent / 100;
    const double length = std::sqrt(double(w) * w + double(h) * h);
    // An empty polygon stands for a baseline without direction; UnitedWithFrame and HitPart both
    // test for it.
    if (length <= 0.0)
        return QPolygon();
    QVector<Line> lines;
    ReadLines(&lines);
    int sum = 0;
    for (const Line& line : lines)
        sum += line.nMetricsSum;
    // The lines are laid out from the baseline towards the right-hand side of the direction of writing, each
    // one twice its metrics sum below the one before; a text of no lines keeps a thin band along its
    // baseline.
    const double depth = std::max(std::abs(2 * sum) * m_nSizePercent / 100, 1);
    const double acrossX = -depth * h / length;
    const double acrossY = depth * w / length;
    QPolygon frame;
    // The corners go round the frame in order, so its sides do not cross. Baseline (100, 0) with
    // depth 96 gives (0, 0), (100, 0), (100, 96), (0, 96).
    frame << QPoint(0, 0) << QPoint(w, h)
          << QPoint(static_cast<int>(w + acrossX), static_cast<int>(h + acrossY))
          << QPoint(static_cast<int>(acrossX), static_cast<int>(acrossY));
    return frame;
}

namespace {

// The rectangle joined with the box of a text's frame of lines, when it has one.
CMRect UnitedWithFrame(CMRect rect, const QPolygon& frame)
{
    if (!frame.isEmpty()) {
        const QRect box = frame.boundingRect();
        CMRect lines;
        // For a polygon's bounding box, right() and bottom() are the largest coordinates
        // themselves, so nothing is added to them.
        lines.SetRect(box.left(), box.top(), box.right(), box.bottom());
        rect.UnionRect(&rect, &lines, false);
    }
    return rect;
}

} // namespace

CMRect CScRotatedTextMsg::GetBoundRect()
{
    // The handle box, and the frame of the lines around it.
    CMRect rect;
    rect.SetRect(0, 0, m_nWidth * m_nSizePercent / 100, m_nHeight * m_nSizePercent / 100);
    // Must come before the inflation: on a baseline running left or up, the swapped edges would
    // move towards each other instead of apart.
    rect.NormalizeRect();
    const int margin = GetHandleMargin();
    rect.InflateRect(margin, margin);
    return UnitedWithFrame(rect, TextFrame());
}

CMRect CScRotatedTextMsg::AlignmentRect()
{
    // The baseline at the size percent, without the handles' margin, and the frame of the lines.
    CMRect rect;
    rect.SetRect(0, 0, m_nWidth * m_nSizePercent / 100, m_nHeight * m_nSizePercent / 100);
    rect.NormalizeRect();
    return UnitedWithFrame(rect, TextFrame());
}

short CScRotatedTextMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    // Handles are tried first because both ends of the baseline are also corners of the frame,
    // where a press would otherwise count as one on the body, part 0.
    const short handle = HitHandle(CMPoint(point->x(), point->y()), HandleTolerance(dc));
    if (handle > 0)
        return handle;
    // The whole frame of the lines takes the press, the space between the words too; nothing beside it.
    const QPolygon frame = TextFrame();
    return !frame.isEmpty() && frame.containsPoint(*point, Qt::OddEvenFill) ? 0 : -1;
}

void CScRotatedTextMsg::CopyData(CScObject* other)
{
    // The members are assigned without recording, and a source of another class leaves them
    // unchanged.
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScRotatedTextMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nSizePercent = source->m_nSizePercent;
        m_text = source->m_text;
    }
}

void CScRotatedTextMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropText:
        m_text = *static_cast<const CMMemBuffer*>(value);
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
    }
}

bool CScRotatedTextMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    // The records inside are not checked while loading; ReadLines does that each time the text is
    // used.
    case kPropText:
        return m_text.Read(device);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScRotatedTextMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_nWidth != 0 && !Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    // Never a count that wraps: such a list is not kept in the first place.
    if (m_text.GetBufferSize() > kMaximumTextBytes)
        return false;
    // The text is written even when empty, unlike the other fields, which are left out at their
    // defaults of 0, 0 and 100.
    if (!device->putChar(static_cast<char>(kPropText)) || !m_text.Write(device))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    return CScObject::WriteProperties(device, context);
}
