#pragma once

#include <cstdint>

/**
    The process-wide source of section ids: zero at start-up, never reset. Every new section
    (and the pre-listen marker) takes the current value and advances it; copies keep their id.
    Ids are not saved, so a project read from a file gets fresh ones. Message thread only.
*/
extern int64_t uniqueIdCounter;

/** Returns the counter's current value and advances it by one. */
int64_t takeUniqueId() noexcept;
