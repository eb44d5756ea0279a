#pragma once

#include "score/core/CScObject.h"

class QRegularExpression;

// One staff name (kind "STNM"): up to four text lines, an alignment, a line gap, an abbreviation and the
// extra-name mode (0 no name on later systems, 1 the full name, 2 the abbreviation).
class CScStaffNameMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLine1 = 50,
        kPropLine2 = 51,
        kPropLine3 = 52,
        kPropLine4 = 53,
        kPropAlignType = 54,
        kPropLineGap = 55,
        kPropAbbrevName = 56,
        kPropExtraNameMode = 57,
    };
    static constexpr int kLineCount = 4;

    Q_INVOKABLE explicit CScStaffNameMsg(CScObject* superObject);

    CMString GetStringLine1() const { return m_lines[0]; }
    CMString GetStringLine2() const { return m_lines[1]; }
    CMString GetStringLine3() const { return m_lines[2]; }
    CMString GetStringLine4() const { return m_lines[3]; }
    // Line 0..3; empty for other indexes.
    CMString GetStringLine(int index) const;
    // Recorded setters.
    void SetStringLine1(const CMString& text) { SetStringLine(0, text); }
    void SetStringLine2(const CMString& text) { SetStringLine(1, text); }
    void SetStringLine3(const CMString& text) { SetStringLine(2, text); }
    void SetStringLine4(const CMString& text) { SetStringLine(3, text); }
    void SetStringLine(int index, const CMString& text);
    short GetAlignType() const { return m_nAlignType; }
    void SetAlignType(short align);
    short GetLineGap() const { return m_nLineGap; }
    void SetLineGap(short gap);
    CMString GetAbbrevName() const { return m_abbrevName; }
    void SetAbbrevName(const CMString& text);
    short GetExtraNameMode() const { return m_nExtraNameMode; }
    void SetExtraNameMode(short mode);

    // The four lines joined by the separator character; 0 joins them with nothing between.
    CMString GetFullName(int separator) const;
    // Lines 1..4 from the pieces of text split at every match (empty pieces kept, missing ones empty, extra
    // ones dropped); each line one recorded change.
    void SetFromText(const CMString& text, const QRegularExpression& separator);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString m_lines[kLineCount];
    short m_nAlignType = 0;
    short m_nLineGap = 0;
    CMString m_abbrevName;
    short m_nExtraNameMode = 0;
};
