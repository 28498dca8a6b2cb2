#pragma once

#include <string>

namespace engine {

// Writes large numbers short: 15300 as "15.3K", 1234567 as "1.2M".
class Normalization {
public:
    static std::string NormalizeScore(float Score, const std::string& format);
};

}  // namespace engine
