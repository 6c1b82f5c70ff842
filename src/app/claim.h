// One velmoran walks each settings file. The claim follows the file in
// effect: when IniFile points elsewhere while velmoran runs, the claim moves
// with it.
#pragma once

#include <string>

// Claims the file for this process; false when another velmoran of this
// user holds it.
bool ClaimSettings(const std::string& path);

// At a tick: claims the settings file in effect now. A file that another
// velmoran of this user holds is not walked by this one, which logs
// "Skipped <path> (another velmoran runs on it)" once.
bool ClaimSettingsInEffect();
