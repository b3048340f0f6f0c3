#pragma once
// The program's standard output as DOS gives it to a program: the local
// console. Every character written to std::cout goes to LocalWrite, and the
// sysop's terminal is redrawn at every flush, never per character.

namespace portix {

// Puts the plain console behind std::cout (kit initialisation).
void InstallPlainConsole();
// Puts std::cout back on what it had before InstallPlainConsole.
void RestorePlainConsole();

}  // namespace portix
