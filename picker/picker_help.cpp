#include "picker/picker_help.h"

#include <iostream>
#include <string_view>

#include "door/input/key_input.h"
#include "door/output/terminal_ops.h"
#include "picker/background.h"

namespace zonepick {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRule = "`a1:`d196,80:";

// The keys, with the code page 437 arrows and the Enter sign.
constexpr std::string_view kKeyLines[] = {
    "`c:`a8:<`a15:\x1F`a8:>   `a11:- `a3:Move a Seta para baixo     ",
    "`c:`a8:<`a15:\x1E`a8:>   `a11:- `a3:Move a seta para cima      ",
    "`c:`a8:<`a15:\x10`a8:>   `a11:- `a3:Pr\xA2xima p\xA0gina             ",
    "`c:`a8:<`a15:\x11`a8:>   `a11:- `a3:P\xA0gina anterior            ",
    "`c:`a8:<`a15:ESC`a8:> `a11:- `a3:Voltar para o BBS !        ",
    "`c:`a8:<`a15:\x11\xC4\xD9`a8:> `a11:- `a3:Escolhe \xB5rea/Grupo         ",
};

// One write per piece: a centred line must start its own write.
void Write(std::string_view text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

void WriteLine(std::string_view text) {
  std::string line(text);
  line += kLineEnd;
  Write(line);
}

}  // namespace

void ShowPickerHelp() {
  portix::SetColours(7, 0);
  portix::ClearScreen();
  Write(kRule);
  WriteLine("`c:`a11:HELP");
  Write(kRule);
  Write(kLineEnd);
  for (std::string_view line : kKeyLines) WriteLine(line);
  Write(kLineEnd);
  Write(kRule);
  Write("`c:`a7:Press <`a15:ANY`a7:> key to continue:");
  if (portix::GetKey() == 0) portix::GetKey();
  ShowBackground();
}

}  // namespace zonepick
