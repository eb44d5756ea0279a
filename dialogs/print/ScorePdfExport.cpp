/*
 * Asks for a file name, prints the score into a temporary PDF beside the target and renames it
 * over the target once the print has succeeded. Print state, file size and rename result are
 * checked in that order; the first that fails leads to removing the temporary file and showing one
 * warning. The parent widget is held only while ChooseAndExport runs, so an Export called directly
 * warns without a parent.
 */
#include "dialogs/print/ScorePdfExport.h"

#include "dialogs/print/CScPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

QString ScorePdfExport::WithPdfSuffix(const QString& fileName)
{
    // A name such as "score" becomes "score.pdf", while "score.PDF" already has a suffix and comes
    // back unchanged.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".pdf");
}

void ScorePdfExport::ChooseAndExport(CScScore* score, QWidget* parent)
{
    m_pParent = parent;
    const QString name = AskFileName(parent);
    if (!name.isEmpty())
        Export(score, WithPdfSuffix(name));
    m_pParent = nullptr;
}

bool ScorePdfExport::Export(CScScore* score, const QString& fileName)
{
    const QFileInfo target(fileName);
    // Beside the target, so that the final rename never crosses a file system.
    const QString temporary = target.absolutePath() + QStringLiteral("/~$") + target.fileName();
    int state = QPrinter::Error;
    {
        // The inner block ends the printer's life before the size check and the rename, which need
        // the finished file.
        CScPrint printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temporary);
        printer.SetTexts(QCoreApplication::applicationName(),
                         QCoreApplication::translate("VorlisScanClass", "Converting is in progress."));
        state = printer.Print(score, false);
        // The printer finishes the file when it goes.
    }
    // An empty or missing file has size 0 and counts as a failure even when the printer reports no
    // error.
    const bool written = state != QPrinter::Aborted && state != QPrinter::Error && QFileInfo(temporary).size() > 0;
    // rename() replaces the target in one step: there is never a moment without either file.
    if (written && std::rename(QFile::encodeName(temporary).constData(),
                               QFile::encodeName(target.absoluteFilePath()).constData()) == 0)
        return true;
    QFile::remove(temporary);
    ShowWarning(QCoreApplication::translate("VorlisScanClass", "Warning"),
                QCoreApplication::translate("VorlisScanClass", "File error during conversion!"));
    return false;
}

QString ScorePdfExport::AskFileName(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("VorlisScanClass", "Save"), QString(),
                                        QStringLiteral("(*.pdf)"));
}

void ScorePdfExport::ShowWarning(const QString& title, const QString& text)
{
    QMessageBox::warning(m_pParent, title, text, QMessageBox::Ok);
}
