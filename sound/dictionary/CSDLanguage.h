#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// One language's names of a language word; each stored form falls back to the plain name when empty.
class CSDLanguage : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    bool Read(QIODevice* device);

    CMString GetLanguage() const { return m_strLanguage; }
    CMString GetStaffText() const { return m_strStaff.isEmpty() ? m_strName : m_strStaff; }
    CMString GetShortText() const { return m_strShort.isEmpty() ? m_strName : m_strShort; }
    CMString GetLongText() const { return m_strLong.isEmpty() ? m_strName : m_strLong; }

private:
    CMString m_strLanguage;
    CMString m_strStaff;
    CMString m_strShort;
    CMString m_strLong;
};
