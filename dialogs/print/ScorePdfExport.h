#pragma once

#include <QString>

class CScScore;
class QWidget;

// The PDF export of a score: the pages printed into a PDF file through a high-resolution CScPrint. The file
// is written beside the target under a temporary name and takes the target's place only when the whole
// print succeeded, so a failed export keeps the old file; a failure says "File error during conversion!".
class ScorePdfExport
{
public:
    virtual ~ScorePdfExport() = default;

    // The save dialog ("Save", "(*.pdf)"), then the export; nothing without a chosen name.
    void ChooseAndExport(CScScore* score, QWidget* parent);
    // Exports to the file; true when it was written. The progress dialog shows the application's name and
    // "Converting is in progress.".
    bool Export(CScScore* score, const QString& fileName);
    // ".pdf" appended to a name without a suffix.
    static QString WithPdfSuffix(const QString& fileName);

protected:
    virtual QString AskFileName(QWidget* parent);
    virtual void ShowWarning(const QString& title, const QString& text);

private:
    QWidget* m_pParent = nullptr;
};
