/*
 * Passes captured records from the calling thread to a writing thread through three buffers, named
 * by index. The mutex guards the two indices, the outcomes and the stop flag, but is released
 * while a buffer is filled or written. One condition variable serves both sides: it wakes the
 * thread for work and waiters when a write ends.
 */
#include "save/SaveWriter.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/prefs/AtomicFile.h"
#include "save/SaveFile.h"

namespace Trellis {
namespace {

// The failure, empty when the file was written.
std::string EncodeAndWrite(const std::string& path, const std::vector<SaveData>& records) {
    try {
        const std::vector<std::uint8_t> bytes = SaveFile::Encode(records);
        return Platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
        // Turned into an outcome, because an exception leaving the thread's function would end the
        // program.
        return std::string("not encoded: ") + error.what();
    }
}

}  // namespace

// The flag is set under the lock so the thread cannot miss it between its check and its sleep. The
// join follows when _thread is destroyed.
SaveWriter::~SaveWriter() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
}

void SaveWriter::Write(const std::string& path, Capture capture) {
    std::size_t free = 0;
    {
        const std::lock_guard lock(_mutex);
        free = FreeBuffer();
    }
    // Outside the lock: the thread touches neither the job being written nor the one waiting.
    Job& job = _jobs[free];
    job.path = path;
    capture(job.records);
    if (!_thread.joinable()) {
        _thread = std::jthread([this] { Serve(); });
    }
    {
        // Overwriting a waiting index is what drops the older capture and frees its buffer.
        const std::lock_guard lock(_mutex);
        (_writing ? _waiting : _writing) = free;
    }
    _changed.notify_all();
}

std::size_t SaveWriter::FreeBuffer() const {
    std::size_t free = 0;
    // An empty index equals no number, and at most two are taken, so this stops at 2 or below.
    while (free == _writing || free == _waiting) {
        ++free;
    }
    return free;
}

void SaveWriter::WaitForAll() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_writing; });
}

void SaveWriter::TakeOutcomes(std::vector<std::string>& outcomes) {
    outcomes.clear();
    const std::lock_guard lock(_mutex);
    outcomes.swap(_outcomes);
}

bool SaveWriter::IsBusy() const {
    const std::lock_guard lock(_mutex);
    return _writing.has_value();
}

// The writes handed before the writer is destroyed still run, so that no save is lost at exit.
void SaveWriter::Serve() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || _writing; });
        // Stopping alone does not end the loop; it ends once no job is left.
        if (!_writing) {
            return;
        }
        const Job& job = _jobs[*_writing];
        lock.unlock();
        std::string outcome = EncodeAndWrite(job.path, job.records);
        lock.lock();
        _outcomes.push_back(std::move(outcome));
        _writing = _waiting;
        _waiting.reset();
        _changed.notify_all();
    }
}

}  // namespace Trellis
