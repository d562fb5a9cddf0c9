#include "purge/purge_screen.h"

#include <string>

#include "records/centre_text.h"
#include "records/maker_notice.h"
#include "vantrel/base/cp437.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr int kWindowTop = 9;
constexpr int kWindowBottom = 24;
constexpr const char* kYellow = "\x1b[0;1;33;40m";
constexpr const char* kLightGreen = "\x1b[0;1;32;40m";
constexpr const char* kLightRed = "\x1b[0;1;31;40m";

void AppendShown(std::string& out, std::string_view cp437) {
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    // Printable ASCII is the same in UTF-8; everything else is its glyph.
    if (byte >= 0x20 && byte < 0x7F)
      out += c;
    else
      out += EncodeUtf8(Cp437ToUnicode(byte));
  }
}

std::string Shown(std::string_view cp437) {
  std::string out;
  AppendShown(out, cp437);
  return out;
}

}  // namespace

void PurgeScreen::ShowTitle() {
  const std::string title = Shown(CentreText("Quizmere DataBase Manager", 79));
  const std::string notice1 = Shown(CentreText(kMakerNoticeLine1, 79));
  const std::string notice2 = Shown(CentreText(kMakerNoticeLine2, 79));
  if (!terminal_) {
    out_ << title << "\n" << notice1 << "\n" << notice2 << "\n\n";
    return;
  }
  out_ << "\x1b[0m\x1b[2J\x1b[2;1H" << kYellow << title << "\r\n"
       << kLightGreen << notice1 << "\r\n"
       << notice2 << "\r\n"
       << kLightRed << "\x1b[" << kWindowTop << ";" << kWindowBottom << "r\x1b[" << kWindowTop
       << ";1H";
  windowSet_ = true;
  row_ = kWindowTop;
  out_.flush();
}

void PurgeScreen::Line(std::string_view cp437) {
  AppendShown(pending_, cp437);
  pending_ += terminal_ ? "\r\n" : "\n";
  if (row_ < kWindowBottom) ++row_;
  if (pending_.size() >= kBlockBytes) Send();
}

void PurgeScreen::Send() {
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out_.flush();
  pending_.clear();
}

void PurgeScreen::Finish() {
  if (windowSet_) {
    // Setting the scroll region sends the cursor home, so it is put back afterwards.
    pending_ += "\x1b[0m\x1b[r\x1b[" + std::to_string(row_) + ";1H";
    windowSet_ = false;
  }
  Send();
}

}  // namespace qzm
