#include "app/SingleInstance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr int retryPauseMs = 20;
constexpr auto receiveTime = std::chrono::milliseconds (1000);
constexpr int sendTimeoutMs = 1000;
constexpr int answerTimeoutMs = 3000;
constexpr auto answerReadTime = std::chrono::milliseconds (1000);

struct Address
{
    sockaddr_un address{};
    socklen_t length = 0;
};

/** The abstract-namespace address: a leading zero byte, then the name without a terminator. */
Address abstractAddress (const std::string& name)
{
    Address result;
    result.address.sun_family = AF_UNIX;
    const auto bytes = std::min (name.size(), sizeof (result.address.sun_path) - 1);
    std::memcpy (result.address.sun_path + 1, name.data(), bytes);
    result.length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + bytes);
    return result;
}

int newSocket()
{
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void setSocketTimeout (int connection, int option, int milliseconds)
{
    const timeval timeout{ milliseconds / 1000, (milliseconds % 1000) * 1000 };
    ::setsockopt (connection, SOL_SOCKET, option, &timeout, sizeof (timeout));
}

/** The working folder, a zero byte, then the command line, in UTF-8. */
std::string encode (const SingleInstance::HandOff& launch)
{
    std::string message (launch.workingDirectory.getFullPathName().toStdString());
    message.push_back ('\0');
    message += launch.commandLine.toStdString();
    return message;
}

/** Sends every byte; a listener that went away fails the send instead of raising SIGPIPE. */
bool sendAll (int connection, const std::string& message)
{
    for (size_t sent = 0; sent < message.size();)
    {
        const auto written = ::send (connection, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        sent += (size_t) written;
    }

    return true;
}

/** The message up to the sender's end of writing, within the size and time allowed. */
std::optional<std::string> receiveMessage (int connection)
{
    const auto deadline = std::chrono::steady_clock::now() + receiveTime;
    std::string message;
    char buffer[4096];

    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
        pollfd readable{ connection, POLLIN, 0 };
        const auto ready = left.count() > 0 ? ::poll (&readable, 1, (int) left.count()) : 0;

        if (ready < 0 && errno == EINTR)
            continue;

        const auto received = ready > 0 ? ::read (connection, buffer, sizeof (buffer)) : -1;

        if (received == 0)
            return message;

        if (received < 0 || message.size() + (size_t) received > SingleInstance::maximumMessageBytes)
            return std::nullopt;

        message.append (buffer, (size_t) received);
    }
}

/** The folder and command line of a launch; nothing for a message no launch would send. */
std::optional<SingleInstance::HandOff> receiveLaunch (int connection)
{
    const auto message = receiveMessage (connection);
    const auto separator = message.has_value() ? message->find ('\0') : std::string::npos;

    if (separator == std::string::npos)
        return std::nullopt;

    const auto folder = juce::String::fromUTF8 (message->data(), (int) separator);
    const auto commandLine = juce::String::fromUTF8 (message->data() + separator + 1, (int) (message->size() - separator - 1));

    // Only an absolute folder can anchor a relative project path.
    if (!juce::File::isAbsolutePath (folder))
        return std::nullopt;

    return SingleInstance::HandOff{ juce::File (folder), commandLine };
}

/**
    Whether the launch has read the answer sent to it, within the time allowed. The system counts
    what was sent until the reader takes it; a launch that closes with it unread resets the
    connection, and one that was gone already fails the send.
*/
bool answerRead (int connection)
{
    const auto deadline = std::chrono::steady_clock::now() + answerReadTime;

    for (;;)
    {
        int unread = 0;
        if (::ioctl (connection, SIOCOUTQ, &unread) != 0)
            return false;

        if (unread == 0)
        {
            int error = 0;
            socklen_t length = sizeof (error);
            return ::getsockopt (connection, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }

        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

bool sentByThisUser (int connection)
{
    ucred peer{};
    socklen_t length = sizeof (peer);
    return ::getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}
} // namespace

SingleInstance::SingleInstance (std::string socketName)
    : name (std::move (socketName))
{
}

SingleInstance::~SingleInstance()
{
    if (listener.joinable())
    {
        const char wake = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &wake, 1);
        listener.join();
    }

    // A name held until the process ends is freed by the system then; until that, a launch is
    // refused the connection, finds the name taken, and tries again.
    if (heldUntilExit && listeningSocket >= 0)
        ::shutdown (std::exchange (listeningSocket, -1), SHUT_RDWR);

    for (const auto fd : { listeningSocket, wakePipe[0], wakePipe[1] })
        if (fd >= 0)
            ::close (fd);
}

std::string SingleInstance::nameFor (const juce::File& dataRoot)
{
    const auto folderHash = juce::String::toHexString (dataRoot.getFullPathName().hashCode64());
    return "melodrift-" + std::to_string (::geteuid()) + "-" + folderHash.toStdString();
}

SingleInstance::Role SingleInstance::claim (const HandOff& thisLaunch, std::function<bool (HandOff)> callback, std::chrono::milliseconds patience)
{
    onHandOff = std::move (callback);
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;

    // Two launches at once: the one that binds first listens, the other finds it on a later turn.
    // A quitting instance holds the name until it has gone.
    for (;;)
    {
        const auto answer = handOver (thisLaunch);

        if (answer == Answer::taken)
            return Role::handedOver;

        if (answer == Answer::refused)
            return Role::refused;

        if (listen() || errno != EADDRINUSE)
            return Role::first;

        if (std::chrono::steady_clock::now() >= giveUpAt)
            return Role::gaveUp;

        juce::Thread::sleep (retryPauseMs);
    }
}

void SingleInstance::stopTakingHandOffs()
{
    const std::lock_guard<std::mutex> guard (handOffLock);
    takingHandOffs = false;
}

void SingleInstance::takeHandOffsAgain()
{
    const std::lock_guard<std::mutex> guard (handOffLock);
    takingHandOffs = true;
}

void SingleInstance::holdNameUntilProcessEnds()
{
    heldUntilExit = true;
}

std::optional<SingleInstance::Answer> SingleInstance::handOver (const HandOff& thisLaunch) const
{
    const auto connection = newSocket();
    if (connection < 0)
        return std::nullopt;

    // A listener that stalls holds this launch no longer than these (the connection included).
    setSocketTimeout (connection, SO_SNDTIMEO, sendTimeoutMs);
    setSocketTimeout (connection, SO_RCVTIMEO, answerTimeoutMs);

    const auto address = abstractAddress (name);
    std::optional<Answer> answer;

    if (::connect (connection, reinterpret_cast<const sockaddr*> (&address.address), address.length) == 0)
    {
        // A listener that stops reading a message it refuses has answered all the same.
        sendAll (connection, encode (thisLaunch));
        ::shutdown (connection, SHUT_WR);
        answer = readAnswer (connection);

        // "Taken" is settled by a last word: the instance acts once it has seen this launch read
        // the answer, then confirms, or says "leaving" when it did not act after all. One of an
        // earlier version closes instead; none in time means the instance saw the answer read.
        if (answer == Answer::taken)
            answer = readAnswer (connection).value_or (Answer::taken);
    }

    ::close (connection);
    return answer;
}

std::optional<SingleInstance::Answer> SingleInstance::readAnswer (int connection)
{
    char byte = 0;
    auto received = ::recv (connection, &byte, 1, 0);

    while (received < 0 && errno == EINTR)
        received = ::recv (connection, &byte, 1, 0);

    // A listener of an earlier version closes without a word once it has taken a launch.
    if (received == 0)
        return Answer::taken;

    for (const auto known : { Answer::taken, Answer::leaving, Answer::refused })
        if (received == 1 && byte == (char) known)
            return known;

    return std::nullopt;
}

bool SingleInstance::listen()
{
    const auto fd = newSocket();
    if (fd < 0)
        return false;

    const auto address = abstractAddress (name);

    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address.address), address.length) != 0 || ::listen (fd, 4) != 0 || ::pipe2 (wakePipe, O_CLOEXEC) != 0)
    {
        const auto error = errno;
        ::close (fd);
        errno = error;
        return false;
    }

    listeningSocket = fd;
    listener = std::thread ([this]
        { serve(); });
    return true;
}

void SingleInstance::serve()
{
    for (;;)
    {
        pollfd watched[] = { { listeningSocket, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };

        if (::poll (watched, 2, -1) < 0 && errno != EINTR)
            return;

        if (watched[1].revents != 0)
            return;

        if ((watched[0].revents & POLLIN) == 0)
            continue;

        const auto connection = ::accept4 (listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;

        if (sentByThisUser (connection))
            answerOneLaunch (connection);

        ::close (connection);
    }
}

void SingleInstance::answerOneLaunch (int connection)
{
    const auto launch = receiveLaunch (connection);

    // "Taken" first, acted on only once the launch has read it: a launch that gave up meanwhile
    // (it closed its end) is never acted on, and one still waiting hears whether it was.
    if (!launch.has_value())
        sendAnswer (connection, Answer::refused);
    else if (!isTakingHandOffs())
        sendAnswer (connection, Answer::leaving);
    else if (sendAnswer (connection, Answer::taken))
        sendAnswer (connection, answerRead (connection) ? takeHandOff (*launch) : Answer::leaving);
}

bool SingleInstance::sendAnswer (int connection, Answer answer)
{
    // Never waits: a launch that went away or stopped reading is not waited for.
    const auto byte = (char) answer;
    return ::send (connection, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
}

bool SingleInstance::isTakingHandOffs()
{
    const std::lock_guard<std::mutex> guard (handOffLock);
    return takingHandOffs;
}

SingleInstance::Answer SingleInstance::takeHandOff (HandOff launch)
{
    const std::lock_guard<std::mutex> guard (handOffLock);
    takingHandOffs = takingHandOffs && onHandOff (std::move (launch));
    return takingHandOffs ? Answer::taken : Answer::leaving;
}
