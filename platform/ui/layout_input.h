#pragma once

namespace platform {

class Component;

// The UI layout is kept until something it reads changes. A component whose values it reads
// (a rectangle, a grid) says so here when one changes; the next layout is then done in full.
void layoutInputChanged(const Component& owner);

// A setter for a value the layout reads: a value set to what it already is changes nothing.
template <class T>
void setLayoutInput(const Component& owner, T& field, const T& value) {
    if (field == value) return;
    field = value;
    layoutInputChanged(owner);
}

}  // namespace platform
