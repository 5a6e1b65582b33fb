/*
 * Checks how the coin and premium balances change and who is told, by comparing a written record
 * with the expected one. Indicators and the fixture's event subscriptions append to one shared
 * journal, so a single comparison covers both the content and the order of the calls. The balances
 * are static, while the manager is a component whose Init collects the listeners and tells them
 * the current values. Indicators therefore have to be added before Init, or they hear nothing of
 * later changes.
 */
#include "economy/CurrencyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/IBalance.h"
#include "economy/IPremiumBalance.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/DataFolder.h"

namespace {

using Trellis::CurrencyManager;

using Journal = std::vector<std::string>;

// std::to_string writes six decimals, so 42.5 arrives as "42.500000" and is cut to "42.5". For 250
// the cut stops at the point, leaving "250.", and the point is then dropped; the zero of 250
// itself survives because the point ends the search.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// An indicator of both balances that writes what it is told to a shared journal.
class Indicator : public Platform::Behaviour,
                  public Trellis::IBalance,
                  public Trellis::IPremiumBalance {
public:
    Indicator(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void OnBalanceChanged(double balance) override {
        _journal.push_back(_name + " coins " + Number(balance));
        lastBalance = balance;
    }
    void OnPremiumBalanceChanged(std::uint32_t balance) override {
        _journal.push_back(_name + " premium " + std::to_string(balance));
    }
    // Stays at -1 until the first call, which tells an indicator that was never told from one that
    // was told a balance of 0.
    double lastBalance = -1.0;

private:
    // Refers to the fixture's journal, which is declared before the engine and so is destroyed
    // after it.
    Journal& _journal;
    std::string _name;
};

class Currency : public ::testing::Test {
protected:
    Currency() {
        CurrencyManager::OnGain.Subscribe(
            [this](double a) { journal.push_back("OnGain " + Number(a)); });
        CurrencyManager::OnSpend.Subscribe(
            [this](double a) { journal.push_back("OnSpend " + Number(a)); });
        CurrencyManager::OnPremiumGain.Subscribe(
            [this](std::uint32_t a) { journal.push_back("OnPremiumGain " + std::to_string(a)); });
        CurrencyManager::OnPremiumSpend.Subscribe(
            [this](std::uint32_t a) { journal.push_back("OnPremiumSpend " + std::to_string(a)); });
    }

    // The object is switched on or off before the component is added, so a hidden indicator has
    // never been active when Init looks for it.
    Indicator& AddIndicator(const std::string& name, bool active = true) {
        Platform::SceneObject& object = engine.CreateObject(name);
        object.SetActive(active);
        return object.AddComponent<Indicator>(journal, name);
    }

    // The manager and two indicators, one on a hidden screen, collected by Init.
    void StartWith(double balance, std::uint32_t premium = 0) {
        // The fields are written directly, so nobody is told of the starting values. Init then
        // reports both balances to both indicators, and the journal is cleared so that a test sees
        // just what its own calls cause.
        CurrencyManager::_balance = balance;
        CurrencyManager::_premiumBalance = premium;
        AddIndicator("hud");
        AddIndicator("shop", false);
        manager.Init();
        journal.clear();
    }

    Journal journal;
    Platform::Engine engine;
    CurrencyManager& manager =
        engine.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
};

// Coins go to all listeners first and premium follows, with the indicators in the order they were
// added.
TEST_F(Currency, InitTellsEveryListenerBothBalancesInactiveOnesIncluded) {
    CurrencyManager::_balance = 250.0;
    CurrencyManager::_premiumBalance = 7;
    AddIndicator("hud");
    AddIndicator("shop", false);
    manager.Init();
    EXPECT_EQ(journal,
              (Journal{"hud coins 250", "shop coins 250", "hud premium 7", "shop premium 7"}));
}

// Listeners get the new total and the event gets the amount: 5 + 10 is reported as 15 with OnGain
// 10, then 15 - 3 as 12 with OnSpend 3.
TEST_F(Currency, ListenersHearTheNewBalanceBeforeTheEvent) {
    StartWith(5.0);
    manager.Gain(10.0);
    EXPECT_EQ(journal, (Journal{"hud coins 15", "shop coins 15", "OnGain 10"}));
    journal.clear();
    manager.Spend(3.0);
    EXPECT_EQ(journal, (Journal{"hud coins 12", "shop coins 12", "OnSpend 3"}));
    EXPECT_EQ(CurrencyManager::Balance(), 12.0);
}

TEST_F(Currency, PremiumListenersHearTheNewBalanceBeforeTheEvent) {
    StartWith(0.0, 4);
    manager.PremiumGain(6);
    // Spends exactly what is there, 4 + 6 = 10, so the unsigned balance ends at 0.
    manager.PremiumSpend(10);
    EXPECT_EQ(journal, (Journal{"hud premium 10", "shop premium 10", "OnPremiumGain 6",
                                "hud premium 0", "shop premium 0", "OnPremiumSpend 10"}));
}

TEST_F(Currency, SettersTellListenersWithoutRaisingEvents) {
    StartWith(1.0, 1);
    CurrencyManager::SetBalance(42.5);
    CurrencyManager::SetPremiumBalance(3);
    EXPECT_EQ(journal,
              (Journal{"hud coins 42.5", "shop coins 42.5", "hud premium 3", "shop premium 3"}));
}

TEST_F(Currency, EnoughMeansAtLeastTheAmount) {
    StartWith(20.0, 5);
    struct Case {
        double coins;
        std::uint32_t premium;
        bool enough;
    };
    // Just below, exactly at and just above the balances of 20 and 5; the middle case fails if the
    // comparison becomes strict.
    for (const Case c : {Case{19.5, 4, true}, Case{20.0, 5, true}, Case{20.01, 6, false}}) {
        EXPECT_EQ(manager.HasEnoughBalance(c.coins), c.enough) << c.coins;
        EXPECT_EQ(manager.HasEnoughPremiumBalance(c.premium), c.enough) << c.premium;
    }
}

TEST_F(Currency, FractionsAddUpUnroundedAndAnOverspendGoesNegative) {
    StartWith(0.0);
    manager.Gain(0.1);
    manager.Gain(0.2);
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so this exact comparison fails if the
    // manager rounds the sum.
    EXPECT_EQ(CurrencyManager::Balance(), 0.1 + 0.2);
    // Spend does not check the funds itself: about 0.3 less 1 leaves about -0.7. Callers ask
    // HasEnoughBalance first if they need the limit.
    manager.Spend(1.0);
    EXPECT_EQ(CurrencyManager::Balance(), 0.1 + 0.2 - 1.0);
}

TEST_F(Currency, OnlyListenersPresentAtInitAreTold) {
    StartWith(5.0);
    Indicator& late = AddIndicator("late");
    manager.Init();  // a second Init adds the newcomer but holds the others once
    journal.clear();
    Indicator& later = AddIndicator("later");
    manager.Gain(1.0);
    EXPECT_EQ(journal, (Journal{"hud coins 6", "shop coins 6", "late coins 6", "OnGain 1"}));
    EXPECT_EQ(late.lastBalance, 6.0);
    EXPECT_EQ(later.lastBalance, -1.0);
}

TEST_F(Currency, ADestroyedListenerIsPassedOver) {
    StartWith(5.0);
    Indicator& gone = AddIndicator("gone");
    manager.Init();
    // The manager collected this indicator in the Init above, so Gain has to skip an entry whose
    // object no longer exists.
    engine.DestroyImmediate(gone.Object());
    journal.clear();
    manager.Gain(1.0);
    EXPECT_EQ(journal, (Journal{"hud coins 6", "shop coins 6", "OnGain 1"}));
}

TEST_F(Currency, BalancesArePersistedAndShownAfterTheLoad) {
    const Testing::DataFolder folder;
    StartWith(250.0, 9);
    Trellis::Save::SaveGame();
    // Zeroed so that 250 and 9 can come back only from the save. The journal then holds one report
    // per listener and balance, which shows that Load itself tells nobody and Init must follow it.
    CurrencyManager::_balance = 0.0;
    CurrencyManager::_premiumBalance = 0;
    Trellis::Save::Load();
    manager.Init();
    EXPECT_EQ(journal,
              (Journal{"hud coins 250", "shop coins 250", "hud premium 9", "shop premium 9"}));
}

}  // namespace
