/*
 * Hashes bytes with OpenSSL's one-shot digest call; a file is first read whole into memory, then
 * hashed the same way.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string Sha256::ofBytes (const void* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;

    if (EVP_Digest (data, size, digest, &digestLength, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error ("SHA-256 failed");

    // Group size 0 keeps spaces out, giving 64 unbroken digits.
    return juce::String::toHexString (digest, static_cast<int> (digestLength), 0).toStdString();
}

std::string Sha256::ofFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        throw std::runtime_error ("cannot read " + file.getFullPathName().toStdString());

    return ofBytes (bytes.getData(), bytes.getSize());
}
