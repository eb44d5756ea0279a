#pragma once

#include "score/core/CScObjectAlias.h"

#include <QStringList>

class CScStaffNameMsg;

// The staff name a system staff shows at its left edge (kind "STNA"): an alias of one of its staff's staff
// names. The stream keeps which name it stands for (its index in the staff's staff-name list) and whether the
// full name or the abbreviation is shown; the system staff links the original again after reading.
class CScStaffNameAliasMsg : public CScObjectAlias
{
    Q_OBJECT

public:
    enum Property
    {
        kPropNameIndex = 51,
        kPropShownText = 52,
    };
    enum ShownText : unsigned char
    {
        kShowFullName = 0,
        kShowAbbreviation = 1,
    };

    Q_INVOKABLE explicit CScStaffNameAliasMsg(CScObject* superObject);

    CScStaffNameMsg* GetStaffNameMsg() const;
    void SetOriginalObject(CScObject* object) override;
    // The index read from the stream (or of the current original in its list); -1 when unknown.
    short GetNameIndex() const { return m_nNameIndex; }
    unsigned char GetShownText() const { return m_nShownText; }
    void SetShownText(unsigned char shown);
    // The full name of the original (lines joined by blanks), or its abbreviation when that is what is shown.
    CMString GetDisplayText() const;
    // The shown text line by line as the name was printed (its non-empty lines), or the abbreviation alone.
    QStringList GetDisplayLines() const;
    short GetAlignType() const;

    // The shown lines at the left edge of its system staff, right-aligned one line space before the braces
    // and brackets and centred on the staff (on the staves the system shows of a part of several), in the
    // score's staff-name font.
    void Draw(CMDC* dc, CScScore* score) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nNameIndex = -1;
    unsigned char m_nShownText = kShowFullName;
};
