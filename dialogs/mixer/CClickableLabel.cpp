/*
 * Accepts the press before emitting clicked, so that it does not travel on to the parent.
 */
#include "dialogs/mixer/CClickableLabel.h"

#include <QMouseEvent>

CClickableLabel::CClickableLabel(QWidget* parent, const QString& text) : QLabel(text, parent) {}

CClickableLabel::~CClickableLabel() = default;

void CClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}
