#include "qzmbank/question_source.h"

#include <optional>
#include <utility>

#include "qzmbank/question_split.h"
#include "qzmbank/source_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

enum class Marker { Subject, Blank, Key, Part1, Part2, Question, Right, Wrong };

struct MarkerName {
  std::string_view text;
  Marker marker;
};

// Longer markers first, so that "Q1" is not read as "Q".
constexpr MarkerName kMarkers[] = {
    {"subject", Marker::Subject}, {"blank", Marker::Blank}, {"key", Marker::Key},
    {"Q1", Marker::Part1},        {"Q2", Marker::Part2},    {"Q", Marker::Question},
    {"+", Marker::Right},         {"-", Marker::Wrong},
};

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The marker of a line and the text after it and its one blank.
std::optional<Marker> SplitMarker(std::string_view line, std::string_view* text) {
  for (const auto& [name, marker] : kMarkers) {
    if (line == name) {
      *text = {};
      return marker;
    }
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ' ') {
      *text = line.substr(name.size() + 1);
      return marker;
    }
  }
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(const std::string& file) : file_(file) {}

  void Line(int number, std::string_view raw) {
    if (IsBlankLine(raw)) {
      if (block_.open) FinishBlock();
      return;
    }
    if (raw[0] == '#' || (block_.open && block_.failed)) return;
    std::string line = TrimRight(raw);
    if (line.size() != raw.size()) result_.notes.push_back({At(number), "trailing blank"});
    std::string_view text;
    std::optional<Marker> marker = SplitMarker(line, &text);
    if (!marker) return Error(number, "not a question, answer, comment or 'subject' line");
    if (block_.open && block_.blank)
      return Error(number, "a 'blank' record stands alone; end it with a blank line");
    switch (*marker) {
      case Marker::Subject:
        return Subject(number, text);
      case Marker::Blank:
      case Marker::Question:
      case Marker::Part1:
        return StartBlock(number, *marker, text);
      case Marker::Part2:
        return Part2(number, text);
      case Marker::Right:
      case Marker::Wrong:
        return Answer(number, *marker == Marker::Right, text);
      case Marker::Key:
        return Key(number, text);
    }
  }

  ParsedSource Finish() {
    if (block_.open) FinishBlock();
    return std::move(result_);
  }

 private:
  Place At(int line) const { return {file_, line, 0}; }

  void Error(int line, std::string message) {
    result_.errors.push_back({At(line), std::move(message)});
    if (block_.open) block_.failed = true;
  }

  std::optional<std::string> Encode(int line, std::string_view text) {
    std::string error;
    std::optional<std::string> bytes = SourceTextToRecord(text, &error);
    if (!bytes) Error(line, error);
    return bytes;
  }

  void Subject(int line, std::string_view text) {
    if (block_.open)
      return Error(line, "'subject' line inside a question; a blank line must come first");
    std::string number = Trim(text);
    if (number.size() != 1 || number[0] < '1' || number[0] > '4') {
      subjectReported_ = true;
      subject_ = 0;
      return Error(line,
                   "subject must be 1 to 4 (1 Potpourri, 2 Science and Nature, "
                   "3 Sports and Recreation, 4 Entertainment)");
    }
    subject_ = number[0] - '0';
  }

  void StartBlock(int line, Marker marker, std::string_view text) {
    bool missingSeparator = block_.open;
    if (block_.open) FinishBlock();
    block_.open = true;
    block_.entry.subject = subject_;
    block_.entry.question = block_.entry.part2 = At(line);
    if (missingSeparator) return Error(line, "a blank line must come before a new question");
    if (marker == Marker::Blank) {
      if (!text.empty()) return Error(line, "'blank' takes nothing after it");
      block_.blank = true;
      return;
    }
    std::optional<std::string> bytes = Encode(line, text);
    if (!bytes) return;
    if (marker == Marker::Part1) {
      block_.exact = true;
      if (bytes->size() > kQuestionPartWidth)
        return Error(line, "question part 1 is " + std::to_string(bytes->size()) +
                               " characters; at most 36 fit");
      block_.entry.record.questionPart1 = *bytes;
      return;
    }
    std::optional<QuestionParts> parts = SplitQuestion(*bytes);
    if (!parts)
      return Error(line,
                   "question is " + std::to_string(bytes->size()) +
                       " characters and has no blank that splits it into two parts of at most 36");
    block_.entry.record.questionPart1 = parts->part1;
    block_.entry.record.questionPart2 = parts->part2;
  }

  void Part2(int line, std::string_view text) {
    if (!block_.open || !block_.exact || block_.hasPart2 || block_.answers > 0)
      return Error(line, "'Q2' must come right after a 'Q1' line");
    block_.hasPart2 = true;
    block_.entry.part2 = At(line);
    std::optional<std::string> bytes = Encode(line, text);
    if (!bytes) return;
    if (bytes->size() > kQuestionPartWidth)
      return Error(line, "question part 2 is " + std::to_string(bytes->size()) +
                             " characters; at most 36 fit");
    block_.entry.record.questionPart2 = *bytes;
  }

  void Answer(int line, bool right, std::string_view text) {
    if (!block_.open) return Error(line, "answer outside a question; a question starts with 'Q'");
    if (block_.answers == 4) return Error(line, "fifth answer; a question has four");
    int index = block_.answers++;
    block_.entry.answers[static_cast<size_t>(index)] = At(line);
    if (right) {
      ++block_.rights;
      block_.rightIndex = index;
    }
    std::optional<std::string> bytes = Encode(line, text);
    if (!bytes) return;
    if (bytes->size() > kAnswerWidth)
      return Error(line,
                   "answer is " + std::to_string(bytes->size()) + " characters; at most 20 fit");
    block_.entry.record.answerText[static_cast<size_t>(index)] = *bytes;
  }

  void Key(int line, std::string_view text) {
    if (!block_.open || block_.answers < 4 || block_.keyLine > 0)
      return Error(line, "'key' goes once after the four answers");
    block_.keyLine = line;
    std::optional<std::string> bytes = Encode(line, text);
    if (!bytes) return;
    if (bytes->size() > 1) return Error(line, "'key' takes one character");
    block_.entry.record.correctAnswer = bytes->empty() ? ' ' : (*bytes)[0];
  }

  // Why the question just ended cannot be stored: its line and the reason.
  std::optional<std::pair<int, std::string>> Incomplete() const {
    const Block& b = block_;
    int line = b.entry.question.line;
    if (b.blank) return std::nullopt;
    if (b.answers < 4)
      return std::pair(line, "question has " + std::to_string(b.answers) + " answer" +
                                 (b.answers == 1 ? "" : "s") + "; it needs 4");
    if (b.keyLine > 0 && b.rights > 0)
      return std::pair(b.keyLine, std::string("with a 'key' line no answer is marked '+'"));
    if (b.keyLine == 0 && b.rights == 0)
      return std::pair(line, std::string("no right answer; mark one answer with '+'"));
    if (b.keyLine == 0 && b.rights > 1)
      return std::pair(line, std::to_string(b.rights) + " answers marked '+'; mark exactly one");
    return std::nullopt;
  }

  void FinishBlock() {
    if (!block_.failed) {
      if (auto problem = Incomplete()) {
        Error(problem->first, problem->second);
      } else {
        if (!block_.blank && block_.keyLine == 0)
          block_.entry.record.correctAnswer = static_cast<char>('1' + block_.rightIndex);
        if (block_.entry.subject == 0 && !subjectReported_) {
          subjectReported_ = true;
          Error(block_.entry.question.line, "no 'subject N' line before the first question");
        }
        result_.entries.push_back(block_.entry);
      }
    }
    block_ = {};
  }

  // The question being read.
  struct Block {
    bool open = false;
    bool failed = false;  // its error is reported; its other lines are skipped
    bool blank = false;
    bool exact = false;
    bool hasPart2 = false;
    int answers = 0;
    int rights = 0;
    int rightIndex = 0;
    int keyLine = 0;
    BankEntry entry;
  };

  std::string file_;
  ParsedSource result_;
  int subject_ = 0;
  bool subjectReported_ = false;
  Block block_;
};

}  // namespace

ParsedSource ParseQuestionSource(const std::string& file, std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
    utf8.remove_prefix(3);  // byte-order mark of some editors
  Parser parser(file);
  std::vector<std::string> lines = SplitLines(utf8);
  for (size_t i = 0; i < lines.size(); ++i) parser.Line(static_cast<int>(i + 1), lines[i]);
  return parser.Finish();
}

}  // namespace qzm::bank
