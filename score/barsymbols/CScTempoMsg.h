#pragma once

#include "foundation/core/CMColorRef.h"
#include "score/barsymbols/CScGuideMsg.h"

// The tempo mark of a bar column (kind "TEMP"): from its time position in the column on, the score plays at
// its play value, in quarter notes per minute. The share the score's tempo questions need: the play value and
// its stored form. The label, the metronome symbol and their drawing are completed with the bar-level
// symbols.
class CScTempoMsg : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayNoteType = 70,
        kPropPlayValue = 71,
        kPropLabel = 72,
        kPropFontName = 73,
        kPropFontSize = 74,
        kPropFontStyle = 75,
        kPropTempoValueString = 77,
        kPropTempoValueFontName = 78,
        kPropTempoValueFontSize = 79,
        kPropTempoValueFontStyle = 80,
        kPropSymbolColor = 81,
    };
    // Object flags: 16 the label is shown, 17 the metronome symbol is shown, 18 the value stands in brackets.
    static constexpr unsigned int kFlagLabelVisible = 1u << 16;
    static constexpr unsigned int kFlagSymbolVisible = 1u << 17;
    static constexpr unsigned int kFlagBraceVisible = 1u << 18;
    static constexpr short kDefaultPlayValue = 120;
    // A fresh mark's label and value font.
    static constexpr int kDefaultFontSize = 14;
    static CMString DefaultFontName() { return CMString(QStringLiteral("Verdana")); }

    Q_INVOKABLE explicit CScTempoMsg(CScObject* superObject = nullptr);

    short GetPlayValue() const { return m_nPlayValue; }
    short GetPlayTempo() const { return m_nPlayValue; }
    // Recorded; nothing when unchanged.
    void SetPlayValue(short tempo);
    // The unit of the metronome value: 0 whole, 1 half, 2 quarter, 3 eighth, 4 sixteenth, 5 to 8 their
    // dotted forms from the half on. Recorded.
    short GetPlayNoteType() const { return m_nPlayNoteType; }
    void SetPlayNoteType(short type);
    CMString GetLabel() const { return m_label; }
    void SetLabel(const CMString& label);
    // The metronome value as shown.
    CMString GetTempoValueString() const { return m_tempoValue; }
    void SetTempoValueString(const CMString& text);
    void SetLabelVisible(bool on) { SetFlag(kFlagLabelVisible, on, true); }
    void SetSymbolVisible(bool on) { SetFlag(kFlagSymbolVisible, on, true); }
    void SetBraceVisible(bool on) { SetFlag(kFlagBraceVisible, on, true); }
    bool IsLabelVisible() const { return GetFlag(kFlagLabelVisible); }
    bool IsBraceVisible() const { return GetFlag(kFlagBraceVisible); }
    // The label's and the value's fonts and the metronome symbol's colour; each setter is recorded.
    CMString GetFontName() const { return m_fontName; }
    void SetFontName(const CMString& name);
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size);
    // The label's style bits (1 bold, 2 italic, 4 underline).
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(unsigned char style);
    CMString GetTempoValueFontName() const { return m_valueFontName; }
    void SetTempoValueFontName(const CMString& name);
    int GetTempoValueFontSize() const { return m_nValueFontSize; }
    void SetTempoValueFontSize(int size);
    unsigned char GetTempoValueFontStyle() const { return m_nValueFontStyle; }
    void SetTempoValueFontStyle(unsigned char style);
    CMColorRef GetSymbolColor() const { return m_symbolColor; }
    void SetSymbolColor(const CMColorRef& color);
    void CopyData(CScObject* other) override;

    void SetProperty(int id, const void* value) override;
    // Stream: tag 71 play value (int16, always), 70 play note type (int16), 72 label, 77 value text, 73 label
    // font and 78 value font (strings), 74 and 79 their sizes (int32), 75 label and 80 value font style (bytes), 81 symbol
    // colour (packed RGB, uint32); each but 71 only when it differs from a fresh mark's.
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nPlayValue = kDefaultPlayValue;
    short m_nPlayNoteType = 2;
    CMString m_label;
    CMString m_tempoValue;
    CMString m_fontName = DefaultFontName();
    int m_nFontSize = kDefaultFontSize;
    unsigned char m_nFontStyle = 0;
    CMString m_valueFontName = DefaultFontName();
    int m_nValueFontSize = kDefaultFontSize;
    unsigned char m_nValueFontStyle = 0;
    CMColorRef m_symbolColor = CMColorRef(0, 0, 0);
};
