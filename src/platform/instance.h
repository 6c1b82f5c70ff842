// One running velmoran per settings file: a second would start every due
// entry a second time.
#pragma once

#include <string>

namespace platform {

// Claims the settings file for this process, for as long as it lives or
// until it claims another file, which moves the claim there. False only
// when another velmoran of the same user holds it; another user's process
// can neither take the claim nor keep velmoran from running. The claim
// leaves nothing behind on disk and ends with the process, however it ends.
bool ClaimSettingsFile(const std::string& settings_path);

}  // namespace platform
