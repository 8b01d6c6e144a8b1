#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/**
    One file download on a thread of its own. The body goes to a partial file beside the target
    (see getPartialFile); the target itself is never touched here, so whoever judges the result
    can check the partial file and only then move it into place.

    The transfer runs on libcurl directly: only http and https, TLS peers verified, no redirects
    followed (a file host that answers with one has not given the file). The connection has a
    time-out, and a transfer slower than 100 bytes per second for as long aborts. A transfer
    counts as successful only when the server answered 200, every byte announced by
    Content-Length arrived and every byte was written.

    The listener is called on the download thread: progress after every block, finished once at
    the end. Destroying the task cancels the transfer, joins its thread and removes a partial
    file that nobody took.
*/
class FileDownloadTask : private juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void finished (FileDownloadTask* task, bool success) = 0;
        virtual void progress (FileDownloadTask* task, juce::int64 downloaded, juce::int64 total) = 0;
    };

    /**
        Prepares fetching url for target; null when the download cannot start: an address the
        program may not fetch from (see AddressPolicy), or a partial file that cannot be opened.
        Nothing is fetched before begin(), so the caller can keep the task before it reports.
    */
    static std::unique_ptr<FileDownloadTask> create (const juce::URL& url, const juce::File& target, Listener& listener, int timeoutMs);

    /** Starts the transfer; false when its thread cannot start. */
    bool begin();

    /** Stops the transfer and waits for its thread: nothing is reported once this returns. The
        partial file stays until the task goes. */
    void cancel();

    ~FileDownloadTask() override;

    /** The HTTP status once known; 0 when no answer came. Read it in or after finished. */
    int getStatusCode() const noexcept { return statusCode; }

    const juce::File& getTargetFile() const noexcept { return target; }
    const juce::File& getPartialFile() const noexcept { return partial; }

    /**
        Where the download for target is written until it is judged: "Kick.wav" -> ".part-Kick.wav",
        a name no catalogue file can take (see AssetFileName), with the target's extension, by
        which the file checks judge it.
    */
    static juce::File partialFileFor (const juce::File& target);

    /** The name is one that partialFileFor gives. */
    static bool isPartialFileName (const juce::String& fileName);

    /**
        The name has the form earlier versions gave partial files ("Kick.part.wav"), which a
        catalogue file may have too: such a leftover is removed only when the catalogue does not
        name it.
    */
    static bool isOldPartialFileName (const juce::String& fileName);

private:
    FileDownloadTask (const juce::URL& url, const juce::File& target, Listener& listener, int timeoutMs);

    struct Callbacks;

    void run() override;
    bool transfer();
    bool receive (const char* data, size_t size);

    const juce::URL url;
    const juce::File target;
    const juce::File partial;
    Listener& listener;
    const int timeoutMs;
    std::unique_ptr<juce::FileOutputStream> output;

    std::atomic<int> statusCode { 0 };
    juce::int64 downloaded = 0;
    juce::int64 total = -1;
    bool writeOk = true;
    void* handle = nullptr; // the curl easy handle while a transfer runs

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDownloadTask)
};
