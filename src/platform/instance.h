// One running velmoran per settings file: a second would start every due
// entry a second time.
#pragma once

#include <string>

namespace platform {

// Claims the settings file for this process, for as long as it lives. False
// when another running velmoran holds it. The claim leaves nothing behind on
// disk and ends with the process, however it ends.
bool ClaimSettingsFile(const std::string& settings_path);

}  // namespace platform
