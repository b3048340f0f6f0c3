#include "door/kit/hot_key_bindings.h"

#include <gtest/gtest.h>

#include "door/input/sysop_dialogs.h"
#include "door/input/sysop_hot_keys.h"
#include "door/input/sysop_programs.h"

namespace portix {
namespace {

TEST(BindDefaultHotKeys, TheSysopsKeysByScanCodeAndNothingElse) {
  std::array<HotKeyHandler, kHotKeyCount> table{};
  table[46] = QuitToBbs;  // left over: the table is emptied first
  BindDefaultHotKeys(table);
  const struct {
    int scanCode;
    HotKeyHandler handler;
  } bound[] = {
      {16, QuitToBbs},      {24, PagingOptions}, {31, ChangeSecurity},  {34, LineNoise},
      {35, HangUp},         {36, DosShell},      {38, LockOutCaller},   {49, ToggleSysopNext},
      {72, AddMinute},      {80, RemoveMinute},
  };
  int expected = 0;
  for (const auto& b : bound) {
    EXPECT_EQ(table[b.scanCode], b.handler) << b.scanCode;
    ++expected;
  }
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(table[103 + n], FunctionKeyHandler(n)) << n;
    EXPECT_NE(FunctionKeyHandler(n), nullptr);
    ++expected;
  }
  int set = 0;
  for (HotKeyHandler handler : table) set += handler != nullptr ? 1 : 0;
  EXPECT_EQ(set, expected);
  EXPECT_EQ(table[46], nullptr);  // Alt+C
  EXPECT_EQ(table[18], nullptr);  // Alt+E
}

}  // namespace
}  // namespace portix
