#pragma once

#include <QDialog>
#include <QString>

#include <map>
#include <memory>

class CDlgFret_Preview;
class CScChordSymbolMsg;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Picks the fret diagram of a chord from those stored for its chord key in g_mapChordSettings (optionally
// headed by the library's diagram), and adds, changes and deletes stored diagrams. Each row shows a copy of
// its own; the rows after the library row stand in the order of the stored records, so a row always acts on
// its own record, also when two stored diagrams are equal. The map keeps every change, whether the chooser
// is then confirmed or cancelled.
class CDlgSelectFretboard : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgSelectFretboard(QWidget* parent = nullptr);
    ~CDlgSelectFretboard() override;

    // The library's diagram as the first row: the row shows the given symbol itself (the opener keeps it
    // alive while the chooser runs) and has no stored record.
    void AddLibraryFretboard(CScChordSymbolMsg* symbol);
    // working: the chord editor's copy, parent of every new diagram; original: the chord symbol in the score,
    // whose show flags the result takes; key: the chord key whose stored diagrams are listed and changed.
    void SetChordSymbol(CScChordSymbolMsg* working, CScChordSymbolMsg* original, const QString& key);
    // The chosen diagram after OK (owned by the chooser), null without a chosen row.
    CScChordSymbolMsg* GetSelectedChordSymbol() const { return m_pSelectedChordSymbol.get(); }

    QListWidget* GetListWidget() const { return m_pList; }
    QPushButton* GetAddButton() const { return m_pAdd; }
    QPushButton* GetChangeButton() const { return m_pChange; }
    QPushButton* GetDeleteButton() const { return m_pDelete; }
    QPushButton* GetOkButton() const { return m_pOk; }
    // The chord symbol a row shows; null for a row that has none.
    CScChordSymbolMsg* GetRowChordSymbol(int row) const;

public slots:
    void OnCmd_AddClicked();
    void OnCmd_ChangeClicked();
    void OnCmd_DeleteClicked();
    void OnCmd_OkClicked();
    void OnCmd_ItemSelectionChanged();

private:
    // A row for a symbol at a place of the list (-1 the end); the preview draws its diagram at 150 %.
    QListWidgetItem* AddRow(CScChordSymbolMsg* symbol, int row);
    QListWidgetItem* AddOwnedRow(std::unique_ptr<CScChordSymbolMsg> symbol, int row);
    void RemoveRow(int row);
    int FirstSelectedRow() const;
    CDlgFret_Preview* PreviewOf(int row) const;
    // The stored record a row stands for, -1 for the library row.
    int RecordIndexOf(int row) const;
    // Runs the fretboard editor over a symbol; the edited copy after OK, null when cancelled.
    std::unique_ptr<CScChordSymbolMsg> RunEditor(CScChordSymbolMsg* symbol);

    QListWidget* m_pList;
    QPushButton* m_pAdd;
    QPushButton* m_pDelete;
    QPushButton* m_pChange;
    QPushButton* m_pCancel;
    QPushButton* m_pOk;
    std::unique_ptr<CScChordSymbolMsg> m_pChordSymbol;
    CScChordSymbolMsg* m_pOrgChordSymbol = nullptr;
    std::unique_ptr<CScChordSymbolMsg> m_pSelectedChordSymbol;
    QString m_strChordKey;
    bool m_bHasLibraryRow = false;
    // The copies the rows show, freed with their row or with the dialog.
    std::map<QListWidgetItem*, std::unique_ptr<CScChordSymbolMsg>> m_rowSymbols;
};
