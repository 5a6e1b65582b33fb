#pragma once

// Private to src/platform/base.

namespace Platform {

/// True in a build under the address sanitizer: the pools then hand every block to the heap,
/// so that the sanitizer sees each block's own life and catches a use after release.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace Platform
