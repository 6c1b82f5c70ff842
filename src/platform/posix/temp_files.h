// The new file a write builds beside the settings file, and the sweep of
// those a killed writer left. Everything happens inside a folder the caller
// holds open (dir), by names within it, so no link or rename elsewhere on
// the way can send the file anywhere else.
#pragma once

#include <string>

namespace platform {

// A new file, not yet under the target's name. Where the system has
// nameless files the content gets a name only once it is whole, so a kill
// leaves nothing behind; elsewhere it has a temporary name beside the target
// from the start.
struct NewFile {
  int fd = -1;
  std::string temp;  // "" while the file has no name
};

// A new file in dir for the target named leaf; fd -1 when none can be made.
NewFile OpenNewFile(int dir, const std::string& leaf);

// Links the nameless file under name in dir; errno tells why when it cannot.
bool LinkNameless(const NewFile& file, int dir, const std::string& name);

// Gives a whole nameless file its temporary name in dir.
bool NameNewFile(NewFile& file, int dir, const std::string& leaf);

}  // namespace platform
