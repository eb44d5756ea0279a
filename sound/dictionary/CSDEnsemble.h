/*
 * Holds one ensemble record together with the families nested in it, which Read fills in and the
 * ensemble itself frees.
 */
#pragma once

#include "sound/dictionary/CSDEnsembleFamily.h"
#include "sound/dictionary/RecordList.h"

// A named grouping of instruments into families ("Orchestral Instruments").
class CSDEnsemble : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;
    ~CSDEnsemble() override;

    bool Read(QIODevice* device);
    void ClearFamilies();

    CMString GetId() const { return m_strId; }
    CMString GetFamilyId() const { return m_strFamilyId; }
    int GetInstrumentId() const { return m_nInstrumentId; }
    // The list still belongs to the ensemble: pointers taken from it die with ClearFamilies or the
    // ensemble.
    const CSDRecordList<CSDEnsembleFamily>& GetFamilies() const { return m_families; }

private:
    CMString m_strTag;
    CMString m_strId;
    CMString m_strFamilyId;
    qint32 m_nInstrumentId = -1;
    CSDRecordList<CSDEnsembleFamily> m_families;
};
