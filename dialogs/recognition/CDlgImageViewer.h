#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

// "Viewer of Original Images": the page images of the scan project as they were scanned or imported, a
// list of the files on the left and the chosen image on the right, fitted to a small A4 frame when a file is
// chosen and zoomed with Ctrl and the wheel (10 to 200 %, the display held between A4 at 72 and at 300 dpi).
// Not modal; the main window keeps one.
class CDlgImageViewer : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgImageViewer(QWidget* parent = nullptr);
    ~CDlgImageViewer() override;

    // False for an empty list, which says "The path to the folder is empty!" and changes nothing.
    bool SetImageFiles(const QStringList& paths);
    void FillFileList();
    void AddFileItem(QObject* list, const QString& fileName, const QString& folder);
    void ShowCurrentImage(bool fit);
    int GetZoom() const { return m_nZoom; }

public slots:
    void On_TreeItemClicked(QTreeWidgetItem* item, int column);
    void On_ItemSelectionChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    virtual void ShowMessage(const QString& title, const QString& text);

private:
    QTreeWidget* treeWidget_Files = nullptr;
    QScrollArea* scrollArea = nullptr;
    QLabel* label_Image = nullptr;
    QLabel* label_Status = nullptr;
    QStringList m_paths;
    int m_nZoom = 100;
};
