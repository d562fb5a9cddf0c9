#pragma once
// Shared by the drop-file tests: the sample files of tests/support/dropfiles, a table of
// fields with their expected values, and a session that changes what a session changes.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "support/door_harness.h"
#include "vantrel/base/number_text.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/session_record.h"

namespace vantrel::test {

// The bytes of a sample file; empty when it is missing.
std::string DropFileFixture(const std::string& name);

inline std::string FieldText(const std::string& value) {
  return value;
}
inline std::string FieldText(bool value) {
  return value ? "true" : "false";
}
inline std::string FieldText(double value) {
  return DoubleText(value);
}
template <typename T>
requires std::is_integral_v<T> std::string FieldText(T value) {
  return std::to_string(value);
}

struct FieldCheck {
  const char* name;
  std::function<std::string(const SessionRecord&)> value;
  std::string expected;
};
// Names a SessionRecord field and reads it as text, for a FieldCheck row.
#define QZM_FIELD(field) \
#field, [](const ::vantrel::SessionRecord& s) { return ::vantrel::test::FieldText(s.field); }

void ExpectFields(const SessionRecord& record, std::span<const FieldCheck> checks);

// Puts bytes into the harness's directory as the drop file name, and reads it as start-up
// does (the format from the name); the status the program ended with, if it did.
std::optional<int> ReadDropFileFrom(DoorHarness& h, const std::string& name,
                                    const std::string& bytes);
// The bytes of a file of the harness's directory; empty when it is missing.
std::string FileBytes(DoorHarness& h, const std::string& name);
// The error log of the working directory; empty when there is none.
std::string ErrorLogText();

// With the harness's clock at the door's start: ten minutes in the door, five more taken
// by the sysop, the local display switched off, the printer on and the page bell off;
// then the write-back as the exit runs it.
void RunSessionAndWriteBack(DoorHarness& h);

}  // namespace vantrel::test
