// velmoran takes no command line: everything it does comes from its
// settings file.
#include "app/frm_velmoran.h"
#include "app/start_up.h"
#include "platform/runtime.h"

int main() {
  platform::PrepareProcess();
  Main();
  platform::RunMessageLoop(Timer1_Timer, Form_QueryUnload);
  return 0;
}
