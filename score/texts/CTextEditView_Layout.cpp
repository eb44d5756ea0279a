// Line breaking, line heights and the geometry of positions within lines, all in logical units.

#include "score/texts/CTextEditView.h"

#include "foundation/draw/CMDC.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// Added to the running x behind a paragraph end, so the next unit fails the width test in a frame
// no wider than this.
constexpr int kParagraphEndAdvance = 20000;

} // namespace

// Closing brackets and punctuation, half-width and full-width, that may not begin a wrapped line;
// LayoutText lets them hang at the end of the line before.
bool CTextEditView::IsNoLineStartChar(ushort code)
{
    switch (code) {
    case 0x21: case 0xFF01: case 0x25: case 0xFF05: case 0x2C: case 0xFF0C: case 0x2E: case 0xFF0E:
    case 0x29: case 0xFF09: case 0x5D: case 0x300B: case 0x7D: case 0xFF5D: case 0x3011:
        return true;
    default:
        return false;
    }
}

bool CTextEditView::IsWordBreakChar(ushort code)
{
    if (code < 256) {
        static const char kBreaks[] = "(){}[]\" !.?,;:%\r\n";
        // The searched length leaves out the literal's terminating zero, and a zero code is no
        // break either.
        return code != 0 && std::find(kBreaks, kBreaks + sizeof(kBreaks) - 1, static_cast<char>(code)) !=
                                kBreaks + sizeof(kBreaks) - 1;
    }
    static const ushort kWide[] = {0xFF0E, 0xFF0C, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF09, 0x3015, 0x3009,
                                   0x300B, 0x300D, 0x300F, 0x3011, 0x3002, 0xFF1A, 0xFF1B, 0xFF01,
                                   0x2019, 0x201D, 0xFF05, 0x2018, 0x201C, 0xFF08, 0x3014, 0xFF5B,
                                   0x3008, 0x300A, 0x300C, 0x3010, 0x300E, 0xFF3B, 0x3000};
    return std::find(std::begin(kWide), std::end(kWide), code) != std::end(kWide);
}

// False outside the text, so callers may ask about position - 1 or one past the end. 0x3000 is the
// ideographic space.
bool CTextEditView::IsSpaceAt(int position) const
{
    const ushort code = GetCharAt(position).unicode();
    return position >= 0 && position < GetUnitCount() && (code == 0x20 || code == 0x3000);
}

// A fixed device rectangle takes precedence over the widget's, and only its size is used.
CMRect CTextEditView::GetClientRect() const
{
    if (!m_fixedDeviceRect.IsRectEmpty())
        return CMRect(0, 0, m_fixedDeviceRect.Width(), m_fixedDeviceRect.Height());
    return m_widgetRect;
}

// An explicit frame is taken as logical units already, while the client area is converted from
// device units. Both results start at 0,0.
CMRect CTextEditView::GetTextFrame()
{
    if (!m_frame.IsRectEmpty())
        return CMRect(0, 0, m_frame.Width(), m_frame.Height());
    m_pDC->SetDeviceResolution(m_nDeviceResolution);
    const CMRect client = GetClientRect();
    return CMRect(0, 0, m_pDC->DPtoLP(client.Width()), m_pDC->DPtoLP(client.Height()));
}

// Fills the line table in one pass from the front, numbers each style with its paragraph, writes
// the paragraph unit counts and then sets the heights. Positions and lines are stale after a
// change to text, styles or paragraphs until this has run. Without paragraphs it leaves everything
// as it was.
void CTextEditView::LayoutText()
{
    if (m_parags.empty())
        return;
    // The table grows but does not shrink here; entries from m_nLineCount on are leftovers and
    // must not be read.
    if (m_lines.empty())
        m_lines.resize(16);
    const int n = GetUnitCount();
    const int frameWidth = GetTextFrame().Width();
    // The count includes the line being filled, whose index is therefore m_nLineCount - 1.
    m_nLineCount = 1;
    CTextLine line;
    line.bParagStart = true;
    int x = 0;
    int paragIndex = 0;
    int paragChars = 0;
    auto storeLine = [this](const CTextLine& stored, int index) {
        if (static_cast<int>(m_lines.size()) <= index)
            m_lines.resize(static_cast<size_t>(std::min(kMaxLines, std::max(index + 1, 2 * index))));
        m_lines[static_cast<size_t>(index)] = stored;
    };
    // Units that follow belong to the next paragraph index, even when no entry was found to take
    // the count.
    auto closeParagraph = [&]() {
        if (CParagInfo* parag = GetParagByIndex(paragIndex))
            parag->SetByteCount(paragChars);
        paragChars = 0;
        ++paragIndex;
    };
    int position = 0;
    bool full = false;
    while (position < n && position < GetStyleCount() && !full) {
        CTextStyle* node = &m_styles[static_cast<size_t>(position)];
        node->SetParagIndex(static_cast<short>(paragIndex));
        // A closed paragraph always ends its line, however wide the frame (its advance alone falls short of a
        // frame wider than it).
        bool overflows = line.nCount > 0 &&
                         (line.bParagEnd || x + node->GetWidth() + node->GetCharSpacing() > frameWidth);
        // True between two units that are not spaces, so a break here would split a word.
        if (overflows && m_bBreakBetweenWords && !line.bParagEnd && !IsSpaceAt(position) &&
            !IsSpaceAt(position - 1)) {
            // Inside a word: the line closes before the word when an earlier space on it allows; a word
            // that began the line runs on whole.
            int wordStart = position;
            while (wordStart > line.nStart && !IsSpaceAt(wordStart - 1))
                --wordStart;
            // Take "the quick" with the overflow at "c", position 7. The word starts at 4, so 3
            // units move: the line shrinks from 7 units to 4, the paragraph count drops by 3 as
            // well, and "q", "u", "i" are counted again on the next line.
            if (wordStart > line.nStart) {
                const int moved = position - wordStart;
                line.nCount -= moved;
                paragChars -= moved;
                position = wordStart;
                node = &m_styles[static_cast<size_t>(position)];
                // The units that moved away may have been the tallest, so the line's metrics are
                // rebuilt from those that stay.
                line.nAscent = line.nDescent = line.nLeading = 0;
                for (int k = line.nStart; k < wordStart; ++k) {
                    const CTextStyle& kept = m_styles[static_cast<size_t>(k)];
                    line.nAscent = std::max(line.nAscent, kept.GetAscent());
                    line.nDescent = std::max(line.nDescent, kept.GetDescent());
                    line.nLeading = std::max(line.nLeading, kept.GetLeading());
                }
            } else {
                // No space to break at: the word runs past the frame, and the line closes at the
                // space that follows it.
                overflows = false;
            }
        }
        if (overflows) {
            storeLine(line, m_nLineCount - 1);
            // A copy, because a hanging mark and a paragraph end may still join this line, which
            // is then stored again under the same index.
            CTextLine closed = line;
            const int closedIndex = m_nLineCount - 1;
            const bool endedParagraph = line.bParagEnd;
            line = CTextLine();
            line.bParagStart = endedParagraph;
            line.nStart = position;
            x = 0;
            // A mark that opens a new paragraph stays where it is, since the line before belongs
            // to another paragraph.
            if (!endedParagraph && IsNoLineStartChar(GetCharAt(position).unicode())) {
                // The punctuation mark hangs at the end of the closed line, overflowing it.
                ++closed.nCount;
                ++paragChars;
                ++position;
                line.nStart = position;
                // The mark was the last unit. A zero count keeps the code after the loop from
                // storing an empty line.
                if (position >= n || position >= GetStyleCount()) {
                    storeLine(closed, closedIndex);
                    line.nCount = 0;
                    break;
                }
                // A paragraph end right behind the hanging mark joins the closed line too;
                // otherwise it would take up a line of its own.
                if (IsParagraphEnd(position)) {
                    ++closed.nCount;
                    closed.bParagEnd = true;
                    // The top of the loop set the index for the mark only, so this unit needs its
                    // own.
                    m_styles[static_cast<size_t>(position)].SetParagIndex(static_cast<short>(paragIndex));
                    ++paragChars;
                    storeLine(closed, closedIndex);
                    closeParagraph();
                    line.bParagStart = true;
                    const bool lineFeed = GetCharAt(position).unicode() == 0x0A;
                    ++position;
                    line.nStart = position;
                    // A line feed is followed by another line, even an empty one; the end marker
                    // is not, so the count stays.
                    if (lineFeed) {
                        ++m_nLineCount;
                        if (m_nLineCount >= kMaxLines) {
                            m_nLineCount = kMaxLines - 1;
                            full = true;
                        }
                    }
                    continue;
                }
                storeLine(closed, closedIndex);
                // The position has moved past the mark, so the node and its paragraph index are
                // brought up to date before the unit is measured below.
                node = &m_styles[static_cast<size_t>(position)];
                node->SetParagIndex(static_cast<short>(paragIndex));
            }
            ++m_nLineCount;
            if (m_nLineCount >= kMaxLines) {
                // The table is full: the rest of the text belongs to no line.
                m_nLineCount = kMaxLines - 1;
                line.nCount = 0;
                full = true;
                break;
            }
        }
        const ushort code = GetCharAt(position).unicode();
        // The end marker does not raise a line that already has text. On a line of its own it
        // supplies the metrics, which gives an empty last paragraph its height.
        if (!(code == kEndMarker && line.nAscent != 0)) {
            line.nAscent = std::max(line.nAscent, node->GetAscent());
            line.nDescent = std::max(line.nDescent, node->GetDescent());
            line.nLeading = std::max(line.nLeading, node->GetLeading());
        }
        // A space that begins a line takes no width. GetLineWidth, GetXOfPos and GetPosAtX skip it
        // in the same way, and the four must agree or the caret and the line breaks drift apart.
        if (!(line.nCount == 0 && IsSpaceAt(position)))
            x += node->GetWidth() + node->GetCharSpacing();
        ++line.nCount;
        ++paragChars;
        if (IsParagraphEnd(position)) {
            x += kParagraphEndAdvance;
            line.bParagEnd = true;
            closeParagraph();
        }
        ++position;
    }
    // The last open line counts as a paragraph end even without a closing unit. The count is 0
    // when the loop stopped early, and then nothing is stored.
    if (line.nCount > 0) {
        line.bParagEnd = true;
        storeLine(line, m_nLineCount - 1);
    }
    if (paragChars > 0)
        closeParagraph();
    // Comes last because it needs the line metrics and the paragraph index in the styles.
    ApplyLineSpacing();
}

const CParagInfo* CTextEditView::GetParagOfLine(int line) const
{
    if (line < 0 || line >= m_nLineCount)
        return nullptr;
    // The paragraph is found through the line's first unit, which works because a line does not
    // span two paragraphs.
    return GetParagAt(m_lines[static_cast<size_t>(line)].nStart);
}

void CTextEditView::ApplyLineSpacing()
{
    for (int i = 0; i < m_nLineCount; ++i) {
        CTextLine& line = m_lines[static_cast<size_t>(i)];
        const CTextStyle* first = line.nStart < GetStyleCount() ? GetStyleAt(line.nStart) : nullptr;
        const CParagInfo* parag = first ? GetParagByIndex(first->GetParagIndex()) : nullptr;
        if (!parag)
            break;
        const int natural = line.nAscent + line.nDescent + line.nLeading;
        const int v = parag->GetVSpace();
        int height = natural;
        // The spacing value counts in steps of 5 percent of the natural height: with natural 40
        // and value 10 the extra is 20, giving 60, and with -10 it gives 20. Automatic mode and 0
        // keep the natural height.
        if (!parag->IsAutoSpaceMode() && v != 0) {
            const int extra = static_cast<int>(static_cast<float>(natural) * (static_cast<float>(std::abs(v)) *
                                                                              5.0f / 100.0f));
            height = v > 0 ? natural + extra : natural - extra;
        }
        line.nHeight = static_cast<short>(height);
    }
    Repaint();
}

// Counts the units before a paragraph end, unlike nCount, which includes it: "abc" with its line
// feed has nCount 4 and gives 3.
int CTextEditView::GetLineCharCount(int line) const
{
    if (line < 0 || line >= m_nLineCount)
        return 0;
    const CTextLine& entry = m_lines[static_cast<size_t>(line)];
    if (entry.nStart >= GetStyleCount() || IsParagraphEnd(entry.nStart))
        return 0;
    int count = 0;
    for (int p = entry.nStart; count < entry.nCount && p < GetStyleCount() && !IsParagraphEnd(p); ++p)
        ++count;
    return count;
}

// A leading space and the spacing after the last unit are left out: three units of width 10 with
// spacing 2 give 34.
int CTextEditView::GetLineWidth(int line) const
{
    if (line < 0 || line >= m_nLineCount)
        return 0;
    const int c = GetLineCharCount(line);
    const int start = m_lines[static_cast<size_t>(line)].nStart;
    int width = 0;
    int k = 0;
    if (c > 0 && IsSpaceAt(start))
        k = 1;
    for (; k < c; ++k) {
        const CTextStyle& style = m_styles[static_cast<size_t>(start + k)];
        width += style.GetWidth();
        if (k < c - 1)
            width += style.GetCharSpacing();
    }
    return width;
}

// At a wrap the shared position belongs to the later line, as its nStart. The separate test for
// nStart also finds a line that has no units. A position found on no line gives the last one.
int CTextEditView::GetLineOfPos(int position) const
{
    if (m_nLineCount <= 1)
        return 0;
    for (int i = 0; i < m_nLineCount; ++i) {
        const CTextLine& line = m_lines[static_cast<size_t>(i)];
        if (position == line.nStart || (position >= line.nStart && position < line.nStart + line.nCount))
            return i;
    }
    return m_nLineCount - 1;
}

int CTextEditView::GetLineTop(int line) const
{
    int top = 0;
    for (int i = 0; i < line && i < m_nLineCount; ++i)
        top += m_lines[static_cast<size_t>(i)].nHeight;
    return top;
}

int CTextEditView::GetLinesHeight(int first, int last) const
{
    // The pair -1, -1 asks for the height of the whole text; otherwise both ends are inclusive.
    if (first == -1 && last == -1) {
        first = 0;
        last = m_nLineCount - 1;
    }
    int height = 0;
    for (int i = std::max(0, first); i <= last && i < m_nLineCount; ++i)
        height += m_lines[static_cast<size_t>(i)].nHeight;
    return height;
}

int CTextEditView::GetLineIndent(int line)
{
    const CParagInfo* parag = GetParagOfLine(line);
    const int adjust = parag ? parag->GetLineAdjust() : 0;
    const int w = GetTextFrame().Width() - GetLineWidth(line);
    int indent = adjust == CParagInfo::kAdjustCenter ? w / 2 : adjust == CParagInfo::kAdjustRight ? w : 0;
    return std::max(0, indent);
}

// The amount added to each gap so that the line fills the frame.
float CTextEditView::GetJustifySpace(int line)
{
    const CParagInfo* parag = GetParagOfLine(line);
    const int adjust = parag ? parag->GetLineAdjust() : 0;
    if (adjust != CParagInfo::kAdjustJustify && adjust != CParagInfo::kAdjustJustifyAll)
        return 0;
    const CTextLine& entry = m_lines[static_cast<size_t>(line)];
    // The last line of a longer paragraph stays unstretched, but a paragraph of one line, both
    // start and end, is spread. The other mode below leaves out that single line too.
    if (adjust == CParagInfo::kAdjustJustify && entry.bParagEnd && !entry.bParagStart)
        return 0;
    if (adjust == CParagInfo::kAdjustJustifyAll && entry.bParagEnd)
        return 0;
    int n = GetLineCharCount(line);
    if (n > 0 && IsSpaceAt(entry.nStart))
        --n;
    float s = static_cast<float>(GetTextFrame().Width() - GetLineWidth(line));
    if (n > 1)
        s /= static_cast<float>(n - 1);
    return std::max(0.0f, s);
}

float CTextEditView::GetCompressSpace(int line)
{
    const int frameWidth = GetTextFrame().Width();
    const int lineWidth = GetLineWidth(line);
    const int n = GetLineCharCount(line);
    if (frameWidth >= lineWidth || n < 2)
        return 0;
    return static_cast<float>(lineWidth - frameWidth) / static_cast<float>(n - 1);
}

// At most one of the two terms is non-zero, since a line is either narrower or wider than the
// frame. A negative result pulls the units together.
float CTextEditView::GetLineGap(int line)
{
    return GetJustifySpace(line) - GetCompressSpace(line);
}

// Adds up the widths in points from font metrics and converts the sum once at the end, so rounding
// does not build up from unit to unit.
int CTextEditView::GetXOfPos(int line, int position)
{
    if (line < 0 || line >= m_nLineCount || m_styles.empty())
        return 0;
    const CTextLine& entry = m_lines[static_cast<size_t>(line)];
    int points = 0;
    int added = 0;
    QFont font;
    QString family;
    int size = -1;
    for (int k = 0, p = entry.nStart; k < entry.nCount && p < position && p < GetStyleCount(); ++k, ++p) {
        if (k == 0 && IsSpaceAt(p))
            continue;
        const CTextStyle& style = m_styles[static_cast<size_t>(p)];
        // A QFont is built only where family or size changes along the line, which saves work in
        // evenly styled text.
        if (style.GetFontName() != family || style.GetFontSize() != size) {
            family = style.GetFontName();
            size = style.GetFontSize();
            font = QFont(family);
            font.setPixelSize(std::max(1, size));
        }
        const ushort code = GetCharAt(p).unicode();
        // Breaks advance nothing, as when they are measured.
        const int width = code == 0x0A || code == kEndMarker || code == 0xFFFF
                              ? 0
                              : QFontMetrics(font).horizontalAdvance(QChar(code));
        points += width + style.GetHSpace();
        ++added;
    }
    // One gap is added for each unit passed; the skipped leading space has none.
    return static_cast<int>(GetLineIndent(line) + m_pDC->PointsToLogical(points) + added * GetLineGap(line));
}

int CTextEditView::SpacingAdvance(int position) const
{
    const CTextStyle* style = GetStyleAt(position);
    return style ? style->GetWidth() + style->GetCharSpacing() : 0;
}

int CTextEditView::GetPosAtX(int line, int x)
{
    if (line < 0 || line >= m_nLineCount)
        return 0;
    const CTextLine& entry = m_lines[static_cast<size_t>(line)];
    int d = GetLineIndent(line);
    // At or left of the indent the answer is the line start, before any leading space is skipped.
    if (x < 0 || x <= d)
        return entry.nStart;
    const float gap = GetLineGap(line);
    int position = entry.nStart;
    const int end = entry.nStart + entry.nCount;
    if (IsSpaceAt(position))
        ++position;
    if (position < end && IsParagraphEnd(position))
        return position;
    int previous = 0;
    for (; position < end; ++position) {
        if (IsParagraphEnd(position))
            return position;
        const int l = static_cast<int>(static_cast<float>(SpacingAdvance(position)) + gap);
        // The boundary lies in the middle of a unit: with two units of 20 and no indent, x 8 gives
        // the place before the first and x 12 the place before the second.
        if (d - previous / 2 <= x && x < d + l / 2)
            return position;
        d += l;
        previous = l;
    }
    // Right of all units the answer is behind the last one, but before a paragraph end. On a
    // wrapped line that is the start of the next line.
    int result = end;
    if (result > 0 && IsParagraphEnd(result - 1))
        --result;
    return result;
}

CCodeRange CTextEditView::GetWordAt(int position) const
{
    if (!GetStyleAt(position) || position < 0 || position >= GetUnitCount())
        return CCodeRange(position, 0);
    // A space or punctuation mark is a word of its own, one unit long.
    if (IsWordBreakChar(GetCharAt(position).unicode()))
        return CCodeRange(position, 1);
    int start = position;
    while (start > 0 && !IsWordBreakChar(GetCharAt(start - 1).unicode()))
        --start;
    int end = position + 1;
    const int last = GetUnitCount() - 1;
    // Stops short of the end marker: in "ab cd" plus marker, position 4 gives start 3 and count 2.
    while (end < last && !IsWordBreakChar(GetCharAt(end).unicode()) && !IsEndMarkerAt(end))
        ++end;
    return CCodeRange(start, end - start);
}

// Callers use only the start of the result, which is the new caret position.
CCodeRange CTextEditView::GetWordStep(int position, bool backwards) const
{
    const int last = GetUnitCount() - 1;
    CCodeRange r = GetWordAt(position);
    if (backwards) {
        while (r.GetStart() != 0) {
            // Spaces are passed over, and so is the word that starts at the given position. In "ab
            // cd" position 4 goes to 3, and position 3 goes on over the space to 0.
            if ((!IsSpaceAt(r.GetStart()) && r.GetStart() != position) || r.GetStart() <= 0)
                break;
            r = GetWordAt(r.GetStart() - 1);
        }
        return r;
    }
    if (r.GetEnd() >= last)
        return CCodeRange(last, 0);
    int d = r.GetEnd();
    for (;;) {
        r = GetWordAt(d);
        if (d >= last)
            return CCodeRange(last, 0);
        // The same rule forwards: from 0 in "ab cd" the space at 2 is passed over and the result
        // starts at 3. A punctuation mark is not a space, so the step halts there.
        if ((!IsSpaceAt(r.GetStart()) && r.GetStart() != position) || r.GetStart() + 1 > last)
            return r;
        d = r.GetStart() + 1;
    }
}
