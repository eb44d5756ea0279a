#pragma once

#include "settings/env/CIniFile.h"

// The MIDI controller names: section "Controllers" with "Count" and "Controller%d".
class CIniFile_MIDIController : public CIniFile
{
public:
    CIniFile_MIDIController();
    ~CIniFile_MIDIController() override;

    int GetControllerCount();
    void AddControllerCount(int count);
    // False for an entry without a name.
    bool GetController(int index, CMString* name);
    void AddController(int index, const CMString& name);
};
