#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Quarn {

// The player's coin balance, kept in the settings store after every change.
class CoinManager : public platform::Component {
public:
    static inline platform::Ref<CoinManager> Instance;
    static inline std::shared_ptr<platform::Event<int>> CoinsUpdated = [] {
        auto event = std::make_shared<platform::Event<int>>();
        event->add([](int) {});  // never unset, so raising it never finds no handler
        return event;
    }();
    int initialCoins = 0;
    int _coins = 0;
    static constexpr const char* PPK_COINS = "QUARN_COINS";

    int Coins() const { return _coins; }
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    void Reset();

    static void describe(platform::Fields<CoinManager>& f);

protected:
    void awake() override;
    void start() override;

private:
    void setBalance(long long balance);
};

}  // namespace Quarn
