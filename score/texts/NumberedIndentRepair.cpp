#include "score/texts/NumberedIndentRepair.h"

#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextEditView.h"
#include "score/texts/OldTextLayout.h"

#include <QVector>

namespace {

constexpr ushort kIdeographicSpace = 0x3000;

bool IsListDigit(ushort code)
{
    return (code >= '1' && code <= '9') || (code >= 0xFF11 && code <= 0xFF19);
}

bool IsSpaceCode(ushort code)
{
    return code == 0x20 || code == kIdeographicSpace;
}

bool IsLineEnd(ushort code)
{
    return code == 0x0A || code == CTextEditView::kEndMarker;
}

bool OneStyleThroughout(const CTextEditView& view)
{
    if (view.GetStyleCount() != view.GetUnitCount() || view.GetStyleCount() == 0)
        return false;
    const CTextStyle* first = view.GetStyleAt(0);
    for (int i = 1; i < view.GetStyleCount(); ++i) {
        const CTextStyle* node = view.GetStyleAt(i);
        if (node->GetFontNumber() != first->GetFontNumber() || node->GetFontName() != first->GetFontName() ||
            node->GetFontSize() != first->GetFontSize() || node->GetFontStyle() != first->GetFontStyle() ||
            node->GetHSpace() != first->GetHSpace())
            return false;
    }
    return true;
}

// Points to logical units (288 per inch), as the node's h space is counted in the repair.
int SpacingUnits(const CTextStyle& node)
{
    return 4 * node.GetHSpace();
}

// The extra per character gap of a justified or overfull line.
float LineGap(CTextEditView& view, int line)
{
    return view.GetJustifySpace(line) - view.GetCompressSpace(line);
}

// The x of the position within the line as the damaged files were laid out: the line's indent plus, for
// every character before it, its stored advance width and its h space, plus the gaps. The space that
// starts a line takes no room.
int StoredX(CTextEditView& view, int line, int position)
{
    const CTextLine& entry = view.GetLine(line);
    int sum = 0;
    int counted = 0;
    for (int p = entry.nStart; p < position && p < entry.nStart + entry.nCount; ++p) {
        if (p == entry.nStart && view.IsSpaceAt(p))
            continue;
        const CTextStyle* node = view.GetStyleAt(p);
        sum += node->GetWidth() + SpacingUnits(*node);
        ++counted;
    }
    return static_cast<int>(static_cast<float>(view.GetLineIndent(line) + sum) +
                            static_cast<float>(counted) * LineGap(view, line));
}

// The x of the text after the first paragraph's one-digit number, or -1.
int FindIndent(CTextEditView& view)
{
    const CTextLine& line = view.GetLine(0);
    int p = line.nStart;
    const int end = line.nStart + line.nCount;
    if (p < end && view.GetCharAt(p).unicode() == kIdeographicSpace)
        return -1;
    if (p < end && view.GetCharAt(p).unicode() == 0x20)
        ++p;
    bool digit = false;
    bool dot = false;
    bool space = false;
    for (; p <= end; ++p) {
        const ushort code = view.GetCharAt(p).unicode();
        if (p == end || IsLineEnd(code))
            return -1;
        if (!digit) {
            if (IsSpaceCode(code))
                continue;
            if (!IsListDigit(code))
                return -1;
            digit = true;
            continue;
        }
        if (!dot && (code == '.' || code == 0xFF0E)) {
            dot = true;
            continue;
        }
        if (IsSpaceCode(code)) {
            space = true;
            continue;
        }
        // A second digit or a letter straight after the number is no list number.
        if (!dot && !space)
            return -1;
        return StoredX(view, 0, p);
    }
    return -1;
}

} // namespace

void RepairNumberedIndent(QByteArray* block, const CMRect& frame)
{
    if (!block || !OldTextLayout::IsStoredBlock(*block))
        return;
    CMTextEditor editor;
    editor.InitEdit();
    CTextEditView& view = *editor.GetTextEditView();
    view.SetTextFrame(frame);
    if (!editor.SetData(*block))
        return;
    view.SetTextFrame(frame);
    view.LayoutText();
    if (view.GetParagCount() < 2 || view.GetLineCount() != view.GetParagCount() || !OneStyleThroughout(view))
        return;
    const int indent = FindIndent(view);
    if (indent < 0)
        return;
    QVector<int> insertAt;
    for (int i = 1; i < view.GetLineCount(); ++i) {
        const CTextLine& line = view.GetLine(i);
        const int start = line.nStart;
        if (line.nCount < 1 || view.GetCharAt(start).unicode() != kIdeographicSpace)
            continue;
        const CTextStyle* node = view.GetStyleAt(start);
        const float w = static_cast<float>(node->GetWidth() + SpacingUnits(*node)) + LineGap(view, i);
        for (int p = start + 1; p < start + line.nCount; ++p) {
            const ushort code = view.GetCharAt(p).unicode();
            if (IsLineEnd(code))
                break;
            if (IsSpaceCode(code))
                continue;
            const int x = StoredX(view, i, p);
            if (x >= indent)
                break;
            const int e = static_cast<int>(static_cast<float>(x) + w);
            if (indent > e - 12 && indent < e + 12)
                insertAt.append(p);
            break;
        }
    }
    if (insertAt.isEmpty())
        return;
    for (int k = 0; k < insertAt.size(); ++k) {
        view.SetCaretPos(insertAt.at(k) + k);
        view.InsertString(QString(QChar(kIdeographicSpace)));
    }
    view.LayoutText();
    if (view.GetLineCount() != view.GetParagCount())
        return;
    QByteArray repaired;
    if (editor.GetData(&repaired))
        *block = repaired;
}
