#pragma once
// Test support for display files: a temporary BBS tree with the four
// directories a display is looked for in (the language's text directory, the
// door's own, the current directory, CONFIG.RA's text directory) named in the
// session as start-up names them, and the caller in a thread of his own while
// the door shows a file.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace portix::testing {

class DisplayTree {
 public:
  // Creates root/{lang,door,cwd,text}, names them in the language record,
  // Session().homeDir and raConfig, and makes cwd the current directory.
  DisplayTree();
  // Back to the directory the test started in; the tree is removed.
  ~DisplayTree();
  DisplayTree(const DisplayTree&) = delete;
  DisplayTree& operator=(const DisplayTree&) = delete;

  // A path under the tree, such as "lang/NEWS.ANS".
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // Writes a file under the tree.
  void Put(const std::string& relative, const std::string& bytes) const;

 private:
  std::string root_;
  std::string startDir_;
};

// Reads everything the door sends, as it comes; each time cue has arrived
// once more, sends the next of the answers (each a few keys). Stop before the
// test looks at what arrived.
class AnsweringCaller {
 public:
  AnsweringCaller(int callerFd, std::string cue, std::vector<std::string> answers);
  ~AnsweringCaller();
  AnsweringCaller(const AnsweringCaller&) = delete;
  AnsweringCaller& operator=(const AnsweringCaller&) = delete;

  // Waits until the door's output has drained (or the line is gone), stops
  // reading in the thread and returns everything received. Called from the
  // door's thread.
  std::string Stop();

 private:
  void Run();

  int fd_;
  std::string cue_;
  std::vector<std::string> answers_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace portix::testing
