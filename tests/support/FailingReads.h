#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/FileRead.h"

namespace Testing {

/// For its lifetime, the first `times` reads of files with one of the given names fail with EIO,
/// as on a dying disk (by default every read); other files read as usual.
class FailingReads {
public:
    explicit FailingReads(std::vector<std::string> names,
                          int times = std::numeric_limits<int>::max())
        : _call([names = std::move(names), times](int fd, void* buffer,
                                                  std::size_t size) mutable -> long {
              const std::string open =
                  std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd))
                      .filename()
                      .string();
              if (times > 0 && std::ranges::find(names, open) != names.end()) {
                  --times;
                  errno = EIO;
                  return -1;
              }
              return ::read(fd, buffer, size);
          }) {}

private:
    Platform::ScopedFileReadCall _call;
};

}  // namespace Testing
