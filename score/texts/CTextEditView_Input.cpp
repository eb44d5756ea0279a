// Caret, selection, keys, mouse, clipboard and undo of the text view.

#include "score/texts/CTextEditView.h"

#include "foundation/draw/CMDC.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextUndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>

#include <algorithm>

namespace {

// One last-drag point for all views: only one drag takes place at a time (GUI thread).
CMPoint gLastDragPoint;
// While this is false there is no point to measure a drag from, so the next move only records one;
// ResetLastDragPoint brings that state back.
bool gHasLastDragPoint = false;

// Also false when there is no application object yet, which lets Copy give up quietly instead of
// touching the clipboard; Qt's clipboard may be used from the GUI thread only.
bool IsGuiThread()
{
    return QGuiApplication::instance() && QThread::currentThread() == QGuiApplication::instance()->thread();
}

} // namespace

void CTextEditView::ResetLastDragPoint()
{
    gLastDragPoint = CMPoint();
    gHasLastDragPoint = false;
}

// Collapses the selection to one position and clamps it to 0..len - 1. The last unit is the end
// marker, so the caret may stand before it but not behind it: with "hello" plus marker, len is 6
// and a request for 9 gives 5.
void CTextEditView::SetCaretPos(int position)
{
    const int len = GetUnitCount();
    if (position < 0)
        position = 0;
    if (position > 0 && position >= len)
        position = std::max(0, len - 1);
    m_nCaret = m_nAnchor = m_nSelEnd = position;
    // Typing carries on with the style of the unit before the caret; at positions 0 and 1 that is
    // unit 0. When no style is found there, the former insertion style stays.
    if (const CTextStyle* style = GetStyleAt(position <= 1 ? 0 : position - 1))
        m_insertStyle = *style;
    m_bCaretVisible = position > 0;
    Repaint();
}

// Stores the two ends in ascending order, so a selection set here loses its direction. m_nCaret is
// not moved: InsertString falls back to it when typing does not replace the selection.
void CTextEditView::SetSelection(int anchor, int end)
{
    if (anchor == end) {
        SetCaretPos(anchor);
        return;
    }
    const int len = GetUnitCount();
    // The end is exclusive, so stopping at len - 1 keeps the end marker out of the selection.
    if (end >= len)
        end = std::max(0, len - 1);
    if (end < anchor)
        std::swap(anchor, end);
    m_nAnchor = anchor;
    m_nSelEnd = end;
    Repaint();
}

// The Shift branches of the Move methods can leave m_nSelEnd below m_nAnchor, so the order is
// settled here: anchor 7 and end 3 give start 3 and count 4. The count is in text units.
CCodeRange CTextEditView::GetSelectionRange() const
{
    return CCodeRange(std::min(m_nAnchor, m_nSelEnd), std::abs(m_nSelEnd - m_nAnchor));
}

// An empty range goes through SetCaretPos, so that m_nCaret and the insertion style follow; a
// range with units sets just the two selection ends.
void CTextEditView::SetSelectionRange(const CCodeRange& range)
{
    if (range.GetByteCount() == 0) {
        SetCaretPos(range.GetStart());
        return;
    }
    int anchor = range.GetStart();
    int end = std::min(range.GetEnd(), std::max(0, GetUnitCount() - 1));
    if (end < anchor)
        std::swap(anchor, end);
    m_nAnchor = anchor;
    m_nSelEnd = end;
    Repaint();
}

// In a text holding nothing but its end marker both arguments are 0, and SetSelection turns that
// into a plain caret.
void CTextEditView::SelectAll()
{
    SetSelection(0, GetUnitCount() - 1);
}

// Takes the style of the unit at the position itself, whereas SetCaretPos takes the one before it.
// Called after SetCaretPos, it therefore overrides that choice.
void CTextEditView::SetInsertStyleFrom(int position)
{
    if (const CTextStyle* style = GetStyleAt(position))
        m_insertStyle = *style;
    Repaint();
}

// Takes no undo snapshot itself: a caller that wants the insertion to be undoable must call
// SaveUndoState first, while the old text is still in place.
void CTextEditView::InsertString(const QString& text)
{
    // DeleteRange leaves the caret at the start of the removed range, which is where the new text
    // then goes. Without replacement the selection just collapses to m_nCaret.
    if (HasSelection() && m_bTypingReplacesSelection && !text.isEmpty())
        DeleteRange(GetSelectionRange());
    else if (HasSelection())
        SetCaretPos(m_nCaret);
    const int p = m_nCaret;
    // Text goes in before a node of its own; a view without its end marker takes none.
    if (p >= GetStyleCount())
        return;
    // Beyond the length limit the rest is dropped without a message.
    const QString taken = text.left(std::max(0, m_nLimitLength - (GetUnitCount() - 1)));
    // Room is counted without the end marker: with a limit of 10 and 8 units present, a paste of 5
    // keeps its first 2.
    if (!taken.isEmpty()) {
        const int index = p == 0 ? 0 : ParagIndexOfPosition(p - 1);
        // Each line feed opens one paragraph, so "a", "b" and "c" on three lines bring 2 feeds and
        // need 2 new entries in m_parags.
        const int lineFeeds = static_cast<int>(taken.count(QChar(0x0A)));
        // Tested before the text goes in, because giving up later would leave line feeds without
        // paragraph entries.
        if (lineFeeds > 0 && !GetParagByIndex(index))
            return;
        // The whole string goes in at once, each unit with a measured copy of the insertion style, so that a
        // long paste costs one move of the arrays, not one per character.
        m_insertStyle.SetParagIndex(0);
        std::vector<CTextStyle> nodes;
        nodes.reserve(static_cast<size_t>(taken.size()));
        // Maps a character to the index of its first node in this insertion, so a repeated
        // character is copied instead of measured again: "aaab" is measured twice. All nodes share
        // one style, which is why the character alone is a sufficient key.
        QHash<ushort, int> measured;
        for (QChar unit : taken) {
            const auto known = measured.constFind(unit.unicode());
            if (known != measured.constEnd()) {
                nodes.push_back(nodes[static_cast<size_t>(*known)]);
                continue;
            }
            CTextStyle node = m_insertStyle;
            node.MeasureChar(m_pDC.get(), unit);
            measured.insert(unit.unicode(), static_cast<int>(nodes.size()));
            nodes.push_back(node);
        }
        // m_text and m_styles run in parallel, unit i with style i, so both must grow at the same
        // index by the same count.
        m_text.insert(p, taken);
        m_styles.insert(m_styles.begin() + p, nodes.begin(), nodes.end());
        if (lineFeeds > 0) {
            // Each new paragraph starts as a copy of the one the text went into.
            const CParagInfo copy = m_parags[static_cast<size_t>(index)];
            // The copies still carry the unit count of the paragraph they were made from;
            // LayoutText below writes the real counts as it closes each paragraph.
            m_parags.insert(m_parags.begin() + index + 1, static_cast<size_t>(lineFeeds), copy);
        }
        // Has to follow the insertions, since SetCaretPos clamps to the current length and would
        // otherwise stop at the old end of the text.
        SetCaretPos(p + static_cast<int>(taken.size()));
    }
    m_bChanged = true;
    // The new nodes hold paragraph index 0 as a placeholder until this pass numbers them.
    LayoutText();
    RefreshLayout();
}

// With m_bIgnoreSpaceKey set, Shift+Space is the way to enter a space here. KeyPressEvent repeats
// the test because it calls InsertString directly.
void CTextEditView::InsertChar(QChar character, int modifiers)
{
    if (m_bIgnoreSpaceKey && character.unicode() == 0x20 && !(modifiers & Qt::ShiftModifier))
        return;
    InsertString(QString(character));
}

// Needs a style node and a paragraph at the caret and changes nothing without them. It lays out
// the text but does not call RefreshLayout, which is left to the caller.
void CTextEditView::InsertParagraphBreak()
{
    const CTextStyle* node = GetStyleAt(m_nCaret);
    const int index = node ? node->GetParagIndex() : -1;
    const CParagInfo* parag = GetParagByIndex(index);
    if (!node || !parag)
        return;
    const int p = m_nCaret;
    // Text and style are inserted as a pair before SetCaretPos reads the length; the line feed
    // then lies before the caret, which starts the new paragraph.
    InsertCharAt(p, QChar(0x0A));
    InsertStyle(p, QChar(0x0A), &m_insertStyle);
    SetCaretPos(p + 1);
    InsertParag(index, GetParagByIndex(index));
    m_bChanged = true;
    LayoutText();
}

// KeyPressEvent uses the plain version, as it refreshes once at its own end.
void CTextEditView::InsertParagraphBreakAndRefresh()
{
    InsertParagraphBreak();
    RefreshLayout();
}

// Removes units together with their styles and paragraph entries and leaves the caret at the
// start. Layout, the changed flag and the undo snapshot are up to the caller. The upper clamp
// admits the end marker, so callers must keep it out of the range.
void CTextEditView::DeleteRange(const CCodeRange& range)
{
    const int start = std::max(0, range.GetStart());
    const int end = std::min(range.GetEnd(), GetUnitCount());
    if (end <= start)
        return;
    // The paragraph a line feed opens is the one after all the paragraph ends before it. Deleting runs from
    // the end down, so the text before each deleted line feed is still the original one.
    std::vector<int> endsBefore(static_cast<size_t>(end - start));
    int ends = 0;
    // In "ab", "cd", "ef" on three lines, deleting units 4 to 6 starts with one paragraph end
    // counted, the feed at 2. The feed at 5 then has one end before it, so paragraph 1 + 1 = 2 is
    // removed and the rest of "ef" joins paragraph 1.
    for (int q = 0; q < start; ++q)
        ends += IsParagraphEnd(q);
    for (int q = start; q < end; ++q) {
        // Stored before unit q is counted, so a line feed does not count itself.
        endsBefore[static_cast<size_t>(q - start)] = ends;
        ends += IsParagraphEnd(q);
    }
    for (int p = end; p > start; --p) {
        const CTextStyle* node = GetStyleAt(p - 1);
        if (!node || p - 1 >= GetStyleCount())
            continue;
        // A copy, because DeleteStyle removes the node it comes from.
        const CTextStyle kept = *node;
        // The merged paragraph keeps the attributes of the one before the line feed.
        if (GetCharAt(p - 1).unicode() == 0x0A)
            DeleteParag(endsBefore[static_cast<size_t>(p - 1 - start)] + 1);
        m_text.remove(p - 1, 1);
        DeleteStyle(p - 1);
        // SetCaretPos picks the style of the unit before the caret, so the kept style is assigned
        // after it. When the loop ends, the insertion style is that of the first deleted unit, and
        // text typed over a bold word stays bold.
        SetCaretPos(p - 1);
        m_insertStyle = kept;
    }
}

// At position 0 without a selection nothing is removed, yet the flag is set and the layout runs
// all the same.
void CTextEditView::DoBackspace()
{
    if (HasSelection())
        DeleteRange(GetSelectionRange());
    else if (m_nCaret > 0)
        DeleteRange(CCodeRange(m_nCaret - 1, 1));
    m_bChanged = true;
    LayoutText();
}

// With "abc" plus marker the count is 4: at caret 2 the "c" goes, at caret 3 nothing does.
void CTextEditView::DoDelete()
{
    if (HasSelection())
        DeleteRange(GetSelectionRange());
    else if (m_nCaret < GetUnitCount() - 1)
        // Forward delete: the character after the caret, never the end marker.
        DeleteRange(CCodeRange(m_nCaret, 1));
    m_bChanged = true;
    LayoutText();
}

// Start and count are in the UTF-16 units that index m_text, despite the name GetByteCount, so no
// conversion is needed.
QString CTextEditView::GetSelectedText() const
{
    const CCodeRange range = GetSelectionRange();
    return m_text.mid(range.GetStart(), range.GetByteCount());
}

void CTextEditView::Copy()
{
    if (GetSelectionRange().GetByteCount() <= 0 || !IsGuiThread())
        return;
    auto* data = new QMimeData;
    data->setText(GetSelectedText());
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// The range is held in a local because DeleteRange moves the selection ends. Copy and the undo
// snapshot both need the text before it is removed.
void CTextEditView::Cut()
{
    const CCodeRange range = GetSelectionRange();
    if (range.GetByteCount() <= 0)
        return;
    Copy();
    SaveUndoState();
    DeleteRange(range);
    // DeleteRange has left the deleted text's style as the insertion style; this call replaces it
    // with the style of the unit before the caret.
    SetCaretPos(range.GetStart());
    m_bChanged = true;
    LayoutText();
}

bool CTextEditView::CanInsertFromMimeData(const QMimeData* data)
{
    return data && !data->text().isEmpty();
}

// The snapshot comes after the check, so refused data adds no undo step.
void CTextEditView::InsertFromMimeData(const QMimeData* data)
{
    if (!CanInsertFromMimeData(data))
        return;
    SaveUndoState();
    InsertString(data->text());
}

// Must run before the edit, since it is the state before the change that Undo has to bring back.
void CTextEditView::SaveUndoState()
{
    if (m_bUndoEnable && m_pUndo)
        m_pUndo->SetData();
}

namespace {

// Replaces the whole document with the saved one. An empty document in the state means there is
// nothing to go back to, and the view stays as it is.
void RestoreState(CTextEditView* view, const UndoRedoData& state)
{
    if (state.document.isEmpty())
        return;
    view->ClearDocument();
    view->InitText();
    view->LoadRichText(state.document);
    // Positions are clamped to the current length, so they are restored after the text is loaded.
    // The selection comes second, because SetCaretPos collapses it.
    view->SetCaretPos(state.nCaret);
    view->SetSelection(state.nAnchor, state.nSelEnd);
    view->LayoutText();
    view->RefreshLayout();
}

} // namespace

void CTextEditView::Undo()
{
    if (m_bUndoEnable && m_pUndo)
        RestoreState(this, m_pUndo->Undo());
}

void CTextEditView::Redo()
{
    if (m_bUndoEnable && m_pUndo)
        RestoreState(this, m_pUndo->Redo());
}

// An empty commit adds no undo step; a longer one takes a single snapshot for the whole string.
void CTextEditView::InputMethodCommit(const QString& text)
{
    if (text.isEmpty())
        return;
    SaveUndoState();
    InsertString(text);
    m_bChanged = true;
}

// Offers the key to the controller, then to the Ctrl shortcuts, then to the editing and motion
// keys, and last treats it as typed text. Each edit takes its undo snapshot before it changes the
// text.
void CTextEditView::KeyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The host's editor (lyric, dynamic, chord symbol) may take the key first.
    if (m_pController && m_pController->OnKeyDown(key, static_cast<int>(modifiers))) {
        event->accept();
        return;
    }
    // Qt passes an ignored key event on to the parent widget, so the event stays ignored unless
    // one of the stages below takes it.
    event->ignore();
    HideCaret();
    bool accepted = false;
    // An exact comparison: Ctrl+Shift+Z does not match. Ctrl with another key, such as an arrow,
    // drops through to the second switch.
    if (modifiers == Qt::ControlModifier) {
        accepted = true;
        switch (key) {
        case Qt::Key_A:
            SelectAll();
            break;
        case Qt::Key_C:
            Copy();
            break;
        case Qt::Key_X:
            Cut();
            break;
        case Qt::Key_Y:
            Redo();
            break;
        case Qt::Key_Z:
            Undo();
            break;
        default:
            accepted = false;
        }
    }
    const int motion = static_cast<int>(modifiers);
    if (!accepted) {
        accepted = true;
        switch (key) {
        case Qt::Key_Backspace:
            SaveUndoState();
            DoBackspace();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In a single-line view the key does nothing but still counts as accepted, so it does
            // not travel on to the parent.
            if (!m_bSingleLine) {
                SaveUndoState();
                InsertParagraphBreak();
            }
            break;
        case Qt::Key_Delete:
            SaveUndoState();
            DoDelete();
            break;
        case Qt::Key_Left:
            MoveLeft(motion);
            break;
        case Qt::Key_Right:
            MoveRight(motion);
            break;
        case Qt::Key_Up:
            if (!m_bSingleLine)
                MoveUp(motion);
            break;
        case Qt::Key_Down:
            if (!m_bSingleLine)
                MoveDown(motion);
            break;
        default:
            accepted = false;
        }
    }
    // Requiring no modifier or Shift alone keeps unhandled Ctrl and Alt combinations from being
    // typed, and the printable test keeps out control characters such as the one Escape delivers.
    if (!accepted && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && !event->text().isEmpty() &&
        (event->text().at(0).isPrint() || event->text().at(0) == QLatin1Char('\t'))) {
        // A lyric, dynamic or chord-symbol editor drops a plain typed space (a syllable holds no word break);
        // the key is still taken, so it does not reach the score view as a command.
        const bool droppedSpace = m_bIgnoreSpaceKey && event->text() == QLatin1String(" ") &&
                                  !(modifiers & Qt::ShiftModifier);
        if (!droppedSpace) {
            SaveUndoState();
            InsertString(event->text());
        }
        accepted = true;
    }
    if (accepted)
        event->accept();
    ShowCaret();
    // DoBackspace, DoDelete and InsertParagraphBreak only lay the text out, so their refresh
    // happens here.
    RefreshLayout();
    m_bChanged = true;
}

// Ctrl goes to the line start, Alt by words, and Shift moves m_nSelEnd while the anchor stays.
// Ctrl wins over Alt when both are held. False means that Shift found nothing left to extend.
bool CTextEditView::MoveLeft(int modifiers)
{
    const bool c = modifiers & Qt::ControlModifier;
    const bool s = modifiers & Qt::ShiftModifier;
    const bool a = modifiers & Qt::AltModifier;
    const int line = GetLineOfPos(m_nSelEnd);
    const int lineStart = line < m_nLineCount ? m_lines[static_cast<size_t>(line)].nStart : 0;
    if (s && !a && m_nSelEnd == 0)
        return false;
    if (c && !s) {
        SetCaretPos(lineStart);
    } else if (c && s) {
        m_nSelEnd = lineStart;
    } else if (a && !s) {
        SetCaretPos(GetWordStep(m_nSelEnd, true).GetStart());
    } else if (a && s) {
        m_nSelEnd = GetWordStep(m_nSelEnd, true).GetStart();
    } else if (HasSelection() && !s && std::min(m_nAnchor, m_nSelEnd) == 0) {
        SetCaretPos(0);
        Repaint();
        return true;
    } else if (HasSelection() && s) {
        // The end may pass the anchor and grow the selection to the left. Where the two meet, as
        // from anchor 3 and end 4, the selection becomes a plain caret at 3.
        --m_nSelEnd;
        if (m_nSelEnd == m_nAnchor)
            SetCaretPos(m_nAnchor);
    } else if (HasSelection()) {
        // Without Shift an existing selection collapses to its left edge; the caret does not go
        // one unit further.
        SetCaretPos(std::min(m_nAnchor, m_nSelEnd));
    } else {
        m_nSelEnd = std::max(0, m_nSelEnd - 1);
        if (!s)
            SetCaretPos(m_nSelEnd);
    }
    // Also supplies the repaint for the Shift branches, which only write m_nSelEnd.
    SetInsertStyleFrom(m_nAnchor);
    return true;
}

bool CTextEditView::MoveRight(int modifiers)
{
    const bool c = modifiers & Qt::ControlModifier;
    const bool s = modifiers & Qt::ShiftModifier;
    const bool a = modifiers & Qt::AltModifier;
    // The position of the end marker, which is the rightmost place for the caret.
    const int last = GetUnitCount() - 1;
    const int line = GetLineOfPos(m_nSelEnd);
    // The position of the line's last unit: with nStart 10 and nCount 5 it is 14. On a line that
    // ends with a line feed the caret thus stops before the feed.
    const int lineLast =
        line < m_nLineCount ? m_lines[static_cast<size_t>(line)].nStart + m_lines[static_cast<size_t>(line)].nCount - 1
                            : last;
    if (m_nSelEnd >= last) {
        if (!s)
            SetCaretPos(last);
        return false;
    }
    // Single steps and collapsing keep the style SetCaretPos took from the unit before the caret,
    // so typing after a bold letter stays bold; line and word jumps take the style at the anchor.
    bool restyle = true;
    if (c && !s) {
        SetCaretPos(lineLast);
    } else if (c && s) {
        m_nSelEnd = lineLast;
    } else if (a && !s) {
        SetCaretPos(GetWordStep(m_nSelEnd, false).GetStart());
    } else if (a && s) {
        m_nSelEnd = GetWordStep(m_nSelEnd, false).GetStart();
    } else if (HasSelection() && s) {
        ++m_nSelEnd;
        restyle = false;
    } else if (HasSelection()) {
        SetCaretPos(std::max(m_nAnchor, m_nSelEnd));
        restyle = false;
    } else {
        ++m_nSelEnd;
        if (!s)
            SetCaretPos(m_nSelEnd);
        restyle = false;
    }
    if (restyle)
        SetInsertStyleFrom(m_nAnchor);
    else
        Repaint();
    return true;
}

bool CTextEditView::MoveUp(int modifiers)
{
    const bool c = modifiers & Qt::ControlModifier;
    const bool s = modifiers & Qt::ShiftModifier;
    if (c && !s) {
        SetCaretPos(0);
    } else if (c && s) {
        m_nSelEnd = 0;
    } else if (HasSelection() && !s) {
        SetCaretPos(std::min(m_nAnchor, m_nSelEnd));
    } else if (m_nSelEnd == 0) {
        return false;
    } else {
        const int line = GetLineOfPos(m_nSelEnd);
        // The x is worked out afresh from the current position on each step and no column is
        // remembered, so passing through a short line changes the column for the lines beyond it.
        // From the first line the target is the text start.
        const int target = line == 0 ? 0 : GetPosAtX(line - 1, GetXOfPos(line, m_nSelEnd));
        if (s)
            m_nSelEnd = target;
        else
            SetCaretPos(target);
    }
    SetInsertStyleFrom(m_nAnchor);
    return true;
}

bool CTextEditView::MoveDown(int modifiers)
{
    const bool c = modifiers & Qt::ControlModifier;
    const bool s = modifiers & Qt::ShiftModifier;
    const int last = GetUnitCount() - 1;
    if (c && !s) {
        SetCaretPos(last);
    } else if (c && s) {
        m_nSelEnd = last;
    } else if (HasSelection() && !s) {
        SetCaretPos(std::max(m_nAnchor, m_nSelEnd));
    } else if (m_nSelEnd == last) {
        return false;
    } else {
        const int line = GetLineOfPos(m_nSelEnd);
        // The mirror of MoveUp: from the last line the target is the end of the text.
        const int target =
            line >= m_nLineCount - 1 ? last : GetPosAtX(line + 1, GetXOfPos(line, m_nSelEnd));
        if (s)
            m_nSelEnd = target;
        else
            SetCaretPos(target);
    }
    SetInsertStyleFrom(m_nAnchor);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------------------

int CTextEditView::GetLineAtY(CMPoint point)
{
    const CMRect frame = GetTextFrame();
    for (int i = 0; i < m_nLineCount; ++i) {
        if (GetLinesHeight(0, i) >= point.y() - frame.top())
            return i;
    }
    // One past the last line means below the text. It is no valid index into m_lines, so callers
    // must test for it.
    return m_nLineCount;
}

int CTextEditView::HitTest(CMPoint point)
{
    // Expects logical coordinates; the mouse handlers convert with DPtoLP first. A point below the
    // text maps to the last caret position.
    const int line = GetLineAtY(point);
    if (line >= m_nLineCount)
        return std::max(0, GetUnitCount() - 1);
    return GetPosAtX(line, point.x() - GetTextFrame().left());
}

int CTextEditView::GetCharWidthAt(int line, int position) const
{
    const CTextStyle* style = GetStyleAt(position);
    return line < m_nLineCount && style ? style->GetWidth() : 0;
}

bool CTextEditView::SetCaretAtPoint(CMPoint point)
{
    SetCaretPos(HitTest(m_pDC->DPtoLP(point)));
    Repaint();
    return true;
}

bool CTextEditView::SelectWordAtPoint(CMPoint point)
{
    SetSelectionRange(GetWordAt(HitTest(m_pDC->DPtoLP(point))));
    Repaint();
    return true;
}

// Collapses the selection at the point, which gives the following MouseMove calls the place to
// extend from.
void CTextEditView::MousePress(CMPoint point, bool leftButton)
{
    if (!leftButton)
        return;
    ShowCaret();
    SetCaretAtPoint(point);
}

void CTextEditView::MouseDoubleClick(CMPoint point, bool leftButton)
{
    if (!leftButton)
        return;
    HideCaret();
    SelectWordAtPoint(point);
}

void CTextEditView::MouseMove(CMPoint point, bool leftButtonHeld)
{
    if (!gHasLastDragPoint) {
        // The very first move any view receives only sets the point.
        gLastDragPoint = point;
        gHasLastDragPoint = true;
        return;
    }
    if (!leftButtonHeld || point == gLastDragPoint)
        return;
    const CMPoint logical = m_pDC->DPtoLP(point);
    const int hit = HitTest(logical);
    const int line = GetLineAtY(logical);
    const int w = GetCharWidthAt(line, hit);
    // With w 30 a sideways move of 3 is dropped and one of 4 is used. gLastDragPoint is updated
    // only for a move that is used, so small moves add up until they pass the limit.
    if (std::abs(point.x() - gLastDragPoint.x()) <= w / 10)
        return;
    HideCaret();
    if (m_pHost)
        m_pHost->TakeFocus();
    const CCodeRange r = GetSelectionRange();
    // The hit widens the selection or, when it falls inside, pulls in the end: from 3..10 a hit at
    // 12 gives 3..12 and a hit at 6 gives 3..6.
    const int start = std::min(r.GetStart(), hit);
    int end = std::max(r.GetEnd(), hit);
    if (start < hit && hit < end)
        end = hit;
    // At least one unit is passed, because SetSelectionRange would turn an empty range into a
    // caret.
    SetSelectionRange(CCodeRange(start, end > start ? end - start : 1));
    Repaint();
    gLastDragPoint = point;
}
