#include "economy/SouvenirManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<SouvenirManager> savedFields{
    Saved(SouvenirManager::_souvenirLevel, "_souvenirLevel", {0}),
};

}  // namespace
}  // namespace Trellis
