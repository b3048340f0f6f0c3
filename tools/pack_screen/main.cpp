// pack_screen: packs a screen drawing into a C++ byte array of a fixed length.
//
//   pack_screen --name credits::TitleImage --length 618 [--include credits/images.h]
//               DRAWING OUTPUT.cpp
//
// Fails (exit code 1, nothing written) when the drawing is not valid or does
// not pack to exactly the given length. With --include, the generated file
// includes that header first, so the compiler checks the array against its
// declaration there.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack_screen/screen_drawing.h"
#include "tools/pack_screen/screen_packer.h"

namespace {

struct Arguments {
  std::string name;
  long length = -1;
  std::string include;
  std::string drawing;
  std::string output;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (word == "--name" && hasValue) {
      arguments.name = argv[++i];
    } else if (word == "--length" && hasValue) {
      const std::string_view value = argv[++i];
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), arguments.length);
      if (error != std::errc() || end != value.data() + value.size()) return false;
    } else if (word == "--include" && hasValue) {
      arguments.include = argv[++i];
    } else if (word.starts_with("--")) {
      return false;
    } else {
      positional.emplace_back(word);
    }
  }
  if (positional.size() != 2 || arguments.name.empty() || arguments.length < 0) return false;
  arguments.drawing = positional[0];
  arguments.output = positional[1];
  return true;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ArraySource(const Arguments& arguments, const std::vector<std::uint8_t>& bytes) {
  const std::size_t split = arguments.name.rfind("::");
  const std::string space = split == std::string::npos ? "" : arguments.name.substr(0, split);
  const std::string name = split == std::string::npos ? arguments.name : arguments.name.substr(split + 2);

  std::ostringstream out;
  out << "// Packed from " << BaseName(arguments.drawing) << " by pack_screen; edit the drawing, not this file.\n\n";
  if (!arguments.include.empty()) out << "#include \"" << arguments.include << "\"\n\n";
  out << "#include <array>\n#include <cstdint>\n\n";
  if (!space.empty()) out << "namespace " << space << " {\n\n";
  const std::string type = "std::array<std::uint8_t, " + std::to_string(bytes.size()) + ">";
  out << "extern const " << type << " " << name << ";\n";
  out << "const " << type << " " << name << " = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ");
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    out << hex;
  }
  out << "\n};\n";
  if (!space.empty()) out << "\n}  // namespace " << space << "\n";
  return out.str();
}

int Fail(const std::string& message) {
  std::cerr << "pack_screen: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    return Fail("usage: pack_screen --name NAME --length BYTES [--include HEADER] DRAWING OUTPUT");
  }

  std::ifstream in(arguments.drawing, std::ios::binary);
  if (!in) return Fail("cannot read " + arguments.drawing);
  std::ostringstream text;
  text << in.rdbuf();

  const pack_screen::DrawingResult parsed = pack_screen::ParseDrawing(text.str());
  if (!parsed.ok()) return Fail(arguments.drawing + ": " + parsed.error);
  const std::vector<std::uint8_t> bytes = pack_screen::PackScreen(parsed.drawing);
  if (static_cast<long>(bytes.size()) != arguments.length) {
    return Fail(arguments.drawing + " packs to " + std::to_string(bytes.size()) + " bytes, " +
                std::to_string(arguments.length) + " wanted");
  }

  std::ofstream out(arguments.output, std::ios::binary | std::ios::trunc);
  out << ArraySource(arguments, bytes);
  out.close();
  if (!out) {
    std::remove(arguments.output.c_str());
    return Fail("cannot write " + arguments.output);
  }
  return 0;
}
