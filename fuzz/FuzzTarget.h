// One fuzz target: libFuzzer's entry point. Built with clang's libFuzzer
// (LUMORA_FUZZ) it is fuzzed; otherwise ReplayMain.cpp runs it over the
// seed corpus and the regression inputs as a plain test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A broken promise of the code under test: report and stop (the fuzzer keeps the input).
#define FUZZ_CHECK(cond)                                                        \
    do {                                                                        \
        if (!(cond)) {                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                       \
        }                                                                       \
    } while (0)
