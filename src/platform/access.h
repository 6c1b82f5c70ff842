// Who else may write a settings file: what velmoran-check warns of.
#pragma once

#include <string>

namespace platform {

// Who besides the user, the administrators and the system may write the
// file or the folder that holds it, in a few words; "" when no one may.
// On POSIX systems velmoran refuses such a file outright (see
// ProfileFileRefusal), so this has nothing to add there.
std::string OthersMayWrite(const std::string& path);

}  // namespace platform
