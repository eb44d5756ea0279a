#pragma once

#include "sound/devices/CSDSynthSwitch.h"
#include "sound/dictionary/CSDSynthName.h"
#include "sound/dictionary/RecordList.h"

// A named set of articulation switches that sample-player patches refer to by switch id.
class CSDSynthSwitchDef : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;
    ~CSDSynthSwitchDef() override;

    bool Read(QIODevice* device);
    void Clear();
    const CSDRecordList<CSDSynthSwitch>& GetSwitchs() const { return m_switches; }

private:
    CSDRecordList<CSDSynthSwitch> m_switches;
};
