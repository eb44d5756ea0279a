#include "app/widgets/CMenuBar.h"

CMenuBar::CMenuBar(QWidget* pParent) : QMenuBar(pParent) {}
