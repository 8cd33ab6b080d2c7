// The older fiscal receipts: their frames compared byte for byte as a
// stand-in lp receives the queue's job and as a serial port on a socat
// pseudo-terminal receives them; the settlement text.
#include "trade/documents/fiscal_invoice.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/store/field.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A frame as the printer must receive it: the check is worked out here on
// the body's bytes, independently of the code under test.
std::string frame(const std::string& body, bool dc2 = false) {
  // The check is the XOR of the body's bytes, starting from 255, as two upper-case hex digits. For
  // the body "0$e": 30 ^ 24 ^ 65 = 71 in hex, and FF ^ 71 gives "8E".
  int sum = 255;
  // The bytes are read as unsigned; a signed char such as B3 would be widened to a negative int
  // and spoil the sum beyond two digits.
  for (unsigned char c : body) sum ^= c;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  // The DC2 byte stands before the frame and isn't part of the check.
  return (dc2 ? "\x12" : "") + std::string("\x1bP") + body + hex + "\x1b\\\r\n";
}

// A std::string rather than a literal, so that a literal + kCr joins text.
const std::string kCr = "\r";

// Each test builds the expected bytes with frame(), item(), header() and close() and compares them
// with the whole of what was sent, so the order of the frames is checked along with their content.
class Fiscal : public testing::TradeTest {
 protected:
  // Sets up one fiscal printer behind the print queue and an empty FAK for the invoice lines. The
  // letters in std_ks* and std_kszw are what the expected item frames carry for each VAT rate, and
  // Jan Nowak becomes the "J.N" of the closing frame.
  void SetUp() override {
    TradeTest::SetUp();
    for (const auto& [n, v] :
         std::vector<std::pair<const char*, Value>>{{"std_fisk", Value(1)},
                                                    {"std_tp_fisk", Value("W")},
                                                    {"std_dr_fisk", Value("kasa ")},
                                                    {"std_win", Value("NT")},
                                                    {"std_ks22", Value("A")},
                                                    {"std_ks7", Value("B")},
                                                    {"std_ks0", Value("C")},
                                                    {"std_kszw", Value("Z")},
                                                    {"std_ksnp", Value("Z")},
                                                    {"std_ks19", Value("D")},
                                                    {"pd_tppl", Value("W")},
                                                    {"has_imie", Value("Jan")},
                                                    {"has_nazwisko", Value("Nowak")}})
      cx_.vars->set(n, v);
    shell::services::State& st = shell::services::state(cx_);
    st.printers = std::make_shared<device::FixedPrinterList>(
        std::vector<device::PrinterInfo>{{"kasa", "Kasa fiskalna", "", true}});
    const fs::path lp = tmp_.path() / "lp";
    // The script copies its last argument, the file to print, to "job". Each call overwrites that
    // file, so if the frames were sent as several jobs just the last would remain and the
    // comparison would fail.
    testkit::write_file(lp, "#!/bin/sh\nfor a; do last=$a; done\ncp \"$last\" '" +
                                (tmp_.path() / "job").string() + "'\n");
    ::chmod(lp.c_str(), 0755);
    st.lp_program = lp.string();
    store::Structure fak;
    for (const char* l : {"KOD,C,20", "NAZWA_1,C,50", "ILOSC,N,14,3", "CENAR,N,17,4", "VAT,N,2"}) {
      // A fresh definition for each field, so nothing of the previous line is carried over, such
      // as decimals into VAT, which names none.
      store::FieldDef d;
      store::parse_field_line(l, d);
      fak.push_back(d);
    }
    s().select(0);
    ASSERT_TRUE(s().create_cursor("FAK", fak));
  }
  // A vat of -1 marks an exempt line.
  void line(const char* kod, const char* nazwa, double il, double cena, int vat) {
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", {{"kod", Value(kod)},
                                    {"nazwa_1", Value(nazwa)},
                                    {"ilosc", Value(il)},
                                    {"cenar", Value(cena)},
                                    {"vat", Value(vat)}}));
  }
  // Removes the file after reading it, so a later call in the same test can't take an earlier job
  // for its own.
  std::string job() {
    const std::string j = testkit::read_file(tmp_.path() / "job");
    fs::remove(tmp_.path() / "job");
    return j;
  }
  // The frame always says a quantity of 1.00 and gives the line's gross value twice, as price and
  // as value; the real quantity is part of the text. Four pieces at 100 are sent as x1.00 with
  // 400.00.
  static std::string item(int n, const std::string& text, const std::string& letter,
                          const std::string& gross) {
    char no[4];
    std::snprintf(no, sizeof no, "%02d", n);
    return frame(no + ("$l" + text) + kCr + "x1.00           " + kCr + letter + "/" + gross + "/" +
                 gross + "/");
  }
  // A line's text: the code and name in 32 characters, the quantity in 8.
  static std::string named(const std::string& name, const std::string& qty) {
    // "AB-1 Lozysko" has 12 characters, so 20 spaces follow, then "2.00" right-aligned in 8, 40 in
    // all. A name over 32 or a quantity over 8 characters would make the unsigned subtraction wrap
    // and the string constructor throw.
    return name + std::string(32 - name.size(), ' ') + std::string(8 - qty.size(), ' ') + qty;
  }
  // Takes h already padded to 40 characters by the caller, unlike close(), which is given the bare
  // text.
  static std::string header(const std::string& h) {
    return frame("0;3$h " + kCr + h + kCr + " " + kCr);
  }
  static std::string close(const std::string& h, const std::string& total) {
    return frame("1;0;3$eJ.N" + kCr + h + kCr + std::string(40, ' ') + kCr + std::string(40, ' ') +
                 kCr + "0/" + total + "/");
  }

  testkit::TempDir tmp_;
};

// Kind "N" means net prices: 2 * 10 * 1.22 = 24.40, the exempt line stays 5.50, and 3.333 * 1.08 =
// 3.59964 is rounded to 3.60. The total adds the rounded lines, 33.50.
TEST_F(Fiscal, InvoiceLinesGoToTheQueueAsOneJob) {
  line("AB-1", "Łożysko", 2, 10, 22);  // net 20.00, gross 24.40
  line("U1", "Usługa", 1, 5.5, -1);    // exempt, no VAT
  line("K7", "Klej", 1, 3.333, 8);     // 8 % takes the letter of 7 % (none of its own)
  fak_fisk(cx_, "N", "Faktura nr 12 żółta");
  // The Polish letters of the header are sent as one byte each, so 19 characters plus 21 spaces
  // make 40. In goods lines they lose their accents instead: Łożysko becomes Lozysko.
  const std::string h = "Faktura nr 12 \xBF\xF3\xB3ta" + std::string(21, ' ');
  EXPECT_EQ(job(), frame("0$e", true) + header(h) +
                       item(1, named("AB-1 Lozysko", "2.00"), "A", "24.40") +
                       item(2, named("U1 Usluga", "1.00"), "Z", "5.50") +
                       item(3, named("K7 Klej", "1.00"), "B", "3.60") +
                       close("Faktura nr 12 \xBF\xF3\xB3ta", "33.50") + frame("3$d", true));
}

// With a total of 0 the closing frame gives way to a second "0$e", this time without DC2, and the
// last "3$d" frame is still sent.
TEST_F(Fiscal, GrossPricesAndAZeroTotalCancel) {
  line("X", "Zwrot", 1, 0, 22);
  fak_fisk(cx_, "B", "FV");
  const std::string h = "FV" + std::string(38, ' ');
  EXPECT_EQ(job(), frame("0$e", true) + header(h) + item(1, named("X Zwrot", "1.00"), "A", "0.00") +
                       frame("0$e") + frame("3$d", true))
      << "the cancel frame after the line frames";
}

// par_fisk prints one or two items typed in freely, with "." as the header text. A second amount
// of -999 or 0 means there is no second item.
TEST_F(Fiscal, FreeItems) {
  const std::string h = "." + std::string(39, ' ');
  struct Case {
    const char* what;
    double cf2, vf2;
    std::string items;
    const char* total;
  };
  // A free item's text fills all 40 characters, with no quantity column.
  const std::string one = std::string("Naprawa") + std::string(33, ' ');
  // The literal is split after \x9C because the following "c" is a hex digit and would be read as
  // part of the escape.
  const std::string two_bytes = std::string(
                                    "Cz\xEA\x9C"
                                    "ci") +
                                std::string(34, ' ');
  // 100 net at 7 % is 107.00 in each case. With two items the first keeps that value but takes
  // letter A, and the exempt 10.00 takes C, which makes 117.00.
  const Case cases[] = {
      {"one item, 7 %", -999, 0, item(1, one, "B", "107.00"), "107.00"},
      {"a second amount of 0 is no item", 0, 22, item(1, one, "B", "107.00"), "107.00"},
      {"two items: 22 % and exempt take the two-item letters (those of 22 and 0)", 10, -1,
       item(1, one, "A", "107.00") + item(2, two_bytes, "C", "10.00"), "117.00"},
  };
  for (const Case& c : cases) {
    par_fisk(cx_, "Naprawa", 100, 7, "Części", c.cf2, c.vf2, "N");
    EXPECT_EQ(job(),
              frame("0$e", true) + header(h) + c.items + close(".", c.total) + frame("3$d", true))
        << c.what;
  }
}

// Both routines are given something worth printing, so the missing job can only come from std_fisk
// being 0.
TEST_F(Fiscal, FiscalKindNoneSendsNothing) {
  cx_.vars->set("std_fisk", Value(0));
  line("A", "B", 1, 1, 22);
  fak_fisk(cx_, "N", "x");
  par_fisk(cx_, "x", 1, 22, "", -999, -999, "N");
  EXPECT_FALSE(fs::exists(tmp_.path() / "job"));
}

// A port named by std_tp_fisk: the frames reach the far end of a socat
// pseudo-terminal, which writes what it receives into a file.
TEST_F(Fiscal, PortOfTheSettingsTakesTheFrames) {
  const fs::path link = tmp_.path() / "ttyFISK";
  const fs::path out = tmp_.path() / "port.out";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child becomes socat. If that fails it leaves through _exit, so it doesn't run the test
  // program's exit handlers or carry on with the tests.
  if (pid == 0) {
    const std::string a1 = "PTY,raw,echo=0,link=" + link.string();
    // Raw mode without echo passes the ESC, CR and LF bytes through unchanged.
    const std::string a2 = "CREATE:" + out.string();
    execlp("socat", "socat", "-u", a1.c_str(), a2.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // socat creates the link once it is running, so the test polls for up to two seconds before
  // using the port.
  for (int i = 0; i < 200 && !fs::exists(link); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(link)) << "socat made no pseudo-terminal";
  shell::services::state(cx_).ports.map("COM2", link.string());
  cx_.vars->set("std_tp_fisk", Value("COM2"));
  line("P1", "Opona", 4, 100, 22);
  fak_fisk(cx_, "B", "Paragon");
  const std::string want = frame("0$e", true) + header("Paragon" + std::string(33, ' ')) +
                           item(1, named("P1 Opona", "4.00"), "A", "400.00") +
                           close("Paragon", "400.00") + frame("3$d", true);
  std::string got;
  // The bytes arrive through another process, so the file is read again until it is long enough or
  // two seconds are over.
  for (int i = 0; i < 200 && got.size() < want.size(); ++i) {
    std::this_thread::sleep_for(10ms);
    got = testkit::read_file(out);
  }
  // socat is ended and reaped before the comparison, so a mismatch leaves no process behind.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(got, want);
  EXPECT_FALSE(fs::exists(tmp_.path() / "job")) << "nothing went to the queue";
}

// The two payments are added and compared with the amount due: 60 + 40 settles 100 and gives no
// text, 80 + 30 is an overpayment whatever the date. At 60 + 30 the due date decides, and an
// overdue -3 is shown as 3. Dates count from the test clock's today.
TEST_F(Fiscal, SettlementText) {
  const Date today = cx_.clock().today();
  struct Case {
    double kwt, zpl, dpl;
    int days;
    const char* want;
  } cases[] = {{100, 60, 40, 5, ""},
               {100, 60, 30, 5, "termin mija za dni: 5"},
               {100, 60, 30, -3, "dni po terminie: 3"},
               {100, 60, 30, 0, "Termin mija dzisiaj"},
               {100, 80, 30, 5, "nadpłata !!!"}};
  for (const Case& c : cases)
    EXPECT_EQ(stat_rozl(cx_, c.kwt, c.zpl, c.dpl, today.plus_days(c.days)), c.want)
        << c.zpl << "+" << c.dpl << " due " << c.days;
}

}  // namespace
}  // namespace qel::trade
