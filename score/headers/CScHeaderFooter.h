#pragma once

#include "foundation/draw/CMFont.h"
#include "score/core/CScObject.h"

#include <QFont>

class CScPage;
class QDateTime;

// One running text of a score's pages (kind "HdFt"): a header line at the top or a footer line at the bottom,
// left, centred or right, with field codes for the page number ("#P", "#p"), the time ("#T", "#t") and the
// date ("#D", "#d"). Every score owns four of them (identity 1 header 1, 2 header 2, 3 footer 1, 4 footer 2);
// every page draws all four, and as the pages share the objects, the cached rectangle holds the box of the
// last page drawn.
//
// The leading title pages carry no text, and the page number counts from the first page that does: page
// index i shows the number i + start page number - title page count.
class CScHeaderFooter : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropFont = 50,
        kPropAlign = 51,
        kPropFlipOddEven = 52,
        kPropTitlePageCount = 53,
        kPropStartPageNo = 54,
        kPropText = 55,
        kPropIdentity = 56, // stream only
        kPropFontSize = 57,
    };
    enum Identity : unsigned char
    {
        kHeader1 = 1,
        kHeader2 = 2,
        kFooter1 = 3,
        kFooter2 = 4,
    };
    enum Align : unsigned char
    {
        kAlignLeft = 0,
        kAlignCenter = 1,
        kAlignRight = 2,
    };
    // A header's top edge, a footer's baseline lies this far inside the page margin (logical units).
    static constexpr int kMarginInset = 8;
    static constexpr unsigned short kDefaultFontSize = 12;

    // The page a text is placed on, in the page's logical units.
    struct PageFrame
    {
        int nWidth = 0;
        int nHeight = 0;
        int nLeftMargin = 0;
        int nRightMargin = 0;
        int nTopMargin = 0;
        int nBottomMargin = 0;
    };

    Q_INVOKABLE explicit CScHeaderFooter(CScObject* superObject = nullptr);
    ~CScHeaderFooter() override;

    unsigned char GetIdentity() const { return m_nIdentity; }
    // Not recorded: the score gives each of its four objects its identity once.
    void SetIdentity(unsigned char identity) { m_nIdentity = identity; }
    bool IsFooter() const { return m_nIdentity > kHeader2; }
    unsigned char GetAlign() const { return m_nAlign; }
    unsigned char GetFlipOddEven() const { return m_nFlipOddEven; }
    unsigned short GetTitlePageCount() const { return m_nTitlePageCount; }
    unsigned short GetStartPageNo() const { return m_nStartPageNo; }
    CMString GetText() const { return m_text; }
    unsigned short GetFontSize() const { return m_nFontSize; }
    QFont GetFontText() const { return m_font.GetFont(); }

    // Recorded setters.
    void SetFont(const QFont& font);
    void SetAlign(unsigned char align);
    void SetFlipOddEven(unsigned char flip);
    void SetTitlePageCount(unsigned short count);
    void SetStartPageNo(unsigned short number);
    void SetFontSize(unsigned short size);
    void SetText(const CMString& text);

    // Recorded copy of every setting but the identity, then the base fields.
    virtual void AssignFrom(CScHeaderFooter* other);

    // Scales the font by size / reference for a score printed at another size. Texts shrink less than the
    // music: a ratio up to 50 % is raised by half, ratios between that and 75 % become 75 %, larger ones
    // stay, and nothing grows. The result never grows when the ratio shrinks. Nothing when reference is 0.
    void ScaleFontSize(int size, int reference);

    // Whether a page carries the text: not one of the title pages, and a text to show.
    bool IsShownOnPage(int pageIndex) const;
    int GetPageNumber(int pageIndex) const;
    // The text as a page shows it at a given moment: the field codes replaced, case-sensitively and every
    // occurrence. Empty on pages that carry no text.
    CMString ExpandText(int pageIndex, const QDateTime& now) const;
    // The lowest y a header's text reaches on a page, in model units; 0 for a footer and on pages that carry
    // no text. Measured at four units to a pixel of the font size, the most the view draws it at.
    int GetBottomOnPage(int pageIndex, const PageFrame& page) const;
    static CMString ExpandFields(const CMString& text, int pageNumber, const QDateTime& now);

    // The page forms: geometry from the page, index in the score's page list (-1 for a page outside it, which
    // carries no text), the date and time of the drawing.
    static PageFrame GetPageFrame(CScPage* page);
    int GetPageIndex(CScPage* page);
    CMPoint GetAnchor(int pageIndex, CScPage* page, short* alignFlags);
    void DrawOnPage(CMDC* dc, CScPage* page);
    int HitTestOnPage(CMDC* dc, QPoint* point, CScPage* page);
    bool OnDoubleClick(CMDC* dc, QPoint* point, CScPage* page);

    // Anchor point of the text on a page and the text alignment flags (CMDC::kAlign...) to draw it with;
    // the flags out-place may be null.
    CMPoint GetAnchor(int pageIndex, const PageFrame& page, short* alignFlags) const;
    // Draws the expanded text on a page at the context's zoom and keeps its box, relative to the anchor, as
    // the cached rectangle. Nothing (the cached box unchanged) on pages that carry no text.
    void DrawOnPage(CMDC* dc, int pageIndex, const PageFrame& page, const QDateTime& now);
    // 0 when the point lies in the box of the last drawing placed on this page, edges included; else -1.
    int HitTestOnPage(CMDC* dc, QPoint* point, int pageIndex, const PageFrame& page);
    // Opens the header and footer dialog for this text when the point hits it and redraws the score when the
    // dialog is accepted. Always false, so that the page goes on with its own double-click handling.
    bool OnDoubleClick(CMDC* dc, QPoint* point, int pageIndex, const PageFrame& page);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    void Invalidate() override;

private:
    CMFont m_font;
    unsigned char m_nAlign = kAlignLeft;
    unsigned char m_nFlipOddEven = 0;
    unsigned short m_nTitlePageCount = 0;
    unsigned short m_nStartPageNo = 1;
    CMString m_text;
    unsigned char m_nIdentity = kHeader1;
    unsigned short m_nFontSize = kDefaultFontSize;
};
