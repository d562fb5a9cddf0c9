// The door's hang-up handlers, in place before any static object of the program is
// built: a board that ends the door in its first milliseconds (the sanitizer build
// takes some 16 ms to get to main) then gets an orderly end, not the default action.
// Priority 101 is the first one programs may use, so only the loader and the shared
// libraries' own start-up come earlier.
#include "vantrel/platform/system/signal_watch.h"

namespace {

__attribute__((constructor(101))) void WatchHangUpFromTheStart() {
  vantrel::WatchHangUpSignals();
}

}  // namespace
