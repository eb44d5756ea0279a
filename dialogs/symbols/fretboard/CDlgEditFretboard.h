#pragma once

#include <QDialog>

#include <memory>

class CDlgFret_Preview;
class CScChordSymbolMsg;
class QDialogButtonBox;
class QPushButton;
class QSpinBox;
class QToolButton;

// Draws one fret diagram: strings and frets (3 to 8 each), the base fret moved up and down (0 to 20) or
// removed, and fingers, open and muted strings by clicks into the preview. It edits a copy of its own that
// stands outside the score; the opener reads the copy after OK, before the dialog goes.
class CDlgEditFretboard : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditFretboard(QWidget* parent = nullptr);
    ~CDlgEditFretboard() override;

    void SetChordSymbol(CScChordSymbolMsg* symbol);
    CScChordSymbolMsg* GetChordSymbol() const { return m_pChordSymbol.get(); }
    void UpdatePreview();

    CDlgFret_Preview* GetPreview() const { return m_pPreview; }
    QSpinBox* GetStringsSpin() const { return m_pStrings; }
    QSpinBox* GetFretsSpin() const { return m_pFrets; }
    QToolButton* GetUpButton() const { return m_pUp; }
    QToolButton* GetDownButton() const { return m_pDown; }
    QPushButton* GetDeleteButton() const { return m_pDelete; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }

public slots:
    void OnCmdFretsChanged(int frets);
    void OnCmdStringsChanged(int strings);
    void OnCmd_DownClicked();
    void OnCmd_UpClicked();
    void OnCmd_DeleteClicked();

private:
    // The finger bytes to the string count and the barre bytes to two per fret: what stays keeps its value,
    // what is added is 0.
    void FitBuffers();

    std::unique_ptr<CScChordSymbolMsg> m_pChordSymbol;
    CDlgFret_Preview* m_pPreview;
    QSpinBox* m_pStrings;
    QSpinBox* m_pFrets;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    QPushButton* m_pDelete;
    QDialogButtonBox* m_pButtons;
};
