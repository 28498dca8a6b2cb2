#pragma once

#include <string>
#include <vector>

namespace platform {

// What a run measured, printed as one JSON line when it ends.
struct RunStats {
    int frames = 0;
    double fps = 0;
    double cpuMsMedian = 0;  // the game's frame and working out what to draw; no GL calls
    double cpuMsP99 = 0;
    double firstFrameMs = 0;  // from the start of main to the first frame on screen
    double peakRssMb = 0;
    double cpuMsMax = 0;  // the slowest frame, as cpuMsMedian counts it (a scene load's, say)
    // Screenshots or their views that could not be written.
    std::vector<std::string> failedShots;

    std::string json() const;
};

// The value below which a share `p` (0..1) of the values lie; 0 for none.
double percentile(std::vector<double> values, double p);

}  // namespace platform
