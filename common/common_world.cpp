#include "common/common_world.h"

#include <type_traits>

namespace zot {

static_assert(std::has_virtual_destructor_v<CommonWorld>);

}  // namespace zot
