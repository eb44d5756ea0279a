#include "app/widgets/CScrollAreaWithToolbar.h"

CScrollAreaWithToolbar::CScrollAreaWithToolbar(QWidget* pParent) : QScrollArea(pParent) {}
