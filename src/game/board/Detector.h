#pragma once

#include "platform/scene/Behaviour.h"

namespace Brewline {

/// Marks a piece of a level; the short-lived volumes that free neighbours are recognised by the
/// tag "Detector", not by this behaviour.
class Detector final : public Platform::Behaviour {};

}  // namespace Brewline
