#include "door/output/plain_console.h"

#include <array>
#include <iostream>
#include <streambuf>

#include "platform/local_console.h"
#include "platform/local_terminal.h"

namespace portix {

namespace {

class PlainConsoleBuffer : public std::streambuf {
 public:
  PlainConsoleBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int_type overflow(int_type ch) override {
    Drain();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) platform::LocalWrite(static_cast<std::uint8_t>(ch));
    return traits_type::not_eof(ch);
  }
  int sync() override {
    Drain();
    platform::RefreshLocalScreen();
    return 0;
  }

 private:
  void Drain() {
    for (char* p = pbase(); p < pptr(); ++p) platform::LocalWrite(static_cast<std::uint8_t>(*p));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  std::array<char, 128> buffer_{};
};

PlainConsoleBuffer plainConsole;
std::streambuf* previousBuffer = nullptr;

}  // namespace

void InstallPlainConsole() {
  if (previousBuffer == nullptr) previousBuffer = std::cout.rdbuf(&plainConsole);
}

void RestorePlainConsole() {
  if (previousBuffer != nullptr) {
    std::cout.flush();
    std::cout.rdbuf(previousBuffer);
    previousBuffer = nullptr;
  }
}

}  // namespace portix
