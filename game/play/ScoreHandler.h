#pragma once

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The throw budget of the level being played; raises the level-start event.
class ScoreHandler : public platform::Component {
public:
    // Every throw has a HUD icon, and the award is paid per star: both stay small.
    static constexpr int kMaxThrows = 99;
    static constexpr int kMaxAward = 1000000;
    static constexpr int kMaxStars = 3;
    static inline platform::Ref<ScoreHandler> current;
    int _awardForThrows = 100;
    int _numberOfThrows = 3;
    int _extraThrows = 1;
    static inline int curNumberOfThrows = 0;

    int AwardForThrows() const { return _awardForThrows; }
    static int Throws() { return current ? current->_numberOfThrows : 0; }
    static int ExtraThrows() { return current ? current->_extraThrows : 0; }
    // The stars a win earns now: the throws left, at most three. The record and the coin award
    // both read it.
    static int Stars() { return std::clamp(curNumberOfThrows, 0, kMaxStars); }

    static void describe(platform::Fields<ScoreHandler>& f);

protected:
    void awake() override;
    void start() override;
};
