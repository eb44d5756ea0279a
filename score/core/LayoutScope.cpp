/*
 * Counts nested scopes per thread; the last to close zeroes the table, so no kept address matches
 * later.
 */
#include "score/core/LayoutScope.h"

#include <cstring>

namespace ScLayoutScopeDetail {

__thread KeptAnswers tKept;

} // namespace ScLayoutScopeDetail

ScLayoutScope::ScLayoutScope()
{
    ++ScLayoutScopeDetail::tKept.nDepth;
}

ScLayoutScope::~ScLayoutScope()
{
    using namespace ScLayoutScopeDetail;
    if (--tKept.nDepth == 0)
        std::memset(&tKept, 0, sizeof(tKept));
}
