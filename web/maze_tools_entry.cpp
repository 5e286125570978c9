// The page's maze editor calls into the game's own code through this small module: mazecheck's
// checker, mazegen's generator and the game's cell table, compiled as they are natively, so
// that the editor can never tell a maze differently from the game and its tools. No GL, no game
// loop: the module only answers calls. Each answer stays valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "game/cell_meanings.h"
#include "game/maze_rules.h"
#include "mazecheck_core.h"
#include "mazecheck_output.h"
#include "mazegen_core.h"

namespace {
std::string answer;

// A string of the cell table's own words as a JSON string (they are plain ASCII).
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Where a teleporter character leads, in a player's words; "" for every other cell.
std::string teleporterNote(char c, const CellMeaning& meaning) {
  if (meaning.sends == Sends::NextDigit) return std::string("sends to the first '") + exitDigitOf(c) + "'";
  if (meaning.sends == Sends::RandomFloor) return "sends to a random '.' within the first 100 lines and columns";
  if (meaning.receives) return std::string("receives from '") + senderDigitOf(c) + "'";
  return "";
}

void addEntry(std::string& out, char c, const CellMeaning& meaning) {
  if (out.back() != '[') out += ", ";
  out += "{\"char\": " + quoted(std::string_view(&c, 1)) + ", \"kind\": " + quoted(cellKindName(meaning.kind)) +
         ", \"note\": " + quoted(teleporterNote(c, meaning)) + "}";
}
}  // namespace

extern "C" {
// The findings for the bytes of a maze, exactly as `mazecheck --format=json maze.txt` prints
// them for a file holding those bytes.
EMSCRIPTEN_KEEPALIVE const char* mazeToolsCheck(const char* bytes, int length, int reduced) {
  answer = reportAsJson("maze.txt", checkMazeText(std::string_view(bytes, static_cast<std::size_t>(length)), reduced));
  return answer.c_str();
}

// The maze mazegen writes for SIZE SEED KIND, or "" for arguments mazegen refuses.
EMSCRIPTEN_KEEPALIVE const char* mazeToolsGenerate(int size, const char* seedText, const char* kindName) {
  answer.clear();
  char* end = nullptr;
  const unsigned long long seed = std::strtoull(seedText, &end, 10);
  const auto kind = mazeKindNamed(kindName);
  const bool seedOk = *end == '\0' && seedText[0] != '\0' && seedText[0] != '-';
  if (seedOk && kind && size >= kSmallestGeneratedMaze && size <= kLargestGeneratedMaze)
    answer = generateMaze(size, seed, *kind);
  return answer.c_str();
}

// The cell table of a build as JSON: "palette", one entry for each character that means
// something, in the table's order, then one that means nothing; "kinds", the name of what
// every byte 0 to 255 means, for drawing any grid.
EMSCRIPTEN_KEEPALIVE const char* mazeToolsCells(int reduced) {
  answer = "{\"palette\": [";
  const auto addRows = [&](const auto& rows) {
    for (const cell_table::Row& row : rows)
      for (const char c : row.chars) addEntry(answer, c, row.meaning);
  };
  if (reduced)
    addRows(cell_table::kReduced);
  else
    addRows(cell_table::kFullGame);
  for (char c = '!'; c <= '~'; ++c)
    if (!cellMeaning(c, reduced).meansSomething()) {
      addEntry(answer, c, cellMeaning(c, reduced));
      break;
    }
  answer += "], \"kinds\": [";
  for (int byte = 0; byte < 256; ++byte)
    answer += (byte ? ", " : "") + quoted(cellKindName(cellMeaning(static_cast<char>(byte), reduced).kind));
  answer += "]}";
  return answer.c_str();
}
}
