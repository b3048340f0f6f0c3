#pragma once
// The credits show, from the first strobe to the end of the program.

namespace credits {

// Strobes the screen, shows the title image, blinks the loop image and its
// prompt until a key is pressed, takes a line, writes the credits page, takes
// another line, clears the screen and ends the program with exit code 0.
[[noreturn]] void RunCredits();

}  // namespace credits
