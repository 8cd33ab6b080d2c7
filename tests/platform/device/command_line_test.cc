#include "platform/device/command_line.h"

#include <gtest/gtest.h>

namespace qel::device {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsAsTheWindowsProgramsDid) {
  const struct {
    const char* line;
    Args want;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      // The label run: folder with backslashes, printer name in quotes.
      {R"(c:\kj\KJ_LAB_PRINT.EXE 1 43200.LAB "DYMO LabelWriter 450")",
       {R"(c:\kj\KJ_LAB_PRINT.EXE)", "1", "43200.LAB", "DYMO LabelWriter 450"}},
      {R"("c:\Program Files\kj\lab.exe" x)", {R"(c:\Program Files\kj\lab.exe)", "x"}},
      // A program name ending in a backslash inside quotes keeps it.
      {R"("c:\dir\" x)", {R"(c:\dir\)", "x"}},
      {R"(p "a b"c d)", {"p", "a bc", "d"}},
      {R"(p "")", {"p", ""}},
      {R"(p a;b ";" &&|)", {"p", "a;b", ";", "&&|"}},
      {R"(p "say ""hi""")", {"p", R"(say "hi")"}},
      {R"(p \"x\")", {"p", R"("x")"}},
      {R"(p a\\"b c")", {"p", R"(a\b c)"}},
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},
      {R"(p c:\dane\ a\b)", {"p", R"(c:\dane\)", R"(a\b)"}},
      {R"(p "unclosed arg)", {"p", "unclosed arg"}},
      {R"(p $HOME `id` 'x y')", {"p", "$HOME", "`id`", "'x", "y'"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.want) << c.line;
}

TEST(CommandLine, JoinedLineSplitsBackUnchanged) {
  const Args args = {"/opt/moje programy;1/lab",
                     "",
                     "a b",
                     R"(say "hi")",
                     R"(c:\dane\)",
                     R"(tail\)",
                     R"(a\"b)",
                     ";",
                     "plain",
                     "tab\there",
                     R"(\\server\share)"};
  EXPECT_EQ(split_command_line(join_command_line(args)), args);
}

}  // namespace
}  // namespace qel::device
