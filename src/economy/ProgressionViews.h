#pragma once

#include "platform/scene/Behaviour.h"

namespace Trellis {

// Behaviours with no state and no behaviour yet, so that scenes can already hold the quest,
// shop and souvenir screens and their quest entries.

class QuestSO final : public Platform::Behaviour {};
class QuestType final : public Platform::Behaviour {};
class QuestUI final : public Platform::Behaviour {};
class ShopUI final : public Platform::Behaviour {};
class SouvenirUI final : public Platform::Behaviour {};

}  // namespace Trellis
