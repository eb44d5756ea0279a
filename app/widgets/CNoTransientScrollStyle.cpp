/*
 * Answers 0 when asked whether scroll bars are transient and passes every other hint to the base
 * style.
 */
#include "app/widgets/CNoTransientScrollStyle.h"

int CNoTransientScrollStyle::styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                                       QStyleHintReturn* pReturnData) const
{
    if (hint == QStyle::SH_ScrollBar_Transient)
        return 0;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturnData);
}
