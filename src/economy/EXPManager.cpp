#include "economy/EXPManager.h"

#include <limits>

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<EXPManager> savedFields{
    Saved(EXPManager::EXP, "EXP", {std::numeric_limits<float>::denorm_min()}),
};

}  // namespace
}  // namespace Trellis
