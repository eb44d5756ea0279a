#pragma once

#include "score/barsymbols/CScGuideMsg.h"

// A multi-bar rest (kind "LRST"): the bar-level symbol in the column where the rest starts; the columns it
// covers after that one are hidden. Every staff shows it through its own alias: a thick bar with end strokes
// in the middle of the staff and the number of bars above it.
//
// Stream: 70 bar count, 75 merged count, 71 bar width percent (int16 each, always), 72 the number's font
// name (when not empty), 73 its size (int32), 74 its style (uint8), 76 size percent (int16), all always; then
// the base tags. A negative size percent reads as 100.
class CScLongRest : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropBarCount = 70,
        kPropBarWidthPercent = 71,
        kPropFontName = 72,
        kPropFontSize = 73,
        kPropFontStyle = 74,
        kPropMergedBarCount = 75,
        kPropSizePercent = 76,
    };
    // Object flag 16: the number is shown.
    static constexpr unsigned int kFlagNumberVisible = 1u << 16;
    static constexpr int kDefaultFontSize = 12;
    // The document version whose rests took their number's font from the music font.
    static constexpr int kVersionWithMusicFontNumbers = 1024;

    Q_INVOKABLE explicit CScLongRest(CScObject* superObject = nullptr);

    // Columns covered, its own included.
    short GetBarCount() const { return m_nBarCount; }
    // Each setter is recorded; nothing when unchanged.
    void SetBarCount(short count);
    // The printed bars the scan layout merged into this one column; shown instead of the bar count from 2 on
    // and counted by the bar numbers.
    short GetMergedBarCount() const { return m_nMergedBarCount; }
    void SetMergedBarCount(short count);
    // Width of the drawn bar in percent of the column's packed width.
    short GetBarWidthPercent() const { return m_nBarWidthPercent; }
    void SetBarWidthPercent(short percent);
    CMString GetFontName() const { return m_fontName; }
    void SetFontName(const CMString& name);
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size);
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(unsigned char style);
    bool IsNumberVisible() const { return GetFlag(kFlagNumberVisible); }
    // The property page's codes: "LRPc" the drawn bar's width percent (int32), "LRVw" the number shown (one
    // byte), "FtUp" the number's font (a text property record), each recorded; "SymZ" the number's size
    // percent (int16), stored plainly. The rest is redrawn.
    int SetAttribute(int code, int value, void* data) override;
    // The number drawn: the merged count from 2 on, else the bar count; 0 when no number is drawn.
    int GetShownNumber() const;

    // The counts travel with a copy: a rest copied into another column or score covers as many bars.
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // A rest of the previous form knew no number flag: it shows its number. A rest of the version that numbered
    // in the music font takes that font's family (see the reading in the source).
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    int GetSizePercent() override { return m_nSizePercent; }
    // A plain store, as the property inspector's size sets it.
    void SetSymbolZoom(short percent) { m_nSizePercent = percent; }
    // The covered columns are shown again before the rest goes.
    bool OnDelete(bool invalidate) override;

    CMRect GetAliasRect(CScObject* alias) override;
    // Only the number stands out of the staff: the outline takes its rectangle, the drawn bar not (an empty
    // rectangle without a number).
    void AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    void PlaceAlias(CScObject* alias) override;
    void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias) override;

    // While the score places a multi-bar rest, a click in a bar asks its bar count and covers the columns
    // from that one in one "MgCr" step; Cancel changes nothing.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool PlaceInColumnOf(CScBar* bar);

    // The drawn bar's horizontal extent in a column of that note start and packed width.
    static void BarExtent(int noteStart, int packedWidth, int widthPercent, int* left, int* right);
    // The staff height, the bar's extent and the staff's size the rest is drawn with for an alias.
    void AliasGeometry(CScObject* alias, int* h, int* x1, int* x2, int* staffPercent) const;
    // The number over the bar, where and as large as the drawing puts it; its rectangle.
    CMRect DrawNumberOver(CMDC* dc, int number, int h, int x1, int x2, int staffPercent);
    // The drawing shared with the drawn multi-bar rest of a bar, about the staff's bottom line (h the line
    // distance): the filled bar in the middle of the staff with its end strokes, and the number centred on its
    // baseline. Each answers the rectangle it covered.
    static CMRect DrawRestBar(CMDC* dc, int x1, int x2, int h, int halfThickness, const CMColorRef& color);
    static CMRect DrawRestNumber(CMDC* dc, const CMString& text, const CMString& family, int points, int style,
                                 int staffPercent, int cx, int baseline, const CMColorRef& color);

private:
    short m_nBarCount = 2;
    short m_nMergedBarCount = 0;
    short m_nBarWidthPercent = 80;
    CMString m_fontName;
    int m_nFontSize = kDefaultFontSize;
    unsigned char m_nFontStyle = 1;
    short m_nSizePercent = 100;
};
