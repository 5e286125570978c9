#include "mazecheck_output.h"

namespace {

const char* severityName(Severity s) { return s == Severity::Error ? "error" : "warning"; }

std::string counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// A JSON string. Messages quote the file's own bytes; anything outside printable ASCII is
// written as \u00XX, so that the output is valid whatever the file held.
std::string jsonString(const std::string& s) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      out += std::string("\\u00") + hex[u >> 4] + hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string verdictOf(const MazeReport& report) {
  switch (report.exitStatus()) {
    case 1: return "refused";
    case 2: return "plays with warnings";
    default: return "clean";
  }
}

std::string reportAsText(const std::string& fileName, const MazeReport& report) {
  std::string out;
  for (const Finding& f : report.findings) {
    out += fileName;
    if (f.line > 0) out += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
    out += std::string(": ") + severityName(f.severity) + ": " + f.message + "\n";
  }
  out += fileName + ": " + counted(report.errors(), "error") + ", " + counted(report.warnings(), "warning") + ": ";
  switch (report.exitStatus()) {
    case 1: out += "the game refuses this maze\n"; break;
    case 2: out += "the game plays this maze, flaws and all\n"; break;
    default: out += "the game plays this maze\n"; break;
  }
  return out;
}

std::string reportAsJson(const std::string& fileName, const MazeReport& report) {
  std::string out = "{\"file\": " + jsonString(fileName) + ", \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out += (i ? ", " : "") + std::string("{\"line\": ") + std::to_string(f.line) +
           ", \"column\": " + std::to_string(f.column) + ", \"severity\": \"" + severityName(f.severity) +
           "\", \"message\": " + jsonString(f.message) + "}";
  }
  out += "], \"errors\": " + std::to_string(report.errors()) + ", \"warnings\": " +
         std::to_string(report.warnings()) + ", \"verdict\": \"" + verdictOf(report) + "\"}\n";
  return out;
}
