// The list rule against a plain model: split the list at its commas and
// compare item by item, letter case ignored; an empty list, or the single
// word all, takes everything. Field values never hold a comma.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/matching.h"
#include "text/ascii.h"

namespace {

bool Model(const std::string& list, const std::string& value) {
  if (list.empty() || ascii::EqualFolded(list, "all")) return true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != ',') continue;
    if (ascii::EqualFolded(list.substr(start, i - start), value)) return true;
    start = i + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string list = input.substr(0, cut);
  std::string value = cut == std::string::npos ? "" : input.substr(cut + 1);
  for (char& c : value) {
    if (c == ',') c = ';';
  }
  if (ListMatches(list, value) != Model(list, value)) std::abort();
  return 0;
}
