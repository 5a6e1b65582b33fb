#include "economy/CurrencyManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<CurrencyManager> savedFields{
    Saved(CurrencyManager::_balance, "_balance", {0}),
    Saved(CurrencyManager::_premiumBalance, "_premiumBalance", {0}),
};

}  // namespace
}  // namespace Trellis
