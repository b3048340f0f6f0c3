#pragma once
// What `zonepick --help` prints: the door's words, the settings it reads from
// its environment and where its README lies.

#include <string>

namespace zonepick {

std::string PickerUsage();

}  // namespace zonepick
