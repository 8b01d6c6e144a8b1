/*
 * Implements a bounded blocking queue in which one mutex guards all changing state and one
 * condition variable wakes both sides.
 */
#include "media/EncodedPacketQueue.h"

// A capacity of zero would leave push waiting for room that could never appear.
EncodedPacketQueue::EncodedPacketQueue (size_t capacityToUse)
    : capacity (capacityToUse > 0 ? capacityToUse : 1)
{
}

bool EncodedPacketQueue::push (Item item)
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this]
        { return abandoned || items.size() < capacity; });
    if (abandoned)
        return false;

    items.push_back (std::move (item));
    changed.notify_all();
    return true;
}

void EncodedPacketQueue::finish (std::string failure)
{
    const std::lock_guard<std::mutex> guard (lock);
    producerFailure = std::move (failure);
    finished = true;
    changed.notify_all();
}

bool EncodedPacketQueue::pop (Item& item, std::string& failure)
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this]
        { return finished || !items.empty(); });
    // Tested instead of finished, so items queued before the end are still delivered first.
    if (items.empty())
    {
        failure = producerFailure;
        return false;
    }

    item = std::move (items.front());
    items.pop_front();
    changed.notify_all();
    return true;
}

void EncodedPacketQueue::abandon()
{
    // Declared outside the locked scope, so the packets are freed after the mutex is released.
    std::deque<Item> dropped;
    {
        const std::lock_guard<std::mutex> guard (lock);
        abandoned = true;
        dropped.swap (items);
        changed.notify_all();
    }
}
