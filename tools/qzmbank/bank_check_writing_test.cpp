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

WritingFindings Findings(const std::string& blocks) {
  ParsedSource parsed = ParseQuestionSource("t.txt", "subject 1\n" + blocks);
  EXPECT_TRUE(parsed.errors.empty());
  return CheckWriting(parsed.entries);
}

// What check says of the questions themselves; the subject's length shares aside (a
// fixture of a few questions is far off chance), see the share tests for those.
std::vector<std::string> Lint(const std::string& blocks) {
  WritingFindings found = Findings(blocks);
  std::vector<std::string> lines;
  for (const auto& d : found.errors) lines.push_back(FormatDiagnostic(d));
  for (const auto& d : found.warnings)
    if (!d.where.file.empty()) lines.push_back(FormatDiagnostic(d));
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
      {"a stranded preposition is fine English",
       Block("Which country is the kiwi from?", "New Zealand") +
           Block("What is a cricket bat made of?", "Willow"),
       {}},
      {"ends on a form of to be",
       Block("In basketball, moving with the ball without dribbling is?", "Traveling") +
           Block("Animals that eat only plants are?", "Herbivores"),
       {"t.txt:2: question ends on the verb 'is' before the '?'; ask it as a question (\"What is "
        "...?\") (dangling verb)",
        "t.txt:8: question ends on the verb 'are' before the '?'; ask it as a question (\"What is "
        "...?\") (dangling verb)"}},
      {"ends on a verb that belongs there",
       Block("How many legs does a spider have?", "Eight") +
           Block("How old is the universe thought to be?", "13.8 billion years"),
       {}},
      {"a number answer named, digits or words, on the same matter",
       Block("How many tiles does each Scrabble player hold?", "7") +
           Block("What bonus does using all seven tiles in one Scrabble turn earn?", "50 points"),
       {"t.txt:2: right answer '7' is named in the question at t.txt:8, which shares 'scrabble' "
        "with this one (cross-leak)"}},
      {"a number answer named on another matter",
       Block("How many strings has a standard violin?", "Four") +
           Block("Who composed \"The Four Seasons\"?", "Vivaldi") +
           Block("Which band had four members from Liverpool?", "The Beatles"),
       {}},
      {"a word the bank writes in lower case, named on the same matter",
       Block("In cricket, what is the strip between the wickets called?", "Pitch") +
           Block("How long is a cricket pitch?", "22 yards"),
       {"t.txt:2: right answer 'Pitch' is named in the question at t.txt:8, which shares "
        "'cricket' with this one (cross-leak)"}},
      {"a word the bank writes in lower case, named in another sense or too common to tell",
       Block("Which property of a sound does its frequency set?", "Pitch") +
           Block("How long is a cricket pitch?", "22 yards") +
           Block("What covers most of the surface of Earth?", "Water") +
           Block("At sea level, water on Earth boils at what?", "100 degrees C"),
       {}},
      {"a name with its article",
       Block("Which band released \"Abbey Road\"?", "The Beatles") +
           Block("Who became the Beatles' drummer in 1962?", "Ringo Starr"),
       {"t.txt:2: right answer 'The Beatles' is named in the question at t.txt:8 (cross-leak)"}},
      {"common ground on the same matter",
       Block("Which ship sank on its maiden voyage in 1912?", "Titanic") +
           Block("Who directed the 1997 film \"Titanic\"?", "James Cameron") +
           Block("Which iceberg-struck liner was the Titanic's sister?", "Olympic") +
           Block("From which port did the Titanic begin its maiden voyage?", "Southampton"),
       {"t.txt:2: right answer 'Titanic' is named in the question at t.txt:20, which shares "
        "'maiden' with this one (cross-leak)"}},
      {"one answer written two ways",
       Block("How many pieces does each player start with in checkers?", "12") +
           Block("In English draughts, how many pieces has each player at the start?", "Twelve"),
       {"t.txt:8: question has the right answer of the one at t.txt:2 and shares 4 of 7 of its "
        "telling words (near duplicate)"}},
      {"a fact asked in reverse",
       Block("Which spice comes from the stigmas of a crocus?", "Saffron") +
           Block("Which plant gives us the spice saffron?", "Crocus"),
       {"t.txt:2: right answer 'Saffron' is named in the question at t.txt:8, which shares "
        "'spice' with this one (cross-leak)",
        "t.txt:8: right answer 'Crocus' is named in the question at t.txt:2, which shares 'spice' "
        "with this one (cross-leak)",
        "t.txt:8: question asks the one at t.txt:2 in reverse: each names the other's right "
        "answer ('crocus', 'saffron') (near duplicate)"}},
      {"one question names the other's answer, not the other way round",
       Block("Which plant gives us the spice saffron?", "Crocus") +
           Block("Which colour is a ripe tomato?", "Red"),
       {}},
      {"a lone capital that lower case makes a word",
       Block("Who was the last Tudor monarch?", "Elizabeth I", "Mary Tudor", "Edward VI") +
           Block("Carrots are a good source of which nutrient?", "Vitamin A"),
       {"t.txt:3: answer 1 'Elizabeth I' shows as 'elizabeth i', where 'I' reads as a word (lone "
        "capital)",
        "t.txt:9: answer 1 'Vitamin A' shows as 'vitamin a', where 'A' reads as a word (lone "
        "capital)",
        "t.txt:5: warning: answer 3 'Edward VI' shows as 'edward vi'; check it still reads right "
        "(capitals lost)"}},
      {"lone capitals that keep their sense",
       Block("Which musical has the song \"Shall We Dance?\"?", "The King and I", "I Love Lucy",
             "A. A. Milne", "Vitamin C"),
       {}},
      {"capitals carry meaning",
       Block("Which molecule carries genes?", "DNA", "Ribosome"),
       {"t.txt:3: warning: answer 1 'DNA' shows as 'dna'; check it still reads right (capitals "
        "lost)"}},
      {"single capitals survive",
       Block("Who wrote \"Yesterday\"?", "Paul McCartney", "Elton John"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lint(c.blocks), c.found);
  }
}

TEST(CheckWritingTest, WarnsOfALengthShareOffChanceEitherWay) {
  // Four answers of distinct lengths, the right one given by its length order: 0 shortest,
  // 3 longest; the random place gives a quarter for both.
  auto question = [](int rank, int n) {
    std::string answers[4] = {"Ab", "Abcd", "Abcdef", "Abcdefgh"};
    std::string id = std::to_string(n);
    std::string text = "Q Question " + id + "?\n";
    for (int i = 0; i < 4; ++i) text += (i == rank ? "+ " : "- ") + answers[i] + " " + id + "\n";
    return text + "\n";
  };
  struct Case {
    std::string name;
    std::vector<int> ranks;
    std::vector<std::string> found;
  } cases[] = {
      {"at chance", {0, 1, 2, 3}, {}},
      {"longest too often",
       {3, 3, 1, 2},
       {"warning: subject 1 (Potpourri): of 4, right answer strictly longest in 2 (50.0 %), a "
        "random place gives 25.0 %; strictly shortest in 0 (0.0 %), a random place gives 25.0 %; "
        "strictly longest is more than 2 points above chance: lengthen wrong answers or shorten "
        "right ones (longest answer)",
        "warning: subject 1 (Potpourri): of 4, right answer strictly longest in 2 (50.0 %), a "
        "random place gives 25.0 %; strictly shortest in 0 (0.0 %), a random place gives 25.0 %; "
        "strictly shortest is more than 2 points below chance: lengthen wrong answers or shorten "
        "right ones (shortest answer)"}},
      {"shortest too rarely",
       {1, 2, 3, 1},
       {"warning: subject 1 (Potpourri): of 4, right answer strictly longest in 1 (25.0 %), a "
        "random place gives 25.0 %; strictly shortest in 0 (0.0 %), a random place gives 25.0 %; "
        "strictly shortest is more than 2 points below chance: lengthen wrong answers or shorten "
        "right ones (shortest answer)"}},
      {"shortest too often",
       {0, 0, 2, 3},
       {"warning: subject 1 (Potpourri): of 4, right answer strictly longest in 1 (25.0 %), a "
        "random place gives 25.0 %; strictly shortest in 2 (50.0 %), a random place gives 25.0 %; "
        "strictly shortest is more than 2 points above chance: shorten wrong answers or lengthen "
        "right ones (shortest answer)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string blocks;
    for (size_t i = 0; i < c.ranks.size(); ++i) blocks += question(c.ranks[i], int(i) + 1);
    std::vector<std::string> lines;
    for (const auto& d : Findings(blocks).warnings) lines.push_back(FormatDiagnostic(d));
    EXPECT_EQ(lines, c.found);
  }
}

TEST(CheckWritingTest, SharesCountOnlyQuestionsWithOneLongestOrShortestAnswer) {
  ParsedSource parsed = ParseQuestionSource(
      "t.txt", "subject 2\n" + Block("Longest right?", "Longest right answer", "a", "bc", "def") +
                   Block("Tied?", "Tied one", "Tied two", "x", "y") +
                   Block("Shortest right?", "S", "Much longer wrong", "pq", "qrs") + "subject 3\n" +
                   Block("Another?", "Right", "Wrong", "No", "Nope"));
  WritingFindings found = CheckWriting(parsed.entries);
  ASSERT_EQ(found.shares.size(), 2u);
  const AnswerLengthShare& science = found.shares[0];
  EXPECT_EQ(science.subject, 2);
  EXPECT_EQ(science.questions, 3);
  EXPECT_EQ(science.longest.right, 1);
  EXPECT_DOUBLE_EQ(science.longest.random, 0.5);
  EXPECT_EQ(science.shortest.right, 1);
  EXPECT_DOUBLE_EQ(science.shortest.random, 0.5);
  EXPECT_EQ(FormatShare(science),
            "subject 2 (Science and Nature): of 3, right answer strictly longest in 1 (33.3 %), a "
            "random place gives 16.7 %; strictly shortest in 1 (33.3 %), a random place gives "
            "16.7 %");
  EXPECT_EQ(found.shares[1].longest.right, 0);
  EXPECT_EQ(found.shares[1].shortest.right, 0);
}

}  // namespace
}  // namespace qzm::bank
