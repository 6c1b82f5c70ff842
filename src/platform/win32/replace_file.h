// The Windows settings writer's one opening for tests.
#pragma once

namespace platform {

// Called, when set, between the writer's last comparison of the file and
// its rename: where a test saves into the file as an editor would just then.
extern void (*before_rename_hook)(const char* file);

}  // namespace platform
