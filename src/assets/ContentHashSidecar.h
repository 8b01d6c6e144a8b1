#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    The ".hash" file beside an accepted sample: {"contentHash":"<catalogue hash>","fileSize":<bytes>},
    compact, in that key order. It records which catalogue hash the file was accepted for and its
    size then; the file's bytes are never hashed (the catalogue's hash is an opaque version tag).

    The sidecar is the file's path with its last extension replaced by "hash", so files of one
    folder that differ only in extension share it; stores written so far rely on that name.

    Stateless; any thread. Nothing throws: whatever cannot be read answers false.
*/
namespace ContentHashSidecar
{
/** Where the sidecar of this file lies. */
juce::File getSidecarFile (const juce::File& file);

/**
    With an empty expected hash: the file is not empty. Otherwise the sidecar records the
    expected hash (letter case aside) and the file's present size.
*/
bool isValid (const juce::File& file, const std::string& expectedHash);

/**
    The file may be kept: it is not empty, and either its sidecar is valid or it has none at all
    (files of stores made before sidecars existed are trusted); a sidecar that does not match
    condemns the file.
*/
bool isUpToDate (const juce::File& file, const std::string& expectedHash);

/**
    Records that the file, at its present size, was accepted for the hash. Does nothing for an
    empty hash or a path that is not an existing file. The sidecar is replaced atomically; a
    failed write leaves the file without one (trusted by isUpToDate).
*/
void write (const juce::File& file, const std::string& hash);
} // namespace ContentHashSidecar
