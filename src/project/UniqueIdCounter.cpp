/*
 * Hands out section ids in rising order, starting with 0.
 */
#include "project/UniqueIdCounter.h"

int64_t uniqueIdCounter = 0;

int64_t takeUniqueId() noexcept
{
    return uniqueIdCounter++;
}
