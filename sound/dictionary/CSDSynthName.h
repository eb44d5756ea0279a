#pragma once

#include "foundation/core/CMString.h"

class CSDSynthesizer;

// The base of every dictionary record: a plain name, the record's entry in the language-word list (-1 for
// none) and the database that read it. Records refer to one another by position, never by pointer.
class CSDSynthName
{
public:
    explicit CSDSynthName(CSDSynthesizer* owner) : m_pOwner(owner) {}
    virtual ~CSDSynthName();

    CSDSynthName(const CSDSynthName&) = delete;
    CSDSynthName& operator=(const CSDSynthName&) = delete;

    // The name before a staff, the abbreviation and the full name; the plain name unless a record keeps its own.
    virtual CMString GetStaffName() const { return m_strName; }
    virtual CMString GetShortName() const { return m_strName; }
    virtual CMString GetLongName() const { return m_strName; }

    CMString GetName() const { return m_strName; }
    void SetName(const CMString& name) { m_strName = name; }
    int GetLanguageNames() const { return m_nLanguageWord; }
    CSDSynthesizer* GetOwner() const { return m_pOwner; }

protected:
    CMString m_strName;
    int m_nLanguageWord = -1;
    CSDSynthesizer* m_pOwner;
};
