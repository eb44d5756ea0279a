#pragma once

#include <QDialog>

class COCRMusic;
class QComboBox;

// The new-score dialog: the user picks one of the templates of the templates folder, and Create reads it into
// the scan project. Whoever runs the dialog shows the project's score afterwards.
class CDlgNewScore : public QDialog
{
public:
    CDlgNewScore(const QString& templatesFolder, COCRMusic* pProject, QWidget* pParent = nullptr);

    QComboBox* GetTemplateBox() const { return m_pTemplates; }

    // Reads the chosen template; the dialog stays open with a warning when it cannot be read.
    void accept() override;

private:
    QString m_folder;
    COCRMusic* m_pProject;
    QComboBox* m_pTemplates;
};
