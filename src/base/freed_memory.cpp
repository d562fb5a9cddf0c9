#include "base/freed_memory.h"

#include <malloc.h>

namespace qzm {

void ReturnFreedMemory() {
  ::malloc_trim(0);
}

}  // namespace qzm
