// The bare program's way to the compiled-in resources: the same bundle the program
// registers, without the program's style sheet and icon set-up (which need gtkmm).
#include "platform/resources.h"

extern "C" void zlv_resources_register_resource(void);

namespace zlv {

void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  zlv_resources_register_resource();
}

}  // namespace zlv
