#pragma once

#include "core/Singleton.h"

namespace Brewline {

/// The manager of the challenge list. It has no members of its own: the cards (ChallangeItem)
/// keep their state in the level manager's persisted arrays.
class ChallangeManager final : public Trellis::Singleton<ChallangeManager> {};

}  // namespace Brewline
