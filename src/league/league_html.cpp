#include "league/league_html.h"

#include "vantrel/base/cp437.h"
#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

std::string HtmlText(const std::string& cp437) {
  std::string out;
  for (char c : Cp437ToUtf8(BlankControlBytes(cp437))) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string Cell(const std::string& cls, const std::string& text) {
  return "<td class=\"" + cls + "\">" + text + "</td>";
}

}  // namespace

std::string StandingsPage(const std::string& boardName, const std::vector<ScoreRecord>& boardBest,
                          const std::vector<LeagueEntry>& leagueBest, int league) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'\">\n<title>" +
      HtmlText(boardName) +
      " standings</title>\n<style>\n"
      "body { background: #000; color: #aaa; font-family: monospace; margin: 2em; }\n"
      "h1, h2 { background: #00a; color: #ff5; text-align: center; font-size: 1.2em; "
      "padding: 0.2em; }\n"
      "table { border-collapse: collapse; margin: 0 auto 2em; border: 3px double #fff; "
      "background: #000; }\n"
      "th { background: #0aa; color: #000; padding: 0.2em 0.8em; text-align: left; }\n"
      "td { padding: 0.1em 0.8em; white-space: pre; }\n"
      "td.name, td.date, td.num { color: #5f5; } td.board { color: #5ff; }\n"
      "td.points { color: #5ff; text-align: right; } td.num { text-align: right; }\n"
      "</style>\n</head>\n<body>\n";
  page += "<h1>" + HtmlText(boardName) + "</h1>\n";
  page +=
      "<table id=\"board\">\n<tr><th>#</th><th>Name</th><th>Date</th><th>Pct</th><th>#Ques</th>"
      "<th>#Right</th><th>Points</th></tr>\n";
  for (size_t i = 0; i < boardBest.size(); ++i) {
    const ScoreRecord& r = boardBest[i];
    page += "<tr>" + Cell("num", std::to_string(i + 1)) +
            Cell("name", HtmlText(Trimmed(r.playerName))) + Cell("date", HtmlText(r.playDate)) +
            Cell("num", std::to_string(r.percentRight)) +
            Cell("num", std::to_string(r.questionsAnswered)) +
            Cell("num", std::to_string(r.answersRight)) + Cell("points", std::to_string(r.points)) +
            "</tr>\n";
  }
  page += "</table>\n<h2>League " + std::to_string(league) + "</h2>\n";
  page +=
      "<table id=\"league\">\n<tr><th>#</th><th>Name</th><th>Board</th><th>Date</th><th>Pct</th>"
      "<th>Points</th></tr>\n";
  for (size_t i = 0; i < leagueBest.size(); ++i) {
    const LeagueEntry& e = leagueBest[i];
    page += "<tr>" + Cell("num", std::to_string(i + 1)) +
            Cell("name", HtmlText(Trimmed(e.record.playerName))) +
            Cell("board", HtmlText(e.boardName)) + Cell("date", HtmlText(e.record.playDate)) +
            Cell("num", std::to_string(e.record.percentRight)) +
            Cell("points", std::to_string(e.record.points)) + "</tr>\n";
  }
  page += "</table>\n</body>\n</html>\n";
  return page;
}

}  // namespace qzm
