/*
 * Places, draws, hit-tests and streams one header or footer text. The calls that take a CScPage
 * turn it into an index and a PageFrame and hand these to the overload that does the work.
 * DrawOnPage expands the field codes, asks GetAnchor for position and alignment, and caches a box
 * measured from that anchor; HitTestOnPage adds the anchor of its own page to that box, so it
 * depends on an earlier drawing. Settings change through ChangeMember or ChangeObject under a
 * property id, and SetProperty stores a value under the same ids.
 */
#include "score/headers/CScHeaderFooter.h"

#include <QFontMetrics>

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFontSize.h"
#include "foundation/util/LocalTime.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"

#include <QDateTime>
#include <QIODevice>
#include <QPoint>

#include <algorithm>

namespace {

// The encoding kind of counted strings inside the stream (3: 8-bit bytes); 16-bit units without a context.
int StringKindOf(void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nHeaderBytes[1] : 0;
}

template <typename T> bool WriteTagged(QIODevice* device, int tag, T value)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<T>(device, value);
}

// The scale, in percent, that a text takes for a music scale in percent (see ScaleFontSize).
int TextScaleFor(int musicScale)
{
    constexpr int kRaisedUpTo = 50;    // up to here the text shrinks by half as much as the music
    constexpr int kSmallestScale = 75; // no text shrinks below this otherwise
    // 40 gives 60, 50 and 60 give 75, 80 stays 80 and 120 is cut to 100. The first two branches
    // meet at 75, which keeps the result from jumping at 50.
    if (musicScale <= kRaisedUpTo)
        return musicScale * 3 / 2;
    if (musicScale <= kSmallestScale)
        return kSmallestScale;
    return std::min(musicScale, 100);
}

} // namespace

CScHeaderFooter::CScHeaderFooter(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kHeaderFooter);
}

CScHeaderFooter::~CScHeaderFooter() = default;

void CScHeaderFooter::SetFont(const QFont& font)
{
    // The old font must be handed over before m_font changes; in the other order both arguments
    // would be the new font.
    ChangeObject<QFont>(this, kPropFont, m_font.GetFont(), font);
    m_font.SetFont(font);
}

void CScHeaderFooter::SetAlign(unsigned char align)
{
    ChangeMember<unsigned char>(this, kPropAlign, m_nAlign, align);
}

void CScHeaderFooter::SetFlipOddEven(unsigned char flip)
{
    ChangeMember<unsigned char>(this, kPropFlipOddEven, m_nFlipOddEven, flip);
}

void CScHeaderFooter::SetTitlePageCount(unsigned short count)
{
    ChangeMember<unsigned short>(this, kPropTitlePageCount, m_nTitlePageCount, count);
}

void CScHeaderFooter::SetStartPageNo(unsigned short number)
{
    ChangeMember<unsigned short>(this, kPropStartPageNo, m_nStartPageNo, number);
}

void CScHeaderFooter::SetFontSize(unsigned short size)
{
    ChangeMember<unsigned short>(this, kPropFontSize, m_nFontSize, size);
}

void CScHeaderFooter::SetText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropText, m_text, text);
}

// Goes through the setters so that the settings are recorded. The identity stays, so a header
// given a footer's settings still stands at the top.
void CScHeaderFooter::AssignFrom(CScHeaderFooter* other)
{
    if (!other || other == this)
        return;
    SetFont(other->GetFontText());
    SetAlign(other->m_nAlign);
    SetFlipOddEven(other->m_nFlipOddEven);
    SetTitlePageCount(other->m_nTitlePageCount);
    SetStartPageNo(other->m_nStartPageNo);
    SetText(other->m_text);
    SetFontSize(other->m_nFontSize);
    CopyBaseData(other);
}

void CScHeaderFooter::ScaleFontSize(int size, int reference)
{
    if (reference == 0)
        return;
    // The product is taken in 64 bits because size * 100 can overflow an int. Size 4 against
    // reference 10 is 40 percent, which TextScaleFor raises to 60, and a 12 point font becomes 7.
    const int scale = TextScaleFor(static_cast<int>(static_cast<long long>(size) * 100 / reference));
    QFont font = m_font.GetFont();
    // A font kept in pixels scales its pixel size; a font kept in points (the default) its point size.
    if (font.pointSize() > 0)
        font.setPointSize(std::max(1, font.pointSize() * scale / 100));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * scale / 100));
    SetFont(font);
}

bool CScHeaderFooter::IsShownOnPage(int pageIndex) const
{
    // The count promotes to int, so the index -1 of a page outside the score stays below it even
    // when there are no title pages.
    return !m_text.IsEmpty() && pageIndex >= m_nTitlePageCount;
}

int CScHeaderFooter::GetPageNumber(int pageIndex) const
{
    // With 2 title pages and start number 5, index 2 shows 5 and index 3 shows 6. Title pages
    // would get numbers below the start; ExpandText returns before it asks for them.
    return pageIndex + m_nStartPageNo - m_nTitlePageCount;
}

CMString CScHeaderFooter::ExpandText(int pageIndex, const QDateTime& now) const
{
    if (!IsShownOnPage(pageIndex))
        return CMString();
    return ExpandFields(m_text, GetPageNumber(pageIndex), now);
}

int CScHeaderFooter::GetBottomOnPage(int pageIndex, const PageFrame& page) const
{
    if (IsFooter() || !IsShownOnPage(pageIndex))
        return 0;
    QFont font = m_font.GetFont();
    font.setPixelSize(std::max(1, static_cast<int>(m_nFontSize)));
    // Starts at the same y that GetAnchor gives a header: a top margin of 100 and a font height of
    // 15 make 100 + 8 + 60 = 168.
    return page.nTopMargin + kMarginInset + 4 * QFontMetrics(font).height();
}

CMString CScHeaderFooter::ExpandFields(const CMString& text, int pageNumber, const QDateTime& now)
{
    CMString number;
    number.Format("%d", pageNumber);
    const QDate date = now.date();
    const QTime time = now.time();
    CMString dateText;
    dateText.Format("%d/%d/%d", date.year(), date.month(), date.day());
    CMString timeText;
    timeText.Format("%02d:%02d", time.hour(), time.minute());

    // The inserted texts hold no # and no letters, so a later replacement cannot touch what an
    // earlier one put in.
    CMString expanded = text;
    expanded.Replace(CMString("#P"), number);
    expanded.Replace(CMString("#p"), number);
    expanded.Replace(CMString("#T"), timeText);
    expanded.Replace(CMString("#t"), timeText);
    expanded.Replace(CMString("#D"), dateText);
    expanded.Replace(CMString("#d"), dateText);
    return expanded;
}

CScHeaderFooter::PageFrame CScHeaderFooter::GetPageFrame(CScPage* page)
{
    PageFrame frame;
    if (!page)
        return frame;
    frame.nWidth = page->GetWidth();
    frame.nHeight = page->GetHeight();
    frame.nLeftMargin = page->GetLeftMargin();
    frame.nRightMargin = page->GetRightMargin();
    frame.nTopMargin = page->GetTopMargin();
    frame.nBottomMargin = page->GetBottomMargin();
    return frame;
}

int CScHeaderFooter::GetPageIndex(CScPage* page)
{
    CScScore* score = GetScore();
    if (!page || !score)
        return -1;
    return score->GetPageList()->GetSubObjectIndex(page);
}

CMPoint CScHeaderFooter::GetAnchor(int pageIndex, CScPage* page, short* alignFlags)
{
    return GetAnchor(pageIndex, GetPageFrame(page), alignFlags);
}

void CScHeaderFooter::DrawOnPage(CMDC* dc, CScPage* page)
{
    DrawOnPage(dc, GetPageIndex(page), GetPageFrame(page), CurrentLocalDateTime());
}

int CScHeaderFooter::HitTestOnPage(CMDC* dc, QPoint* point, CScPage* page)
{
    return HitTestOnPage(dc, point, GetPageIndex(page), GetPageFrame(page));
}

bool CScHeaderFooter::OnDoubleClick(CMDC* dc, QPoint* point, CScPage* page)
{
    return OnDoubleClick(dc, point, GetPageIndex(page), GetPageFrame(page));
}

CMPoint CScHeaderFooter::GetAnchor(int pageIndex, const PageFrame& page, short* alignFlags) const
{
    int y = 0;
    int vertical = 0;
    if (IsFooter()) {
        // A page 1000 high with a bottom margin of 50 puts the baseline at 1000 - 50 - 8 = 942.
        y = page.nHeight - page.nBottomMargin - kMarginInset;
        vertical = CMDC::kAlignBaseline;
    } else {
        y = page.nTopMargin + kMarginInset;
        vertical = CMDC::kAlignTop;
    }
    // On odd pages of a book opened flat, the outer edge is the left one.
    const bool flipped = m_nFlipOddEven != 0 && pageIndex % 2 == 1;
    int x = 0;
    int horizontal = 0;
    const int left = page.nLeftMargin;
    const int right = page.nWidth - page.nRightMargin;
    // Index 1, the second page, is the first that flips. Position and alignment swap together, so
    // the text still runs inwards from its margin; centred text is not affected.
    switch (m_nAlign) {
    case kAlignLeft:
        x = flipped ? right : left;
        horizontal = flipped ? CMDC::kAlignRight : CMDC::kAlignLeft;
        break;
    case kAlignCenter:
        // Centres between the margins, not on the sheet: width 2000 with margins 100 and 300 gives
        // 100 + 1600 / 2 = 900.
        x = page.nLeftMargin + (page.nWidth - page.nLeftMargin - page.nRightMargin) / 2;
        horizontal = CMDC::kAlignCenter;
        break;
    case kAlignRight:
        x = flipped ? left : right;
        horizontal = flipped ? CMDC::kAlignLeft : CMDC::kAlignRight;
        break;
    // An unknown alignment leaves x at 0 and passes the vertical flag alone.
    default:
        break;
    }
    if (alignFlags)
        *alignFlags = static_cast<short>(vertical | horizontal);
    return CMPoint(x, y);
}

void CScHeaderFooter::DrawOnPage(CMDC* dc, int pageIndex, const PageFrame& page, const QDateTime& now)
{
    if (!dc || !IsShownOnPage(pageIndex))
        return;
    const CMString text = ExpandText(pageIndex, now);
    short alignFlags = 0;
    const CMPoint anchor = GetAnchor(pageIndex, page, &alignFlags);

    const CMColorRef oldColor = dc->SetTextColor(GetColor());
    QFont font = m_font.GetFont();
    // The zoom is in percent: size 12 at 50 percent gives 6 pixels. The cast truncates, and the
    // floor of 1 below keeps a tiny zoom from asking QFont for 0 pixels.
    const int pixelSize = static_cast<int>(m_nFontSize * (static_cast<float>(dc->GetZoom()) / 100.0f));
    font.setPixelSize(std::max(1, pixelSize));
    // Copied by value, so that the font put back below does not depend on the pointer SelectFont
    // returned.
    const QFont oldFont = *dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(alignFlags);

    const CMFontSize extent = dc->TextOut(anchor.x(), anchor.y(), text);
    CMRect box;
    // Top or baseline alignment decides where y 0 lies: ascent 10 and descent 3 give -10 to 3 for
    // a footer and 0 to 13 for a header. The left edge is 0 for every alignment; HitTestOnPage
    // does the sideways shift.
    if (IsFooter())
        box.SetRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
    else
        box.SetRect(0, 0, extent.GetWidth(), extent.GetAscent() + extent.GetDescent());
    SetCachedRect(box);

    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
    dc->SetTextColor(oldColor);
}

int CScHeaderFooter::HitTestOnPage(CMDC*, QPoint* point, int pageIndex, const PageFrame& page)
{
    if (!point || pageIndex < 0 || pageIndex < m_nTitlePageCount)
        return -1;
    short alignFlags = 0;
    const CMPoint anchor = GetAnchor(pageIndex, page, &alignFlags);
    const CMRect cached = GetCachedRect();
    const int width = cached.right() - cached.left();
    // Anchor 900 and width 100 give 900 to 1000 for left, 800 to 900 for right and 850 to 950 for
    // centred text.
    int left = anchor.x();
    int right = anchor.x() + width;
    if (alignFlags & CMDC::kAlignRight) {
        left = anchor.x() - width;
        right = anchor.x();
    } else if (alignFlags & CMDC::kAlignCenter) {
        left = anchor.x() - width / 2;
        right = anchor.x() + width / 2;
    }
    CMRect area;
    area.SetRect(left, cached.top() + anchor.y(), right, cached.bottom() + anchor.y());
    return area.PtInRect(CMPoint(point->x(), point->y())) ? 0 : -1;
}

bool CScHeaderFooter::OnDoubleClick(CMDC* dc, QPoint* point, int pageIndex, const PageFrame& page)
{
    // A hit is 0 and a miss is -1, so the result cannot be used as a truth value.
    if (HitTestOnPage(dc, point, pageIndex, page) != 0)
        return false;
    ScHeaderFooterHost* host = ScHeaderFooterHost::Get();
    CScScore* score = GetScore();
    if (!score)
        return false;
    if (host->EditHeaderFooter(score, m_nIdentity))
        host->RedrawScoreWithLayout(score);
    return false;
}

// The value is untyped: for each id handled here it must point to the type that the setter for
// that id hands to ChangeMember or ChangeObject. Members are written directly, as going through
// the setters would record another change.
void CScHeaderFooter::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropFont:
        m_font.SetFont(*static_cast<const QFont*>(value));
        return;
    case kPropAlign:
        m_nAlign = *static_cast<const unsigned char*>(value);
        return;
    case kPropFlipOddEven:
        m_nFlipOddEven = *static_cast<const unsigned char*>(value);
        return;
    case kPropTitlePageCount:
        m_nTitlePageCount = *static_cast<const unsigned short*>(value);
        return;
    case kPropStartPageNo:
        m_nStartPageNo = *static_cast<const unsigned short*>(value);
        return;
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        return;
    case kPropFontSize:
        m_nFontSize = *static_cast<const unsigned short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

// Tags absent from the stream leave their members alone, so the object must still hold its
// defaults when reading starts. The number widths must match those in WriteProperties.
bool CScHeaderFooter::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropFont:
        return m_font.Read(device, StringKindOf(context));
    case kPropAlign:
        return ScStreamReadValue<quint8>(device, &m_nAlign);
    case kPropFlipOddEven:
        return ScStreamReadValue<quint8>(device, &m_nFlipOddEven);
    case kPropTitlePageCount:
        return ScStreamReadValue<quint16>(device, &m_nTitlePageCount);
    case kPropStartPageNo:
        return ScStreamReadValue<quint16>(device, &m_nStartPageNo);
    case kPropText:
        return m_text.Read(device, StringKindOf(context));
    case kPropIdentity:
        return ScStreamReadValue<quint8>(device, &m_nIdentity);
    case kPropFontSize:
        return ScStreamReadValue<quint16>(device, &m_nFontSize);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// Settings equal to their initial value are left out, so changing such a default would change what
// existing streams mean; font, identity and font size are written regardless. The first failed
// write returns false and leaves the earlier properties in the device.
bool CScHeaderFooter::WriteProperties(QIODevice* device, void* context)
{
    if (!device->putChar(static_cast<char>(kPropFont)) || !m_font.Write(device))
        return false;
    if (m_nAlign != kAlignLeft && !WriteTagged<quint8>(device, kPropAlign, m_nAlign))
        return false;
    if (m_nFlipOddEven != 0 && !WriteTagged<quint8>(device, kPropFlipOddEven, m_nFlipOddEven))
        return false;
    if (m_nTitlePageCount != 0 && !WriteTagged<quint16>(device, kPropTitlePageCount, m_nTitlePageCount))
        return false;
    if (m_nStartPageNo != 1 && !WriteTagged<quint16>(device, kPropStartPageNo, m_nStartPageNo))
        return false;
    if (m_text.GetLength() > 0 && (!device->putChar(static_cast<char>(kPropText)) || !m_text.Write(device)))
        return false;
    if (!WriteTagged<quint8>(device, kPropIdentity, m_nIdentity) ||
        !WriteTagged<quint16>(device, kPropFontSize, m_nFontSize))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScHeaderFooter::SetMouseCursor(CMDC*, QPoint*, int)
{
    return false;
}

// One text appears on many pages, so the whole score is invalidated. The comparison prevents
// endless recursion should GetScore return this very object.
void CScHeaderFooter::Invalidate()
{
    CScScore* score = GetScore();
    if (score && score != static_cast<CScObject*>(this))
        score->Invalidate();
}
