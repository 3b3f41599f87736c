#pragma once
// Programmer errors: a broken invariant stops the program with a message that says what is
// wrong. Data, file and network errors are never asserted; they are logged and handled.

#include <cstdio>
#include <cstdlib>

#define BR_ASSERT(condition, message)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", __FILE__, __LINE__, #condition, message);        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
