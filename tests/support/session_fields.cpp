#include "support/session_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "vantrel/base/number_text.h"

namespace vantrel::test {

namespace {

std::string Show(const std::string& text) {
  return text;
}
std::string Show(bool flag) {
  return flag ? "true" : "false";
}
std::string Show(int16_t value) {
  return NumberText(value);
}
std::string Show(int32_t value) {
  return NumberText(value);
}
std::string Show(double value) {
  return DoubleText(value);
}

using Getter = std::function<std::string(const SessionRecord&)>;

#define QZM_FIELD(name)                                        \
  {                                                            \
#name, [](const SessionRecord& s) { return Show(s.name); } \
  }

const std::map<std::string, Getter, std::less<>>& Getters() {
  static const std::map<std::string, Getter, std::less<>> getters = {
      QZM_FIELD(baudRate),
      QZM_FIELD(localMode),
      QZM_FIELD(comPort),
      QZM_FIELD(lockedBaudRate),
      QZM_FIELD(errorCorrecting),
      QZM_FIELD(comPortText),
      QZM_FIELD(userName),
      QZM_FIELD(userFirstName),
      QZM_FIELD(securityLevel),
      QZM_FIELD(userRecordNumber),
      QZM_FIELD(isSysop),
      QZM_FIELD(colourMode),
      QZM_FIELD(screenLines),
      QZM_FIELD(timesOn),
      QZM_FIELD(lastCallDate),
      QZM_FIELD(uploads),
      QZM_FIELD(downloads),
      QZM_FIELD(uploadK),
      QZM_FIELD(downloadK),
      QZM_FIELD(dailyDownloadK),
      QZM_FIELD(maxDailyDownloadK),
      QZM_FIELD(filesToday),
      QZM_FIELD(password),
      QZM_FIELD(userCity),
      QZM_FIELD(homePhone),
      QZM_FIELD(dataPhone),
      QZM_FIELD(userComment),
      QZM_FIELD(minutesLeft),
      QZM_FIELD(logonMinute),
      QZM_FIELD(logonTime),
      QZM_FIELD(logonSeconds),
      QZM_FIELD(minutesUsed),
      QZM_FIELD(dailyTimeLimit),
      QZM_FIELD(elapsedTimeOn),
      QZM_FIELD(localDisplay),
      QZM_FIELD(printerOn),
      QZM_FIELD(pageBell),
      QZM_FIELD(callerAlarm),
      QZM_FIELD(pcboardMode),
      QZM_FIELD(pcbSysopFlag),
      QZM_FIELD(nodeChatStatus),
      QZM_FIELD(nodeNumber),
      QZM_FIELD(pcbDatPath),
      QZM_FIELD(usersFilePath),
      QZM_FIELD(callerLogPath),
      QZM_FIELD(downloadBytesAllowed),
      QZM_FIELD(dailyDownloadBytes),
      QZM_FIELD(downloadBytesTotal),
      QZM_FIELD(uploadBytesTotal),
      QZM_FIELD(lastConference),
      QZM_FIELD(userDeleteFlag),
      QZM_FIELD(messagesRead),
      QZM_FIELD(messagesLeft),
      QZM_FIELD(userAlias),
      QZM_FIELD(userBirthDate),
      QZM_FIELD(expertMode),
      QZM_FIELD(defaultProtocol),
      QZM_FIELD(lastFileScanDate),
      QZM_FIELD(expirationDate),
      QZM_FIELD(currentConference),
      QZM_FIELD(conferencesText),
      QZM_FIELD(graphicsText),
  };
  return getters;
}

#undef QZM_FIELD

}  // namespace

std::string SessionField(const SessionRecord& s, std::string_view name) {
  const auto& getters = Getters();
  const auto found = getters.find(name);
  if (found == getters.end()) {
    ADD_FAILURE() << "no field " << name << " in the test's table";
    return {};
  }
  return found->second(s);
}

}  // namespace vantrel::test
