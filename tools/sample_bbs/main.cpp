// make-sample-bbs DIR [options]: writes a small RemoteAccess 2.x system for the
// door to run against and lists what it wrote.

#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/sample_bbs/sample_bbs.h"
#include "tools/sample_bbs/sample_bbs_arguments.h"

int main(int argc, char** argv) {
  const std::string_view program = argc > 0 ? argv[0] : "make-sample-bbs";
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  sample_bbs::SampleBbsArguments parsed = sample_bbs::ParseSampleBbsArguments(args);
  if (parsed.help) {
    std::cout << sample_bbs::SampleBbsUsage(program);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << program << ": " << parsed.error << "\n" << sample_bbs::SampleBbsUsage(program);
    return 2;
  }

  sample_bbs::SampleBbs written;
  sample_bbs::WriteStatus status = sample_bbs::WriteSampleBbs(parsed.options, written);
  for (const std::filesystem::path& file : written.files) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    std::cout << "wrote " << file.string();
    if (!error) std::cout << " (" << size << " bytes)";
    std::cout << "\n";
  }
  if (!status.ok()) {
    std::cerr << program << ": " << status.message() << "\n";
    return 1;
  }
  std::cout << "\nsystem directory: " << written.systemDir.string() << "\n"
            << "drop files:       " << written.nodeDir.string() << "\n"
            << "door directory:   " << written.doorDir.string() << "\n"
            << "link the door into its directory and start it as the BBS does:\n"
            << "  cd " << written.nodeDir.string() << " && RA=" << written.systemDir.string() << " "
            << (written.doorDir / "zonepick").string() << "\n";
  return 0;
}
