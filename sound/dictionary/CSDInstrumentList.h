#pragma once

#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/RecordList.h"

// "InstrumentList.pak": the instrument definitions in file order.
class CSDInstrumentList : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDInstrumentList() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDInstrument>& GetInstruments() const { return m_instruments; }
    // Appends every definition whose sound is patchId, in list order; true when found is not empty afterwards.
    bool GetInstrumentsByPatchID(int patchId, CSDRecordList<CSDInstrument>* found) const;

private:
    CSDRecordList<CSDInstrument> m_instruments;
};
