#pragma once

#include <cstddef>
#include <cstdint>

/**
    A text built in a fixed buffer without allocating, so that code running inside a signal
    handler can format numbers and join strings. Text that does not fit is cut off; the result
    is always terminated.

    Thread: one writer per object.
*/
template <size_t capacity>
class SignalSafeText
{
public:
    SignalSafeText& append (const char* text) noexcept
    {
        for (; text != nullptr && *text != 0; ++text)
            appendChar (*text);
        return *this;
    }

    SignalSafeText& append (const char* text, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes; ++i)
            appendChar (text[i]);
        return *this;
    }

    SignalSafeText& appendDecimal (uint64_t value) noexcept { return appendNumber (value, 10); }

    /** Lower-case hexadecimal, without "0x" and without leading zeros ("0" for zero). */
    SignalSafeText& appendHex (uint64_t value) noexcept { return appendNumber (value, 16); }

    void clear() noexcept
    {
        length = 0;
        buffer[0] = 0;
    }

    const char* get() const noexcept { return buffer; }
    size_t size() const noexcept { return length; }
    bool isEmpty() const noexcept { return length == 0; }

private:
    void appendChar (char c) noexcept
    {
        if (length + 1 < capacity)
        {
            buffer[length++] = c;
            buffer[length] = 0;
        }
    }

    SignalSafeText& appendNumber (uint64_t value, unsigned base) noexcept
    {
        char digits[24];
        size_t count = 0;

        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);

        while (count > 0)
            appendChar (digits[--count]);

        return *this;
    }

    char buffer[capacity] = {};
    size_t length = 0;
};
