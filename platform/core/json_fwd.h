#pragma once

// The JSON value type, for headers that only pass documents along.
#include <nlohmann/json_fwd.hpp>

namespace platform {
using Json = nlohmann::json;
}  // namespace platform
