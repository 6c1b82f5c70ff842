// Starting a program or opening a document without a shell: a program file
// we may execute is spawned directly with its arguments split into words;
// anything else goes to the desktop's opener. Nothing in the entry is ever
// expanded or interpreted beyond the quotes that group words.
#include "platform/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/posix/children.h"
#include "platform/posix/trust.h"
#include "platform/posix/words.h"

extern char** environ;

namespace platform {
namespace {

const char kShell[] = "/bin/sh";

// The freedesktop opener: a document opens with the user's program for it.
const char kOpener[] = "xdg-open";

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The child changes folder before it starts, so a relative name is made
// absolute against our own folder first.
std::string Absolute(const char* file) {
  if (file[0] == '/') return file;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return file;
  return JoinPath(cwd, file);
}

// 0 when the program started, else the errno that says why not. A started
// program is adopted: its end is kept until the launcher lets go of it.
int Spawn(const std::string& program, bool search_path, const std::vector<std::string>& args,
          const char* folder, ProcessId& process, int output = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (folder != nullptr && *folder != '\0') posix_spawn_file_actions_addchdir_np(&actions, folder);
  if (output >= 0) {
    // Nothing to read, and both streams into the one file, in order.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
  }

  // A session of its own: our Ctrl-C, our hang-up and our end do not reach
  // it. It starts with the signal state of a fresh program, not ours.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t ours;
  sigemptyset(&ours);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGPIPE}) sigaddset(&ours, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &ours);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  process = 0;
  int rc = search_path ? posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  if (rc == ENOEXEC && !search_path) {
    // An executable text without a "#!" line is a shell script by old
    // convention, as execvp runs it. The words stay as they are: the file is
    // the script, never a command line for the shell to read.
    std::vector<char*> sh_argv{const_cast<char*>(kShell)};
    sh_argv.insert(sh_argv.end(), argv.begin(), argv.end());
    rc = posix_spawn(&pid, kShell, &actions, &attr, sh_argv.data(), environ);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) process = AdoptChild(pid);
  return rc;
}

LaunchResult Said(int error, ProcessId process) {
  if (error == 0) return {true, "", process};
  return {false, std::strerror(error)};
}

// Whether the opener is on the PATH, as posix_spawnp looks for it.
bool OpenerFound() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    if (IsExecutableFile(JoinPath(folder, kOpener))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsProgramFile(const std::string& file) { return IsExecutableFile(Absolute(file.c_str())); }

LaunchResult SystemStartWithOutput(const char* file, const char* arguments, const char* folder,
                                   const char* output) {
  if (file == nullptr || *file == '\0') return {false, "no file to start"};
  ReapChildren();
  const int fd = OpenForAppend(output);
  if (fd < 0) return {false, std::string("its Output ") + output + " cannot be written"};
  // A regular file reads the same blocking or not; the program gets it as
  // a plain one.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const std::string path = Absolute(file);
  std::vector<std::string> args{path};
  if (arguments != nullptr) {
    for (std::string& word : SplitWords(arguments)) args.push_back(std::move(word));
  }
  ProcessId process = 0;
  const int error = Spawn(path, false, args, folder, process, fd);
  close(fd);
  return Said(error, process);
}

Taken HowTaken(const std::string& file) {
  // Anything but a program goes to the opener.
  if (IsExecutableFile(Absolute(file.c_str()))) return Taken::kRun;
  return OpenerFound() ? Taken::kOpened : Taken::kNot;
}

const ShellTraits kShellTraits = {
    false, true, "make it executable (chmod +x), or install a program for its type (xdg-open)"};

LaunchResult SystemShellExecuteA(void* /*owner*/, const char* /*verb*/, const char* file,
                                 const char* arguments, const char* folder, int /*show*/) {
  if (file == nullptr || *file == '\0') return {false, "no file to start"};
  // The children of a long walk finish while it goes on; each one reaped
  // before the next start keeps them from piling up against the process
  // limit.
  ReapChildren();
  const std::string path = Absolute(file);
  if (IsExecutableFile(path)) {
    std::vector<std::string> args{path};
    if (arguments != nullptr) {
      for (std::string& word : SplitWords(arguments)) args.push_back(std::move(word));
    }
    ProcessId process = 0;
    const int error = Spawn(path, false, args, folder, process);
    return Said(error, process);
  }
  // Its own "No such file" would read as if the document were missing.
  if (!OpenerFound())
    return {false, std::string("no program to open it: ") + kOpener + " not found"};
  // The opener is followed as the program would be: its end is the only
  // word there is of a document that found no program, or a script that
  // lacks its execute bit.
  ProcessId process = 0;
  const int error = Spawn(kOpener, true, {kOpener, path}, folder, process);
  return Said(error, process);
}

std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size) {
  // There is no short form here: an existing path is its own short form.
  struct stat st {};
  if (long_path == nullptr || stat(long_path, &st) != 0) return 0;
  const std::size_t n = std::strlen(long_path);
  if (n + 1 > room_size) return static_cast<std::uint32_t>(n + 1);
  std::memcpy(room, long_path, n + 1);
  return static_cast<std::uint32_t>(n);
}

}  // namespace platform
