/*
 * Answers two style queries itself and passes the rest to the proxied platform style; the
 * extension picture is loaded once, at construction, and shared by both tool bar orientations.
 */
#include "app/window/CToolBarStyle.h"

CToolBarStyle::CToolBarStyle()
{
    m_extensionIcon.addFile(QStringLiteral(":/Image/Resources/images/toolbar-ext.png"), QSize(), QIcon::Normal,
                            QIcon::Off);
}

QIcon CToolBarStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption,
                                  const QWidget* pWidget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return m_extensionIcon;
    return QProxyStyle::standardIcon(standardIcon, pOption, pWidget);
}

int CToolBarStyle::styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                             QStyleHintReturn* pReturnData) const
{
    // Non-zero means yes for this hint; pReturnData is left untouched on this path.
    if (hint == SH_MessageBox_CenterButtons)
        return 1;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturnData);
}
