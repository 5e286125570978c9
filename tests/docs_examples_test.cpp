// The examples of the README, of every page of docs/ and of the man pages, run as a reader
// would run them: each shown command, with what the documents say it prints compared byte for
// byte with what it prints. The README's and the docs pages' commands run from the top of the
// source tree; the man pages' run in a scratch folder with the tools on the PATH, as they are
// once installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// One shown session: the commands typed (each shown after "$ ") and everything printed.
struct Example {
  std::vector<std::string> commands;
  std::string printed;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Example exampleFrom(const std::vector<std::string>& lines) {
  Example example;
  for (const std::string& line : lines) {
    if (line.rfind("$ ", 0) == 0)
      example.commands.push_back(line.substr(2));
    else
      example.printed += line + "\n";
  }
  return example;
}

// A Markdown page's ```text blocks that begin with a command.
std::vector<Example> markdownExamples(const std::string& page) {
  std::vector<Example> examples;
  std::vector<std::string> block;
  bool inBlock = false;
  for (const std::string& line : linesOf(page)) {
    if (!inBlock && line == "```text") {
      inBlock = true;
      block.clear();
    } else if (inBlock && line == "```") {
      inBlock = false;
      if (!block.empty() && block.front().rfind("$ ", 0) == 0) examples.push_back(exampleFrom(block));
    } else if (inBlock) {
      block.push_back(line);
    }
  }
  return examples;
}

// Man pages write a few characters as roff escapes; these are the ones their examples use.
std::string unescapeRoff(std::string line) {
  const std::pair<std::string, std::string> escapes[] = {{"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}};
  for (const auto& [escape, plain] : escapes)
    for (std::size_t at = 0; (at = line.find(escape, at)) != std::string::npos; at += plain.size())
      line.replace(at, escape.size(), plain);
  return line;
}

// The .EX blocks of a man page's EXAMPLES section that begin with a command.
std::vector<Example> manExamples(const std::string& page) {
  std::vector<Example> examples;
  std::vector<std::string> block;
  bool inExamples = false, inBlock = false;
  for (const std::string& line : linesOf(page)) {
    if (line.rfind(".SH", 0) == 0) inExamples = line == ".SH EXAMPLES";
    if (!inExamples) continue;
    if (line == ".EX") {
      inBlock = true;
      block.clear();
    } else if (line == ".EE") {
      inBlock = false;
      if (!block.empty() && block.front().rfind("$ ", 0) == 0) examples.push_back(exampleFrom(block));
    } else if (inBlock) {
      block.push_back(unescapeRoff(line));
    }
  }
  return examples;
}

// Runs the commands one after the other with sh in `dir`, standard error joined to standard
// output, and returns all they printed. The documents' build/tools/ is this build's tools folder.
std::string runInShell(const std::vector<std::string>& commands, const fs::path& dir, bool toolsOnPath) {
  std::string script = "cd '" + dir.string() + "' || exit 99\n";
  if (toolsOnPath) script += "PATH='" + std::string(TOOLS_DIR) + "':\"$PATH\"\n";
  for (std::string command : commands) {
    for (std::size_t at = 0; (at = command.find("build/tools/", at)) != std::string::npos;) {
      command.replace(at, 12, std::string(TOOLS_DIR) + "/");
      at += std::string(TOOLS_DIR).size() + 1;
    }
    script += "{ " + command + "\n} 2>&1\n";
  }
  const fs::path scriptFile = dir / ".example.sh";
  spit(scriptFile, script);
  const std::string shell = "sh '" + scriptFile.string() + "'";
  FILE* pipe = popen(shell.c_str(), "r");
  std::string out;
  if (!pipe) return out;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
  pclose(pipe);
  fs::remove(scriptFile);
  return out;
}

// The README and every page of docs/, by their paths from the top of the source tree.
std::vector<std::string> markdownPages() {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / "docs"))
    if (entry.path().extension() == ".md") pages.push_back("docs/" + entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), "README.md");
  return pages;
}

bool mentions(const std::vector<Example>& examples, const std::string& word) {
  for (const Example& example : examples)
    for (const std::string& command : example.commands)
      if (command.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(DocsExamples, MarkdownExamplesPrintWhatThePagesShow) {
  std::vector<Example> all;
  for (const std::string& page : markdownPages()) {
    SCOPED_TRACE(page);
    const std::vector<Example> examples = markdownExamples(slurp(fs::path(SOURCE_DIR) / page));
    for (const Example& example : examples) {
      SCOPED_TRACE(example.commands.front());
      EXPECT_EQ(runInShell(example.commands, SOURCE_DIR, false), example.printed);
    }
    all.insert(all.end(), examples.begin(), examples.end());
  }
  // The parser must find the examples this test exists for, or it would check nothing.
  EXPECT_TRUE(mentions(all, "calculate") && mentions(all, "mazecheck"));
}

TEST(DocsExamples, ManPageExamplesPrintWhatThePagesShow) {
  for (const char* page : {"calculate.1", "mazecheck.1"}) {
    SCOPED_TRACE(page);
    const std::vector<Example> examples = manExamples(slurp(fs::path(SOURCE_DIR) / "dist/man" / page));
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples) {
      SCOPED_TRACE(example.commands.front());
      const ScratchDir scratch("vellomar-docs");
      EXPECT_EQ(runInShell(example.commands, scratch.path(), true), example.printed);
    }
  }
}
