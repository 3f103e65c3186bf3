// Reading a file whole: never a pipe or device, never past the limit, however
// large the file says it is or grows while it is read.
#include "core/file_read.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace varnex {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    std::string t = (fs::temp_directory_path() / "varnex_read_XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~Folder() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

TEST(FileRead, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
  Folder f;
  ASSERT_EQ(::mkfifo((f / "fifo").c_str(), 0600), 0);
  fs::create_symlink(f / "fifo", f / "link");
  fs::create_symlink("loop", f / "loop");
  fs::create_directory(f / "folder");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = f / "socket";
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  for (const char* name : {"fifo", "link", "folder", "socket"}) {
    const FileBytes r = ReadWholeFile(f / name, 1000);
    EXPECT_EQ(r.status, FileBytes::Refused) << name;
    EXPECT_EQ(r.why, "not a file") << name;
  }
  EXPECT_EQ(ReadWholeFile(f / "loop", 1000).status, FileBytes::Failed);
  EXPECT_EQ(ReadWholeFile(f / "none", 1000).status, FileBytes::Missing);
  EXPECT_EQ(ReadWholeFile(f / "none/deeper", 1000).status, FileBytes::Missing);
  ::close(sock);
}

TEST(FileRead, TheLimitHoldsWhateverTheFileClaims) {
  Folder f;
  std::ofstream(f / "exact") << std::string(1000, 'x');
  const FileBytes exact = ReadWholeFile(f / "exact", 1000);
  ASSERT_EQ(exact.status, FileBytes::Read);
  EXPECT_EQ(exact.bytes, std::string(1000, 'x'));
  EXPECT_EQ(ReadWholeFile(f / "exact", 999).why, "larger than 999 bytes");
  // A sparse file of 8 GB is refused from its size, at once.
  { std::ofstream(f / "sparse"); }
  ASSERT_EQ(::truncate((f / "sparse").c_str(), 8LL << 30), 0);
  const FileBytes sparse = ReadWholeFile(f / "sparse", kDataFileBytesMax);
  EXPECT_EQ(sparse.status, FileBytes::Refused);
  EXPECT_EQ(sparse.why, "larger than 1 MB");
  // A file of /proc says it is empty and never ends.
  if (fs::exists("/proc/self/pagemap")) {
    const FileBytes proc = ReadWholeFile("/proc/self/pagemap", kDataFileBytesMax);
    EXPECT_EQ(proc.status, FileBytes::Refused);
    EXPECT_EQ(proc.why, "larger than 1 MB");
  }
}

// A writer keeps appending while the file is read: the read stops at the
// limit instead of following it.
TEST(FileRead, AFileThatGrowsWhileItIsReadStopsAtTheLimit) {
  Folder f;
  const std::string path = f / "growing";
  std::ofstream(path) << "start";
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    std::ofstream out(path, std::ios::app);
    const std::string block(65536, 'g');
    for (;;) out.write(block.data(), block.size()).flush();
  }
  // Until the file has outgrown the limit the read may still see its end.
  FileBytes r;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  do {
    r = ReadWholeFile(path, std::size_t{4} << 20);
    ASSERT_LE(r.bytes.size(), std::size_t{4} << 20);
  } while (r.status == FileBytes::Read && std::chrono::steady_clock::now() < until);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(r.status, FileBytes::Refused);
  EXPECT_EQ(r.why, "larger than 4 MB");
  EXPECT_TRUE(r.bytes.empty());
}

}  // namespace
}  // namespace varnex
