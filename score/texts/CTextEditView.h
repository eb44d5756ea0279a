#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"
#include "score/texts/CCodeRange.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CParagInfo.h"
#include "score/texts/CTextStyle.h"

#include <QByteArray>

#include <memory>
#include <vector>

class CMDC;
class CMTextEditor;
class CMRectArray;
class CTextUndoManager;
class QKeyEvent;
class QMimeData;

// What the widget that shows a view does for it. The view itself touches no widget, so that the recognition
// worker can own one; a view without a host (off screen) keeps its geometry to itself.
class CTextViewHost
{
public:
    virtual ~CTextViewHost();
    virtual void RequestRepaint() = 0;
    // The widget takes the new size, its parent too when it has one (the position is kept).
    virtual void ResizeWidget(int width, int height) = 0;
    virtual bool HasParentWidget() const = 0;
    virtual void TakeFocus() = 0;
    // Width in device pixels of "H" in the widget's font: the margin a parentless widget keeps.
    virtual int GetHWidth() const = 0;
};

// One laid-out line: its first position, its characters and its metrics (logical units). Positions are full
// ints, so that texts up to the length limit lay out without wrapping around.
struct CTextLine
{
    int nStart = 0;
    int nCount = 0;
    short nAscent = 0;
    short nDescent = 0;
    short nLeading = 0;
    short nHeight = 0;
    bool bParagStart = false;
    bool bParagEnd = false;
};

// The in-place editor's own rich-text document: a UTF-16 text that ends with the end marker U+001A, one
// style node per code unit, paragraph records and a line table, with a caret, a selection, an insertion
// style and an undo history. It lays itself out, reads and writes the stored block ("VREDIT10"), applies
// text properties, handles keys, the mouse and the clipboard, and paints into a drawing context.
//
// Nodes and paragraphs are arrays indexed by position and paragraph number, so loading, laying out and
// saving are linear in the text length. The view belongs to no window: the recognition worker owns views of
// its own, and the widget that shows one hands it its events and paint surface through CTextViewHost.
//
// Stored block (all multi-byte fields little-endian except the two big-endian length prefixes):
//   N (int32 BE) = 2 x code units, the code units (end marker included);
//   M (int32 BE) = 40 + S + W + P, header "VREDIT10", S, W, P (int32), version 1 (int16), 18 zero bytes;
//   S / 440 style runs (count, font number, size, style, h space, 0, byte count 1, ascent, descent, leading,
//   0 0, the 16-byte colour, the font name as 100 UTF-32 code points), W / 2 int16 widths, P / 8 paragraph
//   records (adjust, v space, auto mode, byte count as int16).
class CTextEditView
{
public:
    static constexpr ushort kEndMarker = 0x1A;
    static constexpr int kMaxLines = 2000;
    static constexpr int kDefaultLimitLength = 100000;

    CTextEditView();
    ~CTextEditView();
    CTextEditView(const CTextEditView&) = delete;
    CTextEditView& operator=(const CTextEditView&) = delete;

    void SetHost(CTextViewHost* host) { m_pHost = host; }
    CTextViewHost* GetHost() const { return m_pHost; }
    // The controller whose key and context-menu hooks the view asks first.
    void SetController(CMTextEditor* controller) { m_pController = controller; }

    // ---- document
    // The minimal document: the end marker with its node, one paragraph, one line.
    void InitText();
    // The minimal document; a view shown in a widget first takes the rectangle's size (device units) with
    // room for the caret and the frame, and the keyboard focus.
    void StartEdit(const CMRect& rect);
    const CMString& GetText() const { return m_text; }
    int GetUnitCount() const { return static_cast<int>(m_text.size()); }
    QChar GetCharAt(int position) const;
    // The node at the position (the first for positions of 0 or less); null past the end.
    CTextStyle* GetStyleAt(int position);
    const CTextStyle* GetStyleAt(int position) const;
    int GetStyleCount() const { return static_cast<int>(m_styles.size()); }
    // A copy of the template, measured for the character, at the position: callers put the character into
    // the text at the position first. On an empty list only the end marker makes the first (default) node.
    void InsertStyle(int position, QChar character, const CTextStyle* style);
    CTextStyle* AppendStyle(const CTextStyle& style);
    void DeleteStyle(int position);
    // Puts a character into the text at the position (no node; InsertStyle follows).
    void InsertCharAt(int position, QChar character);
    int GetParagCount() const { return static_cast<int>(m_parags.size()); }
    CParagInfo* GetParagByIndex(int index);
    const CParagInfo* GetParagByIndex(int index) const;
    CParagInfo* GetParagAt(int position);
    const CParagInfo* GetParagAt(int position) const;
    // With no paragraph yet a default one starts the list and the arguments are ignored; otherwise a copy of
    // the record goes in after the paragraph of that index.
    void InsertParag(int after, const CParagInfo* parag);
    void AppendParag(const CParagInfo& parag);
    // The only paragraph is never deleted.
    void DeleteParag(int index);
    void DeleteLastParag() { DeleteParag(GetParagCount() - 1); }
    bool IsParagraphEnd(int position) const;
    bool IsEndMarkerAt(int position) const;
    // Repairs after a load.
    void RepairLastStyle();
    void EnsureEndMarker();
    void MatchParagraphs();
    void NormalizeText();
    // Empty text, no nodes, no paragraphs, caret at 0.
    void ClearDocument();

    // ---- layout
    void LayoutText();
    void ApplyLineSpacing();
    int GetLineCount() const { return m_nLineCount; }
    const CTextLine& GetLine(int line) const { return m_lines[static_cast<size_t>(line)]; }
    int GetLineCharCount(int line) const;
    int GetLineWidth(int line) const;
    // Device units: the widget's geometry, or (0, 0, w, h) of the fixed device size when one is set.
    CMRect GetClientRect() const;
    // Logical units: the explicit frame when set, otherwise the client rectangle converted.
    CMRect GetTextFrame();
    void SetTextFrame(const CMRect& frame) { m_frame = frame; }
    // Lines break only between words: a word that does not fit moves whole to the next line, and a word wider
    // than the frame stands whole on a line of its own. Off, a line breaks at any character.
    void SetBreakBetweenWords(bool on) { m_bBreakBetweenWords = on; }
    void SetFixedDeviceSize(int width, int height) { m_fixedDeviceRect = CMRect(0, 0, width, height); }
    // The widget tells the view where it is (device units, in its parent).
    void SetWidgetRect(const CMRect& rect) { m_widgetRect = rect; }
    const CMRect& GetWidgetRect() const { return m_widgetRect; }
    void SetDeviceResolution(int resolution);
    int GetDeviceResolution() const { return m_nDeviceResolution; }
    CMDC* GetDC() const { return m_pDC.get(); }

    // ---- line geometry and words
    int GetLineOfPos(int position) const;
    int GetLineTop(int line) const;
    int GetLinesHeight(int first, int last) const;
    int GetTotalHeight() const { return GetLinesHeight(-1, -1); }
    int GetLineIndent(int line);
    float GetJustifySpace(int line);
    float GetCompressSpace(int line);
    int GetXOfPos(int line, int position);
    int GetPosAtX(int line, int x);
    CCodeRange GetWordAt(int position) const;
    CCodeRange GetWordStep(int position, bool backwards) const;
    bool IsSpaceAt(int position) const;
    const CParagInfo* GetParagOfLine(int line) const;
    static bool IsNoLineStartChar(ushort code);
    static bool IsWordBreakChar(ushort code);

    // ---- stored block
    bool SaveRichText(QByteArray* block) const;
    bool WriteRichText(QByteArray* textPart, QByteArray* stylePart) const;
    // Replaces the document by the block and lays it out. False when the block is malformed: then the view
    // is left minimal (end marker, one node, one paragraph) and nothing past either part was read.
    bool LoadRichText(const QByteArray& block, CMString* text = nullptr, QByteArray* summary = nullptr);
    bool WritePropertySummary(CMString* text, QByteArray* summary) const;
    // The block form the recognition builder of the previous build stored in texts ("CTXB", version byte
    // 1): true when the bytes are of that form.
    static bool IsLegacyBlock(const QByteArray& block);
    // Converts that form into a stored block; false (and the output untouched) when it does not read whole.
    static bool ConvertLegacyBlock(const QByteArray& legacy, QByteArray* block);

    // ---- text properties
    CMString GetFontName() const;
    int GetFontSize() const;
    int GetFontStyle() const;
    CMColorRef GetColor() const;
    int GetHSpace() const;
    bool GetVSpaceMode() const;
    int GetVSpaceValue() const;
    int GetLineAdjust() const;
    void SetFontName(const CMString& name);
    void SetFontSize(int size);
    void SetFontStyle(int style);
    void SetColor(const CMColorRef& color);
    void SetHSpace(int space);
    void SetVSpaceMode(bool automatic);
    void SetVSpaceValue(int value);
    void SetLineAdjust(int adjust);
    void SetProperty(const CMTE_Property& property, int mask);
    // On stored blocks, each in a view of its own (any thread).
    static bool GetTextProperty(const QByteArray& block, CMTE_Property* property, QByteArray* summary);
    // The masked fields applied to the whole text, written back into the block. An unreadable block is left
    // as it was and the answer is false.
    static bool SetTextProperty(QByteArray* block, const CMTE_Property& property, int mask);

    // ---- caret, selection, editing
    int GetCaretPos() const { return m_nCaret; }
    void SetCaretPos(int position);
    int GetSelAnchor() const { return m_nAnchor; }
    int GetSelEnd() const { return m_nSelEnd; }
    void SetSelection(int anchor, int end);
    CCodeRange GetSelectionRange() const;
    void SetSelectionRange(const CCodeRange& range);
    bool HasSelection() const { return m_nAnchor != m_nSelEnd; }
    void SelectAll();
    void SetInsertStyleFrom(int position);
    const CTextStyle& GetInsertStyle() const { return m_insertStyle; }
    void SetInsertStyle(const CTextStyle& style) { m_insertStyle = style; }
    void ShowCaret() { m_bCaretVisible = true; }
    void HideCaret() { m_bCaretVisible = false; }
    bool IsCaretVisible() const { return m_bCaretVisible; }
    void InsertString(const QString& text);
    void InsertChar(QChar character, int modifiers);
    void InsertParagraphBreak();
    void InsertParagraphBreakAndRefresh();
    void DeleteRange(const CCodeRange& range);
    void DoBackspace();
    void DoDelete();
    QString GetSelectedText() const;
    void Copy();
    void Cut();
    // Inserts the plain text of pasted or dropped data at the caret, as one undo step.
    void InsertFromMimeData(const QMimeData* data);
    static bool CanInsertFromMimeData(const QMimeData* data);
    void Undo();
    void Redo();
    void SaveUndoState();
    CTextUndoManager* GetUndoManager() const { return m_pUndo.get(); }
    // The key handling; the event is accepted when the view used the key.
    void KeyPressEvent(QKeyEvent* event);
    // Committed input-method text (dead keys, compose) as typed text.
    void InputMethodCommit(const QString& text);
    bool MoveLeft(int modifiers);
    bool MoveRight(int modifiers);
    bool MoveUp(int modifiers);
    bool MoveDown(int modifiers);

    // ---- mouse (device points of the widget)
    void MousePress(CMPoint point, bool leftButton);
    void MouseDoubleClick(CMPoint point, bool leftButton);
    void MouseMove(CMPoint point, bool leftButtonHeld);
    bool SetCaretAtPoint(CMPoint point);
    bool SelectWordAtPoint(CMPoint point);
    int HitTest(CMPoint logicalPoint);
    int GetLineAtY(CMPoint logicalPoint);
    int GetCharWidthAt(int line, int position) const;
    // The last-drag point is one for all views; tests reset it.
    static void ResetLastDragPoint();

    // ---- painting
    // The on-screen paint: background, selection, glyphs, caret, into a context begun on the widget.
    void Paint(CMDC* dc);
    void DrawBackground(CMDC* dc);
    void DrawSelection(CMDC* dc);
    void GetSelectionRects(int from, int to, CMRectArray* rects);
    int DrawLines(CMDC* dc);
    void DrawLine(CMDC* dc, int line);
    void DrawUnderlines(CMDC* dc, int line);
    bool HasUnderline() const;
    void DrawCaret(CMDC* dc);
    // With breakBetweenWords the lines break only between words (SetBreakBetweenWords).
    static int DrawTextBlock(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary,
                             const CMRect& frame, int zoom, const CMColorRef* color, bool breakBetweenWords = false);
    static CMRect MeasureTextBlock(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary,
                                   int zoom);
    // The block's lines as they are drawn from the top left of a frame (the context's logical units at the
    // zoom): the first line's baseline below that top, the height of all lines and the widest one, without
    // the room around them that MeasureTextBlock leaves.
    static void MeasureTextLines(CMDC* dc, const QByteArray& block, int zoom, int* firstBaseline,
                                 int* linesHeight, int* linesWidth);
    // Lays the block out along the line from the first point to the second and draws it rotated about the
    // first point by that line's angle; a line wider than the width breaks between words.
    static void DrawTextBlockRotated(CMDC* dc, const QByteArray& block, CMPoint from, CMPoint to, int width,
                                     int zoom, const CMColorRef* color);
    // The room in device pixels at 100 % that a view without a parent widget keeps right of and below its
    // lines: one "H" of a fixed face, so that a measured frame is the same on every display platform.
    static int GetParentlessMargin();
    void FitToContent();
    void RefreshLayout();
    int GetMaxParagraphWidth() const;
    int GetDrawZoom() const { return m_nDrawZoom; }
    void SetDrawZoom(int zoom) { m_nDrawZoom = zoom; }
    void SetColorOverride(const CMColorRef* color);
    // Character boxes of one DrawTextBlock (search highlighting, a text's letters): while installed the lines
    // collect instead of drawing. Per thread; installed and removed around a single call.
    static void InstallCharBoxCollection(CMRectArray* boxes, std::vector<short>* lines, QString* characters);

    // ---- settings
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }
    bool GetUndoEnable() const { return m_bUndoEnable; }
    void SetUndoEnable(bool enable) { m_bUndoEnable = enable; }
    int GetLimitLength() const { return m_nLimitLength; }
    void SetLimitLength(int limit) { m_nLimitLength = limit; }
    bool IsBankakOnlyInput() const { return m_bBankakOnly; }
    void SetBankakOnlyInput(bool only) { m_bBankakOnly = only; }
    void SetIgnoreSpaceKey(bool ignore) { m_bIgnoreSpaceKey = ignore; }
    // Text typed, pasted or composed over a selection replaces it, as in a plain one-line box; by default the
    // selection collapses to the caret and its characters stay.
    void SetTypingReplacesSelection(bool replaces) { m_bTypingReplacesSelection = replaces; }
    void SetOneStyleMode(bool one) { m_bOneStyleMode = one; }
    bool IsOneStyleMode() const { return m_bOneStyleMode; }
    void SetSingleLineMode(bool single) { m_bSingleLine = single; }
    // A see-through frame leaves its background unpainted, so that what lies under the editor shows.
    void SetTransparentFrame(bool transparent) { m_bTransparentFrame = transparent; }
    int GetEnableContextmenuItems() const { return m_nContextMenuItems; }
    void SetEnableContextmenuItems(int mask) { m_nContextMenuItems = mask; }
    int GetViewZoom() const { return m_nViewZoom; }
    void SetViewZoom(int zoom);

    // Keeps anchor, selection end and caret over a change, in one-style mode only.
    class SelectionGuard
    {
    public:
        explicit SelectionGuard(CTextEditView* view);
        ~SelectionGuard();

    private:
        CTextEditView* m_pView;
        bool m_bActive;
        int m_nAnchor;
        int m_nEnd;
        int m_nCaret;
    };

private:
    void Repaint();
    // Reads the runs, widths and paragraphs of the style part against the text part's code units; false, with
    // nothing read, when a length or a count reaches past either part.
    bool ReadStyleRuns(const QByteArray& textUnits, const QByteArray& style);
    int ParagIndexOfPosition(int position) const;
    float GetLineGap(int line);
    int SpacingAdvance(int position) const;

    CMString m_text;
    std::vector<CTextStyle> m_styles;
    std::vector<CParagInfo> m_parags;
    std::vector<CTextLine> m_lines;
    int m_nLineCount = 0;
    int m_nCaret = 0;
    int m_nAnchor = 0;
    int m_nSelEnd = 0;
    bool m_bCaretVisible = false;
    CTextStyle m_insertStyle;
    bool m_bChanged = true;
    bool m_bIgnoreSpaceKey = false;
    bool m_bTypingReplacesSelection = false;
    bool m_bOneStyleMode = false;
    bool m_bSingleLine = false;
    bool m_bTransparentFrame = false;
    bool m_bUndoEnable = false;
    bool m_bBankakOnly = false;
    int m_nLimitLength = kDefaultLimitLength;
    int m_nContextMenuItems = 255;
    int m_nViewZoom = 100;
    int m_nDeviceResolution = 72;
    int m_nDrawZoom = 100;
    CMRect m_fixedDeviceRect;
    CMRect m_frame;
    bool m_bBreakBetweenWords = false;
    // A new parentless widget's default geometry, until a widget says otherwise.
    CMRect m_widgetRect = CMRect(0, 0, 640, 480);
    bool m_bHasColorOverride = false;
    CMColorRef m_colorOverride;
    std::unique_ptr<CMDC> m_pDC;
    std::unique_ptr<CTextUndoManager> m_pUndo;
    CTextViewHost* m_pHost = nullptr;
    CMTextEditor* m_pController = nullptr;
};
