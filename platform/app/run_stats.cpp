/*
 * Picks percentiles from measured values and formats a run's figures as JSON, rounded to two
 * decimals.
 */
#include "platform/app/run_stats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, half rounded up: for 10 values, p = 0.5 gives 4.5 + 0.5 = 5, the sixth
    // smallest. The empty case returned earlier because size() - 1 would wrap.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// failedShots is not part of the output.
std::string RunStats::json() const {
    const auto round2 = [](double v) { return std::round(v * 100) / 100; };
    return nlohmann::json{{"frames", frames},
                          {"fps", round2(fps)},
                          {"cpu_ms_median", round2(cpuMsMedian)},
                          {"cpu_ms_p99", round2(cpuMsP99)},
                          {"cpu_ms_max", round2(cpuMsMax)},
                          {"first_frame_ms", round2(firstFrameMs)},
                          {"peak_rss_mb", round2(peakRssMb)}}
        .dump();
}

}  // namespace platform
