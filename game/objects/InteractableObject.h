#pragma once

#include "platform/scene/component.h"

// Base of the objects that a pressure button drives.
class InteractableObject : public platform::Component {
public:
    virtual void Activate();
};
