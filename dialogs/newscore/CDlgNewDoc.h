#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class CScScore;
class QPushButton;

// "New Score" as a bare shell: it holds one prepared score and, on OK, hands it to the editor frame's next
// new document (g_pNewDocScore). It has navigation buttons but no pages to walk.
class CDlgNewDoc : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgNewDoc(QWidget* parent = nullptr);
    ~CDlgNewDoc() override;

    // Holds the score (owned), deleting the one held before.
    void SetScore(CScScore* score);
    CScScore* GetScore() const { return m_pScore; }
    // Hands the held score on to the next new document: a score still waiting there is deleted first.
    bool CommitScore();

public slots:
    void on_pushButton_Cancel_clicked();
    void on_pushButton_OK_clicked();
    void on_pushButton_Previous_clicked();
    void on_pushButton_Next_clicked();

private:
    CScScore* m_pScore = nullptr;
    QPushButton* pushButton_Previous = nullptr;
    QPushButton* pushButton_Next = nullptr;
    QPushButton* pushButton_Cancel = nullptr;
    QPushButton* pushButton_OK = nullptr;
};
