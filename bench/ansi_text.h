#pragma once
// The screen text the benchmarks send: what a BBS's ANSI screens are made of.

#include <cstddef>
#include <string>

namespace bench {

// size bytes of ANSI screen text: text runs in changing colours, line
// ends that scroll the screen, now and then a cursor position and a
// grave-accent colour code.
std::string AnsiText(std::size_t size);

}  // namespace bench
