#pragma once

namespace Trellis {

/// A service or screen that needs set-up once at start-up. Game::Initialize calls Init() on
/// every behaviour that implements it, those on inactive objects included, before any of them
/// has its own Awake.
class IInit {
public:
    virtual ~IInit() = default;
    virtual void Init() = 0;
};

}  // namespace Trellis
