#pragma once
// The screen text the benchmarks send: what a BBS's ANSI screens are made of.

#include <cstddef>
#include <string>

namespace bench {

// size bytes of ANSI screen text: text runs in changing colours, cursor
// positioning, line ends, now and then a grave-accent colour code.
std::string AnsiText(std::size_t size);

}  // namespace bench
