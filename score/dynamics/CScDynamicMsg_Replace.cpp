#include "score/dynamics/CScDynamicMsg.h"

#include "score/core/KindCode.h"

int CScDynamicMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("RpDy")) {
        if (data) {
            const short kind = *static_cast<const short*>(data);
            // A kind outside the fixed marks would show nothing: only a real mark replaces the old one.
            if (kind >= 1 && kind <= kMaxKind && kind != m_nKind) {
                Invalidate();
                SetDynamicKind(kind);
                Invalidate();
            }
        }
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}
