#pragma once

#include "sound/dictionary/CSDStaveType.h"

// "StaveTypes.pak": the stave types in id order; each record is preceded by its kind (0 pitched, any other
// value percussion).
class CSDStaveTypes : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDStaveTypes() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDStaveType>& GetStaves() const { return m_staves; }

private:
    CSDRecordList<CSDStaveType> m_staves;
};
