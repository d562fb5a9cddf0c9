/*
 * Calls glibc's malloc_trim with a pad of zero, keeping no spare.
 */
#include "vantrel/base/freed_memory.h"

#include <malloc.h>

namespace vantrel {

void ReturnFreedMemory() {
  ::malloc_trim(0);
}

}  // namespace vantrel
