/*
 * Holds the clef records of one dictionary file: ReadBody fills the list once the header has
 * passed, and Clear frees it.
 */
#pragma once

#include "sound/dictionary/CSDClefStyle.h"
#include "sound/dictionary/RecordList.h"

// "ClefStyles.pak".
class CSDClefStyles : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDClefStyles() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDClefStyle>& GetStyles() const { return m_styles; }

private:
    CSDRecordList<CSDClefStyle> m_styles;
};
