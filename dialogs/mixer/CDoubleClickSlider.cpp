/*
 * Asks the current style where the slider's handle lies and emits a signal when a double click
 * falls on it.
 */
#include "dialogs/mixer/CDoubleClickSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

CDoubleClickSlider::CDoubleClickSlider(QWidget* parent) : QSlider(parent) {}

CDoubleClickSlider::~CDoubleClickSlider() = default;

void CDoubleClickSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The rectangle is in the slider's own coordinates, as is event->pos(), so no mapping is
    // needed.
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The edges count: QRect::contains includes them.
    if (handle.contains(event->pos()))
        emit sliderHandleDoubleClicked();
    // Accepted wherever it fell, so the double click does not travel on to the parent widget.
    event->accept();
}
