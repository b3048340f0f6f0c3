#include "door/node/program_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace portix {
namespace {

const std::string kShell = "/bin/sh";

ProgramCall Plan(const std::string& line, const std::string& userName) {
  MarkerValues values{.interpreter = kShell, .userName = userName, .nodeNumber = 3, .timeLimit = 45};
  return PlanProgramCall(ExpandMarkers(line, values), kShell);
}

TEST(PlanProgramCall, ProgramAndArgumentsWithoutAShell) {
  const struct {
    std::string line;
    std::string userName;
    std::string program;
    std::string parameters;
    std::vector<std::string> arguments;
  } cases[] = {
      {"door.sh *F *L *T", "Ann Fletcher", "door.sh", "Ann Fletcher 45", {"Ann", "Fletcher", "45"}},
      {"   door   a  b ", "Ann", "door", "  a  b ", {"a", "b"}},
      {"C:\\DOORS\\*N\\GAME.EXE *F", "Ann", "C:\\DOORS\\3\\GAME.EXE", "Ann", {"Ann"}},  // node directories
      {"door *F *L", "x; touch PWNED", "door", "x; touch PWNED", {"x;", "touch", "PWNED"}},
      {"door *L", "Ann $(id) `id`", "door", "$(id) `id`", {"$(id)", "`id`"}},
      {"*C", "Ann", kShell, "", {}},   // the sysop's shell, interactive
      {"*C*M", "Ann", kShell, "", {}},
      {"*C script.sh *F", "Ann", kShell, "script.sh Ann", {"script.sh", "Ann"}},
      {"*C /Cx", "Ann", kShell, "/Cx", {"/Cx"}},        // not the switch
      {"*C *L", "Ann /C rm x", kShell, "/C rm x", {"/C", "rm", "x"}},  // a switch from the name is none
      {"   ", "Ann", "", "", {}},
  };
  for (const auto& c : cases) {
    const ProgramCall call = Plan(c.line, c.userName);
    EXPECT_EQ(call.program, c.program) << c.line;
    EXPECT_EQ(call.parameters, c.parameters) << c.line;
    EXPECT_EQ(call.arguments, c.arguments) << c.line;
    EXPECT_FALSE(call.refused) << c.line;
  }
}

TEST(PlanProgramCall, SlashCRunsTheShellWithEveryValueQuoted) {
  const struct {
    std::string line;
    std::string userName;
    std::string command;
  } cases[] = {
      {"*C /C DIR", "Ann", "DIR"},
      {"*c /c  ls  -l", "Ann", "ls  -l"},
      {"*C /C", "Ann", ""},
      {"/bin/sh /C echo *F>name.txt", "Ann Fletcher", "echo 'Ann'>name.txt"},
      {"*C /C door *F *L *N", "x; touch PWNED", "door 'x;' 'touch PWNED' '3'"},
      {"*C /C echo *L", "Ann $(id) it's", "echo '$(id) it'\\''s'"},
      {"*C /C echo *F*L", "Cher", "echo 'Cher''Cher'"},
  };
  for (const auto& c : cases) {
    const ProgramCall call = Plan(c.line, c.userName);
    EXPECT_EQ(call.program, kShell) << c.line;
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"-c", c.command})) << c.line;
    EXPECT_FALSE(call.refused) << c.line;
  }
}

TEST(PlanProgramCall, TheCallersNameNeverNamesTheProgram) {
  for (const std::string line : {"*F", "*L x", "/usr/bin/*F", "*Fdoor", "  *L"}) {
    EXPECT_TRUE(Plan(line, "rm -rf").refused) << line;
  }
  EXPECT_FALSE(Plan("door *F", "rm -rf").refused);
}

TEST(ShellQuoted, OneWordOfPlainText) {
  EXPECT_EQ(ShellQuoted(""), "''");
  EXPECT_EQ(ShellQuoted("a b"), "'a b'");
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
  EXPECT_EQ(ShellQuoted("$(id);`x`\"\\"), "'$(id);`x`\"\\'");
}

}  // namespace
}  // namespace portix
