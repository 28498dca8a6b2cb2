/*
 * Tests the coin balance and the short form in which amounts are shown. The wallet tests create a
 * real component in a world with its own data folder and compare its balance with the stored
 * setting, which is written on a change and read when a wallet starts. The formatting tests need
 * no world and run a table of amounts with the text expected for each.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <limits>

#include "../case_named.h"
#include "game/shop/CoinManager.h"
#include "game/shop/Normalization.h"
#include "progress_fixture.h"

using namespace platform;
using Quarn::CoinManager;

namespace {

class Wallet : public testing::Test {
protected:
    // The wallet takes up its balance in the first frame, so the initial coins, and any stored
    // balance a test wants, must be set before that frame runs.
    CoinManager& makeWallet(int initialCoins = 0) {
        auto& wallet = world.createObject("Coins").addComponent<CoinManager>();
        wallet.initialCoins = initialCoins;
        world.frame(0);
        return wallet;
    }
    rebound_test::DataFolder data{"wallet"};
    World world;
};

TEST_F(Wallet, StartsWithTheInitialCoinsAndWritesNothingUntilAChange) {
    CoinManager& wallet = makeWallet(250);
    EXPECT_EQ(wallet.Coins(), 250);
    EXPECT_FALSE(world.settings().hasKey("QUARN_COINS"));
}

TEST_F(Wallet, AddingStoresTheBalanceAndTellsListeners) {
    world.settings().setInt("QUARN_COINS", 500);
    CoinManager& wallet = makeWallet();
    int told = 0;
    auto token = std::make_shared<int>();
    CoinManager::CoinsUpdated->add([&](int coins) { told = coins; }, token);
    wallet.AddCoins(1000);
    EXPECT_EQ(wallet.Coins(), 1500);
    EXPECT_EQ(world.settings().getInt("QUARN_COINS"), 1500);
    EXPECT_EQ(told, 1500);
    wallet.RemoveCoins(1000);
    EXPECT_EQ(world.settings().getInt("QUARN_COINS"), 500);
}

// The top is held at 2147483647 when 100 more are added. The three removals then lead to 0, to
// -2147483647, and to the lowest int, where the last one would have overflowed. The balance may
// therefore be negative.
TEST_F(Wallet, TheBalanceStopsAtTheLimitsOfItsRange) {
    CoinManager& wallet = makeWallet();
    wallet.AddCoins(std::numeric_limits<int>::max());
    wallet.AddCoins(100);
    EXPECT_EQ(wallet.Coins(), std::numeric_limits<int>::max());
    wallet.RemoveCoins(std::numeric_limits<int>::max());
    wallet.RemoveCoins(std::numeric_limits<int>::max());
    wallet.RemoveCoins(std::numeric_limits<int>::max());
    EXPECT_EQ(wallet.Coins(), std::numeric_limits<int>::min());
}

TEST_F(Wallet, ASecondWalletGoesAtOnceAndTheFirstKeepsItsBalance) {
    CoinManager& first = makeWallet();
    first.AddCoins(70);
    Object& later = world.createObject("Coins 2");
    // The reference is taken before the component is added, because adding it destroys the object
    // and leaves the plain C++ reference unusable; the Ref turns false instead.
    Ref<Object> laterRef(&later);
    later.addComponent<CoinManager>();
    EXPECT_FALSE(laterRef);  // gone before the frame ends
    EXPECT_EQ(CoinManager::Instance.get(), &first);
    EXPECT_EQ(first.Coins(), 70);
}

struct Abbreviation {
    float balance;
    const char* text;
};

// GoogleTest calls this to print a case. Fixed notation shows 1e12 as 1000000000000.
void PrintTo(const Abbreviation& c, std::ostream* os) {
    *os << std::fixed << std::setprecision(0) << c.balance << " as " << c.text;
}

class NormalizeScore : public testing::TestWithParam<Abbreviation> {};

TEST_P(NormalizeScore, AbbreviatesWithTheFormat) {
    EXPECT_EQ(engine::Normalization::NormalizeScore(GetParam().balance, "0.0"), GetParam().text);
}

// Halves round up: 1050 gives 1.1K and 1250 gives 1.3K, while 1049 stays at 1.0K. The unit is
// chosen before rounding, so 999999 becomes 1000.0K and not 1.0M. As a float, 999999999 is already
// 1000000000, hence 1.0B. Amounts below 1000, negative ones included, are written whole without
// the format's decimal.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, NormalizeScore,
    testing::Values(Abbreviation{0, "0"}, Abbreviation{999, "999"}, Abbreviation{1000, "1.0K"},
                    Abbreviation{1049, "1.0K"}, Abbreviation{1050, "1.1K"},
                    Abbreviation{1250, "1.3K"}, Abbreviation{15300, "15.3K"},
                    Abbreviation{999999, "1000.0K"}, Abbreviation{1000000, "1.0M"},
                    Abbreviation{1234567, "1.2M"}, Abbreviation{999999999.0f, "1.0B"},
                    Abbreviation{2147483647.0f, "2.1B"}, Abbreviation{1e12f, "1.0T"},
                    Abbreviation{-5000, "-5000"}),
    rebound_test::CaseNamed());

}  // namespace
