#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class CScObject;
class CScPage;
class CMColorRef;
class CScPart;
class CScScore;
class CScSystem;
class CScSystemStaff;
class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "System Manager": how the score's systems are made up, every page, its systems and their visible staves by
// staff ID (the part ID of the part a staff shows) and part. The chosen system or staff is framed in the score
// view and scrolled to; the staves of the chosen system can be given other IDs (other parts they show), which
// stay pending until Apply writes them as one undo step on the managed score. Abbreviations that staves may
// not share are marked, and the staff-names dialog is offered to fix them. Deletes itself when closed.
class CDlgSystemManager : public QDialog
{
    Q_OBJECT

public:
    // One pending ID change; equal records name the same system staff.
    struct ChangedSystemStaff
    {
        short nPageIndex = 0;
        short nSystemIndex = 0;
        short nSystemStaffIndex = 0;
        short nStaffID = 0;
        bool operator==(const ChangedSystemStaff& other) const
        {
            return nPageIndex == other.nPageIndex && nSystemIndex == other.nSystemIndex &&
                   nSystemStaffIndex == other.nSystemStaffIndex;
        }
    };

    enum StaffColumn
    {
        kColumnStaffId = 0,
        kColumnInstrument = 1,
        kColumnStaffName = 2,
        kColumnAbbreviation = 3,
    };

    CDlgSystemManager(QWidget* parent, CScScore* score);
    ~CDlgSystemManager() override;

    // Where the managed score comes from (the recognition run's score, kept equal to the frame's); read at
    // every reload, so a replaced or closed score is never touched again. Without it the constructor's score.
    void SetScoreSource(std::function<CScScore*()> source);
    // Repaints the score view (highlight frames and ID labels changed).
    void SetViewRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    // Scrolls the score view to a system or system staff of the managed score.
    void SetScrollTo(std::function<void(CScObject*)> scroll) { m_scrollTo = std::move(scroll); }

    QTreeWidget* Tree() const { return treeWidget; }
    QTableWidget* StaffsTable() const { return tableStaffs; }
    QTableWidget* PartsTable() const { return tableParts; }
    QCheckBox* ShowStaffIdBox() const { return checkBox_showStaffIDCheckBox; }
    QCheckBox* HighlightBox() const { return checkBox_showStaffHiglightCheckBox; }
    QPushButton* ConflictsButton() const { return errorButton; }
    QPushButton* ApplyButton() const { return buttonApply; }
    CScScore* Score() const;
    CScSystem* CurrentSystem() const { return m_pSystem; }
    CScSystemStaff* CurrentSystemStaff() const { return m_pSystemStaff; }
    const std::vector<ChangedSystemStaff>& PendingChanges() const { return m_changedSystemStaffs; }
    // Chooses the staff item at these tree rows as a click would.
    void SelectSystemStaffItem(int nPage, int nSystem, int nSystemStaff);

signals:
    // The user asks to fix the shared abbreviations (or to see the staff names).
    void fixAbbreviationsConflicts();
    // The current page changed to this page, counted from 1.
    void pageSelected(int nNumber);

public slots:
    void On_TreeItemClicked(QTreeWidgetItem* item, int column, bool bSelectTableElement = true);
    void On_TableStaffsRowSelected(const QModelIndex& current, const QModelIndex& previous);
    void On_SystemStaffSelected(int nIndex);
    void On_ShowStaffHilightToggled(bool bChecked);
    void On_ShowStaffIDToggled(bool bChecked);
    void On_ClickedApply();
    void On_ClickedFixAbbreviationsConflicts();
    // Reads the score again and keeps the selection.
    void On_Reinit();

protected:
    // A mouse press anywhere in the application outside the lists and controls lets the frames go (the
    // choice stays); it never takes the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SavedSelection
    {
        CScPage* pPage = nullptr;
        CScSystem* pSystem = nullptr;
        CScSystemStaff* pSystemStaff = nullptr;
    };

    void Reload();
    void UpdateTree();
    void FillTree();
    void RestoreSelection(const SavedSelection& saved);
    void RefreshScoreView();
    void ClearHighlights();
    void ScrollTo(CScObject* object);
    void InitStaffsTable();
    void PlaceStaffCornerLabel();
    void UpdateStaffsTable();
    void AddStaffRow(CScSystemStaff* pSystemStaff, int nRow);
    void OnStaffIdChanged(CScSystemStaff* pSystemStaff, QComboBox* box, int nRow);
    void MarkAbbreviationConflicts();
    void InitPartsTable();
    void UpdatePartsTable();
    void OnColorChosen(QComboBox* box, CScPart* part, int index);
    // A part's ID colour, written at once (a view setting, not an undo step).
    void SetPartColor(CScPart* part, const CMColorRef& color);
    bool ValidateRowIDs();
    void ShowRowIDConflictMessage();
    // The apply's one undo step, on the managed score; EndApplyAction closes what BeginApplyAction opened.
    bool BeginApplyAction(CScScore* score);
    void EndApplyAction(CScScore* score, bool opened);
    // The tree item of a system staff becomes current, its page and system opened, as a click on it does
    // (without selecting the table's row again).
    void SelectSystemStaffInTree(CScSystemStaff* systemStaff);
    // The ID a system staff of the current system shows: its pending one, else its stored one.
    int ShownId(CScSystemStaff* pSystemStaff) const;
    QString PartName(int nPartId) const;

    QTreeWidget* treeWidget = nullptr;
    QTableWidget* tableParts = nullptr;
    QCheckBox* checkBox_showStaffIDCheckBox = nullptr;
    QCheckBox* checkBox_showStaffHiglightCheckBox = nullptr;
    QTableWidget* tableStaffs = nullptr;
    QLabel* m_pStaffCornerLabel = nullptr;
    QPushButton* errorButton = nullptr;
    QPushButton* buttonApply = nullptr;

    QPointer<CScScore> m_pInitialScore;
    QPointer<CScScore> m_pScore;
    std::function<CScScore*()> m_source;
    std::function<void()> m_refresh;
    std::function<void(CScObject*)> m_scrollTo;
    QMetaObject::Connection m_instrumentChanged;
    QMetaObject::Connection m_staffSelected;
    QMetaObject::Connection m_scoreGone;
    bool m_bStaffIdsChanged = false;
    CScPage* m_pPage = nullptr;
    CScSystem* m_pSystem = nullptr;
    CScSystemStaff* m_pSystemStaff = nullptr;
    std::vector<ChangedSystemStaff> m_changedSystemStaffs;
};
