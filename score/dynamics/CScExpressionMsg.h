#pragma once

#include "score/core/CScObject.h"

class CScBar;

// A technique text in a bar (kind "Expr"): a short playing direction ("L.H.", "a", a fingering number) in its
// own font. The share recognition needs: the text and its font; drawing and editing come with the dynamics'
// work.
//
// Stream: tags 51 font family (when not empty), 50 text (when not empty), 52 size (int32, always), 53 style
// bits (byte, always), in that order. Streams before version 1044 wrote the size in two bytes.
class CScExpressionMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropText = 50,
        kPropFontName = 51,
        kPropFontSize = 52,
        kPropFontStyle = 53,
    };
    static constexpr unsigned short kFirstVersionWithWideSize = 1044;

    Q_INVOKABLE explicit CScExpressionMsg(CScObject* superObject = nullptr);

    CMString GetText() const { return m_text; }
    CMString GetFontName() const { return m_fontName; }
    int GetFontSize() const { return m_nFontSize; }
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    // Recorded setters.
    void SetText(const CMString& text);
    void SetFontName(const CMString& name);
    void SetFontSize(int size);
    void SetFontStyle(unsigned char style);

    // Object flag 8: the in-place entry types over the words, which are not drawn meanwhile (the entry shows
    // them). Never recorded; a copy starts without it, and undo or redo of a base property clears it.
    static constexpr unsigned int kFlagInPlaceEdited = 1u << 8;
    bool IsInPlaceEdited() const { return GetFlag(kFlagInPlaceEdited); }
    void SetInPlaceEdited(bool on) { SetFlag(kFlagInPlaceEdited, on, false); }

    // Drawn in the music font (or its text font) at its offset from the bar; measured on first need.
    void Draw(CMDC* dc, CScScore* score) override;
    // Draws the word in its font from its baseline at the origin and keeps the rectangle it was drawn in.
    void DrawExpression(CMDC* dc, CScScore* score);
    CMRect GetBoundRect() override;
    // Met anywhere in the box of its words, edges included, inked or not, and nothing beyond; not while hidden.
    short HitPart(CMDC* dc, QPoint* point) override;
    // While placed from a palette (the view draws it at the pointer) a click makes it in the bar under it.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Outside placement a double click opens the mark's in-place entry.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // The view's menu for a technique text selected alone: an entry that opens its in-place entry. Nothing is
    // added while an in-place editor is open or several objects are selected; true for any menu.
    bool AddContextMenuItems(QMenu* menu) override;
    // The owner of words placed at a point of a bar's frame: the bar, or, for a point half a line space or
    // more below its bottom line, the bar under that point in the next visible staff below (in the system,
    // else the first one of a later system on the page), the point moved into that bar's frame. Null without
    // a bar or a point.
    static CScBar* FindTargetBar(CScBar* bar, QPoint* point);
    // A drag or an arrow key that ends under a staff gives the words to the staff below, by the rule above.
    bool FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local) override;
    // The text's box in whole pixels at 100 %: its width and height cut down to multiples of 4 units.
    CMRect CalcTightRect(CScScore* score);
    // A staff's reach counts the words by that box; nothing for hidden words or words outside a score.
    void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag) override;
    // "FtUp" (CMTE_Property) the property window's font record: family (when not empty), size (when above 0)
    // and style, each change recorded. "OffX"/"OffY" (CScMoveRequest) move the words by the arrow key's step,
    // "MvOb" by the request's offset (not words anchored to the page). Other codes go to the base.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // The click of a template without words: the entry on the technique text under the point, else at it.
    void OpenTypingEntry(QPoint* point);
    CMString m_text;
    CMString m_fontName;
    int m_nFontSize = 12;
    unsigned char m_nFontStyle = 0;
    // The words' drawn area as last drawn, without the anchor arrow the repaint area also holds while they are
    // selected; never stored.
    CMRect m_drawnBody;
    // Set while an older stream is read: its size is two bytes.
    bool m_bReadingShortSize = false;
};
