#pragma once

#include <QDialog>

#include <functional>

class CScScore;
class CScSystem;
class QDialogButtonBox;
class QListWidget;
class QPushButton;

// Shows or hides the staves of one system, the system of the score's current bar: one row per system staff
// with a check box, its number and its staff's name. Rows of consecutive staves of one name share the number of
// the first. OK hides the unchecked system staves and shows the checked ones in one undo step (a hidden staff gives
// up its room in the system, a shown one takes it back), re-fits the pages from that system on, and copies each
// row's state to the row's own staff. Other systems keep their staves.
class CDlgShowHideStaffs : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgShowHideStaffs(QWidget* parent = nullptr);
    ~CDlgShowHideStaffs() override;

    // Fills the list from the current system; a null score, or one without a current bar, leaves it empty.
    void SetScore(CScScore* score);
    // Lays the editor frame's view out again and redraws it after a change; without it (no editor frame) OK
    // changes nothing.
    void SetViewRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    // Called when OK changed the score: the project is marked unsaved.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    bool IsAllUnchecked() const;
    // True when a row differs from the visible flag of the system staff at its index.
    bool IsChanged() const;
    QListWidget* GetList() const { return m_pList; }

public slots:
    void OnCmd_SelectOrRemoveAll();
    void OnCmd_OK();
    void OnCmd_Cancel();

private:
    CScSystem* CurrentSystem() const;
    bool IsRowChecked(int row) const;

    QListWidget* m_pList = nullptr;
    QPushButton* m_pSelectAll = nullptr;
    QPushButton* m_pRemoveAll = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    CScScore* m_pScore = nullptr;
    std::function<void()> m_refresh;
    std::function<void()> m_changed;
};
