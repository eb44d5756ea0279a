#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;

// The notation program an exported MusicXML file is tailored to: 0 MuseScore, 1 Sibelius, 2 BRISA,
// 3 Finale, 4 Tessara, 5 Dorico, 6 Notion, 7 none. The choice is one process-wide value (7 until the main
// window loads the setting "ExportXML"); OK takes the shown entry, Cancel keeps the value as it was.
class CExportXMLDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kNoPriority = 7;

    explicit CExportXMLDialog(QWidget* parent = nullptr);
    ~CExportXMLDialog() override;

    int GetExportTarget() const;
    static int GetCurrentTarget();
    static void SetCurrentTarget(int target);

public slots:
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

private:
    QLabel* label = nullptr;
    QComboBox* comboBox = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
