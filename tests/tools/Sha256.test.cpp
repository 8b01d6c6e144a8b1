#include "Sha256.h"

#include <gtest/gtest.h>

TEST (Sha256, matchesPublishedDigests)
{
    struct Case
    {
        std::string text, digest;
    };

    const Case cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Sha256::ofBytes (c.text.data(), c.text.size()), c.digest) << c.text;
}
