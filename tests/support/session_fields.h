#pragma once
// Fields of the session record by name, as text, so that a test can list what a drop
// file must give as a table of field and expected value.
#include <string>
#include <string_view>

#include "vantrel/door/session_record.h"

namespace vantrel::test {

// "true"/"false" for flags, decimal for numbers (shortest form for doubles), texts as
// they are. A name the table does not know fails the calling test.
std::string SessionField(const SessionRecord& s, std::string_view name);

struct ExpectedField {
  const char* field;
  std::string value;
};

}  // namespace vantrel::test
