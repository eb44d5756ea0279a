#include "editor/CFrameView.h"

CFrameView::CFrameView(QWidget* pParent) : QFrame(pParent)
{
    SetOwner(this);
}
