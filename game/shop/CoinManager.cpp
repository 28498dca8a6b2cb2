/*
 * Holds the coin balance in memory and mirrors it to the settings store. Start loads it, and both
 * AddCoins and RemoveCoins go through setBalance, which limits, stores and then announces it.
 */
#include "game/shop/CoinManager.h"

#include <limits>

#include "game/Singleton.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace Quarn {

void CoinManager::awake() {
    if (!claimSingleton(Instance, *this, true)) return;
    world().keepAcrossLoads(object());
}

void CoinManager::start() {
    Reset();
}

// Rereads the stored balance; initialCoins applies when none is stored.
void CoinManager::Reset() {
    _coins = world().settings().getInt(PPK_COINS, initialCoins);
}

void CoinManager::AddCoins(int amount) {
    // Widened before the sum, so 2147483647 plus 1 reaches the limit check without overflowing.
    setBalance(static_cast<long long>(_coins) + amount);
}

void CoinManager::RemoveCoins(int amount) {
    setBalance(static_cast<long long>(_coins) - amount);
}

// A balance that would leave the 32-bit range stops at its limit instead of wrapping round.
void CoinManager::setBalance(long long balance) {
    _coins = static_cast<int>(std::clamp<long long>(balance, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
    world().settings().setInt(PPK_COINS, _coins);
    // Raised last, so handlers find the new balance already stored.
    CoinsUpdated->raise(_coins);
}

void CoinManager::describe(platform::Fields<CoinManager>& f) {
    f.field("initialCoins", &CoinManager::initialCoins).field("_coins", &CoinManager::_coins);
}

}  // namespace Quarn
