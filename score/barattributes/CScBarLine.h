#pragma once

#include "foundation/core/CMColorRef.h"
#include "score/core/CScObject.h"

class CMDC;
class CScScore;
class CScScoreFontCode;

// A bar-line symbol (kind "BARL") carrying one bar-line kind: the palette's template that changes the bar
// lines of the bar under the mouse, and the temporary symbol a bar draws its own bar lines with. A bar's bar
// lines themselves are its start and end kinds, not objects.
//
// Kinds: 0 none, 1 and 16 single, 2 start repeat, 3 end repeat, 4 final, 5 double, 6 dashed, 7 double
// dashed, 8 thin and dashed, 9 dashed and thin; any other value draws nothing.
//
// Stream: tag 50 and the kind byte, always, and none of the base tags.
class CScBarLine : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };

    // Thickness of a thin bar line in model units.
    static constexpr int kThinLineWidth = 4;

    Q_INVOKABLE explicit CScBarLine(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    // Recorded.
    void SetKind(unsigned char kind);
    // The kind a bar-line palette command (1450..1459) places; -1 for another command.
    static int GetKindOfCommand(int command);

    // Draws (or with draw false measures) one bar line of a kind whose reference x is usually the bar's edge,
    // between y1 and y2 in either order, with line space s and the repeat dots of the current font. Answers
    // its width: 4 for single lines, ⌊s/2⌋ for double ones, s for the final line, s + ⌊d/2⌋ for a start
    // repeat and s + ⌊s/2⌋ + ⌊d/2⌋ for an end repeat (d the repeat dot's width).
    static int DrawBarLine(CMDC* dc, const CScScoreFontCode* table, unsigned char kind,
                           const CMColorRef& color, int s, int x, int y1, int y2, bool draw);

    // Line primitives: vertical bands between top and bottom at x, left of x for a negative thickness and
    // right of it for a positive one, in the line colour lightened for thin device widths.
    static void DrawThickBarLine(CMDC* dc, int x, int top, int bottom, int thickness,
                                 const CMColorRef& color);
    static void DrawThinBarLineLeft(CMDC* dc, int x, int top, int bottom, const CMColorRef& color);
    static void DrawThinBarLineRight(CMDC* dc, int x, int top, int bottom, const CMColorRef& color);
    // Dashes of the given length and gap from the upper end down; the last piece may be shorter and ends at
    // the lower end. Nothing when the ends are equal.
    static void DrawDashedBarLineLeft(CMDC* dc, int x, int y1, int y2, int dash, int gap,
                                      const CMColorRef& color);
    static void DrawDashedBarLineRight(CMDC* dc, int x, int y1, int y2, int dash, int gap,
                                       const CMColorRef& color);

    void CopyBarLine(CScBarLine* other);
    void CopyData(CScObject* other) override;
    // Not recorded: a palette template is copied whole.
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Draw(CMDC* dc, CScScore* score) override;
    // Insertion mode: the palette's kind goes to the bar under the page point (the last bar of a multi-bar
    // rest for its first), for every staff or with Shift only this one, as one "BaLC" transaction; true also
    // when no bar is there. False outside insertion mode.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Insertion mode: the template follows the mouse into the bar under it. Always true.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;

private:
    unsigned char m_nKind = 1;
};
