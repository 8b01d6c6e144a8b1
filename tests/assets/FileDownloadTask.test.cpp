/*
 * Destroys a download while its body is still arriving and checks that it ends silently and leaves
 * no files. The server is told to stall, the test waits until some progress shows the transfer is
 * under way, then drops the task and inspects the listener's counters and the disk.
 */
#include "LibrarySyncFixture.h"

#include <algorithm>
#include <thread>

namespace
{
// Counts calls and nothing else. The counters are atomic because the test polls them while the
// transfer may be reporting from another thread.
class CountingListener final : public FileDownloadTask::Listener
{
public:
    void finished (FileDownloadTask*, bool) override { ++finishedCalls; }
    void progress (FileDownloadTask*, juce::int64, juce::int64) override { ++progressCalls; }

    std::atomic<int> finishedCalls { 0 };
    std::atomic<int> progressCalls { 0 };
};

class FileDownloadTaskTest : public LibrarySyncFixture
{
};
} // namespace

TEST_F (FileDownloadTaskTest, destroyingATaskMidTransferCancelsItReportsNothingAndRemovesThePartialFile)
{
    const auto& files = getUniverse().getFiles();
    const auto sample = std::find_if (files.begin(), files.end(), [] (const auto& file) { return file.relativePath.endsWith (".wav"); });
    ASSERT_NE (sample, files.end());
    const auto relativePath = sample->relativePath.toStdString();
    // The fault must be in place before the task begins, or the file could arrive whole.
    standIn.setFileFault (relativePath, StandInServer::FileFault::stalled);
    const auto target = assetsFolder().getChildFile (sample->relativePath);
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    CountingListener listener;

    // The time-out is far beyond the test: only cancellation can end this transfer early.
    auto task = FileDownloadTask::create (juce::URL (standIn.getFileUrl (relativePath)), target, listener, 600000);
    ASSERT_NE (task, nullptr);
    ASSERT_TRUE (task->begin());

    // A bound against a hang only: the first half of the body arrives at once.
    for (int round = 0; round < 1000 && listener.progressCalls == 0; ++round)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    ASSERT_GT (listener.progressCalls.load(), 0);
    // Seen here first, so that its absence later is the work of the destructor and not of a
    // transfer that had written nothing.
    EXPECT_TRUE (task->getPartialFile().existsAsFile());

    task.reset();

    EXPECT_EQ (listener.finishedCalls.load(), 0);
    // The path comes from the static helper because the task that could name it no longer exists.
    EXPECT_FALSE (FileDownloadTask::partialFileFor (target).exists());
    EXPECT_FALSE (target.exists());
}
