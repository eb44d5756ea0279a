#include "foundation/util/StringSimilarity.h"

#include <algorithm>
#include <vector>

unsigned short GetStringSimilarity(const QString& a, const QString& b)
{
    if (a == b)
        return 100;
    if (a.size() < b.size())
        return GetStringSimilarity(b, a);

    // a is the longer text; n > 0 because the texts differ. Two rows of the distance table suffice: row i
    // holds the distances between the first i units of a and every prefix of b.
    const int n = a.size();
    const int m = b.size();
    std::vector<unsigned> previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j)
        previous[j] = unsigned(j);
    for (int i = 1; i <= n; ++i) {
        current[0] = unsigned(i);
        const QChar unit = a.at(i - 1);
        for (int j = 1; j <= m; ++j) {
            unsigned nSubstitute = previous[j - 1] + (unit == b.at(j - 1) ? 0u : 1u);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, nSubstitute});
        }
        std::swap(previous, current);
    }
    const unsigned d = previous[m];
    return static_cast<unsigned short>(double(n - int(d)) / double(n) * 100.0);
}
