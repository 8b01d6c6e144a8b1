#pragma once

#include "media/FfmpegHandles.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

/**
    Hands encoded packets from one producer thread to one consumer, in order, holding at most
    a fixed number so a producer that runs ahead waits instead of filling memory.

    The producer ends the stream with finish (with a failure text or none); the consumer ends it
    early with abandon, which releases a producer waiting for room.

    Thread: push and finish from the producer, pop and abandon from the consumer.
*/
class EncodedPacketQueue
{
public:
    /** One packet and the failure to report if it cannot be written. */
    struct Item
    {
        FfmpegHandles::Packet packet;
        const char* writeFailure = "";
    };

    explicit EncodedPacketQueue (size_t capacityToUse);

    /** Waits for room; false (the item dropped) once the consumer has abandoned the stream. */
    bool push (Item item);

    /** Ends the stream after the items already pushed; failure is empty when it is complete. */
    void finish (std::string failure);

    /** Waits for the next item: true with it, or false at the end of the stream, with failure
        set to the producer's failure text (empty when the stream is complete). */
    bool pop (Item& item, std::string& failure);

    /** Drops what is queued and makes every later push fail. */
    void abandon();

private:
    const size_t capacity;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Item> items;
    std::string producerFailure;
    bool finished = false;
    bool abandoned = false;
};
