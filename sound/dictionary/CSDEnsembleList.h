/*
 * Keeps the ensembles read from one dictionary file and owns them, with their families, until
 * Clear or destruction.
 */
#pragma once

#include "sound/dictionary/CSDEnsemble.h"

// "EnsembleList.pak".
class CSDEnsembleList : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;
    ~CSDEnsembleList() override;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;
    const CSDRecordList<CSDEnsemble>& GetEnsembles() const { return m_ensembles; }

private:
    CSDRecordList<CSDEnsemble> m_ensembles;
};
