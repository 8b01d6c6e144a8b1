#include "assets/FileDownloadTask.h"

#include "services/AddressPolicy.h"

namespace
{
constexpr int blockSize = 32768;
const juce::String partialInfix = ".part";
} // namespace

std::unique_ptr<FileDownloadTask> FileDownloadTask::create (const juce::URL& url, const juce::File& target, Listener& listener, int timeoutMs)
{
    if (target == juce::File() || ! AddressPolicy::isAllowed (url.toString (true)))
        return nullptr;

    std::unique_ptr<FileDownloadTask> task (new FileDownloadTask (url, target, listener, timeoutMs));

    if (! task->partial.deleteFile())
        return nullptr;

    task->output = std::make_unique<juce::FileOutputStream> (task->partial);

    if (! task->output->openedOk())
    {
        task->output.reset();
        return nullptr;
    }

    return task;
}

bool FileDownloadTask::begin()
{
    return startThread();
}

FileDownloadTask::FileDownloadTask (const juce::URL& urlToFetch, const juce::File& targetFile, Listener& listenerToUse, int timeout)
    : juce::Thread ("File download"),
      url (urlToFetch),
      target (targetFile),
      partial (partialFileFor (targetFile)),
      listener (listenerToUse),
      timeoutMs (timeout)
{
}

FileDownloadTask::~FileDownloadTask()
{
    signalThreadShouldExit();

    {
        const std::lock_guard<std::mutex> guard (streamLock);

        if (runningStream != nullptr)
            runningStream->cancel();
    }

    waitForThreadToExit (-1);
    output.reset();
    partial.deleteFile();
}

juce::File FileDownloadTask::partialFileFor (const juce::File& target)
{
    return target.getSiblingFile (target.getFileNameWithoutExtension() + partialInfix + target.getFileExtension());
}

bool FileDownloadTask::isPartialFileName (const juce::String& fileName)
{
    return fileName.endsWith (partialInfix) || fileName.contains (partialInfix + ".");
}

void FileDownloadTask::run()
{
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (0);

    {
        const std::lock_guard<std::mutex> guard (streamLock);
        runningStream = &stream;
    }

    const auto success = ! threadShouldExit() && transfer (stream);

    {
        const std::lock_guard<std::mutex> guard (streamLock);
        runningStream = nullptr;
    }

    if (! threadShouldExit())
        listener.finished (this, success);
}

bool FileDownloadTask::transfer (juce::WebInputStream& stream)
{
    const auto connected = stream.connect (nullptr);
    statusCode = stream.getStatusCode();

    if (! connected || statusCode != 200)
        return false;

    const auto total = stream.getTotalLength();
    juce::HeapBlock<char> buffer (blockSize);
    juce::int64 downloaded = 0;
    auto writeOk = true;

    while (! threadShouldExit() && ! stream.isExhausted())
    {
        const auto count = stream.read (buffer, blockSize);

        if (count <= 0)
            break;

        writeOk = writeOk && output->write (buffer, static_cast<size_t> (count));
        downloaded += count;
        listener.progress (this, downloaded, total);
    }

    output->flush();
    writeOk = writeOk && output->getStatus().wasOk();
    output.reset();

    return writeOk && ! stream.isError() && ! threadShouldExit() && (total < 0 || downloaded == total);
}
