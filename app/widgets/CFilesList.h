#pragma once

#include <QListWidget>

// The main window's list of the page files of the open scan project (images and PDF pages), beside the
// source-image pane.
class CFilesList : public QListWidget
{
    Q_OBJECT

public:
    explicit CFilesList(QWidget* pParent = nullptr);
};
