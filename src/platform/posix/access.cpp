#include "platform/access.h"

namespace platform {

std::string OthersMayWrite(const std::string& /*path*/) { return ""; }

}  // namespace platform
