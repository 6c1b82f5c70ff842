// Built as velmoran's executables are: commits the error its argument
// names, one the C++ runtime gives up on, so the test sees how the process
// ends. With no argument it does nothing and exits 0.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "";
  volatile std::size_t far = 5;
  if (std::strcmp(what, "at") == 0) return std::string("ab").at(far);
  if (std::strcmp(what, "index") == 0) return std::vector<int>(2)[far];
  if (std::strcmp(what, "length") == 0) std::string().reserve(SIZE_MAX - far);
  if (std::strcmp(what, "memory") == 0) {
    volatile std::size_t huge = PTRDIFF_MAX / 2;
    return std::vector<char>(huge).back();
  }
  return 0;
}
