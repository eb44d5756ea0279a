/*
 * Installs the asker as a modal text box opened with the caller's text; Cancel returns false and
 * empties that text.
 */
#include "dialogs/recognition/ClassAndCopiesQuestion.h"

#include "recognition/services/AskClassAndCopies.h"

#include <QInputDialog>

void RegisterClassAndCopiesQuestion()
{
    SetClassAndCopiesAsker([](const QString& title, const QString& label, QString& text) {
        bool bAccepted = false;
        text = QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, text, &bAccepted);
        return bAccepted;
    });
}
