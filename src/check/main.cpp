// velmoran-check: shows when each entry of a velmoran settings file will
// start, and names the mistakes that would keep one from starting. It reads
// the settings as velmoran does, through the same code, and never writes
// the settings file or the log, nor starts anything.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "check/report.h"
#include "launcher/calendar.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

const char kUsage[] =
    "usage: velmoran-check [PATH] [--next N] [--at \"YYYY-MM-DD HH:MM\"] [--json]\n"
    "\n"
    "Checks the settings of a velmoran and shows when each entry will start.\n"
    "PATH is a settings file, a velmoran executable, or the folder that holds\n"
    "one; without it, the velmoran beside velmoran-check. The IniFile\n"
    "redirection is followed once, as velmoran follows it.\n"
    "\n"
    "  --next N   show the next N start times of each entry (default 3)\n"
    "  --at T     list the entries that would start at minute T, and for the\n"
    "             others the first field that refuses it\n"
    "  --json     print the same facts as JSON\n"
    "\n"
    "Exit status, the first that applies: 2 the settings cannot be read or\n"
    "the arguments are wrong, 1 warnings, 3 no velmoran runs on the file,\n"
    "0 nothing wrong and velmoran runs.\n";

// As systemctl is-active says a unit is not running.
constexpr int kNotRunning = 3;

std::optional<platform::LocalTime> ParseMinute(const char* text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  char end = 0;
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &year, &month, &day, &hour, &minute, &end) != 5 ||
      month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59) {
    return std::nullopt;
  }
  const CivilDay civil = CivilFromDays(DaysFromCivil(year, month, day));
  return platform::LocalTime{year, month, day, civil.weekday, hour, minute, 0};
}

bool EndsWithIni(const std::string& path) {
  return path.size() > 4 && (path.compare(path.size() - 4, 4, ".ini") == 0 ||
                             path.compare(path.size() - 4, 4, ".INI") == 0);
}

// The velmoran executable whose settings PATH stands for.
std::string ExecutableFor(const std::string& path) {
  const std::string velmoran = std::string("velmoran") + platform::kExecutableExtension;
  if (path.empty())
    return platform::JoinPath(platform::FolderOf(platform::ExecutablePath()), velmoran);
  // velmoran knows its own path whole; so must the names worked out from it.
  const std::string whole = platform::AbsolutePath(path);
  if (platform::FolderExists(whole)) return platform::JoinPath(whole, velmoran);
  if (EndsWithIni(whole)) {
    // A settings file is the default one of the velmoran named after it.
    return whole.substr(0, whole.size() - 4) + platform::kExecutableExtension;
  }
  return whole;
}

// A bad argument: what is wrong, then the usage, and status 2.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "velmoran-check: %s\n\n%s", reason.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  int next = 3;
  bool json = false;
  std::optional<platform::LocalTime> at;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--next") {
      if (!has_value) return Refuse("--next: needs a number from 0 to 1000");
      const char* value = argv[++i];
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(value, &end, 10);
      if (*value == '\0' || *end != '\0' || errno != 0 || n < 0 || n > 1000)
        return Refuse(std::string("--next ") + value + ": not a number from 0 to 1000");
      next = static_cast<int>(n);
    } else if (arg == "--at") {
      if (!has_value) return Refuse("--at: needs a minute, \"YYYY-MM-DD HH:MM\"");
      const char* value = argv[++i];
      at = ParseMinute(value);
      if (!at) return Refuse(std::string("--at ") + value + ": not a minute \"YYYY-MM-DD HH:MM\"");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Refuse(arg + ": not an option velmoran-check takes");
    } else if (path.empty()) {
      path = arg;
    } else {
      return Refuse(arg + ": one PATH only (" + path + " is the first)");
    }
  }
  // One look at the files for the whole check: a consistent picture, and a
  // file saved a moment ago is read once, not once for every question.
  const platform::ProfileOperation operation;
  const Report report = BuildReport(ExecutableFor(path), platform::Now(), next, at);
  const std::string text = json ? ReportJson(report) : ReportText(report);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!report.readable) return 2;
  // Warnings come before the health check: a file with mistakes is worth
  // fixing whether or not velmoran runs on it.
  if (!report.warnings.empty()) return 1;
  return report.running ? 0 : kNotRunning;
}
