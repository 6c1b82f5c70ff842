// One thing velmoran-check tells the user to change.
#pragma once

#include <string>

struct Warning {
  std::string where;    // "[3] Hour", "[velmoran] CheckPeriod", "[07]"
  std::string problem;  // what velmoran will make of it
  std::string fix;      // what to write instead
};
