#include "dialogs/mixer/CCustomSliderStyle.h"

#include <QStyleFactory>

// A proxy owns its base: it gets a style of its own of the same kind, so the application's style (or a
// widget's) is never deleted with it. A style without a factory name leaves the proxy on the application's.
CCustomSliderStyle::CCustomSliderStyle(QStyle* baseStyle)
    : QProxyStyle(baseStyle && !baseStyle->objectName().isEmpty() ? QStyleFactory::create(baseStyle->objectName())
                                                                   : nullptr)
{
}

CCustomSliderStyle::~CCustomSliderStyle() = default;

int CCustomSliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
