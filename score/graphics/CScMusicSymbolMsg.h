#pragma once

#include "foundation/core/CMString.h"
#include "score/graphics/CScBaseGraphicMsg.h"

// A free symbol of music-font glyphs (kind "MUSY"): a short text in a font at a size in points, scaled as a
// whole by its size percent. It has no handles: it is only moved, as the other symbols are. Variant 0 is the
// text; 1 and 2 draw glyph U+F0D9 with a horizontal bar on the line (1 with the glyph lowered by its depth), 3
// glyph U+F055 with a bar at its left.
//
// Stream: 50 font name (counted text, when not empty; an empty one reads as "Verdana"), 51 font size (int32,
// when not 12), 52 text (counted, when not empty), 53 size percent and 54 variant (int16, when not 100, 0).
class CScMusicSymbolMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropFontName = 50,
        kPropFontSize = 51,
        kPropText = 52,
        kPropSizePercent = 53,
        kPropVariant = 54,
    };
    static constexpr int kDefaultFontSize = 12;

    Q_INVOKABLE explicit CScMusicSymbolMsg(CScObject* superObject = nullptr);

    CMString GetFontName() const { return m_fontName; }
    int GetFontSize() const { return m_nFontSize; }
    CMString GetText() const { return m_text; }
    short GetVariant() const { return m_nVariant; }
    int GetSizePercent() override { return m_nSizePercent; }
    // Recorded.
    void SetFontName(const CMString& name);
    void SetFontSize(int size);
    void SetText(const CMString& text);
    void SetSizePercent(short percent);
    void SetVariant(short variant);

    void ScaleBy(int percent) override;
    short HitHandle(CMPoint, int) override { return -1; }
    // The tool places its glyphs where it is clicked, in one "MgCr" step; a symbol without glyphs nothing.
    bool PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage) override;
    int InsertionActionName() const override { return 154; }
    int DragActionName(bool) const override { return 166; }
    int SetAttribute(int code, int value, void* data) override;

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    // The glyphs as drawn: a symbol has no extent of its own.
    CMRect AlignmentRect() override { return GetBoundRect(); }

private:
    // The glyphs the variant draws.
    CMString Glyphs() const;
    // The font size scaled by the size percent, one point at the least.
    int ScaledFontSize() const;
    // A music-font glyph's box at a font size in points (the null box for a glyph without one).
    static CMRect GlyphBox(ushort code, int fontSize);
    // How far a text of several glyphs starts right of the origin, and how far its box reaches past the drawn
    // text, by its first and last glyphs.
    static int LeadingOffset(ushort first);
    static int TrailingOffset(ushort last);

    CMString m_fontName;
    int m_nFontSize = kDefaultFontSize;
    CMString m_text;
    short m_nSizePercent = 100;
    short m_nVariant = 0;
    CMRect m_rcShape;
};
