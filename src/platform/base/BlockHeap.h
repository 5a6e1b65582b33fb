#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace Platform {

/// BlockPool's counterpart for a C library that frees a block without saying its size (Bullet,
/// Detour), and may be called on a worker: what the library makes and drops over and over
/// (broadphase nodes and proxies, collision objects, tiles rebuilt round an obstacle) reuses
/// freed blocks of its size class. Owners reserve blocks as they build the things that will need
/// them. The blocks wait while the heap has users (BlockHeap::Use, held by each owner of the
/// library's objects); the last user to go gives them back.
///
/// Each block carries a header of kHeader bytes before the address it hands out, naming its
/// class. Requests of up to kLargest bytes (header included) are kept: in steps of kGranule up
/// to kFineLimit, then in powers of two. Larger or more strictly aligned ones go to the heap and
/// back as usual. Safe to use from any thread. Under the address sanitizer every block comes from
/// the heap, so that it sees each one's own life.
class BlockHeap {
public:
    static constexpr std::size_t kHeader = 16;
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kFineLimit = 256;
    static constexpr std::size_t kLargest = std::size_t{64} << 10;

    /// Kept blocks of all classes: those in use and those waiting for reuse.
    struct Counts {
        std::size_t made = 0;
        std::size_t waiting = 0;
    };

    /// Held by an owner of the library's objects (a physics world, a navigation mesh) for its
    /// life, after the objects are gone: when the last Use of a heap ends, its waiting blocks go
    /// back to the heap. Blocks freed after that wait again until the next user's end.
    class Use {
    public:
        explicit Use(BlockHeap& heap);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        BlockHeap& _heap;
    };

    BlockHeap() = default;
    /// Gives the waiting blocks back; blocks still in use must not be freed through it later.
    ~BlockHeap();
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;

    /// `alignment` is a power of two; up to kHeader it costs nothing extra. Null when the heap
    /// has no memory left.
    [[nodiscard]] void* Allocate(std::size_t size, std::size_t alignment = kHeader);
    /// A block from Allocate of this heap, or null.
    void Free(void* block) noexcept;

    /// Keeps `count` more blocks for requests of `size` bytes, beyond the reservations made
    /// before: the blocks of that class, in use or waiting, never fall below what all the
    /// reservations together ask for, except after ReleaseWaiting.
    void Reserve(std::size_t size, std::size_t count);
    /// Takes back a reservation made with Reserve; its blocks wait until the last Use ends.
    void Unreserve(std::size_t size, std::size_t count);

    [[nodiscard]] Counts Blocks() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // Fine classes, then one class for each power of two above kFineLimit up to kLargest.
    static constexpr std::size_t kFineClasses = kFineLimit / kGranule;
    static constexpr std::size_t kClassCount = kFineClasses + 8;
    static_assert(kFineLimit << (kClassCount - kFineClasses) == kLargest);

    struct SizeClass {
        FreeBlock* waiting = nullptr;
        std::size_t made = 0;
        std::size_t waitingCount = 0;
        std::size_t reserved = 0;
    };

    /// The class of a block of `bytes`, header included; kClassCount for the heap's own.
    static std::size_t ClassOf(std::size_t bytes);
    /// The class that serves a request of `size` bytes; kClassCount for the heap's own.
    static std::size_t KeptClassOf(std::size_t size);
    static std::size_t BytesOf(std::size_t sizeClass);
    /// With the lock held.
    void MakeReserved(std::size_t sizeClass);
    /// With the lock held. Reservations stand, and the next Reserve makes their blocks again.
    void ReleaseWaiting();

    mutable std::mutex _mutex;
    std::size_t _users = 0;
    std::array<SizeClass, kClassCount> _classes{};
};

}  // namespace Platform
