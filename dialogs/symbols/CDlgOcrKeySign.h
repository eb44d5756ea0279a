#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class CKeySignChooser;
class CScKeySignMsg;
class QDialogButtonBox;
class QGroupBox;

// "Key Signature": corrects one key signature of a score, typically one the recognition read wrongly. The
// chosen key goes into a private working copy (the mode, major or minor, stays the given key's), and OK
// applies it as one undo step to the key's bar and the following bars of its staff up to the next different
// key. OK stays unavailable until a key is chosen; an apply that finds no staff leaves the dialog open.
class CDlgOcrKeySign : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgOcrKeySign(QWidget* parent);
    ~CDlgOcrKeySign() override;

    // Makes the working copy under the given key's bar and loads the controls from it. Called once.
    void SetKeySign(CScKeySignMsg* keySign);

    int GetKeyIndex() const { return m_nKeyIndex; }
    int GetNaturalMode() const { return m_nNaturalMode; }
    CKeySignChooser* Chooser() const { return m_pChooser; }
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
    int m_nKeyIndex;
    int m_nNaturalMode = 2;
    QGroupBox* groupBox = nullptr;
    CKeySignChooser* m_pChooser = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
