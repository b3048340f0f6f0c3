#include "tools/sample_bbs/sample_bbs_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace sample_bbs {
namespace {

SampleBbsArguments Parse(std::vector<std::string_view> args) { return ParseSampleBbsArguments(args); }

TEST(SampleBbsArgumentsTest, OptionsSetTheirFields) {
  SampleBbsArguments parsed = Parse({"--baud", "14400", "/tmp/bbs", "--name=Rob Carver", "--security", "255",
                                     "--no-ansi", "--avatar", "--language=2", "--time", "5", "--multi-line",
                                     "--bbs-name", "Quayside", "--nodes=4"});
  ASSERT_EQ(parsed.error, "");
  const SampleBbsOptions& o = parsed.options;
  EXPECT_EQ(o.directory, "/tmp/bbs");
  EXPECT_EQ(o.baudRate, 14400);
  EXPECT_EQ(o.callerName, "Rob Carver");
  EXPECT_EQ(o.security, 255);
  EXPECT_FALSE(o.ansi);
  EXPECT_TRUE(o.avatar);
  EXPECT_EQ(o.language, 2);
  EXPECT_EQ(o.timeLimit, 5);
  EXPECT_TRUE(o.multiLine);
  EXPECT_EQ(o.bbsName, "Quayside");
  EXPECT_EQ(o.nodes, 4);

  SampleBbsArguments defaults = Parse({"dir"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.baudRate, 0);
  EXPECT_TRUE(defaults.options.ansi);
  EXPECT_FALSE(defaults.options.multiLine);
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(SampleBbsArgumentsTest, RejectsWhatItCannotUse) {
  const std::vector<std::vector<std::string_view>> cases = {
      {},                          // no directory
      {"a", "b"},                  // two directories
      {"dir", "--baud"},           // value missing
      {"dir", "--baud", "65536"},  // out of range for the field
      {"dir", "--language=256"},
      {"dir", "--time", "-1"},
      {"dir", "--security", "12x"},
      {"dir", "--multi-line=yes"},
      {"dir", "--nodes", "0"},
      {"dir", "--nodes", "256"},
      {"dir", "--colour"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (std::string_view arg : args) line += std::string(arg) + " ";
    EXPECT_NE(Parse(args).error, "") << line;
  }
}

}  // namespace
}  // namespace sample_bbs
