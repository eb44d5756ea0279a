#pragma once

#include <QDialog>

class CScChordSymbolMsg;
class QCheckBox;
class QComboBox;

// The chord-symbol dialog: the root and bass notes, the suffix (the 43 of the suffix table, or the symbol's own
// when the table lacks it), whether the name and the fret diagram are shown, and whether every chord symbol of
// the score is to show the same. On OK the choices are written into the working symbol; the caller takes them
// over in its own undo step.
class CDlgEditChordSymbol : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditChordSymbol(QWidget* parent = nullptr);

    void SetChordSymbol(CScChordSymbolMsg* working);
    bool IsApplyToAllChords() const;

    QComboBox* GetRootCombo() const { return m_pRoot; }
    QComboBox* GetBassCombo() const { return m_pBass; }
    QComboBox* GetSuffixCombo() const { return m_pSuffix; }
    QCheckBox* GetShowNameCheck() const { return m_pShowName; }
    QCheckBox* GetShowDiagramCheck() const { return m_pShowDiagram; }
    QCheckBox* GetApplyToAllCheck() const { return m_pApplyToAll; }

    void accept() override;

private:
    CScChordSymbolMsg* m_pWorking = nullptr;
    QComboBox* m_pRoot;
    QComboBox* m_pBass;
    QComboBox* m_pSuffix;
    QCheckBox* m_pShowName;
    QCheckBox* m_pShowDiagram;
    QCheckBox* m_pApplyToAll;
};
