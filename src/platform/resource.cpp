// The registered resources: the program hands its tables over once at start.
#include "platform/resource.h"

namespace win {
namespace {

// Never destroyed, so that a back end's destructor at exit still finds them.
res::Resources& registered() {
  static auto* r = new res::Resources;
  return *r;
}

}  // namespace

const res::Resources& resources() { return registered(); }

}  // namespace win

void res::register_resources(const Resources& r) { win::registered() = r; }
