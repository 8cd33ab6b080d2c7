#include "shell/services/text_printout.h"

#include "services_fixture.h"
#include "shell/services/control_codes.h"
#include "shell/services/text_viewer_window.h"

namespace qel::shell::services {
namespace {

std::string code(const ControlStrings& cs, const std::string& name) {
  for (const auto& [n, v] : cs)
    if (n == name) return v;
  return "<missing>";
}

TEST(ControlCodes, EachLanguageSendsItsOwnStrings) {
  const std::string esc = "\x1b";
  struct Case {
    const char* lang;
    const char* name;
    std::string want;
  };
  const Case cases[] = {
      {"P", "scl1", esc + "&k6W"},
      {"P", "scl0", esc + "&k5W"},
      {"P", "land1", esc + "&l1O"},
      {"P", "nlq1", esc + "(s2Q"},
      {"P", "n0", esc + "(s0B"},
      {"P", "p10", esc + "&k5W" + esc + "(10U" + esc + "(s0p10h12v0b3T"},
      {"P", "p15", esc + "&k5W" + esc + "(10U" + esc + "(s0p16.67h12v0b3T"},
      {"P", "und0", esc + "&d@"},
      {"P", "wysuw", "\x0c"},
      {"H", "scl1", ""},
      {"H", "land0", ""},
      {"H", "n1", esc + "(s3B"},
      {"H", "p5", esc + "(10U" + esc + "(s0p06h12v0b3T"},
      {"E", "nlq1", esc + "x1" + esc + "E"},
      {"E", "n0", esc + "F" + esc + "H"},
      {"E", "p5", "\x12" + esc + "P" + esc + "W1"},
      {"E", "p12", "\x12" + esc + "P" + esc + "W0" + esc + "M"},
      {"E", "p20", "\x12" + esc + "P" + esc + "W0" + esc + "M" + "\x0f"},
      {"E", "und1", esc + "-1"},
      {"E", "wysuw", "\x0c"},
      {"A", "p10", ""},
      {"A", "wysuw", ""},
      {"Q", "n1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(code(control_strings(c.lang, "10U"), c.name), c.want) << c.lang << " " << c.name;
  EXPECT_EQ(control_strings("P", "8U").size(), 16u);
}

class TextPrintoutTest : public ServicesTest {
 protected:
  TextPrintoutTest() {
    v().declare("pri_prn", Value("0"));
    v().declare("pri_prt", Value("E"));
    v().declare("pri_pag", Value("10U"));
    v().declare("pd_tppl", Value("W"));
  }
  std::string raport() { return testkit::read_file(data / "RAPORT.TXT"); }
};

TEST_F(TextPrintoutTest, PrintoutToFileWritesRaportTxtWithTheControlStrings) {
  ASSERT_TRUE(sprawdz_druk(cx));
  ldr(cx, v().get("n1").text() + "Zażółć" + v().get("n0").text());
  ldr(cx, "druga");
  EXPECT_FALSE(std::filesystem::exists(data / "RAPORT.TXT")) << "made when the printout ends";
  ASSERT_TRUE(stop_druk(cx));
  EXPECT_EQ(raport(),
            "\r\n\x1b"
            "E\x1bGZa\xbf\xf3\xb3\xe6\x1b"
            "F\x1bH\r\ndruga");
  ASSERT_EQ(shown_files.size(), 1u);
  EXPECT_EQ(shown_files[0], data / "RAPORT.TXT");
}

TEST_F(TextPrintoutTest, LinesTakeThePrintersLetterSet) {
  struct Case {
    const char* set;
    std::string want;
  };
  const Case cases[] = {{"N", "Zazolc"}, {"L", "Za\xbe\xa2\x88\x86"}, {"W", "Za\xbf\xf3\xb3\xe6"}};
  for (const Case& c : cases) {
    v().set("pd_tppl", Value(c.set));
    sprawdz_druk(cx);
    ldr(cx, "Zażółć");
    stop_druk(cx);
    EXPECT_EQ(raport(), "\r\n" + c.want) << c.set;
  }
  v().set("pd_tppl", Value("X"));
  sprawdz_druk(cx);
  ldr(cx, "ł");
  stop_druk(cx);
  EXPECT_EQ(raport(), "\r\nl");
  EXPECT_EQ(v().get("pd_tppl").text(), "N") << "an unknown set stays plain from then on";
}

TEST_F(TextPrintoutTest, RawJobGoesToTheChosenQueueThroughLp) {
  st().lp_program = recorder("lp").string();
  v().set("pri_prn", Value("W"));
  dialogs->reply("Magazyn-1");
  ASSERT_TRUE(sprawdz_druk(cx));
  EXPECT_EQ(dialogs->last().kind, ui::Shown::Kind::Printer);
  EXPECT_EQ(dialogs->last().choices, (std::vector<std::string>{"Magazyn-1", "biuro"}));
  ldr(cx, "wiersz 1");
  ldr(cx, "wiersz 2");
  ASSERT_TRUE(stop_druk(cx));
  const auto args = recorded_args("lp");
  ASSERT_GE(args.size(), 5u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "Magazyn-1");
  EXPECT_EQ(args[2], "-o");
  EXPECT_EQ(args[3], "raw");
  EXPECT_EQ(testkit::read_file(tmp.path() / "lp.last"), "wiersz 1\r\nwiersz 2\r\n");
  EXPECT_TRUE(shown_files.empty());
}

TEST_F(TextPrintoutTest, CancelledPrinterChoiceTakesTheDefaultQueue) {
  st().lp_program = recorder("lp").string();
  v().set("pri_prn", Value("W"));
  dialogs->cancel();
  ASSERT_TRUE(sprawdz_druk(cx));
  ldr(cx, "x");
  ASSERT_TRUE(stop_druk(cx));
  EXPECT_EQ(recorded_args("lp").at(1), "biuro");
}

TEST_F(TextPrintoutTest, APrinterNameOfTheSettingsFindsItsQueue) {
  st().lp_program = recorder("lp").string();
  select_queue(cx, "HP Biuro");  // the queue's description, as Windows named the printer
  ldr(cx, "ramka");
  ASSERT_TRUE(stop_druk(cx));
  EXPECT_EQ(recorded_args("lp").at(1), "biuro");
}

TEST_F(TextPrintoutTest, RefusedJobIsReported) {
  st().lp_program = recorder("lp", 1).string();
  select_queue(cx, "Magazyn-1");
  ldr(cx, "ramka");
  EXPECT_FALSE(stop_druk(cx));
  EXPECT_EQ(cx.errors().last().number, err::kWriteError);
}

TEST_F(TextPrintoutTest, ParallelPortIsWrittenAsTheLinesCome) {
  const auto port = tmp.path() / "lp0";
  testkit::write_file(port, "");
  st().ports.map("LPT1", port.string());
  v().set("pri_prn", Value("1"));
  ASSERT_TRUE(sprawdz_druk(cx));
  ldr(cx, "abc");
  EXPECT_EQ(testkit::read_file(port), "abc\r\n");
  EXPECT_TRUE(stop_druk(cx));
  st().ports.map("LPT2", (tmp.path() / "missing" / "lp1").string());
  v().set("pri_prn", Value("2"));
  EXPECT_FALSE(sprawdz_druk(cx)) << "a port that is not ready";
}

TEST_F(TextPrintoutTest, DrLiczbaEndsTheNumberInItsColumn) {
  sprawdz_druk(cx);
  ldr(cx, "Suma:");
  dr_liczba(cx, 12.5, "999.99", 14);
  ldr(cx, "");
  dr_liczba(cx, -3, "9999", 4);
  stop_druk(cx);
  EXPECT_EQ(raport(), "\r\nSuma:     12.50\r\n   -3");
}

TEST_F(TextPrintoutTest, LdrWithoutSprawdzDrukOpensTheDestinationOfPriPrn) {
  ldr(cx, "sam");
  ASSERT_TRUE(stop_druk(cx));
  EXPECT_EQ(raport(), "\r\nsam");
}

TEST_F(TextPrintoutTest, FirmHeaderOfAFirmAndOfAnAccountingOffice) {
  v().set("pri_prt", Value("A"));
  v().declare("ll", Value(2));
  for (auto [n, val] : {std::pair{"line_adr1", "Firma"},
                        {"line_adr2", "ul. Polna 1"},
                        {"line_adr3", "Gdańsk"},
                        {"adf_1", "Klient"},
                        {"adf_2", "ul. Lipowa"},
                        {"adf_3", "Sopot"},
                        {"line_biuro", "0"}})
    v().declare(n, Value(val));
  sprawdz_druk(cx);
  firm_nagl(cx);
  stop_druk(cx);
  EXPECT_EQ(raport(), "\r\nFirma\r\nul. Polna 1\r\nGda\xf1sk\r\n");
  EXPECT_EQ(v().get("ll").number(), 5);

  v().set("line_biuro", Value("1"));
  sprawdz_druk(cx);
  firm_nagl(cx);
  stop_druk(cx);
  EXPECT_EQ(raport(),
            "\r\nKlient\r\nul. Lipowa\r\nSopot\r\n\r\nSporz\xb9"
            "dzono w biurze rachunkowym:"
            "\r\nFirma ul. Polna 1 Gda\xf1sk\r\n");
  EXPECT_EQ(v().get("ll").number(), 11);

  for (const char* n : {"line_adr1", "line_adr2", "line_adr3"}) v().set(n, Value(""));
  sprawdz_druk(cx);
  firm_nagl(cx);
  stop_druk(cx);
  EXPECT_EQ(raport(), "\r\n\r\n\r\n\r\n") << "an office without lines prints as a firm";
}

TEST(TextViewer, ShowsTheTextWithoutControlSequences) {
  const std::string esc = "\x1b";
  const std::string bytes = esc + "&k5W" + esc + "(10U" + esc + "(s0p10h12v0b3T" + "Gda\xf1sk\r\n" +
                            esc + "x1" + esc + "Eb\x0c" + "\x12z";
  EXPECT_EQ(viewer_text(bytes, "W"),
            "Gdańsk\nb\n---------------------------------------------------------------------------"
            "-----\nz");
  EXPECT_EQ(viewer_text("\xa5", "L"), "ą") << "read in the printer's letter set";
}

}  // namespace
}  // namespace qel::shell::services
