/*
 * Fills the seams table with the real services, each System unit listing its functions in its
 * struct's member order. kSystem keeps an untouched copy, so ResetSeams can assign it whole and
 * put back every member a test replaced.
 */
#include "platform/seams.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace platform {

const ClockFunctions SystemClock = {SystemNow, SystemLocalAt};

const ProfileFunctions SystemProfile = {SystemGetPrivateProfileStringA, SystemProfileNameListed,
                                        SystemWritePrivateProfileStringA, SystemProfileFileRefusal};

const ShellFunctions SystemShell = {SystemShellExecuteA, SystemPollProcess, SystemForgetProcess,
                                    SystemStopProcess, SystemStartWithOutput};

namespace {

const Seams kSystem = {SystemClock, SystemExecutablePath, SystemProfile, SystemShell};

}  // namespace

Seams seams = kSystem;

void ResetSeams() { seams = kSystem; }

}  // namespace platform
