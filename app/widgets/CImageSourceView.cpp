#include "app/widgets/CImageSourceView.h"

CImageSourceView::CImageSourceView(QWidget* pParent) : QWidget(pParent) {}
