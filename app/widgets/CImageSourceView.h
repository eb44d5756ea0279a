#pragma once

#include <QWidget>

// The pane above the score that shows the page image a recognised score was read from.
class CImageSourceView : public QWidget
{
    Q_OBJECT

public:
    explicit CImageSourceView(QWidget* pParent = nullptr);
};
