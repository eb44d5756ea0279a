#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

namespace uitest {

// Answers a file dialog as a person does: its folder opened and the names typed into its file-name field,
// which has the focus, as it has for a person at an open dialog. The caller then accepts or rejects the
// dialog.
//
// QFileDialog::selectFile is no stand-in for this: it leaves the field as it is while the field has the
// focus, and the field has it as soon as the dialog's window is active. On a busy machine the window is often
// active before the answer comes, and then an open dialog kept its empty field (Open did nothing, the dialog
// stayed until the driver's time limit) and a save dialog kept the name it proposed.
//
// Each path is absolute (its folder is opened) or relative to the dialog's folder; several names are those of
// one folder and are typed quoted, as the dialog writes a multiple selection.
inline void TypeFileNames(QFileDialog* pDialog, const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isAbsolute()) {
            pDialog->setDirectory(info.absolutePath());
            names << info.fileName();
        } else {
            names << path;
        }
    }
    auto* pField = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!pField) {
        ADD_FAILURE() << "the file dialog has no file-name field";
        return;
    }
    // Active at once, not on a later turn of the loop: the field has the focus from here on, whatever the
    // machine's speed.
    QApplication::setActiveWindow(pDialog);
    pField->setFocus();
    if (names.size() == 1) {
        pField->setText(names.first());
        return;
    }
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    pField->setText(quoted.join(QLatin1Char(' ')));
}

inline void TypeFileName(QFileDialog* pDialog, const QString& path)
{
    TypeFileNames(pDialog, QStringList{path});
}

} // namespace uitest
