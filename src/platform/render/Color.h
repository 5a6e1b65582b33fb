#pragma once

// The colour type is shared by content, rendering, UI and tweens.
#include "platform/base/Color.h"
