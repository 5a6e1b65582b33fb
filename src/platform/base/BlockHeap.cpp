/*
 * Recycles blocks by size class behind one mutex. A request picks its class from its size plus the
 * header; a freed block finds its class again through that header, joins the class's waiting list
 * and serves a later request there. While a block waits, its list link lies over the header, so
 * handing it out writes the header anew. Reservations fill the lists ahead of need, and the end of
 * the last user empties them.
 */
#include "platform/base/BlockHeap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

#include "platform/base/detail/AddressSanitizer.h"

namespace Platform {
namespace {

constexpr bool kPooled = !kAddressSanitized;

// Stands just before the address a block hands out: where the block begins, and its class.
struct Header {
    void* start;
    std::size_t sizeClass;
};
// A kept block's usable part begins kHeader bytes in, so the header must fill exactly that gap.
static_assert(sizeof(Header) == BlockHeap::kHeader);

Header& HeaderOf(void* block) {
    return *(static_cast<Header*>(block) - 1);
}

void* HandOut(void* start, std::size_t offset, std::size_t sizeClass) {
    void* block = static_cast<unsigned char*>(start) + offset;
    new (static_cast<Header*>(block) - 1) Header{start, sizeClass};
    return block;
}

}  // namespace

BlockHeap::Use::Use(BlockHeap& heap) : _heap(heap) {
    const std::lock_guard lock(_heap._mutex);
    ++_heap._users;
}

BlockHeap::Use::~Use() {
    const std::lock_guard lock(_heap._mutex);
    if (--_heap._users == 0) {
        _heap.ReleaseWaiting();
    }
}

BlockHeap::~BlockHeap() {
    const std::lock_guard lock(_mutex);
    ReleaseWaiting();
}

// For example, 16 bytes give class 0, 17 give 1 and 256 give 15; 257 round up to 512, one
// doubling, and give 16, and 64 KiB give 23. Zero would wrap round, but the header added by
// KeptClassOf brings a request for nothing to 16.
std::size_t BlockHeap::ClassOf(std::size_t bytes) {
    if (bytes <= kFineLimit) {
        return (bytes + kGranule - 1) / kGranule - 1;
    }
    if (bytes > kLargest) {
        return kClassCount;
    }
    const auto doublings = static_cast<std::size_t>(std::countr_zero(std::bit_ceil(bytes)) -
                                                    std::countr_zero(kFineLimit));
    return kFineClasses + doublings - 1;
}

std::size_t BlockHeap::BytesOf(std::size_t sizeClass) {
    return sizeClass < kFineClasses ? (sizeClass + 1) * kGranule
                                    : kFineLimit << (sizeClass - kFineClasses + 1);
}

std::size_t BlockHeap::KeptClassOf(std::size_t size) {
    return kPooled ? ClassOf(size + kHeader) : kClassCount;
}

void* BlockHeap::Allocate(std::size_t size, std::size_t alignment) {
    const std::size_t sizeClass = KeptClassOf(size);
    if (sizeClass == kClassCount || alignment > kHeader) {
        // The header still goes just before the block, which then starts one alignment in.
        const std::size_t offset = std::max(alignment, kHeader);
        // aligned_alloc wants a multiple of the alignment: 100 bytes aligned to 64 need 64 + 100,
        // rounded up to 192.
        const std::size_t bytes = (offset + size + offset - 1) / offset * offset;
        void* start = std::aligned_alloc(offset, bytes);
        return start ? HandOut(start, offset, kClassCount) : nullptr;
    }
    const std::lock_guard lock(_mutex);
    SizeClass& kept = _classes[sizeClass];
    if (FreeBlock* block = kept.waiting) {
        // The link must be read before HandOut writes the header over it.
        kept.waiting = block->next;
        --kept.waitingCount;
        return HandOut(block, kHeader, sizeClass);
    }
    void* start = std::aligned_alloc(kHeader, BytesOf(sizeClass));
    if (!start) {
        return nullptr;
    }
    ++kept.made;
    return HandOut(start, kHeader, sizeClass);
}

void BlockHeap::Free(void* block) noexcept {
    if (!block) {
        return;
    }
    // A copy, because the link written below overlays the header in a kept block.
    const Header header = HeaderOf(block);
    if (header.sizeClass == kClassCount) {
        std::free(header.start);
        return;
    }
    const std::lock_guard lock(_mutex);
    SizeClass& kept = _classes[header.sizeClass];
    kept.waiting = new (header.start) FreeBlock{kept.waiting};
    ++kept.waitingCount;
}

void BlockHeap::Reserve(std::size_t size, std::size_t count) {
    if (const std::size_t sizeClass = KeptClassOf(size); sizeClass != kClassCount) {
        const std::lock_guard lock(_mutex);
        _classes[sizeClass].reserved += count;
        MakeReserved(sizeClass);
    }
}

void BlockHeap::Unreserve(std::size_t size, std::size_t count) {
    if (const std::size_t sizeClass = KeptClassOf(size); sizeClass != kClassCount) {
        const std::lock_guard lock(_mutex);
        std::size_t& reserved = _classes[sizeClass].reserved;
        // Clamped so that the unsigned count stops at zero instead of wrapping.
        reserved -= std::min(count, reserved);
    }
}

void BlockHeap::MakeReserved(std::size_t sizeClass) {
    SizeClass& kept = _classes[sizeClass];
    // Blocks in use count towards the reservation: with 3 made and 5 reserved, two more are built.
    while (kept.made < kept.reserved) {
        void* start = std::aligned_alloc(kHeader, BytesOf(sizeClass));
        if (!start) {
            return;  // Allocate reports the shortage when the block is asked for
        }
        kept.waiting = new (start) FreeBlock{kept.waiting};
        ++kept.waitingCount;
        ++kept.made;
    }
}

void BlockHeap::ReleaseWaiting() {
    for (SizeClass& kept : _classes) {
        while (FreeBlock* block = kept.waiting) {
            kept.waiting = block->next;
            std::free(block);
        }
        // Blocks still in use stay counted: 10 made with 7 waiting leaves 3, and those wait on the
        // list again once freed.
        kept.made -= kept.waitingCount;
        kept.waitingCount = 0;
    }
}

BlockHeap::Counts BlockHeap::Blocks() const {
    const std::lock_guard lock(_mutex);
    Counts counts;
    for (const SizeClass& kept : _classes) {
        counts.made += kept.made;
        counts.waiting += kept.waitingCount;
    }
    return counts;
}

}  // namespace Platform
