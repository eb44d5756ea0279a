#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class CKeySignChooser;
class CScKeySignMsg;
class CScObject;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;

// "Key Signature" with transposition: changes the key at one bar and moves the notes of the covered bars to
// the new key, up or down, on the key's staff, the range's staves or all staves, with a choice of how the
// naturals cancelling the old key show. The key runs from the bar to the next bar showing a different key;
// OK is one undo step and stays unavailable until a key is chosen.
class CDlgTransposeKeySign : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgTransposeKeySign(QWidget* parent);
    ~CDlgTransposeKeySign() override;

    // Makes the working copy under the given key's bar and loads the controls from it. Called once.
    void SetKeySign(CScObject* keySign);

    int GetKeyIndex() const { return m_nKeySignKind; }
    int GetNaturalMode() const { return m_nNaturalMode; }
    CKeySignChooser* Chooser() const { return m_pChooser; }
    QComboBox* NaturalModeBox() const { return comboBox_NaturalSignViewMode; }
    QCheckBox* AllStavesBox() const { return checkBox_allStaves; }
    QRadioButton* UpButton() const { return radioButtonUp; }
    QRadioButton* DownButton() const { return radioButtonDown; }
    QDialogButtonBox* ButtonBox() const { return buttonBox; }

    void DoDataExchange(bool save) override;
    virtual void InitDialog();

public slots:
    virtual void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();
    void Load();
    bool Save();
    bool CheckValues();
    void OnCmd_KeySignKind(int inCommandID);

private:
    void UpdateOkButton();

    CScKeySignMsg* m_pKeySign = nullptr;
    int m_nKeySignKind;
    // 1 hide, 2 show after the previous bar, 3 show before the current bar.
    int m_nNaturalMode = 2;
    QGroupBox* groupBox = nullptr;
    CKeySignChooser* m_pChooser = nullptr;
    QComboBox* comboBox_NaturalSignViewMode = nullptr;
    QCheckBox* checkBox_allStaves = nullptr;
    QRadioButton* radioButtonUp = nullptr;
    QRadioButton* radioButtonDown = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
