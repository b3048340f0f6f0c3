#include "door/text/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"

namespace portix {
namespace {

class DateTimeTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetCurrentClock(&clock); }
  void TearDown() override {
    platform::SetCurrentClock(nullptr);
    SetMonthNameSource(nullptr);
    SetCallerDateFormatSource(nullptr);
  }
  void At(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour = 0,
          std::uint8_t minute = 0, std::uint8_t second = 0, std::uint8_t hundredths = 0) {
    clock.Set(platform::DosDateTime{year, month, day, 0, hour, minute, second, hundredths});
  }

  platform::FakeClock clock;
};

TEST_F(DateTimeTest, DateTextIsMonthDayYearWithLeadingZeros) {
  const struct {
    std::uint16_t year;
    std::uint8_t month, day;
    const char* text;
  } cases[] = {
      {2001, 1, 5, "01-05-01"},
      {1999, 12, 31, "12-31-99"},
      {2000, 2, 29, "02-29-00"},
      {2026, 10, 9, "10-09-26"},
  };
  for (const auto& c : cases) {
    At(c.year, c.month, c.day);
    EXPECT_EQ(DateText(), c.text);
  }
}

TEST_F(DateTimeTest, TimeTextFlagsAreIndependent) {
  At(2001, 1, 5, 9, 5, 7, 3);
  EXPECT_EQ(TimeText(false, false), "09:05");
  EXPECT_EQ(TimeText(true, false), "09:05:07");
  EXPECT_EQ(TimeText(false, true), "09:05.03");
  EXPECT_EQ(TimeText(true, true), "09:05:07.03");
  At(2001, 1, 5, 23, 59, 59, 99);
  EXPECT_EQ(TimeText(true, true), "23:59:59.99");
}

TEST_F(DateTimeTest, FormatDateRearrangesThePieces) {
  const struct {
    const char* date;
    int format;
    const char* result;
  } cases[] = {
      {"01-05-01", 1, "05-01-01 "},
      {"01-05-01", 2, "01-05-01 "},
      {"01-05-01", 3, "01-01-05 "},
      {"01-05-01", 4, "05-Jan-01"},
      {"12-25-99", 4, "25-Dec-99"},
      {"02-31-99", 2, "02-31-99 "},  // no calendar check
      {"01-05-01", 9, "05-Jan-01"},  // unknown formats mean 4
      {"01-05-01 and more", 2, "01-05-01 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDate(c.date, static_cast<std::uint8_t>(c.format)), c.result) << c.date << " " << c.format;
  }
}

TEST_F(DateTimeTest, FormatDateRejectsInvalidDatesInEveryFormat) {
  const char* dates[] = {"13-05-01", "00-05-01", "12-00-01", "12-32-01", "xx-05-01", "", "-1-05-01"};
  for (const char* date : dates) {
    for (int format = 0; format <= 4; ++format) {
      EXPECT_EQ(FormatDate(date, static_cast<std::uint8_t>(format)), "Invalid  ") << date << " " << format;
    }
  }
}

TEST_F(DateTimeTest, FormatZeroUsesTheCallersFormat) {
  static std::uint8_t callerFormat = 0;
  SetCallerDateFormatSource([] { return callerFormat; });
  const struct {
    std::uint8_t callerFormat;
    const char* result;
  } cases[] = {{0, "05-Jan-01"}, {1, "05-01-01 "}, {3, "01-01-05 "}, {5, "05-Jan-01"}, {255, "05-Jan-01"}};
  for (const auto& c : cases) {
    callerFormat = c.callerFormat;
    EXPECT_EQ(FormatDate("01-05-01", 0), c.result) << int(c.callerFormat);
  }
  SetCallerDateFormatSource(nullptr);
  EXPECT_EQ(FormatDate("01-05-01", 0), "05-Jan-01");
}

TEST_F(DateTimeTest, MonthNamesComeFromTheInstalledSource) {
  SetMonthNameSource([](int month) { return month == 3 ? std::string("M\x84r") : std::string("?"); });
  EXPECT_EQ(FormatDate("03-05-01", 4), "05-M\x84r-01");
  SetMonthNameSource(nullptr);
  EXPECT_EQ(FormatDate("03-05-01", 4), "05-Mar-01");
  EXPECT_EQ(MonthName(12), "Dec");
}

}  // namespace
}  // namespace portix
