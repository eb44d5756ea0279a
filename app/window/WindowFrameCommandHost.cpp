#include "app/window/WindowFrameCommandHost.h"

#include "dialogs/bars/CDlgDeletePage.h"
#include "dialogs/bars/CDlgInsertPage.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>

WindowFrameCommandHost::WindowFrameCommandHost(std::function<QWidget*()> parent,
                                               std::function<void()> markChanged)
    : m_parent(std::move(parent)), m_markChanged(std::move(markChanged))
{
}

bool WindowFrameCommandHost::AskNumber(NumberKind kind, int minimum, int maximum, const QString& rangeText,
                                       int start, int* value)
{
    const QString title = kind == kBarNumber ? QCoreApplication::translate("VorlisWindow", "Go to Bar")
                                             : QCoreApplication::translate("VorlisWindow", "Go to Page");
    bool bAccepted = false;
    const int nTyped =
        QInputDialog::getInt(m_parent(), title, rangeText, start, minimum, maximum, 1, &bAccepted);
    if (bAccepted && value)
        *value = nTyped;
    return bAccepted;
}

void WindowFrameCommandHost::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cantivo"), text, QMessageBox::Ok, m_parent());
    box.exec();
}

void WindowFrameCommandHost::SetChanged()
{
    m_markChanged();
}

bool WindowFrameCommandHost::AskYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Cantivo"), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent());
    return box.exec() == QMessageBox::Yes;
}

bool WindowFrameCommandHost::RunScoreDialog(ScoreDialog dialog, CScScore* score)
{
    if (dialog == kDeletePage && score) {
        CDlgDeletePage pages(m_parent());
        pages.SetScore(score);
        return pages.exec() == QDialog::Accepted;
    }
    if (dialog != kInsertPage || !score)
        return false;
    CDlgInsertPage insert(m_parent());
    insert.Init(score);
    return insert.exec() == QDialog::Accepted;
}

void WindowFrameCommandHost::SelectPageImage(int id)
{
    // Not yet: the page list is not selected from here (the view still shows the page).
    (void)id;
}
