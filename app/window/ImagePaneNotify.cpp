/*
 * Turns the score view's numbered events into calls on the main window's scanned-page pane,
 * casting pArgument to the type that the kind implies.
 */
#include "app/window/ImagePaneNotify.h"

#include "app/widgets/CImageSourceView.h"
#include "app/window/VorlisWindow.h"

#include <QPoint>

int ImagePaneNotify(int nKind, void* pArgument)
{
    // Decided before the window lookup, so kind 7 answers 2 even with no pane.
    if (nKind > 5)
        return nKind - 5;
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    CImageSourceView* pPane = pWindow ? pWindow->GetImageSourceView() : nullptr;
    if (!pPane)
        return 0;
    switch (nKind) {
    case 0:
        if (pArgument)
            pPane->SetZoom(*static_cast<int*>(pArgument));
        break;
    case 1:
        if (pArgument)
            pPane->ScrollTo(*static_cast<QPoint*>(pArgument));
        break;
    case 2:
        pPane->ResetScrollPosition();
        pPane->Refresh();
        break;
    case 3:
    case 4:
        if (pArgument)
            pPane->SyncToPoint(*static_cast<QPoint*>(pArgument));
        break;
    // Kind 5 and negative kinds end here.
    default:
        pPane->Refresh();
        break;
    }
    return 0;
}
