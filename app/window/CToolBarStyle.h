#pragma once

#include <QIcon>
#include <QProxyStyle>

// The application style: the platform's, with our own picture on the tool bars' extension buttons and the
// buttons of message boxes centred.
class CToolBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CToolBarStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption = nullptr,
                       const QWidget* pWidget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* pOption = nullptr, const QWidget* pWidget = nullptr,
                  QStyleHintReturn* pReturnData = nullptr) const override;

private:
    QIcon m_extensionIcon;
};
