#include "app/SingleInstance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr int attempts = 20;
constexpr int retryPauseMs = 10;
constexpr int receiveTimeoutMs = 1000;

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

    for (const auto fd : { listeningSocket, wakePipe[0], wakePipe[1] })
        if (fd >= 0)
            ::close (fd);
}

std::string SingleInstance::nameFor (const juce::File& dataRoot)
{
    const auto folderHash = juce::String::toHexString (dataRoot.getFullPathName().hashCode64());
    return "melodrift-" + std::to_string (::geteuid()) + "-" + folderHash.toStdString();
}

SingleInstance::Role SingleInstance::claim (const HandOff& thisLaunch, std::function<void (HandOff)> callback)
{
    onHandOff = std::move (callback);

    // Two launches at once: the one that binds first listens, the other finds it on a later turn.
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (handOver (thisLaunch))
            return Role::handedOver;

        if (listen())
            return Role::first;

        if (errno != EADDRINUSE)
            return Role::first;

        juce::Thread::sleep (retryPauseMs);
    }

    return Role::first;
}

bool SingleInstance::handOver (const HandOff& thisLaunch) const
{
    const auto connection = newSocket();
    if (connection < 0)
        return false;

    const auto address = abstractAddress (name);
    const auto message = encode (thisLaunch);
    const auto sent = ::connect (connection, reinterpret_cast<const sockaddr*> (&address.address), address.length) == 0 && sendAll (connection, message);
    ::close (connection);
    return sent;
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
            readOneLaunch (connection);

        ::close (connection);
    }
}

void SingleInstance::readOneLaunch (int connection) const
{
    // A sender that stalls must not keep later launches waiting for long.
    const timeval timeout{ receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000 };
    ::setsockopt (connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof (timeout));

    std::string message;
    char buffer[4096];

    for (;;)
    {
        const auto received = ::read (connection, buffer, sizeof (buffer));

        if (received == 0)
            break;

        if (received < 0 || message.size() + (size_t) received > maximumMessageBytes)
            return;

        message.append (buffer, (size_t) received);
    }

    const auto separator = message.find ('\0');
    if (separator == std::string::npos)
        return;

    const auto folder = juce::String::fromUTF8 (message.data(), (int) separator);
    const auto commandLine = juce::String::fromUTF8 (message.data() + separator + 1, (int) (message.size() - separator - 1));

    // Only an absolute folder can anchor a relative project path.
    if (!juce::File::isAbsolutePath (folder))
        return;

    onHandOff ({ juce::File (folder), commandLine });
}
