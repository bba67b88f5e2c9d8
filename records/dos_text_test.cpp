// The DOS text made in one pass (to_dos_text, dos_lines, line_views) against the byte at a
// time way it was made before, on the line ends and ends of file that DOS text files hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/kept_lines.h"
#include "records/text_file.h"

namespace {

// A CR pushed before each LF that has none, a byte at a time.
std::string dos_text_by_bytes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

// The lines from `first` on, each made a string and followed by "\n", then made DOS text.
std::string dos_lines_by_strings(std::string_view text, size_t first) {
  const std::vector<std::string> lines = split_lines(text);
  std::string joined;
  for (size_t i = first; i < lines.size(); ++i) joined += lines[i] + "\n";
  return dos_text_by_bytes(joined);
}

const std::vector<std::string>& dos_text_cases() {
  static const std::vector<std::string> cases = {
      "",
      "\n",
      "\r",
      "\r\n",
      "a",
      "a\r\nb\r\n",
      "a\nb\n",
      "a\rb\rc",
      "a\r\r\n\r\r\nb\rc\r\n\rd\r",
      "\n\n\r\n\n",
      "last line without an end",
      "a\nb\r",
      "7\r\nnews\r\n\x1a"
      "after the end",
      "\x1a",
      "a\x1a\nb",
      "\r\r\r",
      std::string(100000, 'x'),
      std::string(70000, 'y') + "\r\n" + std::string(70000, 'z') + "\n" + std::string(5, '\r'),
  };
  return cases;
}

// Each case as read from a file (Ctrl-Z and the CR of each CR LF dropped) and as it comes.
std::vector<std::string> texts_of_cases() {
  std::vector<std::string> texts;
  for (const std::string& bytes : dos_text_cases()) {
    texts.push_back(bytes);
    texts.push_back(from_dos_text(bytes));
  }
  return texts;
}

TEST(DosTextInOnePass, ToDosTextIsTheSameBytes) {
  for (const std::string& text : texts_of_cases())
    EXPECT_EQ(to_dos_text(text), dos_text_by_bytes(text)) << testing::PrintToString(text);
}

TEST(DosTextInOnePass, LineViewsAreTheLinesOfSplitLines) {
  for (const std::string& text : texts_of_cases()) {
    const std::vector<std::string_view> views = line_views(text);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), split_lines(text))
        << testing::PrintToString(text);
  }
}

TEST(DosTextInOnePass, DosLinesAreTheBytesOfTheLinesWrittenBack) {
  for (const std::string& text : texts_of_cases()) {
    EXPECT_EQ(dos_lines(text), dos_lines_by_strings(text, 0)) << testing::PrintToString(text);
    // Every line but the first: a news roll-over and the talk wall's trim.
    EXPECT_EQ(dos_lines(after_first_line(text)), dos_lines_by_strings(text, 1))
        << testing::PrintToString(text);
    std::string by_line;
    for (std::string_view line : line_views(text)) append_dos_line(by_line, line);
    EXPECT_EQ(by_line, dos_lines(text)) << testing::PrintToString(text);
  }
}

// Which lines a rewrite keeps: all, none, every other one (each way), all but the first or
// the last: in place, over dropped lines, and past the start of the next line.
const std::vector<bool (*)(size_t, size_t)>& keep_patterns() {
  static const std::vector<bool (*)(size_t, size_t)> patterns = {
      [](size_t, size_t) { return true; },         [](size_t, size_t) { return false; },
      [](size_t i, size_t) { return i % 2 == 0; }, [](size_t i, size_t) { return i % 2 == 1; },
      [](size_t i, size_t) { return i > 0; },      [](size_t i, size_t n) { return i + 1 < n; },
  };
  return patterns;
}

TEST(KeptLinesInPlace, AreTheBytesOfTheKeptLinesWrittenBack) {
  std::vector<std::string> cases = dos_text_cases();
  // The mail file as the game writes it, and with lone LFs among its CR LFs.
  cases.push_back("BOB\r\n`\r\nA notice\r\n\r\nANN\r\nBob~=\r\nhi\r\n\r\n");
  cases.push_back("ANN\nBob~=\r\nhi\n\nBOB\r\n\r\nx\ny\nz");
  for (const std::string& bytes : cases) {
    const std::vector<std::string> lines = split_lines(from_dos_text(bytes));
    for (auto keeps : keep_patterns()) {
      KeptLines kept{std::string(bytes)};
      const std::vector<std::string_view> views = kept.lines();
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), lines)
          << testing::PrintToString(bytes);
      std::string joined;
      for (size_t i = 0; i < views.size(); ++i) {
        if (!keeps(i, views.size())) continue;
        joined += lines[i] + "\n";
        kept.keep(views[i]);
      }
      EXPECT_EQ(kept.dos_text(), dos_text_by_bytes(joined)) << testing::PrintToString(bytes);
    }
  }
}

}  // namespace
