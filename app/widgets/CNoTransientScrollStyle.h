#pragma once

#include <QProxyStyle>

// Keeps the score area's scroll bars drawn at all times: a transient overlay bar would hide the strips of
// navigators and view buttons that sit beside the horizontal scroll bar.
class CNoTransientScrollStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CNoTransientScrollStyle() = default;

    int styleHint(StyleHint hint, const QStyleOption* pOption = nullptr, const QWidget* pWidget = nullptr,
                  QStyleHintReturn* pReturnData = nullptr) const override;
};
