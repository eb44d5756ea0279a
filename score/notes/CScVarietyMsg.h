#pragma once

#include "score/core/CScObject.h"

class CScScoreFontCode;

// The accidental carried with the mouse during note input (kind "VARI"): chosen in the note palette, it
// follows the mouse over the score and gives a clicked note head its accidental in one undoable edit; a
// click on a head that already shows it takes the accidental away.
//
// Kinds: 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat. Bracket kind: 0 none, 3 square brackets
// drawn as lines around the plain glyph, any other value the font's bracketed glyph.
// Stream: tag 50 the kind (byte) when not 1, 51 the bracket kind (byte) when not 0, then the base tags.
class CScVarietyMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropVarietyKind = 50,
        kPropVarietyParenthKind = 51,
    };

    Q_INVOKABLE explicit CScVarietyMsg(CScObject* superObject = nullptr);
    ~CScVarietyMsg() override;

    unsigned char GetVarietyKind() const { return m_VarietyKind; }
    unsigned char GetVarietyParenthKind() const { return m_VarietyParenthKind; }
    // Recorded.
    void SetVarietyKind(unsigned char kind);
    void SetVarietyParenthKind(unsigned char kind);

    // The font's accidental of a kind, or its bracketed form; no glyph (0) for another kind.
    static QChar GetGlyph(const CScScoreFontCode* table, unsigned char kind, bool bracketed);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void CopyData(CScObject* other) override;
    // What the last drawing covered.
    CMRect GetBoundRect() override;
    // The glyph left of the origin; the caller has selected the music font.
    void Draw(CMDC* dc, CScScore* score) override;
    // In edit status: a click on a note head (page point) gives it the accidental ("CViN", one undo step).
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // In edit status: the glyph takes the mouse point as its place.
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;

private:
    unsigned char m_VarietyKind = 1;
    unsigned char m_VarietyParenthKind = 0;
};
