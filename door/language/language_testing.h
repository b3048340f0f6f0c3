#pragma once
// Test support for the language texts: a temporary BBS with a start and a
// system directory, the session and language state reset around each test,
// and std::cout captured through a stream buffer of the test's own.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "door/language/language_file.h"
#include "door/language/language_state.h"
#include "door/session/door_session.h"
#include "door/text/date_time.h"

namespace portix::testing {

class LanguageBbs {
 public:
  LanguageBbs() {
    std::random_device random;
    for (;;) {
      root_ = std::filesystem::temp_directory_path() / ("lang-" + std::to_string(random() % 1000000));
      if (std::filesystem::create_directory(root_)) break;
    }
    std::filesystem::create_directory(root_ / "node");
    std::filesystem::create_directory(root_ / "ra");
    ResetSession();
    ResetLanguage();
    DoorSession& s = Session();
    s.startDir = Dir("node");
    s.systemDir = Dir("ra");
    s.raConfig.setLogFileName(Path("ra/RA.LOG"));
  }
  ~LanguageBbs() {
    CloseLanguage();
    ResetLanguage();
    ResetSession();
    SetMonthNameSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A file below the temporary root, as a host path.
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  // A directory below the root, as the kit names directories.
  std::string Dir(const std::string& name) const { return Path(name) + "/"; }

  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path root_;
};

// Collects what is written to std::cout while it lives.
class CaptureOutput {
 public:
  CaptureOutput() : previous_(std::cout.rdbuf(&buffer_)) {}
  ~CaptureOutput() { std::cout.rdbuf(previous_); }
  CaptureOutput(const CaptureOutput&) = delete;
  CaptureOutput& operator=(const CaptureOutput&) = delete;
  const std::string& text() const { return buffer_.text; }

 private:
  struct Buffer : std::streambuf {
    std::string text;
    int_type overflow(int_type ch) override {
      if (!traits_type::eq_int_type(ch, traits_type::eof())) text += traits_type::to_char_type(ch);
      return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      text.append(s, static_cast<std::size_t>(n));
      return n;
    }
  };
  Buffer buffer_;
  std::streambuf* previous_;
};

}  // namespace portix::testing
