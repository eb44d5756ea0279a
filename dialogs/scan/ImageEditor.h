#pragma once

#include "recognition/run/SourcePages.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

class QListWidget;

// The page-taking dialog of the add-files flow: it lists the chosen files with the pages each gives and
// hands them on when accepted. An image is one page, as it stands; each page of a PDF is rendered at 300 dots
// per inch into the result folder as a PNG image.
class ImageEditor : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPdfDpi = SourcePages::kPdfDpi;

    // nMode 1 while the phone app adds its page, 0 otherwise; both take the pages alike.
    ImageEditor(int nMode, QWidget* pParent);

    int GetMode() const { return m_nMode; }
    // Takes the files (their pages are made now) and the folder for the rendered pages.
    void LoadFiles(const QStringList& files, const QString& resultFolder);
    // Source file to its page images, in ascending order of the source path; files that gave no page are
    // left out.
    QMap<QString, QStringList> GetEditedFiles() const { return m_editedFiles; }
    // The files that gave no page, with the reason.
    QStringList GetFailures() const { return m_failures; }

    // The page images of one source: the image itself, or the PDF's pages rendered into the folder. Empty,
    // with the reason in pError, when the file cannot be read.
    static QStringList MakeSourcePages(const QString& path, const QString& resultFolder, QString* pError);

private:
    int m_nMode;
    QListWidget* m_pList;
    QMap<QString, QStringList> m_editedFiles;
    QStringList m_failures;
};
