#include "mazecheck_output.h"

namespace {

const char* severityName(Severity s) { return s == Severity::Error ? "error" : "warning"; }

std::string counted(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The length of the valid UTF-8 sequence that starts at s[i] (its shortest form, no surrogate,
// at most U+10FFFF), or 0 when the bytes there are not one.
std::size_t utf8SequenceAt(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned lead = byte(i);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// A JSON string. Messages quote the file's own bytes (and the file name may hold any): valid
// UTF-8 passes through as the same characters, control characters are escaped, and a byte that
// is not part of valid UTF-8 becomes U+FFFD, the replacement character, so that the output is
// valid JSON whatever the file held.
std::string jsonString(const std::string& s) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      out += std::string("\\u00") + hex[u >> 4] + hex[u & 15];
    } else if (u < 0x80) {
      out += c;
    } else if (const std::size_t length = utf8SequenceAt(s, i)) {
      out.append(s, i, length);
      i += length;
      continue;
    } else {
      out += "\\ufffd";
    }
    ++i;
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
  out += "], \"errors\": " + std::to_string(report.errors()) + ", \"warnings\": " + std::to_string(report.warnings()) +
         ", \"verdict\": \"" + verdictOf(report) + "\"}\n";
  return out;
}
