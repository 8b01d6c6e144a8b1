#pragma once

#include <cstdint>

/**
    Every random draw of the program goes through the current RandomSource, so that tests can
    script or seed what the engine chooses.

    Production uses StdRandomSource: the platform's unseeded rand() (every launch replays the
    same sequence) and a random-device seed for each shuffle. Tests install their own source
    with ScopedOverride for the length of a test.

    Thread: the current source is swapped only while no other thread draws (test set-up).
*/
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    /** A value from 0 to 2^31 - 1, as rand() gives. */
    virtual int next31() = 0;

    /** A fresh 32-bit value seeding one shuffle, as std::random_device gives. */
    virtual uint32_t nextShuffleSeed() = 0;

    /** Takes and drops count values of the rand() sequence. */
    void discard (int count);

    //==============================================================================
    /** The source every draw of the program uses. */
    static RandomSource& current() noexcept;

    /** Makes another source current until it goes out of scope (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (RandomSource& source) noexcept;
        ~ScopedOverride();

        ScopedOverride (const ScopedOverride&) = delete;
        ScopedOverride& operator= (const ScopedOverride&) = delete;

    private:
        RandomSource* previous;
    };
};
