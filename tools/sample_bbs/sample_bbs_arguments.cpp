#include "tools/sample_bbs/sample_bbs_arguments.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace sample_bbs {

namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  unsigned long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > std::numeric_limits<Number>::max()) {
    return std::nullopt;
  }
  return static_cast<Number>(value);
}

}  // namespace

SampleBbsArguments ParseSampleBbsArguments(std::span<const std::string_view> args) {
  SampleBbsArguments parsed;
  bool haveDirectory = false;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    std::string_view arg = args[i];
    if (!arg.starts_with("-") || arg == "-") {
      if (haveDirectory) {
        parsed.error = "more than one directory given: " + std::string(arg);
      } else {
        parsed.options.directory = std::string(arg);
        haveDirectory = true;
      }
      continue;
    }

    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      inlineValue = arg.substr(equals + 1);
    }
    // The value of an option that takes one; sets the error when it is missing.
    auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      parsed.error = std::string(name) + " needs a value";
      return std::nullopt;
    };
    auto number = [&]<typename Number>(Number& target) {
      std::optional<std::string_view> text = value();
      if (!text) return;
      if (std::optional<Number> n = ParseNumber<Number>(*text)) {
        target = *n;
      } else {
        parsed.error = std::string(name) + ": not a number from 0 to " +
                       std::to_string(std::numeric_limits<Number>::max()) + ": " + std::string(*text);
      }
    };
    auto flag = [&](bool& target, bool setting) {
      if (inlineValue) {
        parsed.error = std::string(name) + " takes no value";
      } else {
        target = setting;
      }
    };

    SampleBbsOptions& o = parsed.options;
    if (name == "--help" || name == "-h") {
      parsed.help = true;
    } else if (name == "--baud") {
      number(o.baudRate);
    } else if (name == "--security") {
      number(o.security);
    } else if (name == "--language") {
      number(o.language);
    } else if (name == "--time") {
      number(o.timeLimit);
    } else if (name == "--name" || name == "--bbs-name") {
      if (std::optional<std::string_view> text = value()) {
        (name == "--name" ? o.callerName : o.bbsName) = std::string(*text);
      }
    } else if (name == "--ansi" || name == "--no-ansi") {
      flag(o.ansi, name == "--ansi");
    } else if (name == "--avatar" || name == "--no-avatar") {
      flag(o.avatar, name == "--avatar");
    } else if (name == "--multi-line") {
      flag(o.multiLine, true);
    } else if (name == "--nodes") {
      number(o.nodes);
      if (parsed.error.empty() && o.nodes == 0) parsed.error = "--nodes: at least 1";
    } else {
      parsed.error = "unknown option " + std::string(arg);
    }
  }
  if (parsed.error.empty() && !parsed.help && !haveDirectory) parsed.error = "no directory given";
  return parsed;
}

std::string SampleBbsUsage(std::string_view program) {
  return "usage: " + std::string(program) +
         " DIR [options]\n"
         "Writes a small RemoteAccess 2.x system into DIR: the system directory DIR/ra,\n"
         "the door's directory DIR/door and the file areas' directories DIR/files/N.\n"
         "DIR's absolute path may have at most 30 characters.\n"
         "\n"
         "  --baud N         connect speed, 0 for a local session (default 0)\n"
         "  --name NAME      the caller's name (default \"Ann Fletcher\")\n"
         "  --security N     the caller's security level (default 50)\n"
         "  --ansi, --no-ansi, --avatar, --no-avatar\n"
         "                   the caller's terminal (default ANSI, no AVATAR)\n"
         "  --language N     the caller's language number (default 1)\n"
         "  --time N         minutes the caller has left (default 60)\n"
         "  --multi-line     a multi-line system: the drop files go into DIR/node1\n"
         "  --nodes N        a multi-line system of N nodes, DIR/node1 to DIR/nodeN,\n"
         "                   each with a caller of its own (default 1)\n"
         "  --bbs-name NAME  the system's name (default \"The Harbour Light BBS\")\n";
}

}  // namespace sample_bbs
