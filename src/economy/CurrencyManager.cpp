/*
 * Holds the coin and premium balances in static members, ties them to the save system and tells
 * listeners what the setters store. Init fills two listener sets from the scenes and sends them
 * the current values. After that a gain or spend goes through the matching setter, which stores
 * and tells the listeners, and only then raises its amount event. Until Init has run the sets are
 * empty, so a setter stores the value and tells nobody.
 */
#include "economy/CurrencyManager.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <vector>

#include "core/TrellisUtil.h"
#include "economy/IBalance.h"
#include "economy/IPremiumBalance.h"
#include "platform/base/Ref.h"
#include "platform/base/StaticReset.h"
#include "save/ProgressRanks.h"
#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<CurrencyManager> savedFields{
    Saved(CurrencyManager::_balance, "_balance",
          {CurrencyManager::DEFAULT_STARTING_BALANCE,
           SaveLimits{0, std::numeric_limits<double>::max()}, ProgressRanks::Coins}),
    Saved(CurrencyManager::_premiumBalance, "_premiumBalance",
          {CurrencyManager::DEFAULT_STARTING_BALANCE}),
};

/// The listeners of one kind, each held once. Each is held with a handle on its behaviour, so a
/// listener destroyed after Init is passed over instead of being called through a dangling
/// pointer.
template <typename Listener>
class ListenerSet {
public:
    /// Adds every behaviour of the loaded scenes, active or not, that implements Listener.
    void Collect() {
        for (Listener* listener : Util::TrellisUtil::FindInterfacesOfType<Listener>(true)) {
            // A repeated Init walks the same behaviours again; without this test a listener would
            // be told twice per change.
            const bool held = std::ranges::any_of(
                _entries, [listener](const Entry& entry) { return entry.listener == listener; });
            if (!held) {
                // The listener interfaces do not derive from Behaviour, so this casts across to
                // the object that is both. The walk yields only behaviours, so the result is not
                // null.
                _entries.push_back({dynamic_cast<Platform::Behaviour*>(listener), listener});
            }
        }
    }

    template <typename Value>
    void Tell(void (Listener::*method)(Value), Value value) const {
        for (const Entry& entry : _entries) {
            // Tested at each step, because an earlier callback may destroy a later listener. A
            // callback must not add to or clear this set, which would invalidate the loop.
            if (entry.owner.IsAlive()) {
                (entry.listener->*method)(value);
            }
        }
    }

    void Clear() { _entries.clear(); }

private:
    struct Entry {
        Platform::Ref<Platform::Behaviour> owner;
        Listener* listener;
    };
    std::vector<Entry> _entries;
};

ListenerSet<IBalance> _balanceInterfaces;
ListenerSet<IPremiumBalance> _premiumBalanceInterfaces;

// Empties the static listener sets and events; the balances are left alone.
const Platform::StaticReset reset{"Trellis::CurrencyManager", [] {
                                      _balanceInterfaces.Clear();
                                      _premiumBalanceInterfaces.Clear();
                                      CurrencyManager::OnGain.Clear();
                                      CurrencyManager::OnSpend.Clear();
                                      CurrencyManager::OnPremiumGain.Clear();
                                      CurrencyManager::OnPremiumSpend.Clear();
                                      CurrencyManager::OnBalanceChange.Clear();
                                  }};

}  // namespace

void CurrencyManager::SetBalance(double balance) {
    // Stored first, so that a listener calling Balance() reads the value it is being told.
    _balance = balance;
    _balanceInterfaces.Tell(&IBalance::OnBalanceChanged, _balance);
}

void CurrencyManager::SetPremiumBalance(std::uint32_t balance) {
    _premiumBalance = balance;
    _premiumBalanceInterfaces.Tell(&IPremiumBalance::OnPremiumBalanceChanged, _premiumBalance);
}

void CurrencyManager::Init() {
    // Both sets are filled before anyone is told, so a coin listener that changes the premium
    // balance already reaches the premium listeners.
    _balanceInterfaces.Collect();
    _premiumBalanceInterfaces.Collect();
    _balanceInterfaces.Tell(&IBalance::OnBalanceChanged, _balance);
    _premiumBalanceInterfaces.Tell(&IPremiumBalance::OnPremiumBalanceChanged, _premiumBalance);
}

bool CurrencyManager::HasEnoughBalance(double amount) const {
    return amount <= _balance;
}

void CurrencyManager::Gain(double gainedAmount) {
    SetBalance(_balance + gainedAmount);
    OnGain.Raise(gainedAmount);
}

void CurrencyManager::Spend(double spentAmount) {
    SetBalance(_balance - spentAmount);
    OnSpend.Raise(spentAmount);
}

bool CurrencyManager::HasEnoughPremiumBalance(std::uint32_t amount) const {
    return _premiumBalance >= amount;
}

void CurrencyManager::PremiumGain(std::uint32_t gainedAmount) {
    SetPremiumBalance(_premiumBalance + gainedAmount);
    OnPremiumGain.Raise(gainedAmount);
}

void CurrencyManager::PremiumSpend(std::uint32_t spentAmount) {
    // The balance is unsigned: 3 minus 5 would wrap to 4294967294. Spending exactly the balance is
    // allowed and leaves 0.
    assert(spentAmount <= _premiumBalance &&
           "PremiumSpend above the premium balance: ask HasEnoughPremiumBalance first");
    SetPremiumBalance(_premiumBalance - spentAmount);
    OnPremiumSpend.Raise(spentAmount);
}

}  // namespace Trellis
