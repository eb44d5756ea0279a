#pragma once

#include "score/core/CScObject.h"
#include "score/texts/CMTE_FontInfo.h"

#include <QByteArray>
#include <QFont>
#include <QStringList>

class CScGuideBar;
class CScSystem;

// A text symbol (kind "TEXT"). The share the object core needs: the text kind, which decides among other
// things whether part scores mirror the text (kind 2). Content, fonts and editing are completed with texts.
class CScTextMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropText = 52,
        kPropKind = 54,
        kPropWidth = 55,
        kPropHeight = 56,
        kPropBuffer = 57,
        kPropFontName = 58,
        kPropFontSize = 59,
        kPropFontStyle = 60,
    };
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
    // Makes a text of the lines in the font (a size below 1 becomes 10), adds it to the parent, gives it the
    // kind unless the kind is 255, and sizes its frame to the laid-out lines (left empty where fonts cannot
    // be measured: in a program without a GUI application). Null without a parent that holds objects and for
    // no line or only empty ones. Recorded as a creation in the open step.
    static CScTextMsg* MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                   unsigned char kind);

    // The text (lines joined by line feeds) and its font.
    CMString GetText() const { return m_text; }
    void SetText(const CMString& text);
    // The text's lines (none for an empty text).
    QStringList GetLines() const;
    // A common or expression text that names a playing technique (pizzicato, muted, arco and their short
    // forms) becomes an expression with the sound effect that switches to it, in the open step; any other
    // text, and a text naming none, is left as it is (an effect it has stays). The sound kind found, or -1.
    int ApplyPlayingTechnique();
    // The sound kind a text names (0 pizzicato, 1 muted, 100 normal), or -1. A word counts only where a word
    // of the text starts ("Commute" is no mute), "open" and "arco" only as whole words ("Marco", "Opening"
    // are none); spaces and full stops between words do not count ("con sord." names muted).
    static int FindPlayingTechnique(const QString& text);
    QFont& GetFont() { return m_font; }
    const CMTE_FontInfo& GetFontInfo() const { return m_fontInfo; }
    const CMTE_FontInfo& GetTextProperty() const { return m_fontInfo; }
    void SetFontInfo(const CMTE_FontInfo& font);
    // The text frame (model units).
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetWidth(int width);
    void SetHeight(int height);
    // The stored rich-text block of the text (CTextEditView::SaveRichText), recorded. A block in the form the
    // recognition builder of earlier builds stored ("CTXB") is read into a stored block.
    const QByteArray& GetBuffer() const { return m_buffer; }
    void SetBuffer(const QByteArray& block);
    // How far the view has moved the text up to clear a bar-number object (model units); not stored, not
    // recorded: the view sets it while it paints.
    int GetBarNumberLift() const { return m_nBarNumberLift; }
    void SetBarNumberLift(int lift) { m_nBarNumberLift = lift; }

    // Builds the stored block of plain lines in one font (a line feed between lines, no trailing one) with
    // the editor's own document, so that creation and measuring never need a widget. Empty for no lines.
    static QByteArray MakeBlock(const QStringList& lines, const CMTE_FontInfo& font);

    // ---- geometry (model units, relative to the text's position)
    // Titles and subtitles under a guide bar stand centred between the page margins, the other kinds of
    // such a text at the right margin: the position follows the page, never the bar the text hangs under.
    int GetPosX() override;
    // Under a guide bar whose first visible bar is shown the height is kept in staff steps of that bar's
    // staff (half its height) and an offset, so that the text moves with the staff's size.
    int GetPosY() override;
    void SetPosY(int y) override;
    // The frame, grown for a highlighted comment by the margin its background takes.
    CMRect GetFrameRect() override;
    CMRect GetBoundRect() override;
    // Draws the block in the frame: a selected text in the selection colour on a white ground, a text the
    // user has coloured in its colour; a text of which only plain lines are known draws them in its font.
    void Draw(CMDC* dc, CScScore* score) override;
    // Texts under a guide bar (titles, composer lines, free texts of a column) belong to no page object: the
    // system that shows the column's first visible bar draws them. system is the one being drawn, the
    // context's origin at its place.
    static void DrawColumnTexts(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column);
    // The block that is drawn: the stored one, else one made of the plain lines.
    QByteArray GetDrawBlock() const;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // Stream: tags 52 text, 54 kind (byte), 55 width and 56 height (int32), 57 rich-text block (int32 length,
    // then the bytes), 58 font family, 59 font size (int16), 60 font style (byte); each only when set.
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // A text read as part of a score waits in the score's text list for the repairs after loading.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nKind = 0;
    CMString m_text;
    CMTE_FontInfo m_fontInfo;
    QFont m_font;
    int m_nWidth = 0;
    int m_nHeight = 0;
    QByteArray m_buffer;
    int m_nBarNumberLift = 0;
};
