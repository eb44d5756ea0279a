#include "app/window/ImagePaneNotify.h"

#include "app/widgets/CImageSourceView.h"
#include "app/window/VorlisWindow.h"

int ImagePaneNotify(int nKind, void* pArgument)
{
    if (nKind > 5)
        return nKind - 5;
    VorlisWindow* pWindow = VorlisWindow::GetMainWindow();
    CImageSourceView* pPane = pWindow ? pWindow->GetUI().widget_source : nullptr;
    if (!pPane)
        return 0;
    // The pane follows the score once it can show a page image; until then it only repaints.
    pPane->update();
    return 0;
}
