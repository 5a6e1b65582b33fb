#pragma once

namespace Trellis {

/// Something a level build sets up once it exists (levels, stages).
class IConfigure {
public:
    virtual ~IConfigure() = default;
    virtual void Configure() = 0;
};

}  // namespace Trellis
