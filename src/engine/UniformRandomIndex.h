#pragma once

#include <cstdint>

/**
    An index from 0 to n - 1 drawn from the current random source's rand() sequence, without
    modulo bias: values below (2^32 - n) mod n are drawn again. For n < 2 the index is 0 and
    nothing is drawn. Every random choice among candidates goes through here.
*/
uint32_t uniformRandomIndex (uint32_t n);
