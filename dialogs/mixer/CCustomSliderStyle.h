#pragma once

#include <QProxyStyle>

// A proxy over a slider's style under which a press of the left, right or middle button on the groove moves
// the handle straight to the pressed point instead of paging. The base style must outlive the proxy.
class CCustomSliderStyle : public QProxyStyle
{
public:
    explicit CCustomSliderStyle(QStyle* baseStyle);
    ~CCustomSliderStyle() override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
