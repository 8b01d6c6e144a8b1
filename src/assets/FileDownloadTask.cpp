/*
 * Downloads one address into a partial file on its own thread. create checks the address and opens
 * the output, begin starts the thread, and run calls transfer, where libcurl hands each block to
 * receive and regularly asks whether to stop. From begin until the thread has ended, only that
 * thread uses the output and the byte counts; the status code is atomic because other threads may
 * read it.
 */
#include "assets/FileDownloadTask.h"

#include "assets/AssetFileName.h"
#include "services/AddressPolicy.h"

#include <curl/curl.h>

#include <algorithm>

namespace
{
const juce::String oldPartialInfix = ".part";
} // namespace

std::unique_ptr<FileDownloadTask> FileDownloadTask::create (const juce::URL& url, const juce::File& target, Listener& listener, int timeoutMs)
{
    if (target == juce::File() || ! AddressPolicy::isAllowed (url.toString (true)))
        return nullptr;

    std::unique_ptr<FileDownloadTask> task (new FileDownloadTask (url, target, listener, timeoutMs));

    // FileOutputStream appends to a file that exists, so a leftover of 300 bytes before a body of
    // 1000 would give 1300, which the byte count in transfer would not notice.
    if (! AssetFileName::deleteStaleFile (task->partial))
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
    // The order matters: the thread must have ended before its stream goes, and the stream must be
    // closed before the delete, as Windows does not normally remove an open file.
    cancel();
    output.reset();
    AssetFileName::deleteStaleFile (partial);
}

void FileDownloadTask::cancel()
{
    // The wait has no limit, so a listener callback must not call this or destroy the task: the
    // thread would wait for itself. Nor may the caller hold a lock that a callback needs.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

juce::File FileDownloadTask::partialFileFor (const juce::File& target)
{
    return target.getSiblingFile (AssetFileName::partialPrefix + target.getFileName());
}

bool FileDownloadTask::isPartialFileName (const juce::String& fileName)
{
    return fileName.startsWith (AssetFileName::partialPrefix);
}

bool FileDownloadTask::isOldPartialFileName (const juce::String& fileName)
{
    // Only the shape the old scheme made: "Verse.part.2.wav" never was one.
    return fileName.endsWith (oldPartialInfix) || fileName.upToLastOccurrenceOf (".", false, false).endsWith (oldPartialInfix);
}

void FileDownloadTask::run()
{
    const auto success = transfer();

    // A cancelled transfer ends without calling finished.
    if (! threadShouldExit())
        listener.finished (this, success);
}

struct FileDownloadTask::Callbacks
{
    static size_t write (char* data, size_t size, size_t count, void* task)
    {
        // Returning a count other than the one given makes libcurl end the transfer with a write
        // error.
        return static_cast<FileDownloadTask*> (task)->receive (data, size * count) ? size * count : 0;
    }

    /** Called at least once a second while the transfer runs; non-zero aborts it. */
    static int progress (void* task, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<FileDownloadTask*> (task)->threadShouldExit() ? 1 : 0;
    }
};

bool FileDownloadTask::transfer()
{
    // A static local is initialised once even when several downloads start together, so they share
    // one global set-up.
    static const auto initialised = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const std::unique_ptr<CURL, decltype (&curl_easy_cleanup)> curl (initialised ? curl_easy_init() : nullptr, curl_easy_cleanup);

    if (curl == nullptr || threadShouldExit())
        return false;

    handle = curl.get();
    const auto address = url.toString (true);
    // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2. The floor of 1 matters because a
    // low-speed time of 0 would switch that check off.
    const long seconds = std::max (1L, (static_cast<long> (timeoutMs) + 999) / 1000);
    // curl_easy_setopt is variadic and converts nothing, so numeric options must arrive as long;
    // hence the L suffixes and the cast.
    const auto set = [this] (CURLoption option, auto value) { return curl_easy_setopt (handle, option, value) == CURLE_OK; };

    // An option that does not take, the protocol restriction above all, ends the download unstarted.
    const auto ready = set (CURLOPT_URL, address.toRawUTF8())
                       && set (CURLOPT_PROTOCOLS_STR, "http,https")
                       && set (CURLOPT_FOLLOWLOCATION, 0L)
                       && set (CURLOPT_NOSIGNAL, 1L)
                       && set (CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (timeoutMs))
                       && set (CURLOPT_LOW_SPEED_LIMIT, 100L)
                       && set (CURLOPT_LOW_SPEED_TIME, seconds)
                       && set (CURLOPT_WRITEFUNCTION, &Callbacks::write)
                       && set (CURLOPT_WRITEDATA, this)
                       && set (CURLOPT_XFERINFOFUNCTION, &Callbacks::progress)
                       && set (CURLOPT_XFERINFODATA, this)
                       && set (CURLOPT_NOPROGRESS, 0L);

    const auto result = ready ? curl_easy_perform (handle) : CURLE_FAILED_INIT;

    long code = 0;
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code);
    statusCode = static_cast<int> (code);
    handle = nullptr;

    // Buffered bytes may fail to reach the disk only now, so the status is read after the flush.
    // Closing the stream here lets the listener move the partial file from within finished.
    output->flush();
    writeOk = writeOk && output->getStatus().wasOk();
    output.reset();

    // A negative total means no length was announced, and the byte count is then not compared.
    // With 1000 announced, 900 received is a failure.
    return result == CURLE_OK && statusCode == 200 && writeOk && ! threadShouldExit() && (total < 0 || downloaded == total);
}

bool FileDownloadTask::receive (const char* data, size_t size)
{
    long code = 0;
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code);

    // The body of any other answer is not the file; stopping here keeps it out of the partial file.
    if (code != 200)
        return false;

    curl_off_t length = -1;
    curl_easy_getinfo (handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    total = length;

    writeOk = writeOk && output->write (data, size);
    downloaded += static_cast<juce::int64> (size);
    listener.progress (this, downloaded, total);
    return writeOk;
}
