#include "qzmbank/bank_check_writing.h"

#include <gtest/gtest.h>

#include "qzmbank/question_source.h"

namespace qzm::bank {
namespace {

// A question block with the right answer first.
std::string Block(const std::string& question, const std::string& right,
                  const std::string& wrong1 = "Wrong answer one",
                  const std::string& wrong2 = "Wrong answer two",
                  const std::string& wrong3 = "Wrong answer three") {
  return "Q " + question + "\n+ " + right + "\n- " + wrong1 + "\n- " + wrong2 + "\n- " + wrong3 +
         "\n\n";
}

std::vector<std::string> Lint(const std::string& blocks) {
  ParsedSource parsed = ParseQuestionSource("t.txt", "subject 1\n" + blocks);
  EXPECT_TRUE(parsed.errors.empty());
  WritingFindings found = CheckWriting(parsed.entries);
  std::vector<std::string> lines;
  for (const auto& d : found.errors) lines.push_back(FormatDiagnostic(d));
  for (const auto& d : found.warnings) lines.push_back(FormatDiagnostic(d));
  return lines;
}

TEST(CheckWritingTest, ReportsEachFaultOnceAndPassesItsNearMiss) {
  struct Case {
    std::string name;
    std::string blocks;
    std::vector<std::string> found;
  } cases[] = {
      {"names its answer by a stem",
       Block("Which process is named after Louis Pasteur?", "Pasteurization", "Sterilising",
             "Ultra-heat treatment", "Fermentation"),
       {"t.txt:2: question names its right answer 'Pasteurization' or a stem of it, and no wrong "
        "one (self-answering)"}},
      {"names its answer whole",
       Block("Which city hosted the 1968 Games?", "Mexico City", "Lima"),
       {"t.txt:2: question names its right answer 'Mexico City' or a stem of it, and no wrong one "
        "(self-answering)"}},
      {"names a wrong answer too",
       Block("Which river flows through Cairo?", "Nile River", "Congo River", "Niger River",
             "Zambezi River"),
       {}},
      {"short words are no stem", Block("What is the Red Sea's saltiest bay?", "Red Bay"), {}},
      {"ends on an article",
       Block("A score of one under par in golf is a?", "Birdie"),
       {"t.txt:2: question ends on 'a' before the '?', so its last words are missing (clipped "
        "ending)"}},
      {"ends on a preposition",
       Block("The first Premier League season began in?", "1992"),
       {"t.txt:2: question ends on 'in' before the '?', so its last words are missing (clipped "
        "ending)"}},
      {"ends on a word that only looks like one",
       Block("Which sport's hero was Ian?", "Cricket"),
       {}},
      {"answer named elsewhere",
       Block("Who composed \"The Firebird\"?", "Igor Stravinsky") +
           Block("Which Stravinsky ballet caused a riot in 1913?", "The Rite of Spring"),
       {"t.txt:2: right answer 'Stravinsky' is named in the question at t.txt:8 (cross-leak)"}},
      {"a surname gives a person away",
       Block("Who composed the \"Moonlight Sonata\"?", "L. van Beethoven") +
           Block("How many symphonies did Beethoven finish?", "Nine"),
       {"t.txt:2: right answer 'Beethoven' is named in the question at t.txt:8 (cross-leak)"}},
      {"the last word of a place or of plain words is no surname",
       Block("Which country grows rooibos tea?", "South Africa") +
           Block("Which desert covers northern Africa?", "Sahara") +
           Block("Which penguin parent keeps the egg warm?", "The father") +
           Block("Who is the father of genetics?", "Gregor Mendel"),
       {}},
      {"a common word with a capital is no name",
       Block("How many suits has a deck of cards?", "Four") +
           Block("Who composed \"The Four Seasons\"?", "Vivaldi") +
           Block("How many four-leaf clovers are lucky?", "All"),
       {}},
      {"a name many questions mention is common ground",
       Block("Which country hosted the 2000 Games?", "Australia") +
           Block("What is the capital of Australia?", "Canberra") +
           Block("Which bird is the emblem of Australia?", "Emu") +
           Block("Which coast of Australia has the Great Barrier Reef?", "North-east"),
       {}},
      {"same answer, same words",
       Block("Who wrote the play Hamlet?", "Shakespeare") +
           Block("Which playwright wrote Hamlet?", "Shakespeare"),
       {"t.txt:8: question has the right answer of the one at t.txt:2 and shares 2 of 4 of its "
        "telling words (near duplicate)"}},
      {"same pattern, other answers",
       Block("Which city hosted the 1992 Summer Olympics?", "Barcelona") +
           Block("Which city hosted the 2000 Summer Olympics?", "Sydney"),
       {}},
      {"same answer, other facts",
       Block("How many players has a rugby league side?", "Thirteen") +
           Block("How many loaves are in a baker's dozen?", "Thirteen"),
       {}},
      {"capitals carry meaning",
       Block("Which molecule carries genes?", "DNA", "Ribosome"),
       {"t.txt:3: warning: answer 1 'DNA' shows as 'dna'; check it still reads right (capitals "
        "lost)"}},
      {"single capitals survive",
       Block("Who wrote \"Yesterday\"?", "Paul McCartney", "Elton John"),
       {}},
      {"right answer the longest",
       Block("Which is the largest sea?", "Pacific Ocean", "Arctic", "Indian", "Atlantic"),
       {"warning: subject 1 (Potpourri): right answer strictly longest in 1 of 1 (100.0 %); a "
        "random place gives 25.0 %, more than 3 points above: lengthen wrong answers or shorten "
        "right ones (longest answer)"}},
      {"right answer as long as a wrong one",
       Block("Which ocean is largest?", "Pacific", "Arctic", "Indian", "Caspian"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lint(c.blocks), c.found);
  }
}

TEST(CheckWritingTest, SharesCountOnlyQuestionsWithOneLongestAnswer) {
  ParsedSource parsed = ParseQuestionSource(
      "t.txt", "subject 2\n" + Block("Longest right?", "Longest right answer", "a", "b", "c") +
                   Block("Tied?", "Tied one", "Tied two", "x", "y") +
                   Block("Longest wrong?", "Short", "Much longer wrong", "p", "q") + "subject 3\n" +
                   Block("Another?", "Right", "Wrong", "No", "Nope"));
  WritingFindings found = CheckWriting(parsed.entries);
  ASSERT_EQ(found.shares.size(), 2u);
  EXPECT_EQ(found.shares[0].subject, 2);
  EXPECT_EQ(found.shares[0].questions, 3);
  EXPECT_EQ(found.shares[0].rightLongest, 1);
  EXPECT_DOUBLE_EQ(found.shares[0].randomLongest, 0.5);
  EXPECT_EQ(FormatShare(found.shares[0]),
            "subject 2 (Science and Nature): right answer strictly longest in 1 of 3 (33.3 %); a "
            "random place gives 16.7 %");
  EXPECT_EQ(found.shares[1].rightLongest, 0);
}

}  // namespace
}  // namespace qzm::bank
