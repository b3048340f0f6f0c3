#pragma once
// Test support for the session's file handling: a temporary BBS directory and
// a fresh session pointing at it, with std::cout captured.

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "door/session/door_session.h"

namespace portix::testing {

class TempBbsDir {
 public:
  TempBbsDir();
  ~TempBbsDir();
  const std::filesystem::path& path() const { return path_; }
  // The directory as the kit names directories: with a trailing separator.
  std::string dir(const std::string& sub = "") const;
  void Write(const std::string& name, const std::string& bytes) const;
  template <typename Record>
  void WriteRecord(const std::string& name, const Record& record) const {
    Write(name, std::string(reinterpret_cast<const char*>(record.Bytes().data()), Record::kSize));
  }
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Captures what is written to std::cout while it lives.
class CaptureOutput {
 public:
  CaptureOutput() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CaptureOutput() { std::cout.rdbuf(previous_); }
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};

}  // namespace portix::testing
