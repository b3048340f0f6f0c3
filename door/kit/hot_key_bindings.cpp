#include "door/kit/hot_key_bindings.h"

#include "door/input/sysop_dialogs.h"
#include "door/input/sysop_hot_keys.h"
#include "door/input/sysop_programs.h"
#include "platform/local_key_decoder.h"

namespace portix {

namespace {

struct Binding {
  std::uint8_t scanCode;
  HotKeyHandler handler;
};

constexpr Binding kBindings[] = {
    {16, QuitToBbs},       {24, PagingOptions},   {31, ChangeSecurity},         {34, LineNoise},
    {35, HangUp},          {36, DosShell},        {38, LockOutCaller},          {49, ToggleSysopNext},
    {platform::scan::kUp, AddMinute},             {platform::scan::kDown, RemoveMinute},
};

}  // namespace

void BindDefaultHotKeys(std::array<HotKeyHandler, kHotKeyCount>& table) {
  table.fill(nullptr);
  for (const Binding& binding : kBindings) table[binding.scanCode] = binding.handler;
  for (int n = 1; n <= 10; ++n) table[platform::scan::kAltF1 + n - 1] = FunctionKeyHandler(n);
}

}  // namespace portix
