#pragma once

#include "score/core/CScObject.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CMTE_Property.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QStringList>

class CMRectArray;
class CScGuideBar;
class CScPage;
class CScSystem;

// A text symbol (kind "TEXT"). The share the object core needs: the text kind, which decides among other
// things whether part scores mirror the text (kind 2). Content, fonts and editing are completed with texts.
// A free text on the page: a title, subtitle or composer line, a cover-page line, an expression or technique
// word, a highlighted comment, a block of lyric text or a bar number. Its content is one block, either a stored
// rich-text block or the old record layout of texts made from plain strings (OldTextLayout.h, flag "olded"),
// with a frame at size percent 100, a size percent, a kind and a font record that measures and draws it.
class CScTextMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropBuffer = 52,
        kPropSizePercent = 53,
        kPropKind = 54,
        kPropFontSize = 55,
        // The spacing mirrors, changed by the text-property commands.
        kPropHSpace = 56,
        kPropVSpace = 57,
        // The face, style and size the text-property commands give the whole text, undone with its block.
        kPropFont = 58,
    };
    enum Tag : unsigned char
    {
        kTagWidth = 50,
        kTagHeight = 51,
        kTagBuffer = 52,
        kTagSizePercent = 53,
        kTagKind = 54,
        kTagFontSize = 55,
        kTagStyle = 56,
        kTagHSpace = 57,
        kTagVSpace = 58,
        kTagFamily = 59,
    };
    enum TextFlag : unsigned int
    {
        kFlagOlded = 0x200,
        kFlagUnDrawed = 0x400,
        // Files before kinds were stored marked titles and comments with these.
        kFlagOldTitle = 0x800,
        kFlagOldHilite = 0x1000,
    };
    // Stream versions whose reading differs.
    static constexpr unsigned short kFirstVersionWithKinds = 1024;
    static constexpr unsigned short kFirstVersionWithTechniques = 1027;
    static constexpr unsigned short kIndentRepairVersion = 1029;
    // Our builds that wrote streams of versions 1041 to 1043 stored the text, a 32-bit frame and the font
    // under tags 52 to 60; earlier versions are the form below.
    static constexpr unsigned short kFirstPreviousFormVersion = 1041;
    static constexpr unsigned short kPreviousFormVersion = 1043;
    static bool IsPreviousFormVersion(unsigned short version)
    {
        return version >= kFirstPreviousFormVersion && version <= kPreviousFormVersion;
    }
    // The signed 16-bit count of the stream limits a block.
    static constexpr int kMaxBlockSize = 32767;
    // Texts of this kind exist in every related score.
    static constexpr unsigned char kMirroredKind = 2;

    Q_INVOKABLE explicit CScTextMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    // Recorded; nothing when unchanged.
    void SetKind(unsigned char kind);

    // Kinds the recognition gives: 0 common text, 1 expression, 2 comment, 3 title, 4 subtitle, 5 and 6
    // cover-page title and subtitle, 7 composer, 8 cover-page composer, 9 lyric text, 10 bar number.
    enum Kind : unsigned char
    {
        kKindCommon = 0,
        kKindExpression = 1,
        kKindHilite = 2,
        kKindTitle = 3,
        kKindSubTitle = 4,
        kKindCoverTitle = 5,
        kKindCoverSubTitle = 6,
        kKindComposer = 7,
        kKindCoverComposer = 8,
        kKindLyricText = 9,
        kKindBarNumber = 10,
    };

    // ---- creation
    // Makes a text of the lines in the font under the parent in the old layout (one run per line, a line too
    // long for one run over several), olded, with the kind unless it is 255, through the class registry so
    // that the creation is one with the caller's undo step. The frame is the laid-out size where fonts can be
    // measured (a GUI application) and left empty otherwise. Null without a parent that holds objects and
    // for no line or only empty ones.
    static CScTextMsg* MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                   unsigned char kind);
    static CScTextMsg* MakeTextMsg(CScObject* parent, const char* utf8, const CMTE_FontInfo& font,
                                   unsigned char kind);
    // A text without super object in the current layout, laid out left-aligned in the font: the frame is
    // the text's extent and one average character more wide, one line of the font and 8 high, its y reference
    // the baseline. None for an empty text, without a GUI application, or when its block is too long to store.
    static CScTextMsg* CreateFromString(const QString& text, const CMTE_FontInfo& font);
    // A line and a second one (the title with its subtitle), centred or right-aligned.
    static CScTextMsg* CreateFromStrings(bool rightAligned, const CMString& first, const CMString& second,
                                         const CMTE_FontInfo& font);
    // The lines in one paragraph; none for no line or only empty ones.
    static CScTextMsg* CreateFromLines(const QStringList& lines, const CMTE_FontInfo& font);

    // ---- plain text
    // The text on one line: CR LF and CR become spaces; line feeds stay when kept (an old-layout run's line
    // feed becomes two spaces otherwise).
    CMString GetPlainText(bool keepLineFeeds) const;
    // The text as stored.
    CMString GetRawPlainText() const;
    // The text with its lines joined by line feeds, and the lines (none for an empty text).
    CMString GetText() const;
    QStringList GetLines() const;
    // Replaces the content by plain lines (line feeds) in the text's font, in the old layout; recorded.
    void SetText(const CMString& text);
    // Rebuilds the block in the current layout from the text's own words, in one text property for the
    // whole text: the text's own, repaired from the score's fonts for its kind where its family is not
    // installed or its size is 0 (a look that names no family leaves the text its own). Recognised texts
    // come in the old layout with whatever font the page was read in; this gives them the look the score asks
    // of their kind. Recorded. The words of the rebuilt block; a stored block the editor cannot load gives
    // its words straight from its bytes.
    QString NormalizePlainText();
    // Rebuilds the block from plain words (line feeds end paragraphs) in the given text property, or in the
    // text's own repaired as above when none is given, and leaves the old layout. Words that give an empty
    // block change nothing. Recorded. False when nothing was rebuilt.
    bool SetPlainText(const QString& text, const CMTE_Property* property);
    // Whether the family can be drawn: the system has it, or our font set-up draws it with a
    // metric-compatible family (the Windows families that stored scores name). Without a GUI application
    // there is no font list to judge by and every family counts.
    static bool IsKnownFontFamily(const QString& family);

    // A common or expression text that names a playing technique (pizzicato, muted, arco and their short
    // forms) becomes an expression with the sound effect that switches to it, in the open step; any other
    // text, and a text naming none, is left as it is (an effect it has stays). The sound kind found, or -1.
    // A press with the expression tool holding a prepared expression puts a copy of it at the press, in the
    // bar under it (else on the page), in one "MgCr" step.
    bool PlaceExpressionCopy(CScPage* page, CMPoint onPage);
    int ApplyPlayingTechnique();
    // The sound kind a text names (0 pizzicato, 1 muted, 100 normal), or -1. A word counts only where a word
    // of the text starts ("Commute" is no mute), "open" and "arco" only as whole words ("Marco", "Opening"
    // are none); spaces and full stops between words do not count ("con sord." names muted).
    static int FindPlayingTechnique(const QString& text);

    // ---- font
    // The font record that measures and draws the text; its point size follows the font size field.
    QFont& GetFont() { return m_font; }
    int GetFontSize() const { return m_nFontSize; }
    // Recorded through property 55; the font record follows also when the value is unchanged.
    void SetFontSize(int size);
    // A text moved between scales of (new, old) percent: its size follows the ratio (at least 20 percent of
    // it), but never below three quarters of the old size, and from there at most the old size above 60
    // percent and at most 1.5 times the plainly scaled size below, so that a small part score keeps its texts
    // readable.
    void RescaleFontSize(int newPercent, int oldPercent);
    // The font record as a font description (colour: the text's first colour), and a thin setter for makers
    // of texts: the record takes family, size and style, an old-layout block its size, style and colour, not
    // recorded.
    CMTE_FontInfo GetFontInfo() const;
    void SetFontInfo(const CMTE_FontInfo& font);
    // The text's properties: of the block for the current layout, of the records before the first run for
    // the old one.
    CMTE_Property GetTextProperty() const;
    int GetAlignment() const;
    int GetHSpaceText() const { return m_nHSpace; }
    int GetVSpaceText() const { return m_nVSpace; }

    // ---- frame and scale (model units at size percent 100)
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Recorded; a value beyond the 16-bit field is clamped, never wrapped.
    void SetWidth(int width);
    void SetHeight(int height);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);
    // The print width of the text's page, 1 without a page.
    int GetPagePrintWidth();
    // A text copied onto a page of another print width shrinks, less than in proportion where the page is
    // much narrower, and never grows: newWidth and oldWidth are the two print widths.
    void AdjustSizePercent(int newWidth, int oldWidth);

    // ---- block
    // The stored rich-text block of the text (CTextEditView::SaveRichText) or, olded, its old-layout records.
    const QByteArray& GetBuffer() const { return m_buffer; }
    int GetBufferSize() const { return m_buffer.size(); }
    // Recorded. A block the stream cannot hold (kMaxBlockSize bytes or more) is refused: the text stays as it
    // was and the answer is false. A block in the current layout given to an olded text clears the flag in
    // the same step. A block in the form the recognition builder of earlier builds stored ("CTXB") is read
    // into a stored block.
    bool SetBuffer(const QByteArray& block);
    bool IsOlded() const { return GetFlag(kFlagOlded); }
    // Recorded.
    void SetOlded(bool olded);
    bool IsUnDrawed() const { return GetFlag(kFlagUnDrawed); }
    // Never recorded: the in-place editor hides the text it shows.
    void SetUnDrawed(bool undrawn);
    // How far the view has moved the text up to clear a bar-number object (model units); not stored, not
    // recorded: the view sets it while it paints.
    int GetBarNumberLift() const { return m_nBarNumberLift; }
    void SetBarNumberLift(int lift) { m_nBarNumberLift = lift; }

    // Builds the stored block of plain lines in one font (a line feed between lines, no trailing one) with
    // the editor's own document, so that creation and measuring never need a widget. Empty for no lines and
    // without a GUI application.
    static QByteArray MakeBlock(const QStringList& lines, const CMTE_FontInfo& font);

    // ---- attribute commands
    // "FtSz", "FtNm", "FtSt", "Alig", "HSpc", "VSpc", "FtUp" (text properties; an olded text is converted
    // first), "SetC", "ChSS", "ZomC", "SymZ", "StTK"; "CmDs" to "LtDs" the look of the text's kind from the
    // score's fonts (another kind's code goes to the base); "PlEf" a copy of a sound, stroke or feel effect
    // for a common text or an expression (null takes the effect away); "MvOb" a group move by the request's
    // offset, into the bar the text then stands over; "DelO" also refreshes the window's feel box when the
    // score's feel text goes. Each change recorded. Other codes go to the base.
    int SetAttribute(int code, int value, void* data) override;
    // A copy of the block with all its text in the colour, in the block's own layout; the text is unchanged.
    void SetColorAllText(const CMColorRef& colour, QByteArray* out) const;

    // ---- geometry (model units, relative to the text's position)
    // Titles and subtitles under a guide bar stand centred between the page margins, the composer lines of
    // such a text at the right margin: the position follows the page, never the bar the text hangs under. A
    // cover page's title and subtitle held by the page's bar of free objects stand centred as well.
    int GetPosX() override;
    // Under a guide bar whose first visible bar is shown the height is kept in staff steps of that bar's
    // staff (half its height) and an offset, so that the text moves with the staff's size.
    int GetPosY() override;
    void SetPosY(int y) override;
    // Titles, subtitles and cover-page lines stand at no time.
    int GetTimePosition() override;
    // The frame, grown for a highlighted comment by the margin its background takes.
    CMRect GetFrameRect() override;
    // Puts the text at x in the frame of the bar it stands in. A text whose x its holder derives (a composer
    // line in a column) cannot take an x there: it leaves the holder for that bar and takes the x in the bar;
    // a title, which stands at no time of a bar, stays where its column puts it. Nothing for a text in no
    // bar. Recorded.
    void MoveToBarX(int x);
    // Where the lines stand in the frame they hang from, in model units: the first line's baseline below its
    // top, the height of all lines and the widest one. The frame itself keeps room around the lines (for the
    // editor's caret), so a text set by its letters goes by these. False where fonts cannot be measured.
    bool MeasureLines(int* firstBaseline, int* linesHeight, int* linesWidth);
    // The laid-out size of the words at size percent 100 in the context's model units: the height of all
    // lines and the width of the widest. The null rectangle (0, 0, -1, -1) for a text without words. The
    // layout is the editor's own, without an editor widget: drawing asks for it.
    CMRect MeasureTextRect(CMDC* dc);
    CMRect GetBoundRect() override;
    // What the text draws: the boxes of its letters as they are laid out in the frame, relative to the text
    // at its size. The frame keeps room around the letters for the editor's caret, and an old or widened
    // frame may be far larger than them; marks placed around the text keep clear of this instead. The frame
    // where fonts cannot be measured.
    CMRect GetInkRect();
    // What the selection frame and the white ground of a selected text enclose, relative to the text at its
    // size: the frame, or for a made text without handles its lines as they are drawn.
    CMRect GetSelectionOutline();
    // Draws the text unless it is the tool's text being dragged out while the score is not being edited
    // (its handlers draw that themselves) or has no font size.
    void Draw(CMDC* dc, CScScore* score) override;
    // Draws the block in the frame: a selected text in the selection colour on a white ground, a text the
    // user has coloured in its colour, with its frame, anchor arrow and corners while selected. On screen
    // the block's text and property summary are kept for the property getters; printing keeps nothing. An
    // undrawn text draws nothing. Returns (0, the height of the drawn lines).
    CMPoint DrawTextMsg(CMDC* dc, CScScore* score);
    // ---- mouse (CScTextMsg_Mouse.cpp; points relative to the text, or on the drawing plane while a text
    // tool drags a frame)
    // -1 nothing, 0 the body (the area its lines cover; a highlighted comment anywhere within 16 units of its
    // frame), 1 to 4
    // the corners top-left, bottom-right, bottom-left, top-right of a single selected text in the current
    // layout while control points are shown.
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // Normal mode: the press selects; a drag of a corner resizes the frame (the opposite corner stays, Shift
    // or Ctrl keep its proportions), one "MgMv" step with the release. As a text tool's text: the press
    // starts a new frame, the drag draws it (a square with Shift or Ctrl), the release opens the in-place
    // editor over it, a click without a drag over the kind's default box.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // The width of the box a text tool's click opens: 40 for an expression, 160 for lyric text, else 240; the
    // height is 80.
    static int DefaultFrameWidth(unsigned char kind);
    // A double click inside the frame of a selected text opens the in-place editor over it (point relative
    // to the text).
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // Opens the in-place editor over the frame, the text drawn at origin (page coordinates of the view).
    bool OpenEditor(CMPoint origin);
    // Where the text is drawn in the view's page coordinates: a text under a guide bar stands at the place
    // of the column's first visible bar on its page.
    CMPoint GetOriginOnPages();
    // The text of a column shown on the page whose frame (a made text's selection outline) holds the point (page coordinates of the view),
    // and where it is drawn; none when no column text is there. Column texts lie in no list of the page.
    static CScTextMsg* FindColumnTextAt(CScPage* page, CMPoint point, CMPoint* origin);
    // The lyric search's hits in this text, one rectangle per line a hit covers, relative to the text in its
    // own units (at size percent 100: a text drawn at 50 % covers half of each); the text is measured as drawn
    // and read as the search reads it (verse numbers, hyphens and punctuation out). Returns the number of hits.
    int GetSearchHitRects(const CMString& searchString, CMRectArray* out, CMDC* dc);
    // Shades the hits of the score's lyric search under a text that stands below the last system of its
    // page, where the lyric search reads texts as lyrics.
    void DrawSearchHits(CMDC* dc, CScScore* score);
    // Texts under a guide bar (titles, composer lines, free texts of a column) belong to no page object: the
    // system that shows the column's first visible bar draws them. system is the one being drawn, the
    // context's origin at its place.
    static void DrawColumnTexts(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column);
    // The block that is drawn: the stored one, an olded one converted (kept until the block changes).
    QByteArray GetDrawBlock() const;

    // Under a guide bar the text finds its bar, staff, system and page through the column's first visible bar.
    CScObject* GetSuperObjectOfKind(int kind) override;
    // The same text in another score of the book follows an edit: "MOFS" (content) takes the edited text's
    // block, height and layout flag and keeps its own width; "TxMv" (a column text moved) takes its frame and
    // layout flag, not its place. data is the edited text.
    void CompleteAction(int code, void* data) override;

    // A copied title, subtitle or composer line becomes a common text.
    CScObject* Clone(CScObject* super) override;
    // A text copies through CopyTextData; another object gives only the base fields.
    void CopyData(CScObject* other) override;
    // The base fields, then frame, size percent, kind, font size and record, spacings, bar-number lift and
    // block of another text, unrecorded; the copy is drawn.
    void CopyTextData(CScTextMsg* source);
    void SetProperty(int id, const void* value) override;
    // Stream: tags 50 width, 51 height (int16), 52 block (int16 count, then the bytes), 53 size percent
    // (int16), 54 kind (byte), 55 the font record's point size (int32), 56 style byte (always), 57 character
    // and 58 line spacing (int32), 59 the font family (ours: the record's family outlives a save); each but
    // 52 and 56 only when not its default. Streams of the previous-form versions read the earlier form.
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // The upgrades of early streams (kinds, technique words, the numbered-indent repair); a text read as part
    // of a score waits in the score's text list for the repairs after loading.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool ReadPreviousFormProperty(QIODevice* device, unsigned char tag, void* context);
    // The x, relative to a bar whose origin lies barOriginX right of the page's, that centres the text
    // between the page's margins.
    int CentredPosX(CScPage* page, int barOriginX);
    // The frame from the laid-out block where fonts can be measured.
    void MeasureFrame();
    // The frame's size MeasureFrame gives; empty where no fonts can be measured or nothing is laid out.
    QSize MeasuredFrameSize();
    // Converts an olded block to the current layout (recorded) before a text-property change.
    void ConvertIfOlded();
    // Frame from the laid-out block after a property change, not recorded.
    void RefitFrame();
    void ApplyStyleToFont(int style);
    // Opens the in-place editor over the frame drawn at origin, also while a text tool is active.
    bool OpenEditorOverFrame(CMPoint origin);
    // The area the laid-out lines cover within the frame, relative to the text at its size; empty where
    // fonts cannot be measured.
    CMRect GetTextAreaRect();
    // A resize on this instance: the grabbed corner turned into the bottom-right one and the ratio taken, the
    // corner moved to a point of the drawing plane, the frame made positive at the end.
    void BeginResize();
    void ResizeTo(CMPoint mouse, bool proportional);
    // Moves the frame's origin by a distance (model units on the page).
    void ShiftFrameOrigin(int dx, int dy);
    void EndResize();
    // The release of a resize: the copy's frame becomes the text's in one "MgMv" step.
    bool CommitResize(CScScore* score);
    // A text under a guide bar (a column's title, composer line or free text).
    bool IsColumnText();
    // Where a drag copy stands on the pages; a column's copy at the x it was given when the drag began.
    CMPoint GetDragOriginOnPages();
    // A column's copy dragged by its body: to the height of the point (its new origin on the pages).
    void MoveInColumn(CMPoint to);
    // The release of a column text's drag: its new height (a move) or frame (a resize), in one "TxMv" step
    // that the same text in the other scores of the book follows.
    bool CommitColumnDrag(CScScore* score);
    // The drag copy of this text that the selection holds, null when there is none.
    CScTextMsg* DragCopy(CScScore* score);
    void DrawDragCopy(CMDC* dc, CScScore* score, CScTextMsg* copy);
    // The block or its layout changed: what was derived from the block drawn is dropped.
    void DropBlockCaches() const;

    int m_nHSpace = 0;
    int m_nVSpace = 0;
    int m_nBarNumberLift = 0;
    short m_nWidth = 0;
    short m_nHeight = 0;
    QByteArray m_buffer;
    short m_nSizePercent = 100;
    unsigned char m_nKind = 0;
    int m_nFontSize = 14;
    QFont m_font;
    // Style byte read by the current tag read (tag 56), applied to the font record after each tag.
    unsigned char m_nReadStyle = 0;
    // The plain lines of the previous form, made into a block when the object's read ends.
    CMString m_previousText;
    mutable QByteArray m_convertedBlock;
    // What the block drawing leaves behind for the block drawn: its text and its property summary. The
    // property getters read the summary instead of laying the block out again; both hold nothing of their
    // own, go with every change of the block, and are never stored or copied.
    mutable CMString m_plainTextCopy;
    mutable QByteArray m_propertySummary;
    // A corner drag in progress: its step, and width over height when it began (0 for no height).
    float m_fDragAspectRatio = 0.0f;
    // The area of GetTextAreaRect, kept with the block and size it was measured for.
    QByteArray m_hitAreaBlock;
    int m_nHitAreaPercent = 0;
    CMRect m_hitArea;
    // The area of GetInkRect at size percent 100, kept with the block and the frame it was laid out in.
    QByteArray m_inkBlock;
    QSize m_inkFrame;
    CMRect m_ink;
};

// Whether an editor's words show anything. Nothing, one space and three spaces are what an emptied box
// leaves behind and count as blank; any other text, two spaces or a lone line feed included, was typed.
bool IsVisibleText(const QString& text);

// The words of a stored rich-text block read straight from its bytes, without laying the block out: the
// UTF-16 units its text part holds, up to the first U+0000 and before the end marker U+001A. A length field
// that claims more than the bytes hold (a damaged or cut block) is cut to what is there; never reads past
// size bytes.
QString GetBlockRawText(const unsigned char* bytes, int size);

// Whether a text block shows anything (IsVisibleText of its words). An old-layout block is converted to the
// current layout in place first, so that the caller keeps the block it tested in the form it is drawn in.
bool BlockHasText(QByteArray* block, bool isOldLayout);
