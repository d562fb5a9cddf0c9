#include "vantrel/platform/console/console_style.h"

namespace vantrel {

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs) {
  if (!hasColours || colours < 8 || colourPairs < ColourPairCount(ColourDepth::Eight)) {
    return ColourDepth::None;
  }
  if (colours >= 16 && colourPairs >= ColourPairCount(ColourDepth::Sixteen)) {
    return ColourDepth::Sixteen;
  }
  return ColourDepth::Eight;
}

int CursesColourOfPc(int pcColour) {
  // The PC counts blue, green, red in bits 0-2; curses counts red, green, blue.
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[pcColour & 7] + (pcColour & 8);
}

int ColourPairOf(int cursesForeground, int cursesBackground, ColourDepth depth) {
  if (depth == ColourDepth::None) return 0;
  int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  // Flipping the low bits of the foreground puts white on black at pair 0.
  return ((cursesForeground % foregrounds) ^ 7) + (cursesBackground & 7) * foregrounds;
}

int ColourPairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::None:
      return 1;
    case ColourDepth::Eight:
      return 64;
    case ColourDepth::Sixteen:
      return 128;
  }
  return 1;
}

ConsoleLook LookOfAttribute(uint8_t attr, ColourDepth depth) {
  int pcForeground = attr & 0x0F;
  int pcBackground = (attr >> 4) & 0x07;
  bool bright = (pcForeground & 8) != 0;
  ConsoleLook look;
  look.blink = (attr & 0x80) != 0;
  look.background = CursesColourOfPc(pcBackground);
  switch (depth) {
    case ColourDepth::None:
      look.foreground = 7;
      look.background = 0;
      look.bold = bright;
      look.reverse = pcBackground != 0;
      break;
    case ColourDepth::Eight:
      look.foreground = CursesColourOfPc(pcForeground & 7);
      look.bold = bright;
      break;
    case ColourDepth::Sixteen:
      look.foreground = CursesColourOfPc(pcForeground);
      break;
  }
  look.pair = ColourPairOf(look.foreground, look.background, depth);
  return look;
}

}  // namespace vantrel
