#include "platform/seams.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace platform {
namespace {

constexpr Seams kSystem = {SystemClock,
                           SystemExecutablePath,
                           SystemGetPrivateProfileString,
                           SystemProfileNameListed,
                           SystemWritePrivateProfileString,
                           SystemShellExecute};

}  // namespace

Seams seams = kSystem;

void ResetSeams() { seams = kSystem; }

}  // namespace platform
