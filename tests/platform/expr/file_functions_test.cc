// The low-level file functions on files of a temporary data folder.
#include <gtest/gtest.h>

#include <memory>

#include "fake_env.h"
#include "testkit/temp_dir.h"

namespace qel::expr {
namespace {

// The environment is held by pointer so that a test can end it early and look at what its context
// leaves on disk. It is declared after `dir` and so destroyed before it, while the folder still
// exists.
class FileFunctions : public ::testing::Test {
 protected:
  FileFunctions() : env(std::make_unique<FakeEnv>()) {
    env->context().set_data_dir(dir.path());
    std::filesystem::create_directory(dir / "EKSPORT");
  }

  // h = what `src` gives (a handle).
  void open_as_h(const char* src) {
    std::optional<Value> h = evaluate_text(src, *env);
    // A failed assertion leaves only this helper: the calling test goes on, with `h` not set.
    ASSERT_TRUE(h && h->number() > 0) << src;
    env->set_variable("h", *h);
  }

  testkit::TempDir dir;
  std::unique_ptr<FakeEnv> env;
};

TEST_F(FileFunctions, WriteAndReadBackLineByLine) {
  open_as_h("FCREATE('eksport\\Faktury.txt')");  // the folder's letter case does not matter
  // The seeks rely on byte offsets in the file, where each Polish letter takes one byte. The lines
  // end at 8, 13, 15 and 20, and the last write brings the file to 24 bytes, so 4 back from the
  // end is 20. Reading 3 bytes from offset 5 takes the last letter of the first line and its CR
  // LF, which leaves the place at 8.
  check(*env, {
                  {"FPUTS(h, 'Zażółć')", N(8)},  // CR LF counted
                  {"FWRITE(h, 'abcdef', 3)", N(3)},
                  {"FPUTS(h, '')", N(2)},  // ends the line FWRITE began
                  {"FPUTS(h, '')", N(2)},
                  {"FPUTS(h, 'bez końca', 3)", N(5)},
                  {"FWRITE(h, 'x' + CHR(10) + 'y' + CHR(13))", N(4)},
                  {"FERROR()", N(0)},
                  {"FEOF(h)", L(true)},
                  {"FSEEK(h, 0)", N(0)},
                  {"FEOF(h)", L(false)},
                  {"FGETS(h)", "Zażółć"},
                  {"FGETS(h)", "abc"},
                  {"FGETS(h)", ""},
                  {"FGETS(h, 2)", "be"},  // cut at the byte count, the rest comes next
                  {"FGETS(h)", "z"},
                  {"FGETS(h)", "x"},  // LF alone ends a line
                  {"FGETS(h)", "y"},  // CR at the end of the file
                  {"FEOF(h)", L(true)},
                  {"FGETS(h)", ""},
                  {"FSEEK(h, -4, 2)", N(20)},
                  {"FREAD(h, 100)", "x\ny\r"},
                  {"FSEEK(h, 3)", N(3)},
                  {"FSEEK(h, 2, 1)", N(5)},
                  {"FREAD(h, 3)", "ć\r\n"},
                  {"FSEEK(h, -9)", N(-1)},
                  {"FERROR()", N(25)},
                  {"FSEEK(h, 0, 1)", N(8)},  // a failed seek leaves the place
                  {"FCLOSE(h)", L(true)},
                  {"FCLOSE(h)", L(false)},
                  {"FERROR()", N(6)},
                  {"FWRITE(h, 'a')", N(0)},
                  {"FGETS(h)", ""},
                  {"FSEEK(h, 0)", N(-1)},
                  {"FEOF(h)", L(true)},
              });
  EXPECT_EQ(testkit::read_file(dir / "EKSPORT/Faktury.txt"),
            "Za\xBF\xF3\xB3\xE6\r\nabc\r\n\r\nbez\r\nx\ny\r");  // Windows-1250
}

TEST_F(FileFunctions, ModesHandlesAndFailures) {
  testkit::write_file(dir / "DANE.TXT", "abc");
  // `ferror` is what FERROR() must give right after the step; 0 after a success shows that an
  // earlier error number does not linger. Order matters, since the steps name handles by the
  // numbers that earlier steps were given.
  struct Step {
    const char* src;
    Value want;
    int ferror;
  } steps[] = {
      {"FOPEN('dane.txt')", N(1), 0}, {"FOPEN('DANE.TXT', 2)", N(2), 0},  // the lowest free handle
      {"FWRITE(1, 'x')", N(0), 5},                                        // mode 0 reads only
      {"FREAD(1, 2)", "ab", 0},       {"FWRITE(2, 'XY')", N(2), 0},
      {"FCLOSE(1)", L(true), 0},      {"FOPEN('dane.txt', 11)", N(1), 0},  // write only, unbuffered
      {"FREAD(1, 2)", "", 5},         {"FSEEK(1, 0, 2)", N(3), 0},
      {"FWRITE(1, 'z')", N(1), 0},    {"FOPEN('brak.txt')", N(-1), 2},
      {"FOPEN('eksport')", N(-1), 5}, {"FCREATE('nie_ma\\x.txt')", N(-1), 2},
      {"FCREATE('')", N(-1), 2},      {"FCLOSE(7)", L(false), 6},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Gives(*env, s.src, s.want));
    EXPECT_TRUE(Gives(*env, "FERROR()", N(s.ferror))) << s.src;
  }
  // The unbuffered handle has written already; the buffered one when closed.
  EXPECT_EQ(testkit::read_file(dir / "DANE.TXT"), "abcz");
  EXPECT_TRUE(Gives(*env, "FCLOSE(2)", L(true)));
  // Handle 2 still stood at the start of the file, so its two bytes replace `ab` and leave the `z`
  // that handle 1 had added at the end.
  EXPECT_EQ(testkit::read_file(dir / "DANE.TXT"), "XYcz");
  // These arguments fail the expression itself, whereas the steps above gave an ordinary result
  // and left their number to FERROR(). Handle 1 is still open here, so it is not the handle that
  // is refused.
  for (const char* src : {"FOPEN('dane.txt', 3)", "FOPEN('dane.txt', 13)", "FCREATE('a', 8)",
                          "FSEEK(1, 0, 3)", "FGETS(1, 0)", "FREAD(1, -1)", "FWRITE('1', 'a')"})
    EXPECT_TRUE(FailsWith(*env, src, err::kBadArgument)) << src;
}

TEST_F(FileFunctions, CreateReplacesAFileAndCanLeaveItReadOnly) {
  testkit::write_file(dir / "stary.txt", "dawna treść");
  check(*env, {{"FCREATE('STARY.TXT')", N(1)}, {"FCLOSE(1)", L(true)}});
  // The name in other letter case has hit the existing file and emptied it.
  EXPECT_EQ(testkit::read_file(dir / "stary.txt"), "");
  check(*env, {{"FCREATE('tylko.txt', 1)", N(1)},
               {"FPUTS(1, 'a')", N(3)},  // the handle still writes
               {"FCLOSE(1)", L(true)}});
  EXPECT_EQ(testkit::read_file(dir / "tylko.txt"), "a\r\n");
  const auto perms = std::filesystem::status(dir / "tylko.txt").permissions();
  // The attribute 1 passed to FCREATE shows up as a missing write permission for the owner.
  EXPECT_EQ(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(FileFunctions, FilesLeftOpenAreClosedWhenTheContextEnds) {
  open_as_h("FCREATE('eksport\\koniec.txt')");
  EXPECT_TRUE(Gives(*env, "FPUTS(h, 'ostatnia')", N(10)));
  // Ends the context without an FCLOSE; the 8 letters and CR LF must reach the disk all the same.
  env.reset();
  EXPECT_EQ(testkit::read_file(dir / "EKSPORT/koniec.txt"), "ostatnia\r\n");
}

}  // namespace
}  // namespace qel::expr
