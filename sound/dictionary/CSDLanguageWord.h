#pragma once

#include "sound/dictionary/CSDLanguage.h"
#include "sound/dictionary/RecordList.h"

// A word of the language-word list: its key, its English name and one entry per language.
class CSDLanguageWord : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;
    ~CSDLanguageWord() override;

    bool Read(QIODevice* device);
    CMString GetId() const { return m_strId; }
    const CSDRecordList<CSDLanguage>& GetList() const { return m_entries; }

private:
    CMString m_strId;
    CSDRecordList<CSDLanguage> m_entries;
};
