#pragma once

#include "settings/fretboard/CFretBoardData.h"

#include <QDialog>

#include <memory>

class CDlgFret_Preview;
class CScChordSymbolMsg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;

// The chord symbol editor: root and bass notes, one of the 43 suffixes of the suffix grid, whether the name
// and the fret diagram are shown (and for every chord of the score), and the diagram, picked in the
// fretboard chooser. It edits a copy of its own; whenever root, bass or suffix change, the copy takes the
// chord's default diagram: the first one the user stored for the chord this run, else the library's. The
// opener copies the result into the score in one undo step.
class CDlgEditChordSymbol : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditChordSymbol(QWidget* parent = nullptr);
    ~CDlgEditChordSymbol() override;

    // Makes the working copy of the chord symbol and fills the controls from it.
    void SetChordSymbol(CScChordSymbolMsg* symbol);
    CScChordSymbolMsg* GetChordSymbol() const { return m_pChordSymbol.get(); }
    bool IsApplyToAllChords() const { return m_bApplyToAllChords; }
    // The key under which the chord's stored diagrams are kept.
    QString GetChordKey() const;
    // The chord's default diagram on the working copy.
    void UpdateFretboard();
    // The library's diagram of the symbol's chord; its own default diagram when the library has none.
    void LoadLibraryFretboard(CScChordSymbolMsg* symbol);

    QComboBox* GetRootCombo() const { return m_pRoot; }
    QComboBox* GetBassCombo() const { return m_pBass; }
    QTableWidget* GetSuffixTable() const { return m_pSuffix; }
    QCheckBox* GetShowChordCheck() const { return m_pShowChord; }
    QCheckBox* GetShowFretboardCheck() const { return m_pShowFretboard; }
    QCheckBox* GetApplyToAllCheck() const { return m_pApplyToAll; }
    QPushButton* GetEditButton() const { return m_pEdit; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }
    CDlgFret_Preview* GetPreview() const { return m_pPreview; }

public slots:
    void OnCmd_ShowChordClicked(int state);
    void OnCmd_ShowFretClicked(int state);
    void OnCmd_BaseNoteChanged(int index);
    void OnCmd_RootNoteChanged(int index);
    void OnCmd_OKClicked();
    void OnCmd_EditClicked();
    void OnCmd_SuffixClicked(int row, int column);
    void OnCmd_BaseNoteTextChanged(const QString& text);
    void OnCmd_ApplyToAllChords(int state);

private:
    void InitSuffixIds();
    void SelectSuffixCell();
    // The library's diagram is the chord's default while no stored one replaced it, for a chord without bass.
    bool OffersLibraryFretboard() const;

    std::unique_ptr<CScChordSymbolMsg> m_pChordSymbol;
    CScChordSymbolMsg* m_pOrgChordSymbol = nullptr;
    CFretBoardData m_FretBoardData;
    bool m_bApplyToAllChords = false;

    QComboBox* m_pRoot;
    QComboBox* m_pBass;
    QCheckBox* m_pShowChord;
    QCheckBox* m_pShowFretboard;
    QCheckBox* m_pApplyToAll;
    QPushButton* m_pEdit;
    QTableWidget* m_pSuffix;
    QDialogButtonBox* m_pButtons;
    CDlgFret_Preview* m_pPreview;
};
