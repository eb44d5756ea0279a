#pragma once

#include "score/barsymbols/CScGuideMsg.h"

class CScBar;

// A rehearsal mark of a bar column (kind "RhsM"): a letter or number in a frame over the column. Flag 17
// chooses numbers (set) or letters (clear) for the text a number gives; flag 8 (not drawn) is the guide
// symbols' own. The share recognition needs: the text and its column insert; frames, fonts and drawing come
// with the bar-level symbols' work.
//
// Stream: tag 70 text.
class CScRehearsalMark : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropText = 70,
    };
    static constexpr unsigned int kFlagNumbers = 1u << 17;

    Q_INVOKABLE explicit CScRehearsalMark(CScObject* superObject = nullptr);

    CMString GetText() const { return m_text; }
    // Sets the text, recorded when asked; nothing when unchanged.
    void SetText(const QString& text, bool record);
    bool IsNumbered() const { return GetFlag(kFlagNumbers); }
    // Text from a 1-based number (below 1 counts as 1): the number itself with flag 17, else "A" to "Z",
    // then "AA" onwards (recorded).
    void SetNumber(short number);
    // A new mark in the given column (else the bar's) copied from this prototype: place, text and flags. Null
    // without a column.
    CScRehearsalMark* InsertInto(CScBar* bar, CScObject* guideBar = nullptr, CScObject* staff = nullptr);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString m_text;
};
