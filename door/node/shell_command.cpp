#include "door/node/shell_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace portix {

namespace {

// Where the shell stands in the text. Plain contexts read commands: the top
// level, $( ) and ` `; the others only quote or comment. kBrace is the word
// of a ${...} expansion, where quotes open again even inside "...".
enum class Context {
  kTop, kSubstitution, kBackquote, kSingle, kDouble, kDollarSingle, kArithmetic, kBrace, kComment
};

bool IsPlain(Context context) {
  return context == Context::kTop || context == Context::kSubstitution || context == Context::kBackquote;
}

template <std::size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The reserved words after which a command name follows.
bool IsReservedBeforeCommand(std::string_view word) {
  return OneOf<11>(word, {"!", "{", "if", "then", "else", "elif", "do", "while", "until", "time", "coproc"});
}

// Builtins that run their next word (after their options) as a command.
bool RunsNextWordAsCommand(std::string_view word) { return OneOf<3>(word, {"exec", "command", "builtin"}); }

// Builtins that run all their words as shell text.
bool RunsWordsAsCode(std::string_view word) { return OneOf<4>(word, {"eval", ".", "source", "trap"}); }

// Programs that run a command made of their arguments: any of their words
// may name it, past options whose arguments cannot be told apart from it.
bool RunsArgumentsAsCommand(std::string_view program) {
  return OneOf<20>(program, {"env", "nice", "nohup", "setsid", "sudo", "doas", "timeout", "stdbuf", "xargs",
                             "chroot", "ionice", "taskset", "flock", "watch", "ssh", "time", "strace", "chrt",
                             "unshare", "nsenter"});
}

// Programs that run the word after their -c option as shell text.
bool TakesShellText(std::string_view program) {
  return OneOf<11>(program, {"sh", "bash", "dash", "ksh", "mksh", "zsh", "ash", "yash", "posh", "su", "runuser"});
}

// An option word that gives a shell its text: -c, or -c among other letters
// (-ec), or su's --command.
bool IsShellTextOption(std::string_view word) {
  if (word.starts_with("--")) return word == "--command" || word.starts_with("--command=");
  return word.size() >= 2 && word[0] == '-' && word.find('c') != std::string_view::npos;
}

// The program a command word names, without its directory.
std::string_view ProgramName(std::string_view word) {
  const std::size_t slash = word.rfind('/');
  return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

// NAME=..., NAME+=... or NAME[...]=...: a variable assignment before the
// command name.
bool IsAssignment(std::string_view word) {
  const auto nameEnd = std::find_if(word.begin(), word.end(), [](char ch) {
    return !(ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'));
  });
  if (nameEnd == word.begin() || (word[0] >= '0' && word[0] <= '9')) return false;
  std::string_view rest = word.substr(static_cast<std::size_t>(nameEnd - word.begin()));
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    rest.remove_prefix(close + 1);
  }
  if (rest.starts_with('+')) rest.remove_prefix(1);
  return rest.starts_with('=');
}

// A value bash would run were it read as an arithmetic expression: bash does
// so in many places besides $(( )) ([[ -eq ]], let, (( )), declare -i, array
// subscripts), and runs the command substitutions of a subscript in it.
bool CanRunAsArithmetic(std::string_view value) {
  return value.find('[') != std::string_view::npos &&
         (value.find('$') != std::string_view::npos || value.find('`') != std::string_view::npos);
}

bool IsDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Characters a backslash escapes inside double quotes.
bool EscapedInDoubleQuotes(char ch) { return ch == '$' || ch == '`' || ch == '"' || ch == '\\' || ch == '\n'; }

struct Level {
  Context context;
  int depth = 0;      // parentheses open in it
  int openCases = 0;  // case commands without their esac, whose patterns end in ")"
  int braces = 0;              // ${ open in it (kBrace)
  bool insideDouble = false;   // kBrace inside "...", where single quotes are plain characters
  // The command being read (plain contexts).
  bool expectCommand = true;    // the next word names a command
  bool optionsFirst = false;    // ... after options (exec -a NAME, command -p, time -p)
  bool skipWord = false;        // the next word is an option's argument (exec -a NAME)
  bool wordsAreCode = false;    // every further word may be run (eval, trap, env, sudo ...)
  bool shellText = false;       // the command is a shell that may take -c TEXT
  bool shellTextNext = false;   // ... and the next word after its options is that text
  bool redirectTarget = false;  // the next word names a redirection's file
  // The word being read (plain contexts).
  bool inWord = false;
  bool wordPlain = true;    // unquoted literal characters only, so far
  std::string wordText{};   // its unquoted literal characters before the first other part
  std::string wordValue{};  // its unquoted literal characters and marker values
  bool wordRecord = false;  // holds a value of the caller's record
};

class ShellReader {
 public:
  ShellCommand Read(const std::vector<CommandPiece>& pieces) {
    levels_.push_back({Context::kTop});
    for (const CommandPiece& piece : pieces) {
      if (piece.marker) {
        Marker(piece);
        continue;
      }
      const std::string_view text = piece.text;
      for (std::size_t i = 0; i < text.size();) i += Char(text.substr(i));
    }
    if (escape_) result_.text += '\\';
    for (Level& level : levels_) {
      if (IsPlain(level.context)) EndWord(level);
    }
    return std::move(result_);
  }

 private:
  Level& top() { return levels_.back(); }
  Level& NearestPlain() {
    auto plain = std::find_if(levels_.rbegin(), levels_.rend(), [](const Level& l) { return IsPlain(l.context); });
    return *plain;  // the top level is plain
  }
  void Push(Context context) { levels_.push_back({context}); }
  void Pop() {
    if (IsPlain(top().context)) EndWord(top());
    levels_.pop_back();
  }

  // Reads the character at the start of text (with what follows it in the
  // same piece) and returns how many characters it took.
  std::size_t Char(std::string_view text) {
    if (escape_) return Escaped(text[0]);
    switch (top().context) {
      case Context::kTop:
      case Context::kSubstitution:
      case Context::kBackquote: return PlainChar(text);
      case Context::kSingle: return SingleChar(text);
      case Context::kDollarSingle: return DollarSingleChar(text);
      case Context::kDouble:
      case Context::kArithmetic: return DoubleChar(text);
      case Context::kBrace: return BraceChar(text);
      case Context::kComment: return CommentChar(text);
    }
    return 1;
  }

  // The character after a backslash.
  std::size_t Escaped(char ch) {
    escape_ = false;
    Emit(std::string("\\") + ch);
    // Unquoted, it is a quoted part of the word; a backslash and a newline
    // only join two lines.
    if (IsPlain(top().context) && ch != '\n') Quoted(top());
    return 1;
  }

  std::size_t PlainChar(std::string_view text) {
    Level& level = top();
    const char ch = text[0];
    switch (ch) {
      case '\\': escape_ = true; return 1;  // written with what it escapes
      case '\'': Quoted(level); Push(Context::kSingle); break;
      case '"': Quoted(level); Push(Context::kDouble); break;
      case '`':
        if (level.context == Context::kBackquote) {
          Pop();
        } else {
          Quoted(level);
          Push(Context::kBackquote);
        }
        break;
      case '$':
        if (const std::optional<Opening> opening = ExpansionAt(text)) {
          Quoted(level);
          return Enter(*opening, text);
        }
        Literal(level, ch);
        break;
      case '(':
        Separator(level);
        ++level.depth;
        break;
      case ')':
        EndWord(level);  // first: an "esac" right before it ends its case
        if (level.context == Context::kSubstitution && level.depth == 0 && level.openCases == 0) {
          Pop();
        } else {
          Separator(level);
          if (level.depth > 0) --level.depth;
        }
        break;
      case ';': case '&': case '|': case '\n': Separator(level); break;
      case '<': case '>': return Redirection(level, text);
      case ' ': case '\t': EndWord(level); break;
      case '#':
        if (level.inWord) {
          Literal(level, ch);
        } else {
          Push(Context::kComment);
        }
        break;
      default: Literal(level, ch); break;
    }
    Emit(text.substr(0, 1));
    return 1;
  }

  std::size_t SingleChar(std::string_view text) {
    if (text[0] == '\'') Pop();
    Emit(text.substr(0, 1));
    return 1;
  }

  std::size_t DollarSingleChar(std::string_view text) {
    const char ch = text[0];
    if (ch == '\\') {
      escape_ = true;
      return 1;
    }
    if (ch == '\'') Pop();
    Emit(text.substr(0, 1));
    return 1;
  }

  // Inside "..." and $(( )), which the shell reads as if double-quoted.
  std::size_t DoubleChar(std::string_view text) {
    Level& level = top();
    const char ch = text[0];
    switch (ch) {
      case '\\': escape_ = true; return 1;
      case '`': Push(Context::kBackquote); break;
      case '$':
        if (const std::optional<Opening> opening = ExpansionAt(text)) return Enter(*opening, text);
        break;
      case '"':
        if (level.context == Context::kDouble) Pop();
        break;
      case '(':
        if (level.context == Context::kArithmetic) ++level.depth;
        break;
      case ')':
        if (level.context != Context::kArithmetic) break;
        if (level.depth > 0) {
          --level.depth;
        } else if (text.size() > 1 && text[1] == ')') {
          Pop();
          Emit("))");
          return 2;
        }
        break;
      default: break;
    }
    Emit(text.substr(0, 1));
    return 1;
  }

  // Inside ${...}: quotes and expansions open as in a plain context, and the
  // "}" that matches ends it.
  std::size_t BraceChar(std::string_view text) {
    Level& level = top();
    const char ch = text[0];
    switch (ch) {
      case '\\': escape_ = true; return 1;
      case '\'':
        if (!level.insideDouble) Push(Context::kSingle);
        break;
      case '"': Push(Context::kDouble); break;
      case '`': Push(Context::kBackquote); break;
      case '$':
        if (const std::optional<Opening> opening = ExpansionAt(text)) return Enter(*opening, text);
        break;
      case '{': ++level.braces; break;
      case '}':
        if (level.braces == 0) {
          Emit("}");
          Pop();
          return 1;
        }
        --level.braces;
        break;
      default: break;
    }
    Emit(text.substr(0, 1));
    return 1;
  }

  std::size_t CommentChar(std::string_view text) {
    Emit(text.substr(0, 1));
    if (text[0] == '\n') {
      Pop();
      Separator(top());
    }
    return 1;
  }

  struct Opening {
    Context context;
    std::size_t length;
  };
  // The expansion that the "$" at the start of text opens: $(( , $( , ${ or,
  // outside double quotes, $'. None for any other "$".
  std::optional<Opening> ExpansionAt(std::string_view text) {
    if (text.substr(0, 3) == "$((") return Opening{Context::kArithmetic, 3};
    if (text.substr(0, 2) == "$(") return Opening{Context::kSubstitution, 2};
    if (text.substr(0, 2) == "${") return Opening{Context::kBrace, 2};
    if (text.substr(0, 2) == "$'" && IsPlain(top().context)) return Opening{Context::kDollarSingle, 2};
    return std::nullopt;
  }
  std::size_t Enter(const Opening& opening, std::string_view text) {
    const bool insideDouble =
        top().context == Context::kDouble || (top().context == Context::kBrace && top().insideDouble);
    Push(opening.context);
    top().insideDouble = insideDouble;
    Emit(text.substr(0, opening.length));
    return opening.length;
  }

  // < or > and the rest of its operator (>> >& >| <& <> <<); the next word
  // names a file, not the command.
  std::size_t Redirection(Level& level, std::string_view text) {
    if (level.inWord && level.wordPlain && IsDigits(level.wordText)) {
      ResetWord(level);  // the descriptor redirected: 2>file
    } else {
      EndWord(level);
    }
    level.redirectTarget = true;
    std::size_t length = 1;
    if (text.size() > 1 && std::string_view("<>&|").find(text[1]) != std::string_view::npos) length = 2;
    Emit(text.substr(0, length));
    return length;
  }

  void Marker(const CommandPiece& piece) {
    result_.values.push_back(piece.text);
    const std::string reference = "${" + std::to_string(result_.values.size()) + "}";
    const Context context = top().context;
    if (context != Context::kComment) {
      Level& plain = NearestPlain();
      Quoted(plain);
      plain.wordValue += piece.text;
      plain.wordRecord = plain.wordRecord || piece.recordText;
    }
    if (piece.recordText && CanRunAsArithmetic(piece.text)) result_.recordInArithmetic = true;
    const bool escaped = escape_;
    escape_ = false;
    switch (context) {
      case Context::kTop:
      case Context::kSubstitution:
      case Context::kBackquote:
      case Context::kBrace:
      case Context::kComment: Emit("\"" + reference + "\""); break;
      case Context::kSingle: Emit("'\"" + reference + "\"'"); break;
      case Context::kDollarSingle: Emit("'\"" + reference + "\"$'"); break;
      case Context::kArithmetic:
        if (piece.recordText) result_.recordInArithmetic = true;
        [[fallthrough]];
      case Context::kDouble:
        if (escaped && (piece.text.empty() || !EscapedInDoubleQuotes(piece.text[0]))) Emit("\\\\");
        Emit(reference);
        break;
    }
  }

  // A part of the current word that is not unquoted literal text.
  static void Quoted(Level& level) {
    level.inWord = true;
    level.wordPlain = false;
  }
  static void Literal(Level& level, char ch) {
    level.inWord = true;
    if (level.wordPlain) level.wordText += ch;
    level.wordValue += ch;
  }
  static void ResetWord(Level& level) {
    level.inWord = false;
    level.wordPlain = true;
    level.wordText.clear();
    level.wordValue.clear();
    level.wordRecord = false;
  }

  // The word ends: note what it does to the command being read.
  void EndWord(Level& level) {
    if (!level.inWord) return;
    const bool option = level.wordPlain && level.wordText.starts_with('-');
    if (level.redirectTarget) {
      level.redirectTarget = false;
    } else if (level.skipWord) {
      level.skipWord = false;
    } else if (level.wordsAreCode) {
      NamesCommand(level);
    } else if (level.expectCommand) {
      if (level.wordPlain && IsReservedBeforeCommand(level.wordText)) {
        level.optionsFirst = level.wordText == "time";
      } else if (IsAssignment(level.wordText)) {
      } else if (level.optionsFirst && option) {
        level.skipWord = level.wordText == "-a";  // exec -a NAME
      } else {
        Command(level);
      }
    } else if (level.shellText) {
      if (level.shellTextNext && !option) {
        NamesCommand(level);  // the shell's text
        level.shellText = level.shellTextNext = false;
      } else if (option && IsShellTextOption(level.wordText)) {
        level.shellTextNext = true;
        if (level.wordText.starts_with("--command=")) NamesCommand(level);
      }
    }
    ResetWord(level);
  }
  // The word that names the command.
  void Command(Level& level) {
    NamesCommand(level);
    const std::string_view program = ProgramName(level.wordValue);
    level.expectCommand = level.optionsFirst = level.wordPlain && RunsNextWordAsCommand(level.wordText);
    level.wordsAreCode = (level.wordPlain && RunsWordsAsCode(level.wordText)) || RunsArgumentsAsCommand(program);
    level.shellText = TakesShellText(program);
    if (level.wordPlain && level.wordText == "case") ++level.openCases;
    if (level.wordPlain && level.wordText == "esac" && level.openCases > 0) --level.openCases;
  }
  void NamesCommand(const Level& level) {
    if (level.wordRecord) result_.recordNamesCommand = true;
  }
  // ; & | ( ) or a newline: a command may follow.
  void Separator(Level& level) {
    EndWord(level);
    level.expectCommand = true;
    level.optionsFirst = level.skipWord = false;
    level.wordsAreCode = false;
    level.shellText = level.shellTextNext = false;
    level.redirectTarget = false;
  }

  void Emit(std::string_view text) { result_.text += text; }

  std::vector<Level> levels_{};
  bool escape_ = false;  // a backslash waits for the character it escapes
  ShellCommand result_{};
};

}  // namespace

ShellCommand PlanShellCommand(const std::vector<CommandPiece>& pieces) { return ShellReader().Read(pieces); }

}  // namespace portix
