/*
 * Checks how stack addresses become text in three cases: a function in a live stack, an address in
 * no image, and an address in an image where no function lies. Each test calls prepare first, then
 * passes its addresses to the describe helper, which turns the symboliser's fixed buffers into
 * comparable strings.
 */
#include "services/StackSymboliser.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <string>
#include <vector>

// C linkage leaves the name unmangled, so the first test can search for it as written; noinline
// gives it a frame of its own for backtrace to record.
extern "C" __attribute__ ((noinline)) int melodriftCaptureStackForTest (void** frames, int maxFrames)
{
    const auto count = backtrace (frames, maxFrames);
    asm volatile ("" ::: "memory"); // keeps the call from becoming a tail call
    return count;
}

namespace
{
std::vector<std::string> describe (void* const* frames, int count)
{
    // Holds maxFrames entries, so count must not exceed that; the next call reuses the array,
    // hence the copies below.
    static StackSymboliser::Description descriptions[StackSymboliser::maxFrames];
    StackSymboliser::describe (frames, count, descriptions);

    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back (descriptions[i].get());
    return result;
}
} // namespace

TEST (StackSymboliser, namesTheFunctionsOfALiveStack)
{
    StackSymboliser::prepare();

    void* frames[StackSymboliser::maxFrames];
    const auto count = melodriftCaptureStackForTest (frames, StackSymboliser::maxFrames);
    ASSERT_GT (count, 2);

    const auto descriptions = describe (frames, count);
    bool named = false;
    for (const auto& d : descriptions)
    {
        // Searching backwards from position 0 can match only at the very start, so this demands
        // the two-space indent.
        EXPECT_EQ (d.rfind ("  ", 0), 0u) << d;
        named = named || d.find ("melodriftCaptureStackForTest") != std::string::npos;
    }
    EXPECT_TRUE (named) << ::testing::PrintToString (descriptions);
}

TEST (StackSymboliser, addressesOutsideEveryImageAreWrittenInHexadecimal)
{
    StackSymboliser::prepare();

    void* const frames[] = { reinterpret_cast<void*> (0x10), reinterpret_cast<void*> (0xdeadbeef0) };
    EXPECT_EQ (describe (frames, 2), (std::vector<std::string> { "  10", "  deadbeef0" }));
}

TEST (StackSymboliser, addressesTheToolCannotNameAreWrittenAsImageAndOffset)
{
    StackSymboliser::prepare();

    Dl_info info {};
    ASSERT_NE (dladdr (reinterpret_cast<void*> (&melodriftCaptureStackForTest), &info), 0);
    const auto programPath = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    // The image's first bytes are its header: no function and no symbol lies there.
    void* const frames[] = { static_cast<char*> (info.dli_fbase) + 0x11 };
    EXPECT_EQ (describe (frames, 1), (std::vector<std::string> { "  " + programPath.toStdString() + " + 0x11" }));
}
