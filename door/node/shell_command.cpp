#include "door/node/shell_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace portix {

namespace {

// Where the shell stands in the text. Plain contexts read commands: the top
// level, $( ) and ` `; the others only quote or comment.
enum class Context { kTop, kSubstitution, kBackquote, kSingle, kDouble, kDollarSingle, kArithmetic, kComment };

bool IsPlain(Context context) {
  return context == Context::kTop || context == Context::kSubstitution || context == Context::kBackquote;
}

// The reserved words after which a command name follows.
bool IsReservedBeforeCommand(std::string_view word) {
  constexpr std::array<std::string_view, 10> kWords = {"!",  "{",     "if",    "then", "else",
                                                       "elif", "do", "while", "until", "time"};
  return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Builtins that run their next word as a command.
bool RunsNextWordAsCommand(std::string_view word) {
  return word == "exec" || word == "command" || word == "builtin";
}

// Builtins that run all their words as shell text.
bool RunsWordsAsCode(std::string_view word) { return word == "eval" || word == "." || word == "source"; }

// NAME=... : a variable assignment before the command name.
bool IsAssignment(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  if (word[0] >= '0' && word[0] <= '9') return false;
  return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(equals), [](char ch) {
    return ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
  });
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
  // The command being read (plain contexts).
  bool expectCommand = true;    // the next word names a command
  bool wordsAreCode = false;    // every further word is run (after eval, ., source)
  bool redirectTarget = false;  // the next word names a redirection's file
  // The word being read (plain contexts).
  bool inWord = false;
  bool wordPlain = true;    // unquoted literal characters only, so far
  std::string wordText{};   // its unquoted literal characters before the first other part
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
  // The expansion that the "$" at the start of text opens: $(( , $( or,
  // outside double quotes, $'. None for any other "$".
  std::optional<Opening> ExpansionAt(std::string_view text) {
    if (text.substr(0, 3) == "$((") return Opening{Context::kArithmetic, 3};
    if (text.substr(0, 2) == "$(") return Opening{Context::kSubstitution, 2};
    if (text.substr(0, 2) == "$'" && IsPlain(top().context)) return Opening{Context::kDollarSingle, 2};
    return std::nullopt;
  }
  std::size_t Enter(const Opening& opening, std::string_view text) {
    Push(opening.context);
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
      plain.wordRecord = plain.wordRecord || piece.recordText;
    }
    const bool escaped = escape_;
    escape_ = false;
    switch (context) {
      case Context::kTop:
      case Context::kSubstitution:
      case Context::kBackquote:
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
  }
  static void ResetWord(Level& level) {
    level.inWord = false;
    level.wordPlain = true;
    level.wordText.clear();
    level.wordRecord = false;
  }

  // The word ends: note what it does to the command being read.
  void EndWord(Level& level) {
    if (!level.inWord) return;
    if (level.redirectTarget) {
      level.redirectTarget = false;
    } else if (level.wordsAreCode) {
      NamesCommand(level);
    } else if (level.expectCommand && !IsAssignment(level.wordText) &&
               !(level.wordPlain && IsReservedBeforeCommand(level.wordText))) {
      NamesCommand(level);
      level.expectCommand = level.wordPlain && RunsNextWordAsCommand(level.wordText);
      level.wordsAreCode = level.wordPlain && RunsWordsAsCode(level.wordText);
      if (level.wordPlain && level.wordText == "case") ++level.openCases;
      if (level.wordPlain && level.wordText == "esac" && level.openCases > 0) --level.openCases;
    }
    ResetWord(level);
  }
  void NamesCommand(const Level& level) {
    if (level.wordRecord) result_.recordNamesCommand = true;
  }
  // ; & | ( ) or a newline: a command may follow.
  void Separator(Level& level) {
    EndWord(level);
    level.expectCommand = true;
    level.wordsAreCode = false;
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
