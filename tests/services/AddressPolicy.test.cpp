/*
 * Checks which addresses the policy accepts: well-formed https to any host, and plain http only to
 * a loopback host.
 */
#include "services/AddressPolicy.h"

#include <gtest/gtest.h>

TEST (AddressPolicy, httpsAnywhereAndPlainHttpOnlyToThisMachine)
{
    struct Case
    {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        { "https://api.example.com/", true },
        { "HTTPS://api.example.com:8443/v1/", true },
        { "http://127.0.0.1:8080/", true },
        { "http://127.10.20.30/", true },
        { "http://localhost:9000/api/", true },
        { "http://[::1]:9000/", true },
        { "http://example.com/", false },
        { "http://10.0.0.1/", false },
        { "http://127.0.0.1.example.com/", false },
        { "http://localhost@example.com/", false },
        { "http://example.com?@127.0.0.1/", false },
        { "http://example.com#@localhost/", false },
        { "http://127.0.0.256/", false },
        { "ftp://127.0.0.1/", false },
        { "file:///etc/passwd", false },
        { "https://", false },
        { "https://exa mple.com/", false },
        { "https://example.com/\r\nX: y", false },
        { "", false },
        { "api/login_check", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AddressPolicy::isAllowed (c.address), c.allowed) << c.address;
}
