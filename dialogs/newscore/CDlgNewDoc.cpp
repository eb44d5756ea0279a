/*
 * Builds a fixed-size dialog and passes one prepared score through it. The dialog owns the score
 * from SetScore until CommitScore moves it to g_pNewDocScore; OK commits and then accepts, while
 * Cancel leaves the score to the destructor.
 */
#include "dialogs/newscore/CDlgNewDoc.h"

#include "editor/CFrameView.h"
#include "score/root/CScScore.h"

#include <QPushButton>

CDlgNewDoc::CDlgNewDoc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgNewDoc"));
    setWindowTitle(tr("New Score"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    setFont(font);
    setFixedSize(704, 473);
    struct Button
    {
        QPushButton** ppButton;
        const char* pszName;
        const char* pszText;
        int nX;
    };
    const Button buttons[] = {{&pushButton_Previous, "pushButton_Previous", QT_TR_NOOP("<Before"), 234},
                              {&pushButton_Next, "pushButton_Next", QT_TR_NOOP("Next >"), 331},
                              {&pushButton_Cancel, "pushButton_Cancel", QT_TR_NOOP("Cancel"), 513},
                              {&pushButton_OK, "pushButton_OK", QT_TR_NOOP("OK"), 610}};
    for (const Button& button : buttons) {
        auto* pButton = new QPushButton(tr(button.pszText), this);
        // connectSlotsByName finds the on_..._clicked slots by these names, so a renamed button
        // loses its slot.
        pButton->setObjectName(QLatin1String(button.pszName));
        pButton->setGeometry(button.nX, 434, 65, 24);
        pButton->setFont(font);
        // Otherwise a focused button would become the default and take Enter from OK.
        pButton->setAutoDefault(false);
        *button.ppButton = pButton;
    }
    pushButton_OK->setDefault(true);
    QMetaObject::connectSlotsByName(this);
}

CDlgNewDoc::~CDlgNewDoc()
{
    // Null after a commit, so only a score that was not handed on is deleted.
    delete m_pScore;
}

void CDlgNewDoc::SetScore(CScScore* score)
{
    // Setting the held score again must not delete it.
    if (score == m_pScore)
        return;
    delete m_pScore;
    m_pScore = score;
}

bool CDlgNewDoc::CommitScore()
{
    // A score no document took yet would be lost when the pointer moves on.
    if (g_pNewDocScore != m_pScore)
        delete g_pNewDocScore;
    g_pNewDocScore = m_pScore;
    if (m_pScore) {
        m_pScore->SetScoreLocked(false);
        m_pScore->UpdateGuideMsgStaves(false);
    }
    // The global pointer has the score now; keeping it here would let the destructor delete it.
    m_pScore = nullptr;
    return true;
}

void CDlgNewDoc::on_pushButton_Cancel_clicked()
{
    reject();
}

void CDlgNewDoc::on_pushButton_OK_clicked()
{
    CommitScore();
    accept();
}

void CDlgNewDoc::on_pushButton_Previous_clicked() {}

void CDlgNewDoc::on_pushButton_Next_clicked() {}
