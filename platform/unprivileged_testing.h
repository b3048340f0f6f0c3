#pragma once
// Test support: checks of file permissions (a read-only file) run as an
// unprivileged user, so that they bind even when the tests run as root, as
// they do on CI.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace platform {

// Runs check directly when the process is not root. As root: gives the paths
// in `give` (the test's temporary directories and files) to the user "nobody",
// then runs check in a forked child that has become that user (its group, no
// supplementary groups). The check's EXPECT and ASSERT failures show in the
// test's output and fail the test. Skips the test only when there is no such
// user.
inline void RunAsUnprivilegedUser(std::initializer_list<std::filesystem::path> give,
                                  const std::function<void()>& check) {
  if (geteuid() != 0) {
    check();
    return;
  }
  const passwd* user = getpwnam("nobody");
  if (user == nullptr) GTEST_SKIP() << "running as root, and there is no user \"nobody\" to run the check as";
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  for (const std::filesystem::path& path : give) {
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0) << path;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
      ADD_FAILURE() << "cannot become the user \"nobody\"";
      std::fflush(nullptr);
      _exit(1);
    }
    for (const std::filesystem::path& path : give) {
      if (access(path.c_str(), F_OK) != 0) ADD_FAILURE() << path << " is out of reach of the user \"nobody\"";
    }
    if (!::testing::Test::HasFailure()) check();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the check failed as the user \"nobody\" (its messages are above)";
}

}  // namespace platform
