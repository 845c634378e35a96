#pragma once
// Figures taken by hand inside a benchmark's loop (interleaved rounds of the code
// and its baseline) are reported as medians, which a loaded machine moves least.

#include <algorithm>
#include <vector>

namespace quorvel::bench {

inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace quorvel::bench
