#include "qzmbank/bank_commands.h"

#include <filesystem>
#include <optional>

#include "qzmbank/bank_build.h"
#include "qzmbank/bank_check.h"
#include "qzmbank/bank_dump.h"
#include "qzmbank/bank_replace.h"
#include "qzmbank/question_source.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

constexpr int kOk = 0;
constexpr int kFound = 1;
constexpr int kUsage = 2;

constexpr std::string_view kHelp =
    R"(Usage: qzmbank COMMAND ARGUMENTS
Builds, dumps, mends and checks MASTER.DAT, the question bank of the Quizmere door.

The bank has a fixed number of questions in each subject, because the game plays
each subject from a fixed range of records: 1 Potpourri 250 (records 1-250),
2 Science and Nature 500 (251-750), 3 Sports and Recreation 500 (751-1250),
4 Entertainment 500 (1251-1750). To change the bank, replace questions: a subject
with one question more or less is an error. The sources of the shipped bank and
their format (README.md) are installed in /usr/share/quizmere/questions (under the
installation's prefix); the door reads MASTER.DAT from its own directory.

qzmbank build SOURCE... -o MASTER.DAT
  Encodes question sources (UTF-8 text) into MASTER.DAT: 1750 records of 153 bytes
  in code page 437. Each source says its subject with a 'subject N' line. A
  subject's questions fill its records in the order of the sources on the command
  line and of the questions in them: the 17th question of Science and Nature is
  record 267. A question longer than 36 characters is split at the last blank that
  leaves at most 36 before it. A subject with fewer questions than records is filled
  up with blank records and a warning. On any error nothing is written.

qzmbank dump MASTER.DAT [--record N] [-o FILE | -o DIRECTORY]
  Writes a bank back as question source text: to standard output, to FILE, or, when
  the name is an existing directory, into potpourri.txt, science_nature.txt,
  sports_recreation.txt and entertainment.txt there. Building what dump wrote gives
  the same MASTER.DAT byte for byte; records that the default split or the '+' mark
  cannot describe are written in the exact forms 'Q1'/'Q2', 'key' and 'blank'.
  With --record N, only record N, as a source that replace takes back.

qzmbank replace MASTER.DAT N QUESTION [-o OUTPUT]
  Puts the one question in the file QUESTION (a block of the source format, such as
  dump --record N wrote and you edited) in place of record N, in MASTER.DAT itself
  or, with -o, in a copy. The question must belong to record N's subject. It is
  checked as check would check it in the new bank; on an error about it, nothing is
  written.

qzmbank check SOURCE... | MASTER.DAT...
  Lists problems, one per line with the file and line or record number: syntax and
  encoding errors, a subject that does not fill its range exactly, a file size that is
  not 1750 whole records, blank records, empty answers, a right answer that is not
  one of 1-4, duplicate questions (across all files, ignoring case), answers that read
  the same in lower case, two equal highlight markers (@ ^ | ~ ` { }) in one text,
  control characters, and leading or trailing blanks. Also the writing: a question
  that names its right answer or a stem of it and no wrong one, a question ending
  on an article, a conjunction, a preposition it does not ask with, or on 'is' or
  'are' before its '?', a right answer named in another question (letter case, a
  leading article and '12'/'Twelve' aside; numbers, common words and names that
  many questions mention only where the two share a telling word), two questions
  with the same answer and mostly the same words or each naming the other's
  answer, and 'A' or 'I' alone after a capitalised answer word ('Elizabeth I').
  Warnings: answers with two capitals in a row (the game shows answers in lower
  case), and a subject whose right answer is the strictly longest or the strictly
  shortest one more than 2 points more or less often than a random place would
  give. A summary closes the list.
  Files named *.DAT (any case) are checked as MASTER.DAT, each on its own; all
  others together as one bank's sources. The exit status is 0 when no errors were
  found, warnings aside.

qzmbank help | --help | COMMAND --help
  Shows this text.

To edit the shipped bank: copy the sources, edit them (keeping each subject's count),
then 'qzmbank check *.txt', 'qzmbank build *.txt -o MASTER.DAT' and copy MASTER.DAT
into the door directory between games. To mend one question of the bank a door
uses: 'qzmbank dump MASTER.DAT --record 17 -o q.txt', edit q.txt, then
'qzmbank replace MASTER.DAT 17 q.txt'.

Exit status: 0 done, 1 errors in the input or problems found, 2 wrong usage or a file
that cannot be read or written.
)";

std::string FaultText(const RuntimeFault& fault) {
  switch (fault.number) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "directory not found";
    case kPermissionDenied:
      return "permission denied";
    case kDiskFull:
      return "disk full";
    default:
      // The system's words (a directory, a device, too large) say more than the number.
      return fault.reason.empty() ? "access error " + std::to_string(fault.number) : fault.reason;
  }
}

class Usage {
 public:
  explicit Usage(std::ostream& err) : err_(err) {}
  int operator()(const std::string& message) const {
    err_ << "qzmbank: " << message << "; see 'qzmbank --help'\n";
    return kUsage;
  }

 private:
  std::ostream& err_;
};

// Files named on the command line and the values of -o and --record.
struct Arguments {
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<std::string> record;
};

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, bool takesOutput,
                                        const Usage& usage, bool takesRecord = false) {
  Arguments parsed;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--record" && takesRecord) {
      if (parsed.record || i + 1 == args.size()) {
        usage(parsed.record ? "--record given twice" : "--record needs a record number");
        return std::nullopt;
      }
      parsed.record = args[++i];
    } else if (arg == "-o" && takesOutput) {
      if (parsed.output || i + 1 == args.size()) {
        usage(parsed.output ? "-o given twice" : "-o needs a file name");
        return std::nullopt;
      }
      parsed.output = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      usage("unknown option '" + arg + "' for " + args[0]);
      return std::nullopt;
    } else {
      parsed.files.push_back(arg);
    }
  }
  return parsed;
}

bool ReadInput(const std::string& path, std::string* content, std::ostream& err) {
  // A bank holds 1750 records (268 KB) and its sources a fraction of that each; the
  // bound is far above both, and keeps a link to a device from filling the memory.
  constexpr size_t kInputByteLimit = 16 * 1024 * 1024;
  try {
    *content = ReadFileAtMost(path, kInputByteLimit);
    return true;
  } catch (const RuntimeFault& fault) {
    err << "qzmbank: cannot read " << path << ": " << FaultText(fault) << "\n";
    return false;
  }
}

bool WriteOutput(const std::string& path, std::string_view content, std::ostream& err) {
  try {
    WriteTextFile(path, content, WriteMode::Replace);
    return true;
  } catch (const RuntimeFault& fault) {
    err << "qzmbank: cannot write " << path << ": " << FaultText(fault) << "\n";
    return false;
  }
}

void Print(std::ostream& stream, const std::vector<Diagnostic>& diagnostics) {
  for (const auto& diagnostic : diagnostics) {
    std::string text = FormatDiagnostic(diagnostic);
    stream << (diagnostic.where.file.empty() ? "qzmbank: " : "") << text << "\n";
  }
}

// A record number 1-1750 written in decimal digits only.
std::optional<int> RecordNumber(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int number = std::stoi(text);
  if (number < 1 || number > kBankRecords) return std::nullopt;
  return number;
}

bool IsMasterFileName(const std::string& path) {
  return EndsWith(UpperCase(path), ".DAT");
}

int Build(const std::vector<std::string>& args, std::ostream& err) {
  Usage usage(err);
  std::optional<Arguments> parsed = ParseArguments(args, true, usage);
  if (!parsed) return kUsage;
  if (parsed->files.empty()) return usage("build needs at least one source");
  if (!parsed->output) return usage("build needs -o MASTER.DAT");
  std::vector<Diagnostic> errors;
  std::vector<BankEntry> entries;
  for (const auto& file : parsed->files) {
    std::string content;
    if (!ReadInput(file, &content, err)) return kUsage;
    ParsedSource source = ParseQuestionSource(file, content);
    errors.insert(errors.end(), source.errors.begin(), source.errors.end());
    entries.insert(entries.end(), source.entries.begin(), source.entries.end());
  }
  if (!errors.empty()) {
    Print(err, errors);
    return kFound;
  }
  BankImage image = BuildBank(entries);
  Print(err, image.errors);
  if (!image.errors.empty()) return kFound;
  Print(err, image.warnings);
  return WriteOutput(*parsed->output, image.bytes, err) ? kOk : kUsage;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Usage usage(err);
  std::optional<Arguments> parsed = ParseArguments(args, true, usage, true);
  if (!parsed) return kUsage;
  if (parsed->files.size() != 1) return usage("dump takes one MASTER.DAT");
  std::optional<int> record;
  if (parsed->record && !(record = RecordNumber(*parsed->record)))
    return usage("--record takes a record number from 1 to 1750, not '" + *parsed->record + "'");
  const std::string& path = parsed->files[0];
  std::string bytes;
  if (!ReadInput(path, &bytes, err)) return kUsage;
  std::vector<QuestionRecord> records = DecodeMasterFile(bytes);
  if (bytes.size() % kRecordLength != 0)
    err << "qzmbank: warning: " << path << " ends in a partial record of "
        << bytes.size() % kRecordLength << " bytes, which is left out\n";
  if (records.size() < static_cast<size_t>(kBankRecords))
    err << "qzmbank: warning: " << path << " has " << records.size()
        << " records; the missing ones are dumped as blank\n";
  if (records.size() > static_cast<size_t>(kBankRecords))
    err << "qzmbank: warning: " << path << " has " << records.size()
        << " records; those after 1750 are left out\n";
  if (record) {
    QuestionRecord one = static_cast<size_t>(*record) <= records.size()
                             ? records[static_cast<size_t>(*record - 1)]
                             : QuestionRecord{};
    std::string text = DumpRecord(one, *record);
    if (!parsed->output) {
      out << text;
      return kOk;
    }
    return WriteOutput(*parsed->output, text, err) ? kOk : kUsage;
  }
  if (!parsed->output) {
    out << DumpBank(records);
    return kOk;
  }
  if (!std::filesystem::is_directory(*parsed->output))
    return WriteOutput(*parsed->output, DumpBank(records), err) ? kOk : kUsage;
  for (const auto& range : kSubjects) {
    std::string file = *parsed->output + "/" + std::string(range.sourceName);
    if (!WriteOutput(file, DumpSubject(records, range), err)) return kUsage;
  }
  return kOk;
}

int Replace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Usage usage(err);
  std::optional<Arguments> parsed = ParseArguments(args, true, usage);
  if (!parsed) return kUsage;
  if (parsed->files.size() != 3)
    return usage("replace takes MASTER.DAT, a record number and a question file");
  const std::string& bankPath = parsed->files[0];
  std::optional<int> number = RecordNumber(parsed->files[1]);
  if (!number)
    return usage("replace takes a record number from 1 to 1750, not '" + parsed->files[1] + "'");
  std::string bank;
  std::string question;
  if (!ReadInput(bankPath, &bank, err) || !ReadInput(parsed->files[2], &question, err))
    return kUsage;
  ReplacedBank replaced = ReplaceRecord(bankPath, bank, *number, parsed->files[2], question);
  Print(err, replaced.errors);
  Print(err, replaced.warnings);
  if (!replaced.errors.empty()) {
    err << "qzmbank: record " << *number << " left as it was\n";
    return kFound;
  }
  const std::string& target = parsed->output ? *parsed->output : bankPath;
  if (!WriteOutput(target, replaced.bytes, err)) return kUsage;
  out << target << ": record " << *number << " replaced\n";
  return kOk;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Usage usage(err);
  std::optional<Arguments> parsed = ParseArguments(args, false, usage);
  if (!parsed) return kUsage;
  if (parsed->files.empty()) return usage("check needs sources or a MASTER.DAT");
  std::vector<CheckReport> reports;
  std::vector<SourceText> sources;
  for (const auto& file : parsed->files) {
    std::string content;
    if (!ReadInput(file, &content, err)) return kUsage;
    if (IsMasterFileName(file))
      reports.push_back(CheckMasterFile(file, content));
    else
      sources.push_back({file, std::move(content)});
  }
  if (!sources.empty()) reports.insert(reports.begin(), CheckSources(sources));
  size_t errors = 0;
  size_t warnings = 0;
  for (const auto& report : reports) {
    Print(out, report.errors);
    Print(out, report.warnings);
    errors += report.errors.size();
    warnings += report.warnings.size();
  }
  for (const auto& report : reports)
    for (const auto& share : report.shares) out << FormatShare(share) << "\n";
  out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning" : " warnings") << "\n";
  return errors == 0 ? kOk : kFound;
}

}  // namespace

int RunQzmbank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Usage usage(err);
  if (args.empty()) return usage("no command given");
  const std::string& command = args[0];
  bool wantsHelp = command == "help" || command == "--help" || command == "-h";
  for (size_t i = 1; i < args.size(); ++i) wantsHelp = wantsHelp || args[i] == "--help";
  if (wantsHelp) {
    out << kHelp;
    return kOk;
  }
  if (command == "build") return Build(args, err);
  if (command == "dump") return Dump(args, out, err);
  if (command == "check") return Check(args, out, err);
  if (command == "replace") return Replace(args, out, err);
  return usage("unknown command '" + command + "'");
}

}  // namespace qzm::bank
