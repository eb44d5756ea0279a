#pragma once

#include "score/texts/CTextEditView.h"

#include <QTextEdit>

// The platform text widget an in-place editor types into. Its own document is never shown: it hands its
// keys, mouse, input-method text, pasted and dropped data and its paint surface to the view, which keeps and
// draws the editor's document.
class CTextEditWidget : public QTextEdit, public CTextViewHost
{
    Q_OBJECT

public:
    CTextEditWidget(CTextEditView* view, QWidget* parent);
    ~CTextEditWidget() override;

    CTextEditView* GetView() const { return m_pView; }

    // CTextViewHost
    void RequestRepaint() override;
    void ResizeWidget(int width, int height) override;
    bool HasParentWidget() const override;
    void TakeFocus() override;
    int GetHWidth() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    CTextEditView* m_pView;
};
