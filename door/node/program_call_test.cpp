#include "door/node/program_call.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/dos_file.h"
#include "tools/sample_bbs/scratch_directory.h"

namespace portix {
namespace {

namespace fs = std::filesystem;

const std::string kShell = "/bin/sh";

ProgramCall Plan(const std::string& line, const std::string& userName, const std::string& interpreter = kShell) {
  MarkerValues values{.interpreter = interpreter, .userName = userName, .nodeNumber = 3, .timeLimit = 45};
  return PlanProgramCall(ExpandMarkers(line, values), interpreter);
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
      {"door *F *L", "x; touch PWNED", "door", "x; touch PWNED", {"x;", "touch PWNED"}},
      {"door *L", "Ann $(id) `id`", "door", "$(id) `id`", {"$(id) `id`"}},
      // Each value is one word, however many blanks it holds; text around it
      // joins it, and the line's own blanks still part the words.
      {"door *F *L", "Zed Q Public", "door", "Zed Q Public", {"Zed", "Q Public"}},
      {"door --name=*L -x", "Zed Q  Public ", "door", "--name=Q  Public  -x", {"--name=Q  Public ", "-x"}},
      {"door *L end", "Ann ", "door", " end", {"", "end"}},  // an empty value is still its word
      {"door *L*H *A end", "Ann ", "door", "  end", {"", "end"}},  // markers for nothing are no word
      {"*C", "Ann", kShell, "", {}},   // the sysop's shell, interactive
      {"*C*M", "Ann", kShell, "", {}},
      {"*C script.sh *F", "Ann", kShell, "script.sh Ann", {"script.sh", "Ann"}},
      {"*C /Cx", "Ann", kShell, "/Cx", {"/Cx"}},        // not the switch
      {"*C *L", "Ann /C rm x", kShell, "/C rm x", {"/C rm x"}},  // a switch from the name is none
      {"   ", "Ann", "", "", {}},
  };
  for (const auto& c : cases) {
    const ProgramCall call = Plan(c.line, c.userName);
    EXPECT_EQ(call.program, c.program) << c.line;
    EXPECT_EQ(call.parameters, c.parameters) << c.line;
    EXPECT_EQ(call.arguments, c.arguments) << c.line;
    EXPECT_FALSE(call.refused()) << c.line;
  }
}

TEST(PlanProgramCall, TheInterpreterIsOneWordWhateverItsPath) {
  const std::string interpreter = "/opt/bbs/" + std::string(120, 'd') + "/my shells/sh";
  const ProgramCall shell = Plan("*C", "Ann", interpreter);
  EXPECT_EQ(shell.program, interpreter);
  EXPECT_EQ(shell.arguments, std::vector<std::string>{});
  const ProgramCall command = Plan("*C /C echo *N", "Ann", interpreter);
  EXPECT_EQ(command.program, interpreter);
  ASSERT_FALSE(command.arguments.empty());
  EXPECT_EQ(command.arguments[0], "-c");
}

TEST(PlanProgramCall, SlashCRunsTheShellWithTheValuesAsItsParameters) {
  const struct {
    std::string line;
    std::string userName;
    std::string command;
    std::vector<std::string> values;
  } cases[] = {
      {"*C /C DIR", "Ann", "DIR", {}},
      {"*c /c  ls  -l", "Ann", "ls  -l", {}},
      {"*C /C", "Ann", "", {}},
      {"*C  /C ls", "Ann", "ls", {}},
      {"/bin/sh /C echo *F>name.txt", "Ann Fletcher", "echo \"${1}\">name.txt", {"Ann"}},
      {"*C /C door *F *L *N", "x; touch PWNED", "door \"${1}\" \"${2}\" \"${3}\"", {"x;", "touch PWNED", "3"}},
      {"*C /C echo '*L' \"*F\"", "Ann $(id) it's", "echo ''\"${1}\"'' \"${2}\"", {"$(id) it's", "Ann"}},
  };
  for (const auto& c : cases) {
    const ProgramCall call = Plan(c.line, c.userName);
    EXPECT_EQ(call.program, kShell) << c.line;
    std::vector<std::string> arguments = {"-c", c.command, kShell};
    arguments.insert(arguments.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(call.arguments, arguments) << c.line;
    EXPECT_FALSE(call.refused()) << c.line;
  }
}

// Shell commands really run, in a scratch directory of their own, each
// writing what it printed to the file "out".
class ShellRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(scratch_.path().string()));
  }
  void TearDown() override { platform::ChangeDirectory(savedDirectory_); }

  // What the shell's command printed into "out"; "(not run)" when the door
  // would refuse it.
  std::string Output(const std::string& command, const std::string& userName, const std::string& interpreter) {
    fs::remove(scratch_.path() / "out");
    fs::remove(scratch_.path() / "x");
    const ProgramCall call = Plan("*C /C " + command, userName, interpreter);
    if (call.refused()) return "(not run)";
    platform::RunChildProgram({.program = call.program, .arguments = call.arguments});
    std::ifstream in(scratch_.path() / "out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file the hostile names try to make.
  bool Made(const std::string& name) const { return fs::exists(scratch_.path() / name); }

  // The shells a sysop's COMSPEC or SHELL names most often.
  static std::vector<std::string> Shells() {
    std::vector<std::string> shells = {"/bin/sh"};
    if (fs::exists("/bin/bash")) shells.push_back("/bin/bash");
    return shells;
  }

 private:
  sample_bbs::ScratchDirectory scratch_;
  std::string savedDirectory_;
};

// text with each "%" replaced by value
std::string Filled(const std::string& text, const std::string& value) {
  std::string filled;
  for (char ch : text) filled += ch == '%' ? value : std::string(1, ch);
  return filled;
}

TEST_F(ShellRunTest, AValueStaysLiteralTextInEveryQuotingContext) {
  // Where the sysop put the marker, and what the command prints: "%" is the
  // caller's last name as it stands.
  const struct {
    std::string line;
    std::string printed;
  } contexts[] = {
      {"printf %s *L >out", "%"},
      {"printf %s pre*Lpost >out", "pre%post"},
      {"printf '%s|' *L *L >out", "%|%|"},
      {"printf %s '*L' >out", "%"},
      {"printf %s 'pre *L post' >out", "pre % post"},
      {"printf %s \"*L\" >out", "%"},
      {"printf %s \"pre *L post\" >out", "pre % post"},
      {"printf %s \"*L\"'*L'*L >out", "%%%"},
      {"printf %s \\*L >out", "%"},
      {"printf %s \"$(printf %s *L)\" >out", "%"},
      {"printf %s \"$(printf %s '*L')\" >out", "%"},
      {"printf %s \"$(printf %s \"*L\")\" >out", "%"},
      {"printf %s \"$(printf %s \"$(printf %s 'x*L')\")\" >out", "x%"},
      {"printf %s \"$(case a in a) printf %s *L;; esac)\" >out", "%"},
      {"printf %s \"$(case a in (a) printf %s x;; esac)*L\" >out", "x%"},
      {"printf %s \"`printf %s *L`\" >out", "%"},
      {"printf %s \"`printf %s '*L'`\" >out", "%"},
      {"printf %s `printf %s x` *L >out", "x%"},
      {"printf %s ${unset-*L} >out", "%"},
      {"printf %s \"${unset-*L}\" >out", "%"},
      {"X=*L; printf %s \"$X\" >out", "%"},
      {"printf %s *L >out # it's a note\nprintf %s '*L' >>out", "%%"},
      {"printf %s \"*L\" >out; printf %s '(' >>out; printf %s *L >>out", "%(%"},
      {"x=abc; printf %s \"${x##\"*L\"}\" >out", "abc"},
      {"x=abc; printf %s ${x##*L} >out", "abc"},
      {"printf %s \"${unset:-'*L'}\" >out", "'%'"},
      {"printf %s \"${unset:-${unset:-\"*L\"}}\" >out", "%"},
      {"printf %s \"${unset:-\"$(printf %s '*L')\"}\" >out", "%"},
  };
  const std::string names[] = {
      "a;touch${IFS}x;b", "$(touch${IFS}x)", "`touch x`", "';touch x;'", "\";touch x;\"",
      "'", "\"", "\\", "*", "?", "~root", "-n", "#", ")", "`", "${1}", "$((1+1))",
      "a  b c", " lead and trail ", "it's \"q\" \\ $HOME", "'\"'\"'", "\\\"", "x\ny",
      "\x80\xDB\xE1\xFF", "",
  };
  for (const std::string& shell : Shells()) {
    for (const auto& context : contexts) {
      for (const std::string& name : names) {
        SCOPED_TRACE(shell + ": " + context.line + " with " + name);
        EXPECT_EQ(Output(context.line, "Zed " + name, shell), Filled(context.printed, name));
        EXPECT_FALSE(Made("x"));
      }
    }
  }
}

TEST_F(ShellRunTest, DollarSingleQuotesKeepAValueLiteralToo) {
  if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
  const struct {
    std::string line;
    std::string printed;
  } contexts[] = {
      {"printf %s $'pre *L post' >out", "pre % post"},
      {"printf %s $'it\\'s *L\\t' >out", "it's %\t"},
  };
  for (const auto& context : contexts) {
    for (const std::string name : {"a;touch${IFS}x;b", "'$(touch x)'", "\\'", "a b"}) {
      SCOPED_TRACE(context.line + " with " + name);
      EXPECT_EQ(Output(context.line, "Zed " + name, "/bin/bash"), Filled(context.printed, name));
      EXPECT_FALSE(Made("x"));
    }
  }
}

TEST_F(ShellRunTest, ABackslashBeforeAMarkerEscapesTheValuesFirstCharacter) {
  // As it would the first character of text written there: unquoted and
  // inside double quotes before $ ` " \ it only makes that character plain;
  // before any other character inside double quotes, and inside single
  // quotes, it is a backslash of its own.
  const struct {
    std::string line;
    std::string name;
    std::string printed;
  } cases[] = {
      {"printf %s \\*L >out", "Ann", "Ann"},
      {"printf %s \\*L >out", "$(touch x)", "$(touch x)"},
      {"printf %s \\\\*L >out", "Ann", "\\Ann"},
      {"printf %s \"\\*L\" >out", "Ann", "\\Ann"},
      {"printf %s \"\\*L\" >out", "$(touch x)", "$(touch x)"},
      {"printf %s \"\\*L\" >out", "\"", "\""},
      {"printf %s \"\\*L\" >out", "\\q", "\\q"},
      {"printf %s \"\\*L\" >out", "", "\\"},
      {"printf %s '\\*L' >out", "Ann", "\\Ann"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " with " + c.name);
    EXPECT_EQ(Output(c.line, "Zed " + c.name, kShell), c.printed);
    EXPECT_FALSE(Made("x"));
  }
}

TEST_F(ShellRunTest, NumbersOfTheSessionWorkInArithmeticAndTheCallersNameNever) {
  for (const std::string& shell : Shells()) {
    SCOPED_TRACE(shell);
    EXPECT_EQ(Output("printf %s $((*T+1)) >out", "Ann", shell), "46");
    EXPECT_EQ(Output("printf %s \"$(( (*T - *N) * 2 ))\" >out", "Ann", shell), "84");
    EXPECT_EQ(Output("printf %s $((*L)) >out", "Zed a[$(touch x)]", shell), "(not run)");
    EXPECT_EQ(Output("printf %s \"$(( 1 + *F ))\" >out", "x", shell), "(not run)");
    EXPECT_FALSE(Made("x"));
  }
  // bash reads a variable's text as an expression in many places besides
  // $(( )), and runs what a subscript in it substitutes.
  if (fs::exists("/bin/bash")) {
    for (const std::string line : {
             "[[ *L -eq 1 ]] && printf x >out", "(( x = *L )); printf x >out", "let x=*L; printf x >out",
             "declare -i x=*L; printf x >out", "a=(1 2); printf %s ${a[*L]} >out", "printf %s $[ *L ] >out",
             "test -v *L; printf x >out", "printf %s *L >out",
         }) {
      SCOPED_TRACE(line);
      EXPECT_EQ(Output(line, "Zed a[$(touch x)]", "/bin/bash"), "(not run)");
      EXPECT_EQ(Output(line, "Zed a[`touch x`]", "/bin/bash"), "(not run)");
      EXPECT_FALSE(Made("x"));
    }
  }
}

TEST(PlanProgramCall, TheCallersNameNeverNamesTheProgram) {
  // Without a shell: the line's first word.
  for (const std::string line : {"*F", "*L x", "/usr/bin/*F", "*Fdoor", "  *L"}) {
    EXPECT_TRUE(Plan(line, "rm -rf").refused()) << line;
  }
  EXPECT_FALSE(Plan("door *F", "rm -rf").refused());

  // Through the shell: every word that names a command to run.
  for (const std::string line : {
           "*C /C *F x", "*C /C   *F x", "*C /C /usr/bin/*F x", "*C /C \"*F\" x", "*C /C '*F' x",
           "*C /C pre*F x", "*C /C true; *F x", "*C /C true && *F x", "*C /C true || *F x",
           "*C /C true | *F x", "*C /C true & *F x", "*C /C true\n*F x", "*C /C (*F x)",
           "*C /C { *F x; }", "*C /C if *F x; then :; fi", "*C /C while *F; do :; done",
           "*C /C ! *F x", "*C /C X=1 *F x", "*C /C X=\"a b\" Y=2 *F x", "*C /C >log *F x",
           "*C /C 2>/dev/null *F x", "*C /C echo \"$(*F x)\"", "*C /C echo `*F x`",
           "*C /C echo $( (*F) )", "*C /C exec *F x", "*C /C command *F x", "*C /C eval echo *F",
           "*C /C . *F", "*C /C echo a # x\n*F", "*C /C echo \"$(case a in a) *F;; esac)\"",
           "*C /C echo hi &>/dev/null *F",  // in a POSIX sh "&" ends the command there
           "*C /C coproc *F x", "*C /C command -p *F x", "*C /C exec -a name *F x", "*C /C time -p *F x",
           "*C /C X+=1 *F x", "*C /C a[0]=1 *F x", "*C /C trap 'echo *F' EXIT", "*C /C sh -c 'echo *F'",
           "*C /C bash -lc \"echo *F\"", "*C /C /bin/sh -e -c 'echo *F' name", "*C /C su bbs -c 'echo *F'",
           "*C /C *C -c 'echo *F'", "*C /C env X=1 *F x", "*C /C sudo -u bbs *F x", "*C /C nice -n 5 *F",
           "*C /C timeout 5 *F", "*C /C echo \"${unset:-$(*F)}\"",
       }) {
    EXPECT_TRUE(Plan(line, "touch").refused()) << line;
  }
  for (const std::string line : {
           "*C /C echo *F", "*C /C echo '; *F'", "*C /C echo \"| *F\"", "*C /C X=*F; echo \"$X\"",
           "*C /C X=*F door", "*C /C echo >*F.log", "*C /C echo *F # ; *F", "*C /C echo $(echo *F)",
           "*C /C case *F in *) echo;; esac", "*C /C for n in *F; do echo \"$n\"; done",
           "*C /C echo *F*F 2>&1 *F", "*C /C *C -c 'echo \"$1\"' sh *F",
           "*C /C sh ./announce.sh *F", "*C /C bash -e ./announce.sh *F", "*C /C X+=*F; echo \"$X\"",
           "*C /C echo \"${unset:-*F}\"",
       }) {
    EXPECT_FALSE(Plan(line, "touch").refused()) << line;
  }
}

}  // namespace
}  // namespace portix
