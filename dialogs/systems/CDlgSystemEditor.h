#pragma once

#include "foundation/core/CMString.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CMDC;
class CScObject;
class CScPage;
class CScPart;
class CScScore;
class CScStaff;
class CScSystem;
class CScSystemStaff;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Systems Editor": regroups the recognised staves into systems. Every operation edits a private structural
// copy of the score (pages, systems, system staves, parts, staves and bars without their music); the score on
// screen stays untouched until Apply fills the copy's bars with the score's music and puts the copy in the
// score's place as one undo step. Closing without Apply drops the copy. Every operation keeps each page's
// number of visible system staves, which is what lets Apply pair the copy's staves with the score's by
// position. Deletes itself when closed; its texts follow the interface language.
class CDlgSystemEditor : public QDialog
{
    Q_OBJECT

public:
    using SystemStaffList = std::vector<std::pair<CScSystemStaff*, CScSystem*>>;

    CDlgSystemEditor(QWidget* parent, CScScore* score);
    ~CDlgSystemEditor() override;

    // The object that holds the score for the undo records of Apply (they swap the scores through it); without
    // one Apply changes nothing. It must outlive every score the editor applies.
    void SetScoreBook(CScObject* book) { m_pBook = book; }
    // The score on screen, whose music Apply takes and which it replaces; without it the source score. The
    // caller ends any input mode before it opens the editor.
    void SetDocumentScore(std::function<CScScore*()> score) { m_documentScore = std::move(score); }

    // Drops the working copy and makes a new one of the source score; selects the current page's first staff.
    void Init(bool bSelectFirstStaff);

    QTreeWidget* Tree() const { return treeWidget; }
    QPushButton* MoveUpButton() const { return pushButton_MoveUp; }
    QPushButton* MoveDownButton() const { return pushButton_MoveDown; }
    QPushButton* SystemSplitButton() const { return pushButton_SystemSplit; }
    QPushButton* SplitAllButton() const { return pushButton_SplitAllStaves; }
    QPushButton* ApplyButton() const { return pushButton_Apply; }
    QRadioButton* ScopeSystemButton() const { return radioButton_SplitCurrentSystem; }
    QRadioButton* ScopePageButton() const { return radioButton_SplitCurrentPage; }
    QRadioButton* ScopeDocumentButton() const { return radioButton_SplitWholeDocument; }
    QLabel* Preview() const { return label; }
    CScScore* WorkScore() const { return m_pWorkScore; }
    bool IsModified() const { return m_bModified; }
    CScSystemStaff* SelectedSystemStaff() const { return m_pSystemStaff; }

    // Selects the staff item at these tree rows and handles it as clicked; nothing for a row that is missing.
    void SelectTreeItem(int nPage, int nSystem, int nStaff);
    // For each base instrument name (trailing digits removed), how many parts of the copy bear it.
    const QMap<CMString, int>& PartNameCounts() const { return m_mapPartNameCount; }

signals:
    // The current page changed to this page, counted from 1: the main window shows it.
    void pageSelected(int nNumber);

public slots:
    void On_ClickedMoveUp();
    void On_ClickedMoveDown();
    void On_ClickedSystemSplit();
    void On_ClickedApplyForAllPage(int nState);
    void On_ClickedSplitAllStaves();
    void On_ClickedApply();
    void On_SystemStaffSelected(int nIndex);
    void On_TreeItemClicked(QTreeWidgetItem* item, int column);
    void retranslateUi();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CountPartNames();
    void FillTree();
    void UpdateTree();
    void SelectSystemStaffItem(CScSystemStaff* pSystemStaff);
    void UpdatePreview(bool bForce);
    void DrawSystemHighlight(CMDC* dc);
    void DrawSystemStaffHighlight(CMDC* dc);
    void UpdateButtons();
    // Column k of the new system takes column k of the system it was split from.
    void CopyColumns(CScSystem* pFrom, CScSystem* pTo);
    // The current page, system and system staff from the object of a clicked item of each level.
    void OnPageItemClicked(QTreeWidgetItem* item, CScObject* object);
    void OnSystemItemClicked(QTreeWidgetItem* item, CScObject* object);
    void OnSystemStaffItemClicked(QTreeWidgetItem* item, CScObject* object);
    // The score whose music Apply takes and which it replaces: the one the working view shows.
    CScScore* DocumentScore() const;

    // Operations on the working copy.
    void MoveStaff(bool bUp);
    CScSystemStaff* MoveStaffToNeighbourSystem(CScSystemStaff* pSystemStaff, bool bUp);
    CScSystemStaff* SplitOffStaff(CScSystem* pSystem, CScSystemStaff* pSystemStaff, bool bUp);
    CScSystemStaff* SplitSystem(SystemStaffList& list);
    void SplitAllStavesOfSystem(CScSystem* pSystem);
    void SplitAllStavesOfPage(CScPage* pPage);
    // A new system for n bars of the part list inserted at bar index i, on pSystem's page before or after it.
    CScSystem* InsertSystemBeside(CScSystem* pSystem, bool bBefore, int nBarIndex, int nBarCount);
    void RaiseSystemStaff(CScSystemStaff* pSystemStaff, bool bPassVisible);
    void CopyStaffLineKinds(CScSystemStaff* pFrom, CScSystemStaff* pTo, int nFromBar, int nToBar, int nCount);
    bool IsStaffShown(CScStaff* pStaff, CScSystem* pExcept);
    bool RemoveSingleStaffPart(CScStaff* pStaff);
    void HideStaffInOtherSystems(CScStaff* pStaff, CScSystem* pKeep);
    bool ConfirmNewPart(int nStaffID);
    void CopyPartProperties(CScPart* pFrom, CScPart* pTo);
    // The new staff's names: the moved staff's, numbered like the new part.
    void SetNewStaffNames(CScStaff* pFrom, CScStaff* pTo);
    // The target of a join must show all the source's bars, or Apply would have nowhere to put the rest.
    static bool CanJoin(CScSystem* pSource, CScSystem* pTarget);

    // Apply.
    static void CollectVisibleSystemStaves(CScPage* pPage, SystemStaffList& list);
    // Every page's visible system staves by page index (the map emptied first); nothing for a null score.
    static void CollectPageStaffLists(CScScore* pScore, std::map<int, SystemStaffList>& lists);
    void CopyPageContent(CScPage* pPage, const SystemStaffList& list);
    static void CopyStaffBars(CScSystemStaff* pFrom, CScSystemStaff* pTo);

    QTreeWidget* treeWidget = nullptr;
    QPushButton* pushButton_Apply = nullptr;
    QPushButton* pushButton_MoveUp = nullptr;
    QPushButton* pushButton_SystemSplit = nullptr;
    QPushButton* pushButton_SplitAllStaves = nullptr;
    QRadioButton* radioButton_SplitCurrentSystem = nullptr;
    QRadioButton* radioButton_SplitCurrentPage = nullptr;
    QRadioButton* radioButton_SplitWholeDocument = nullptr;
    QPushButton* pushButton_MoveDown = nullptr;
    QCheckBox* checkBox_ForAllPages = nullptr;
    QLabel* label = nullptr;

    bool m_bModified = false;
    CScScore* m_pWorkScore = nullptr;
    CScPage* m_pPage = nullptr;
    CScSystem* m_pSystem = nullptr;
    CScSystemStaff* m_pSystemStaff = nullptr;
    QMap<CMString, int> m_mapPartNameCount;
    // Compared by identity only: the page the preview shows, so an unforced redraw of it is skipped.
    const void* m_pPreviewPage = nullptr;

    // The score the working copy is made from; after an Apply, the applied one.
    QPointer<CScScore> m_pSourceScore;
    CScObject* m_pBook = nullptr;
    std::function<CScScore*()> m_documentScore;
    QMetaObject::Connection m_staffSelection;
};
