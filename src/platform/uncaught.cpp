// The executables' last words. Nothing in velmoran throws on purpose, so an
// exception that reaches the top is the C++ runtime giving up (out of
// memory, a string or index past its end); the process ends on one line
// that says what it was, findable in a service's journal, instead of the
// runtime's default.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void SayWhatEndedUs() {
  try {
    if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
    std::fputs("velmoran: ended by the C++ runtime\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmoran: %s\n", error.what());
  } catch (...) {
    std::fputs("velmoran: an unknown error\n", stderr);
  }
  std::abort();
}

const std::terminate_handler previous = std::set_terminate(SayWhatEndedUs);

}  // namespace
