#pragma once

#include "score/core/CScObject.h"

// A one-character guitar mark in a bar (kind "GUIT"): a right-hand fingering letter p, i, m, a or c, the
// letter T, the hammer-on H, the pull-off P, or a string digit 0 to 9, optionally in brackets. It plays
// nothing; the MusicXML export writes the hammer-on and the pull-off.
//
// Stream: tag 50 kind (int16, always), 51 size percent (int16) when not 100.
class CScGuitarMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
    };
    enum Kind : short
    {
        kHammerOn = 6,
        kPullOff = 7,
        kFirstDigit = 8,
        kLastKind = 17,
    };

    Q_INVOKABLE explicit CScGuitarMsg(CScObject* superObject = nullptr);

    // The character a kind shows; kinds outside 1 to 17 show "p".
    static QChar GuitarCharacter(short kind);

    short GetKind() const { return m_nKind; }
    void SetKind(short kind);
    int GetSizePercent() override { return m_nSizePercent; }
    void SetSizePercent(short percent);

    // The character's box, centred on x = 0 with its baseline at y = 0, in model units.
    CMRect GetGlyphRect();

    void Draw(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    // 0 for a point in the bounds, edges included, while the sign is drawable; else -1.
    short HitPart(CMDC* dc, QPoint* point) override;
    // While placed from a palette a click makes it in the bar under the pointer.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // "ChKn" the next kind within the letters or the digits; "ChSS" rescales the vertical offset to a new
    // staff size; "OffX"/"OffY" move it; "SymZ" sets the size percent.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void DrawGuitar(CMDC* dc);

    short m_nKind = 0;
    short m_nSizePercent = 100;
    CMRect m_rcLeftBracket;
    CMRect m_rcRightBracket;
};
