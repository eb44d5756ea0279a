/*
 * Holds the language-word dictionary; a word's position in the list is the number that records
 * keep to refer to it.
 */
#pragma once

#include "sound/dictionary/CSDLanguageWord.h"

// "LanguageWords.pak".
class CSDLanguageWords : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDLanguageWords() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDLanguageWord>& GetWords() const { return m_words; }

private:
    CSDRecordList<CSDLanguageWord> m_words;
};
