#include "score/spacing/CScAutoLayout.h"

#include <algorithm>

namespace {

// GUI-thread state: read and written only by layout on the GUI thread, reset by the score's process reset.
int gnLayoutForce = CScAutoLayout::kDefaultLayoutForce;

} // namespace

int CScAutoLayout::GetLayoutForce()
{
    return std::clamp(gnLayoutForce, kMinLayoutForce, kMaxLayoutForce);
}

void CScAutoLayout::SetLayoutForce(int nForce)
{
    gnLayoutForce = nForce;
}

void CScAutoLayout::ResetLayoutForce()
{
    gnLayoutForce = kDefaultLayoutForce;
}
