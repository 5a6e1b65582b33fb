#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "save/SaveData.h"

namespace Trellis {

/// The writer of the saves made off the frame: a thread of its own, kept from the first write
/// on, that encodes captured records and writes them atomically (SaveFile's layout), one file
/// at a time, in the order of their captures.
///
/// The records are captured on the calling thread into one of three kept buffers: the one being
/// written, the one waiting behind it, and the one being filled. So a call never waits for the
/// disk, the thread never reads what the caller fills, and once each buffer was used a write
/// allocates nothing on the calling thread. A capture still waiting when a newer one comes is
/// dropped unwritten: the newer holds everything it held.
///
/// Each write that ran leaves an outcome (its failure, empty when the file was written) for the
/// calling thread to take. Destroying the writer waits for the write in flight and the one
/// behind it. One calling thread only; not copyable or movable (the thread holds its address).
class SaveWriter {
public:
    /// Fills its records, in scan order, from the live fields.
    using Capture = void (*)(std::vector<SaveData>& records);

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Runs `capture` now, on the calling thread, into a free buffer and has it written to
    /// `path` behind the write in flight, in place of a capture still waiting. An exception of
    /// `capture` reaches the caller and nothing is written.
    void Write(const std::string& path, Capture capture);
    /// Waits until every handed write has ended.
    void WaitForAll();
    /// Moves the outcomes of the writes that ended since the last call, oldest first, into
    /// `outcomes` (cleared first); never waits.
    void TakeOutcomes(std::vector<std::string>& outcomes);
    /// True while a write runs or waits.
    [[nodiscard]] bool IsBusy() const;

private:
    struct Job {
        std::string path;
        std::vector<SaveData> records;
    };

    void Serve();
    [[nodiscard]] std::size_t FreeBuffer() const;

    std::array<Job, 3> _jobs;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<std::size_t> _writing;  // the job the thread writes
    std::optional<std::size_t> _waiting;  // the job it writes next
    std::vector<std::string> _outcomes;
    bool _stopping = false;
    std::jthread _thread;  // last: it joins before the rest goes
};

}  // namespace Trellis
