#pragma once

#include "score/barsymbols/CScGuideMsg.h"

#include <QString>

class CScBar;

// A rehearsal mark of a bar column (kind "RhsM"): a letter or number in a frame above the bar. The share the
// recognition needs: its text, whether its sequence counts in numbers or letters, and its insertion into a
// bar's column. The frame, drawing and renumbering are completed with the bar-level symbols.
class CScRehearsalMark : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropText = 70,
    };
    // Object flags: 8 not drawn, 17 the sequence counts in numbers (clear: letters).
    static constexpr unsigned int kFlagUnDrawed = 1u << 8;
    static constexpr unsigned int kFlagNumbered = 1u << 17;

    Q_INVOKABLE explicit CScRehearsalMark(CScObject* superObject = nullptr);

    QString GetText() const { return m_text; }
    // Sets the text, recorded when asked.
    void SetText(const QString& text, bool record);
    // The text of a 1-based number (below 1 counts as 1): decimal when numbered, else "A" to "Z", "AA" on.
    void SetNumber(short number);
    bool IsNumbered() const { return GetFlag(kFlagNumbered); }
    void SetUnDrawed(bool on) { SetFlag(kFlagUnDrawed, on, true); }
    // A new mark in the bar's column (or the given column) copied from this one: place, text and flags.
    // Null when there is neither.
    CScRehearsalMark* InsertInto(CScBar* bar, CScObject* column, CScObject* staff);
    void CopyData(CScObject* other) override;

    void SetProperty(int id, const void* value) override;

private:
    QString m_text;
};
