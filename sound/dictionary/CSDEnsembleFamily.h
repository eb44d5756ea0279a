#pragma once

#include "sound/dictionary/CSDSynthName.h"

#include <vector>

class QIODevice;

// A family of an ensemble: a name, an ID and the instrument ids of its members in display order.
class CSDEnsembleFamily : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    // A negative member count, or one the bytes left cannot hold, fails the read.
    bool Read(QIODevice* device);
    CMString GetId() const { return m_strId; }
    const std::vector<qint32>& GetInstrumentIds() const { return m_instrumentIds; }

private:
    CMString m_strTag;
    CMString m_strId;
    std::vector<qint32> m_instrumentIds;
};
