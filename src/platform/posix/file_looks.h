// stat() once per settings operation: the settings layer opens a
// ProfileOperation around each of its operations, and within it every look
// at a file after the first reuses the first one's answer.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

// stat() of the path, or the answer already had in this operation. Returns
// 0, or the errno of the failed stat().
int LookAt(const std::string& path, struct stat* st);

// The settings operation open now, or 0 when none is.
std::uint64_t CurrentOperation();

// Our own write changed the file: the next look must see it afresh.
void ForgetLook(const std::string& path);

}  // namespace platform
