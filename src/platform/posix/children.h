// The programs velmoran starts are its children until they end; it never
// waits for them, but it must collect each one that has ended.
#pragma once

namespace platform {

// Collects every child that has ended, without waiting for any.
void ReapChildren();

}  // namespace platform
