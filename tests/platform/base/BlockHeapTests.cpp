// The kept memory behind Bullet and Detour: blocks that keep their bytes and alignment, freed
// blocks and reservations that serve later requests, and the waiting blocks given back when the
// last user goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/BlockHeap.h"

namespace {

using Platform::BlockHeap;

// Fills each block with a byte of its own round, frees half of the blocks and allocates again, so
// a reused block that overlapped a live one would damage a fill that is checked at the end.
TEST(BlockHeap, LiveBlocksKeepTheirBytesAndAlignmentAmidFreedOnes) {
    struct Request {
        std::size_t size;
        std::size_t alignment;
    };
    // The sizes sit on the edges: with its header the third request takes exactly kFineLimit and
    // the fourth one byte more, and likewise kLargest is tried with room left for the header and
    // without.
    const Request requests[] = {
        {1, 16},
        {16, 16},
        {BlockHeap::kFineLimit - BlockHeap::kHeader, 16},
        {BlockHeap::kFineLimit - BlockHeap::kHeader + 1, 16},
        {3000, 8},
        {BlockHeap::kLargest - BlockHeap::kHeader, 16},
        {BlockHeap::kLargest, 16},  // beyond the kept sizes: the heap's own
        {100, 64},                  // more strictly aligned than a header: the heap's own
    };
    struct Live {
        unsigned char* bytes;
        std::size_t size;
        unsigned char fill;
    };
    BlockHeap heap;
    // Declared after the heap, so it is destroyed first and the heap outlives its user.
    const BlockHeap::Use use(heap);
    std::vector<Live> live;
    // Eight requests a round: 8 blocks shrink to 4, then 12 to 6, then 14 to 7, which are left for
    // the final check.
    for (int round = 0; round < 3; ++round) {
        for (const Request& request : requests) {
            auto* bytes =
                static_cast<unsigned char*>(heap.Allocate(request.size, request.alignment));
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % request.alignment, 0u)
                << request.size << " bytes at " << request.alignment;
            // One more than the number of live blocks: 1 to 8 in the first round and 7 to 14 in
            // the last, so it is never zero and fits in a byte.
            const auto fill = static_cast<unsigned char>(live.size() + 1);
            std::memset(bytes, fill, request.size);
            live.push_back({bytes, request.size, fill});
        }
        // Every other block goes back, so the next round reuses some amid live ones.
        for (std::size_t i = round % 2; i < live.size(); i += 2) {
            heap.Free(live[i].bytes);
            live[i].bytes = nullptr;
        }
        // Erased only after the loop, since erasing inside it would shift the indices it steps
        // through.
        std::erase_if(live, [](const Live& each) { return each.bytes == nullptr; });
    }
    for (const Live& each : live) {
        for (std::size_t i = 0; i < each.size; ++i) {
            ASSERT_EQ(each.bytes[i], each.fill) << "a block of " << each.size << " was overwritten";
        }
        heap.Free(each.bytes);
    }
    // Read while `use` still stands; once the last user goes both counts drop to zero and
    // comparing them would show nothing.
    const BlockHeap::Counts counts = heap.Blocks();
    EXPECT_EQ(counts.waiting, counts.made) << "every kept block is back";
}

#if !defined(__SANITIZE_ADDRESS__)
// Follows the two counts of one size class: `made` is the kept blocks that exist, `waiting` those
// of them not handed out.
TEST(BlockHeap, ReservedAndFreedBlocksServeRequestsUntilTheLastUserGoes) {
    BlockHeap heap;
    {
        const BlockHeap::Use first(heap);
        {
            const BlockHeap::Use second(heap);
            heap.Reserve(100, 2);
            EXPECT_EQ(heap.Blocks().made, 2u);
            EXPECT_EQ(heap.Blocks().waiting, 2u);
            void* a = heap.Allocate(100);
            void* b = heap.Allocate(110);  // the same class
            EXPECT_EQ(heap.Blocks().made, 2u) << "the reserved blocks served";
            EXPECT_EQ(heap.Blocks().waiting, 0u);
            heap.Free(a);
            // The block `a` is the only one waiting here, so getting its address back proves the
            // reuse; `a` is live again afterwards and is freed just once below.
            EXPECT_EQ(heap.Allocate(105), a) << "a freed block serves the next of its class";
            void* c = heap.Allocate(100);
            EXPECT_EQ(heap.Blocks().made, 3u) << "beyond the reservation, a new block";
            void* large = heap.Allocate(BlockHeap::kLargest);
            EXPECT_EQ(heap.Blocks().made, 3u) << "a large block is the heap's own";
            // Only a, b and c end up waiting, since the large block was never counted; that gives
            // the 3 expected below.
            for (void* block : {a, b, c, large}) {
                heap.Free(block);
            }
            // Ends the reservation of 2, yet the blocks stay because `first` still uses the heap.
            heap.Unreserve(100, 2);
        }
        EXPECT_EQ(heap.Blocks().waiting, 3u) << "kept while a user stands";
    }
    EXPECT_EQ(heap.Blocks().made, 0u) << "the last user gave them back";
    EXPECT_EQ(heap.Blocks().waiting, 0u);
    // The heap works again after it was emptied: a new user and a new reservation start from zero.
    const BlockHeap::Use again(heap);
    heap.Reserve(100, 1);
    EXPECT_EQ(heap.Blocks().waiting, 1u) << "a reservation makes its blocks again";
}
#endif

// Libraries call the heap from workers too (a navigation bake beside the frame).
TEST(BlockHeap, ThreadsAllocatingAndFreedAtOnceLoseNoBlock) {
    // Four threads make 20000 requests each on one heap, and each frees only the blocks it
    // allocated itself.
    BlockHeap heap;
    const BlockHeap::Use use(heap);
    auto churn = [&heap](std::size_t seed) {
        std::vector<void*> held;
        for (std::size_t i = 0; i < 20000; ++i) {
            // Sizes run from 16 to 915 bytes, so the threads keep crossing between size classes.
            held.push_back(heap.Allocate(16 + (seed * 7 + i * 13) % 900));
            if (held.size() > 8) {
                // At nine held blocks one goes back, picked by i % 9, so blocks are not freed in
                // the order they were made. The erase must use the same index, before the size
                // changes.
                heap.Free(held[i % held.size()]);
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(i % held.size()));
            }
        }
        for (void* block : held) {
            heap.Free(block);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back(churn, t);
    }
    for (std::thread& thread : threads) {
        // The counts are meaningful only after every thread has returned its held blocks.
        thread.join();
    }
    const BlockHeap::Counts counts = heap.Blocks();
    EXPECT_EQ(counts.waiting, counts.made) << "every block made came back";
}

}  // namespace
