#include "score/core/ObjectKindName.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"

namespace {

constexpr int kKindNameTable = 3;
constexpr int kUnknownKindName = 86;
// Marks the kinds whose name is empty.
constexpr int kUnnamedKind = -1;

struct KindName
{
    int nKind;
    int nEntry;
};

// Every registered kind and the entry of table 3 that names it. Entry 89 names no kind.
constexpr KindName kKindNames[] = {
#define SC_KIND_CLASS(constant, code, cls, nameEntry) {ScKind::constant, nameEntry},
#define SC_KIND_RESERVED(constant, code, cls, nameEntry) {ScKind::constant, nameEntry},
#include "score/core/ObjectKinds.inc"
};

} // namespace

CMString GetObjectKindName(int kind)
{
    for (const KindName& entry : kKindNames) {
        if (entry.nKind != kind)
            continue;
        if (entry.nEntry == kUnnamedKind)
            return CMString();
        return LoadTableString(kKindNameTable, entry.nEntry);
    }
    return LoadTableString(kKindNameTable, kUnknownKindName);
}
