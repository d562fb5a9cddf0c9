#pragma once
// A whole screen (or a band of its rows) against a checked-in golden file: the text of
// every cell and its attribute, and the cursor, window and colour. One comparison holds
// every cell, so a test need not pick cells one by one, and a fault anywhere shows.
//
// The files live in a testdata folder beside the test that names them. When the screen
// changes on purpose, run the tests with QZM_UPDATE_GOLDEN=1 to write the files anew,
// and read the change in the diff before committing it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel::test {

struct ScreenRows {
  int first = 1;
  int last = LocalScreen::kRows;
};

// The screen as the golden files hold it: a state line, the attribute legend, the rows'
// text (code page 437 as Unicode, NUL as U+2400, byte 255 as U+237D) between bars, and
// one legend letter per cell for the attributes.
std::string GoldenScreenForm(const LocalScreen& screen, ScreenRows rows = {});

// Compares against testdata/NAME beside the calling test's source file; on a difference
// it names each differing row with both forms and each differing cell. The caller's file
// comes from the compiler's builtin, which both GCC and clang 14 have (clang 14's
// library has no std::source_location).
testing::AssertionResult MatchesGoldenScreen(const LocalScreen& screen, std::string_view name,
                                             ScreenRows rows = {},
                                             const char* callerFile = __builtin_FILE());
// The same against a golden file named by its path.
testing::AssertionResult MatchesGoldenFile(const LocalScreen& screen, const std::string& path,
                                           ScreenRows rows = {});

}  // namespace vantrel::test
