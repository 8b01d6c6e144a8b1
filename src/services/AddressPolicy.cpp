/*
 * Decides from an address's text alone whether it may be used: https with any non-empty host, http
 * only with a loopback host. No name is looked up.
 */
#include "services/AddressPolicy.h"

namespace
{
/** The host of an absolute "scheme://[user@]host[:port]/..." address, brackets of IPv6 removed. */
juce::String hostOf (const juce::String& address)
{
    // Without "://" this is empty, and isAllowed() refuses an empty host. Path, query and fragment
    // are cut before the "@" is sought, so an "@" inside them does not count.
    auto authority = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    authority = authority.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    authority = authority.fromLastOccurrenceOf ("@", false, false);

    // Tested before the cut at ":", because IPv6 hosts contain colons: "[::1]:8080" gives "::1".
    if (authority.startsWithChar ('['))
        return authority.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);

    return authority.upToFirstOccurrenceOf (":", false, false);
}

bool isIPv4Loopback (const juce::String& host)
{
    const auto parts = juce::StringArray::fromTokens (host, ".", "");
    if (parts.size() != 4 || parts[0] != "127")
        return false;

    // The length and digit tests come before getIntValue(), so it sees at most three digits and
    // cannot overflow.
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;

    return true;
}
} // namespace

bool AddressPolicy::isLoopbackHost (const juce::String& host)
{
    const auto lower = host.toLowerCase();
    return lower == "localhost" || lower == "::1" || isIPv4Loopback (lower);
}

bool AddressPolicy::isAllowed (const juce::String& address)
{
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;

    const auto lower = address.toLowerCase();
    const auto host = hostOf (address);

    if (host.isEmpty())
        return false;

    if (lower.startsWith ("https://"))
        return true;

    return lower.startsWith ("http://") && isLoopbackHost (host);
}
