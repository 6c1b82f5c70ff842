// The new file a write builds beside the settings file, and the sweep of
// those a killed writer left.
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

// A new file for target's folder; fd -1 when none can be made there.
NewFile OpenNewFile(const std::string& target);

// Links the nameless file under name; errno tells why when it cannot.
bool LinkNameless(const NewFile& file, const std::string& name);

// Gives a whole nameless file its temporary name.
bool NameNewFile(NewFile& file, const std::string& target);

}  // namespace platform
