#pragma once

#include "settings/env/CIniFile.h"

// The custom tool bar: section "Custom ToolBar" with "Count" and per item its command id and position.
class CIniFile_ToolBar : public CIniFile
{
public:
    CIniFile_ToolBar();
    ~CIniFile_ToolBar() override;

    int GetToolBarItemCount();
    // -1 when missing.
    int GetToolBarItemCommandID(int index);
    int GetToolBarItemPosition(int index);
    void AddToolBarItemCount(int count);
    void AddToolBarItemCommandID(int index, int commandId);
    void AddToolBarItemPosition(int index, int position);
};
