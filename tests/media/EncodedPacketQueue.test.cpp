/*
 * Runs a producer thread against the queue to check its two ways to end. After finish, pop still
 * hands out what is queued, then returns false and passes on the producer's message. After
 * abandon, push returns false, even for a producer that was waiting for room.
 */
#include "media/EncodedPacketQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
EncodedPacketQueue::Item packetAt (int64_t pts)
{
    EncodedPacketQueue::Item item{ FfmpegHandles::Packet (av_packet_alloc()), "write failed" };
    item.packet->pts = pts;
    return item;
}
} // namespace

TEST (EncodedPacketQueueTest, DeliversEveryPacketInOrderThenTheProducersEnd)
{
    for (const std::string failure : { "", "Error during encoder flush" })
    {
        SCOPED_TRACE (failure);
        EncodedPacketQueue queue (3);
        std::thread producer ([&]
            {
                for (int64_t pts = 0; pts < 10; ++pts)
                    EXPECT_TRUE (queue.push (packetAt (pts)));
                queue.finish (failure); });

        std::vector<int64_t> received;
        EncodedPacketQueue::Item item;
        // Starts as text that neither case uses, so pop must write the message even when it is
        // empty.
        std::string reported = "not reported";
        while (queue.pop (item, reported))
            received.push_back (item.packet->pts);
        producer.join();

        EXPECT_EQ (received, (std::vector<int64_t>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
        EXPECT_EQ (reported, failure);
    }
}

TEST (EncodedPacketQueueTest, AbandoningReleasesAProducerWaitingOnAFullQueue)
{
    EncodedPacketQueue queue (2);
    int accepted = 0;
    std::thread producer ([&]
        {
            while (queue.push (packetAt (accepted)))
                ++accepted; });

    EncodedPacketQueue::Item item;
    std::string failure;
    ASSERT_TRUE (queue.pop (item, failure));
    queue.abandon();
    producer.join(); // hangs here if the waiting producer is not woken

    // The successful pop proves one push; two places plus the one it freed allow at most three.
    EXPECT_GE (accepted, 1);
    EXPECT_LE (accepted, 3);
    EXPECT_FALSE (queue.push (packetAt (99)));
}
