/*
 * Opens and closes a drawing context on a locked off-screen image, and holds the single hit-test
 * surface, which exists from InitHitTestDC until FreeHitTestDC.
 */
#include "score/core/OffscreenMDC.h"

#include "foundation/draw/CMDC.h"
#include "score/core/CScObject.h"

#include <memory>

namespace {
std::unique_ptr<CScHitTestSurface> gHitTestSurface;
} // namespace

CMDC* CreateOffscreenMDC(CMOffscreenDC* image, CMDC* model)
{
    if (!image)
        return nullptr;
    auto* context = new CMDC;
    if (model)
        context->CopyMapping(*model);
    if (image->isNull())
        image->Create(1, 1);
    image->FillColor();
    image->Lock();
    image->fill(Qt::white);
    context->BeginPaint(image, CMRect(image->rect()));
    context->SetViewportOrg(0, 0);
    context->SetAntialiasing(false);
    return context;
}

void DeleteOffscreenMDC(CMOffscreenDC* image, CMDC* context)
{
    if (image)
        image->Unlock();
    if (context) {
        context->EndPaint();
        delete context;
    }
}

void CScObject::InitHitTestDC()
{
    // A repeated call keeps the existing surface, so pointers already handed out by
    // GetHitTestSurface stay valid.
    if (!gHitTestSurface)
        gHitTestSurface = std::make_unique<CScHitTestSurface>();
}

void CScObject::FreeHitTestDC()
{
    gHitTestSurface.reset();
}

CScHitTestSurface* CScObject::GetHitTestSurface()
{
    // Null outside that span; the caller only borrows the pointer and must not keep it past
    // FreeHitTestDC.
    return gHitTestSurface.get();
}
