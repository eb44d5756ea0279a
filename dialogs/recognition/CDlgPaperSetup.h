#pragma once

#include "foundation/core/CMSize.h"
#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;

// Chooses the paper of the score recognition builds: one of 16 kinds (names in millimetres or inches), the
// orientation, and for the last kind, "Other...", a custom size. OK stores the kind and the size in the
// recognition's paper state and leaves them in m_nPaperKind and m_sizePaper (millimetres, exchanged for
// landscape). A caller may preset both members before running the dialog; the list still opens on A4.
class CDlgPaperSetup : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    static constexpr int kPaperKindCount = 16;
    static constexpr int kCustomPaperKind = 15;

    explicit CDlgPaperSetup(QWidget* parent = nullptr);

    // Fills the list with the names in the chosen unit and selects the remembered kind again.
    void FillPaperList();
    // Stores the kind and the size in the paper state and accepts.
    void CommitPaper();

    // The name of a kind in millimetres or inches; empty outside 0..15.
    static QString PaperName(int nKind, bool bInches);

    CMSize m_sizePaper;
    int m_nPaperKind = 1;

public slots:
    void OnSelChange_PaperKind(int nKind);
    void on_Btn_OK_clicked();
    void on_Btn_Cancel_clicked();
    void on_Radio_clicked();

protected:
    // Runs the custom size dialog modally; tests answer it without a user.
    virtual int RunPaperSizeDialog(class CDlgPaperSize* dialog);

private:
    QRadioButton* radioButton_mm = nullptr;
    QRadioButton* radioButton_inches = nullptr;
    QRadioButton* radioButton_Portrait = nullptr;
    QRadioButton* radioButton_Landscape = nullptr;
    QComboBox* combo_paperSize = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
