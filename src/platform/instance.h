// One running velmoran per settings file: a second would start every due
// entry a second time.
#pragma once

#include <string>

namespace platform {

struct Claim {
  // False only when another velmoran of the same user holds the file;
  // another account's process can neither take the claim nor keep velmoran
  // from running.
  bool ours = true;
  // Why no claim could be had at all (velmoran then runs unclaimed), or "".
  std::string unclaimed;
  // A name of the claim another object held, which was passed over for
  // the next, or "".
  std::string passed_over = {};
};

// Claims the settings file for this process, for as long as it lives or
// until it claims another file, which moves the claim there. The claim ends
// with the process, however it ends.
Claim ClaimSettingsFile(const std::string& settings_path);

// Which velmoran of this user holds the claim on the settings file now: its
// process id, kHolderUnknown when one holds it but its id cannot be had,
// 0 when none does. Asked without taking the claim or holding anything that
// could keep a velmoran starting meanwhile from taking it.
constexpr long kHolderUnknown = -1;
long ClaimHolder(const std::string& settings_path);

// What the velmoran holding the claim keeps across its restarts (the
// programs it follows), as text: kept beside the claim, readable by the
// user alone. "" when there is none or no claim is held.
std::string ReadClaimState();
void WriteClaimState(const std::string& text);

}  // namespace platform
