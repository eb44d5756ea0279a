/*
 * Keeps the custom tool bar as integers in one ini section, a total under "Count" and two keys per
 * item built from its index. The total and the item keys are stored independently: adding an item
 * does not raise the count, and no index is checked against it.
 */
#include "settings/env/CIniFile_ToolBar.h"

namespace {

const QString kSection = QStringLiteral("Custom ToolBar");

} // namespace

CIniFile_ToolBar::CIniFile_ToolBar() : CIniFile(QStringLiteral("/KelEnv/Library/ToolBarInfo.ini")) {}

CIniFile_ToolBar::~CIniFile_ToolBar() = default;

int CIniFile_ToolBar::GetToolBarItemCount()
{
    return GetInt(kSection, QStringLiteral("Count"), 0);
}

int CIniFile_ToolBar::GetToolBarItemCommandID(int index)
{
    // Index 2 reads the key "Item2_CommandID".
    return GetInt(kSection, QString::asprintf("Item%d_CommandID", index), -1);
}

int CIniFile_ToolBar::GetToolBarItemPosition(int index)
{
    return GetInt(kSection, QString::asprintf("Item%d_Position", index), -1);
}

void CIniFile_ToolBar::AddToolBarItemCount(int count)
{
    AddInt(kSection, QStringLiteral("Count"), count);
}

void CIniFile_ToolBar::AddToolBarItemCommandID(int index, int commandId)
{
    AddInt(kSection, QString::asprintf("Item%d_CommandID", index), commandId);
}

void CIniFile_ToolBar::AddToolBarItemPosition(int index, int position)
{
    AddInt(kSection, QString::asprintf("Item%d_Position", index), position);
}
