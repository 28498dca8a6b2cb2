#pragma once

#include <string>

#include "platform/scene/component.h"

// Logs where the persistent data directory is, once, at start-up.
class CheckDataFolder : public platform::Component {
public:
    std::string pathData;

protected:
    void awake() override;
};
