// The claim is a name only this process can hold: on Linux an abstract
// socket name, which no file carries and the kernel frees when the process
// ends, kill -9 included; elsewhere a lock on a small file beside the
// settings file. The name comes from the settings file's path, so a copy of
// velmoran with other settings runs beside it, and replacing the settings
// file by rename leaves the claim as it is.
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/ascii.h"

namespace platform {
namespace {

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

std::string Hex(std::uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

}  // namespace

bool ClaimSettingsFile(const std::string& settings_path) {
  const std::string path = Canonical(settings_path);
#ifdef __linux__
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no way to tell: run, as before
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "velmoran/" + Hex(ascii::Fnv1a(path));
  // An abstract name starts with a NUL byte.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return true;
  const bool taken = errno == EADDRINUSE;
  close(fd);
  return !taken;
#else
  const std::string lock = path + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  const bool taken = errno == EWOULDBLOCK;
  close(fd);
  return !taken;
#endif
}

}  // namespace platform
