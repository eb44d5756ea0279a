/*
 * Rebuilds the whole tree in one pass: a row for each page, under it one for each system, and
 * under that the visible staves. Page and system numbers are the loop positions plus 1, while a
 * staff shows the number it reports itself. The rows hold text only, so a later change to the
 * score shows after another call.
 */
#include "dialogs/systems/SystemTree.h"

#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCoreApplication>
#include <QTreeWidget>

void FillSystemTree(QTreeWidget* tree, CScScore* score)
{
    tree->clear();
    if (!score)
        return;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        auto* pageItem = new QTreeWidgetItem(
            tree, {QCoreApplication::translate("CDlgSystemManager", "Page %1").arg(p + 1)});
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            auto* systemItem = new QTreeWidgetItem(
                pageItem, {QCoreApplication::translate("CDlgSystemManager", "System %1").arg(s + 1)});
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* staff = system->GetSystemStaffAt(i);
                // Skipped staves leave no row, so a row's place under its system can differ from
                // i: with staff 0 hidden, staff 1 is row 0.
                if (!staff || !staff->IsVisible())
                    continue;
                CScPart* part = staff->GetPart();
                new QTreeWidgetItem(systemItem, {QStringLiteral("%1 %2")
                                                     .arg(staff->GetStaffNo())
                                                     .arg(part ? QString(part->GetPartName()) : QString())});
            }
        }
    }
    tree->expandAll();
}
