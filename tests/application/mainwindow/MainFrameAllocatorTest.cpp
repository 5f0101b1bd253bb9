#include "application/mainwindow/MainFrame.h"

#include "support/PlainMainFrameTest.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TB_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_OWN_ALLOCATOR 1
#endif
#endif

namespace
{
class MainFrameAllocatorTest : public PlainMainFrameTest
{
};

long residentMb()
{
    return residentMemoryKb() / 1024;
}

// Written through, so that its pages are resident and the writes are kept.
void touch(void* block, size_t size)
{
    std::memset(block, 0x5a, size);
    asm volatile("" : : "r"(block) : "memory");
}
} // namespace

// A log is read on a worker in megabyte blocks and freed on the GUI thread when it closes.
// With the window up its memory goes back to the system then, also after a bigger block was
// freed before, as a closed log's index lists are, and with nobody trimming the heap.
TEST_F(MainFrameAllocatorTest, ALogReadOnAWorkerGivesItsMemoryBackWhenFreed)
{
#ifdef TB_OWN_ALLOCATOR
    GTEST_SKIP() << "the address sanitizer's allocator takes no thresholds and holds freed blocks back";
#endif
    constexpr size_t kBlock = 1u << 20;
    constexpr int kBlocks = 40;
    std::vector<void*> blocks;
    std::thread worker([&blocks] {
        void* earlier = std::malloc(24 * kBlock);
        touch(earlier, 24 * kBlock);
        std::free(earlier);
        for (int i = 0; i < kBlocks; ++i)
        {
            blocks.push_back(std::malloc(kBlock));
            touch(blocks.back(), kBlock);
        }
    });
    worker.join();
    const long held = residentMb();
    for (void* block : blocks)
        std::free(block);
    const long freed = residentMb();
    EXPECT_GE(held - freed, kBlocks * 3 / 4) << held << " MB held, " << freed << " MB after freeing";
}
