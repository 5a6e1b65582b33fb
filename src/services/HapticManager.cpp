#include "services/HapticManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<HapticManager> savedFields{
    Saved(HapticManager::HapticEnabled, "HapticEnabled", {true}),
};

}  // namespace
}  // namespace Trellis
