// Replacing a file respects what the user made of it: its permissions, its
// protection, and a link in its place.
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace varnex {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    std::string t = (fs::temp_directory_path() / "varnex_atomic_XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~Folder() {
    // remove_all needs write and search permission on the folder, so the owner's rights are put
    // back in case a test took them away.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(path);
  }
  // The result is a plain string, so it can be joined straight into expected messages.
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// A missing file reads as an empty string, so compare with text that is not empty to prove that
// the file exists.
std::string Read(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// stat follows links, so for a link this is the target's mode. The mask drops the file type:
// 0100600 becomes 0600. A file that cannot be examined gives 0.
mode_t Mode(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The entries are counted, not compared by name; a temporary left behind shows as one too many.
// Folders and links count as entries too.
bool OnlyFiles(const Folder& f, std::initializer_list<const char*> names) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(f.path)) {
    (void)e;
    ++n;
  }
  return n == names.size();
}

TEST(AtomicFile, ModesAndProtectionAreKept) {
  Folder f;
  const std::string state = f / "Varnex.USAV";
  std::string error;
  Write(state, "old");
  ::chmod(state.c_str(), 0600);
  // With a usual umask of 022 a new file would get 0644, so the 0600 found below must have been
  // carried over from the old file.
  ASSERT_TRUE(WriteFileAtomic(state, "new", error)) << error;
  EXPECT_EQ(Read(state), "new");
  EXPECT_EQ(Mode(state), 0600u);

  // A file the user made read-only stays as it was, and says why.
  ::chmod(state.c_str(), 0444);
  // Renaming over a file needs write permission on the folder only, so the system would allow this
  // replacement. The refusal has to come from WriteFileAtomic itself.
  EXPECT_FALSE(WriteFileAtomic(state, "newer", error));
  EXPECT_EQ(error, "cannot replace " + state + ": the file is read-only");
  EXPECT_EQ(Read(state), "new");
  EXPECT_EQ(Mode(state), 0444u);
  EXPECT_TRUE(OnlyFiles(f, {"Varnex.USAV"}));  // no temporary left behind
}

TEST(AtomicFile, ALinkIsFollowedAndStaysALink) {
  Folder f;
  fs::create_directory(f.path / "real");
  const std::string target = f / "real/Varnex.USAV";
  Write(target, "old");
  ::chmod(target.c_str(), 0640);
  const std::string link = f / "Varnex.USAV";
  // Such a target is resolved from the folder that holds the link, not from the working directory
  // of the test.
  fs::create_symlink("real/Varnex.USAV", link);  // relative, as users make them
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(link, "new", error)) << error;
  // A rename onto the link's own path would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Mode(target), 0640u);
  // A link to a file that does not exist yet makes that file.
  const std::string dangling = f / "Varnex.TSAV";
  fs::create_symlink(f / "real/Varnex.TSAV", dangling);
  ASSERT_TRUE(WriteFileAtomic(dangling, "t", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Read(f / "real/Varnex.TSAV"), "t");
}

TEST(AtomicFile, ANewFileFollowsTheUmaskAndAFailedWriteLeavesNothing) {
  Folder f;
  // The umask belongs to the whole process, so the old one is kept and put back. With 022, a file
  // asked for with 0666 ends up as 0644.
  const mode_t mask = ::umask(022);
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(f / "a.txt", "x", error)) << error;
  EXPECT_EQ(Mode(f / "a.txt"), 0644u);
  ::umask(mask);
  EXPECT_FALSE(WriteFileAtomic(f / "none/a.txt", "x", error));
  // rfind from position 0 tests only the start of the message, which leaves the reason after it
  // open.
  EXPECT_EQ(error.rfind("cannot write " + (f / "none/a.txt"), 0), 0u) << error;
}

// Only a regular file is replaced: a link to a pipe, a socket or a folder, and
// a loop of links, are refused, and nothing is written anywhere.
TEST(AtomicFile, OnlyARegularFileIsReplaced) {
  Folder f;
  ASSERT_EQ(::mkfifo((f / "fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = f / "socket";
  // addr was zeroed, so the copied path ends in a null as long as it is shorter than sun_path.
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_directory(f.path / "folder");
  fs::create_symlink(f / "fifo", f / "to-fifo");
  fs::create_symlink(f / "socket", f / "to-socket");
  fs::create_symlink("folder", f / "to-folder");
  // loop points to itself, while a and b point to each other; following either one never reaches a
  // file.
  fs::create_symlink("loop", f / "loop");
  fs::create_symlink("b", f / "a");
  fs::create_symlink("a", f / "b");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"fifo", "not a regular file"},
               {"to-fifo", "not a regular file"},
               {"to-socket", "not a regular file"},
               {"to-folder", "not a regular file"},
               {"loop", "Too many levels of symbolic links"},
               {"a", "Too many levels of symbolic links"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(f / c.name, "new", error)) << c.name;
    EXPECT_EQ(error, "cannot replace " + (f / c.name) + ": " + c.why) << c.name;
  }
  // symlink_status looks at the entry itself, so a fifo or link replaced by a regular file would
  // show here.
  EXPECT_EQ(fs::symlink_status(f / "fifo").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::symlink_status(f / "loop").type(), fs::file_type::symlink);
  EXPECT_TRUE(fs::is_empty(f.path / "folder"));
  // These are the nine entries made above; a temporary left by any refused write would be a tenth.
  EXPECT_TRUE(OnlyFiles(
      f, {"fifo", "socket", "folder", "to-fifo", "to-socket", "to-folder", "loop", "a", "b"}));
  ::close(sock);
}

TEST(AtomicFile, TemporariesHaveANameNoOneChooses) {
  // A temporary's name is a dot, the file's name, ".tmp-" and exactly six letters or digits. Five
  // or seven characters, a dot among them, no leading dot or no file name make it an ordinary
  // entry.
  const struct {
    const char* entry;
    bool temporary;
  } cases[] = {{".Varnex.USAV.tmp-a1B2c3", true},   {".x.tmp-000000", true},
               {"Varnex.USAV.tmp-a1B2c3", false},   {".Varnex.USAV.tmp-a1B2c", false},
               {".Varnex.USAV.tmp-a1B2c3d", false}, {".Varnex.USAV.tmp_a1B2c3", false},
               {".Varnex.USAV.tmp-a1B2c.", false},  {".tmp-a1B2c3", false},
               {"Varnex.USAV.a1B2c3", false},       {"Varnex.USAV.backup", false}};
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryName(c.entry), c.temporary) << c.entry;
  EXPECT_EQ(TemporaryOf(".Varnex.USAV.tmp-a1B2c3"), "Varnex.USAV");
}

}  // namespace
}  // namespace varnex
