/*
 * Reports a broken property on standard error with the caller's file and line, then aborts the
 * process.
 */
#include "fuzz/support/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace vnt::fuzz {

void property_broken(std::string_view what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %.*s\n", file, line, static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace vnt::fuzz
