#pragma once

#include "foundation/core/CMString.h"

#include <vector>

class QIODevice;

// One articulation of a switch definition: how the sound ID changes ("[reset]", or items such as "+legato"
// and "-ensemble"), the key that selects it on the sample player (-1 none) and the controller settings that go
// with it, as pairs of a control id (into the device's controllers) and a value.
class CSDSynthSwitch
{
public:
    CSDSynthSwitch() = default;
    virtual ~CSDSynthSwitch();

    // A negative or zero control count gives no pairs; a count the bytes left cannot hold fails.
    bool Read(QIODevice* device);

    CMString GetSoundIDChange() const { return m_strChange; }
    int GetKeySwitch() const { return m_nKeySwitch; }
    int GetControlCount() const { return int(m_controlIds.size()); }
    // Null when there are no pairs.
    const qint32* GetControlIDs() const { return m_controlIds.empty() ? nullptr : m_controlIds.data(); }
    const qint32* GetControlValues() const { return m_controlValues.empty() ? nullptr : m_controlValues.data(); }
    bool IsTremolo() const { return (m_nTremolo & 1) != 0; }
    int GetVolumeID() const { return m_nVolumeID; }
    int GetAttackID() const { return m_nAttackID; }

private:
    CMString m_strChange;
    quint8 m_nTremolo = 0;
    qint32 m_nKeySwitch = -1;
    std::vector<qint32> m_controlIds;
    std::vector<qint32> m_controlValues;
    qint32 m_nVolumeID = -1;
    qint32 m_nAttackID = -1;
};
