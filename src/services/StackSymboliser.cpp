/*
 * Turns return addresses into readable text, working in static buffers rather than on the heap.
 * prepare() has to run first, because it records whether the tool can be run, the program's path
 * and its load base. describe() then resolves each address through the dynamic linker, runs the
 * tool once for a whole group of addresses in one image, and matches output lines to frames by
 * their order. Frames still without text fall back to image, symbol and offset. The buffers are
 * shared between calls, so two calls must not overlap.
 */
#include "services/StackSymboliser.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr const char* toolPath = "/usr/bin/addr2line";
constexpr int toolTimeoutMs = 30000; // generous: a loaded machine reads debug information slowly

struct Frame
{
    const char* imagePath = nullptr;
    uintptr_t imageBase = 0;
    uintptr_t address = 0;
    const char* symbol = nullptr;
    bool isExecutableImage = false;
    // Set once the frame needs no tool run of its own, even if the tool then gives no answer; this
    // limits each image to one run.
    bool described = false;
};

bool toolAvailable = false;
SignalSafeText<PATH_MAX> programPath;
uintptr_t programBase = 0;

Frame frames[StackSymboliser::maxFrames];
SignalSafeText<24> addressArguments[StackSymboliser::maxFrames];
// Maps an address's position on the tool's command line back to its index in frames.
int groupMembers[StackSymboliser::maxFrames];
char toolOutput[128 * 1024];

uintptr_t imageBaseOf (const void* address)
{
    Dl_info info {};
    return dladdr (address, &info) != 0 ? reinterpret_cast<uintptr_t> (info.dli_fbase) : 0;
}

/** A position-dependent executable is named by absolute addresses, everything else by offsets. */
bool isPositionDependent (uintptr_t imageBase) noexcept
{
    // An image's load address holds its ELF header, whose type tells a fixed-address executable
    // from position-independent code.
    const auto* header = reinterpret_cast<const ElfW (Ehdr)*> (imageBase);
    return header != nullptr && header->e_type == ET_EXEC;
}

void lookUp (void* address, Frame& frame) noexcept
{
    frame = {};
    frame.address = reinterpret_cast<uintptr_t> (address);

    Dl_info info {};
    if (dladdr (address, &info) == 0)
        return;

    frame.imageBase = reinterpret_cast<uintptr_t> (info.dli_fbase);
    frame.imagePath = info.dli_fname;
    frame.symbol = info.dli_sname;

    // The dynamic linker knows the program itself by an empty name.
    if (frame.imageBase == programBase && ! programPath.isEmpty())
        frame.imagePath = programPath.get();

    if (frame.imagePath != nullptr && *frame.imagePath == 0)
        frame.imagePath = nullptr;

    frame.isExecutableImage = frame.imagePath != nullptr && isPositionDependent (frame.imageBase);
}

int64_t nowMs() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<int64_t> (now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/** Reads the child's output until it closes it, the buffer is full or the watchdog fires. */
size_t readWithWatchdog (int fd) noexcept
{
    // One deadline covers the whole run: each poll waits only for the time left, so a tool that
    // trickles its output cannot extend it. A timeout returns 0, which drops partial output and
    // leaves the frames to the fallback.
    const auto deadline = nowMs() + toolTimeoutMs;
    size_t used = 0;

    while (used + 1 < sizeof (toolOutput))
    {
        const auto left = deadline - nowMs();
        if (left <= 0)
            return 0;

        pollfd waitFor { fd, POLLIN, 0 };
        const auto ready = ::poll (&waitFor, 1, static_cast<int> (left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;

        // One byte stays reserved for the terminator written after the loop.
        const auto got = ::read (fd, toolOutput + used, sizeof (toolOutput) - 1 - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;

        used += static_cast<size_t> (got);
    }

    toolOutput[used] = 0;
    return used;
}

void runToolInChild (char* const* argv, int outputFd) noexcept
{
    // Copies made by dup2 do not inherit close-on-exec, so the three standard streams survive
    // execve while the pipe's own descriptors close. This function never returns: a failed execve
    // ends in _exit, which skips the parent's exit handlers.
    const auto nowhere = ::open ("/dev/null", O_RDWR);
    ::dup2 (nowhere, STDIN_FILENO);
    ::dup2 (outputFd, STDOUT_FILENO);
    ::dup2 (nowhere, STDERR_FILENO);

    char localeSetting[] = "LC_ALL=C";
    char* const environment[] = { localeSetting, nullptr };
    ::execve (toolPath, argv, environment);
    _exit (127);
}

/** Runs the tool with argv; its output lands in toolOutput. Returns the number of bytes read. */
size_t runTool (char* const* argv) noexcept
{
    int pipeFds[2];
    if (::pipe2 (pipeFds, O_CLOEXEC) != 0)
        return 0;

    // _Fork runs no fork handlers, so a crash inside the allocator cannot deadlock here.
    const auto child = _Fork();
    if (child == 0)
        runToolInChild (argv, pipeFds[1]);

    ::close (pipeFds[1]);
    // The parent's write end had to be closed first, otherwise the read loop would never see end
    // of file when the tool exits.
    size_t used = 0;

    if (child > 0)
    {
        used = readWithWatchdog (pipeFds[0]);
        ::kill (child, SIGKILL); // a finished child is a zombie until reaped: the signal is harmless
        while (::waitpid (child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }

    ::close (pipeFds[0]);
    return used;
}

/** Copies the tool's answer for one address, trimmed; "??" means it knows nothing. */
void takeAnswer (const char* line, size_t length, StackSymboliser::Description& description) noexcept
{
    while (length > 0 && (*line == ' ' || *line == '\t'))
    {
        ++line;
        --length;
    }
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t' || line[length - 1] == '\r'))
        --length;

    if (length == 0 || (length >= 2 && line[0] == '?' && line[1] == '?'))
        return;

    description.clear();
    description.append ("  ").append (line, length);
}

// Names every undescribed frame from first onwards that shares its image, using a single tool run.
// The caller guarantees that frames[first] has an image path.
void symboliseImageOf (int first, int count, StackSymboliser::Description* descriptions) noexcept
{
    // Six fixed arguments, up to 128 addresses and the closing null take at most 135 of the 136
    // slots.
    static char* argv[StackSymboliser::maxFrames + 8];
    static char demangle[] = "-C", functions[] = "-f", pretty[] = "-p", executable[] = "-e";

    int numArgs = 0;
    argv[numArgs++] = const_cast<char*> (toolPath);
    argv[numArgs++] = demangle;
    argv[numArgs++] = functions;
    argv[numArgs++] = pretty;
    argv[numArgs++] = executable;
    argv[numArgs++] = const_cast<char*> (frames[first].imagePath);

    int members = 0;
    for (int i = first; i < count; ++i)
    {
        auto& frame = frames[i];
        if (frame.described || frame.imageBase != frames[first].imageBase)
            continue;

        // A return address points after its call; one byte back stays inside the calling function.
        const auto lookupAddress = frame.address - 1;
        auto& argument = addressArguments[members];
        argument.clear();
        // With an image base of 0x7f0000000000, return address 0x7f0000001235 is passed as 0x1234;
        // in a fixed-address executable, 0x401136 is passed as 0x401135.
        argument.append ("0x").appendHex (frame.isExecutableImage ? lookupAddress : lookupAddress - frame.imageBase);

        argv[numArgs++] = const_cast<char*> (argument.get());
        groupMembers[members++] = i;
        frame.described = true;
    }
    argv[numArgs] = nullptr;

    const auto used = toolAvailable ? runTool (argv) : 0;

    const char* line = toolOutput;
    const char* const end = toolOutput + used;
    // With -f and -p the tool prints function and location on one line per address, in argument
    // order, so line m belongs to groupMembers[m]. Lines that never arrived leave their
    // descriptions empty.
    for (int m = 0; m < members && line < end; ++m)
    {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;

        takeAnswer (line, static_cast<size_t> (lineEnd - line), descriptions[groupMembers[m]]);
        line = lineEnd + 1;
    }
}

void describeByImage (const Frame& frame, StackSymboliser::Description& description) noexcept
{
    description.clear();
    description.append ("  ").append (frame.imagePath);
    if (frame.symbol != nullptr && *frame.symbol != 0)
        description.append (" ").append (frame.symbol);
    // Uses the return address itself, so this offset is one higher than the one the tool was
    // given.
    description.append (" + 0x").appendHex (frame.address - frame.imageBase);
}
} // namespace

void StackSymboliser::prepare()
{
    toolAvailable = ::access (toolPath, X_OK) == 0;

    char path[PATH_MAX];
    const auto length = ::readlink ("/proc/self/exe", path, sizeof (path) - 1);
    programPath.clear();
    if (length > 0)
        programPath.append (path, static_cast<size_t> (length));

    // Any function of this program serves as a probe for its load base; lookUp compares against it
    // to replace the linker's name with the real path.
    programBase = imageBaseOf (reinterpret_cast<const void*> (&StackSymboliser::prepare));

    // The first unwind loads the unwinder's library, which allocates: do it now, not while crashing.
    void* warmUp[4];
    backtrace (warmUp, 4);
}

void StackSymboliser::describe (void* const* addresses, int count, Description* descriptions) noexcept
{
    count = count < maxFrames ? count : maxFrames;

    for (int i = 0; i < count; ++i)
    {
        lookUp (addresses[i], frames[i]);
        descriptions[i].clear();

        if (frames[i].imagePath == nullptr)
        {
            descriptions[i].append ("  ").appendHex (frames[i].address);
            frames[i].described = true;
        }
    }

    // Each call also marks later frames of the same image, so the loop starts one run per distinct
    // image.
    for (int i = 0; i < count; ++i)
        if (! frames[i].described)
            symboliseImageOf (i, count, descriptions);

    // An empty description is the only sign that the tool was absent, timed out or did not know
    // the address.
    for (int i = 0; i < count; ++i)
        if (descriptions[i].isEmpty())
            describeByImage (frames[i], descriptions[i]);
}
