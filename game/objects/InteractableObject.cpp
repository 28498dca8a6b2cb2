/*
 * By default a press is only logged; derived classes override this.
 */
#include "game/objects/InteractableObject.h"

#include "platform/core/log.h"

void InteractableObject::Activate() {
    platform::log::info("Activate");
}
