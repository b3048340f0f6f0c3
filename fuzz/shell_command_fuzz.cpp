// A sysop's command line for the shell, "*C /C" and any bytes with any
// markers: the shell's text must come from the line alone. Planned with two
// callers whose names differ in every byte but have the same lengths (so the
// line is cut the same), the text, the number of parameters and the refusals
// must be the same; only the parameters differ. The first characters of the
// names are both plain, as a backslash before a marker looks at them.
//
// Input: the command line after "*C /C ".

#include <string>

#include "door/node/program_call.h"
#include "fuzz/fuzz_support.h"

namespace {

portix::ProgramCall Plan(const std::string& line, const std::string& name) {
  using namespace portix;
  const std::string shell = "/bin/sh";
  const MarkerValues values{.interpreter = shell, .userName = name + " " + name, .nodeNumber = 3};
  return PlanProgramCall(ExpandMarkers(line, values), shell);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  const std::string line = "*C /C " + std::string(reinterpret_cast<const char*>(data), size);
  const std::string name = "a'\"$(x)`y`;\\\n*{}|&<>#";
  const ProgramCall hostile = Plan(line, name);
  const ProgramCall plain = Plan(line, std::string(name.size(), 'q'));
  if (hostile.arguments.size() != plain.arguments.size()) fuzz::Finding("the names changed the parameters");
  if (hostile.arguments.size() < 3) fuzz::Finding("no shell's command");
  if (hostile.arguments[1] != plain.arguments[1]) fuzz::Finding("a name reached the shell's text");
  if (hostile.refusal != plain.refusal) fuzz::Finding("a name changed the refusal");
  return 0;
}
