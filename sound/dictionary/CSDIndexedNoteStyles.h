/*
 * Holds the note styles of one dictionary file; callers get the list by reference while the
 * records stay owned by this object.
 */
#pragma once

#include "sound/dictionary/CSDNoteStyle.h"
#include "sound/dictionary/RecordList.h"

// "Indexednotestyles.pak".
class CSDIndexedNoteStyles : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDIndexedNoteStyles() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDNoteStyle>& GetNoteStyles() const { return m_styles; }

private:
    CSDRecordList<CSDNoteStyle> m_styles;
};
