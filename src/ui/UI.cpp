#include "ui/UI.h"

#include "platform/base/StaticReset.h"

namespace Trellis::UI {
namespace {

const Platform::StaticReset resetUI{"Trellis::UI::UI", [] {
                                        UI::SetHasMainMenu(false);
                                        UI::SetHasLevelCompleteUI(false);
                                    }};

}  // namespace
}  // namespace Trellis::UI
