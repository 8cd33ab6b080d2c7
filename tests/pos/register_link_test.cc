// The register link against a simulator of the register written here: it
// holds the master side of a pseudo-terminal, takes every frame apart on its
// own (ESC "R", body, check of the body, ESC "\"), keeps a PLU base and
// answers as the register's frame layouts say.
#include "pos/fiscal/register_link.h"

#include "register_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/text/codepage.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/register_pos.h"
#include "shell/settings/program_vars.h"
#include "testkit/temp_dir.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using testing::Plu;
using testing::Simulator;

// Tests call the link's procedures by registered name and check what comes back on several sides:
// the program variables, the PAR rows, the stock in MG, the texts shown and the frame bodies the
// simulator received. gtest builds a new fixture for each test, so PLUs, recorded bodies and
// failure switches do not carry over.
class RegisterLinkTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    register_pos(cx_.registry());
    // An empty name means that no pseudo-terminal could be had, and SetUp ends here.
    ASSERT_FALSE(sim_.device().empty());
    RegisterLink& link = register_link(cx_);
    // Port 1 leads to the simulator. Port 2 names a path in the temporary folder that the tests do
    // not create, so opening it fails. The 300 ms limit keeps the test with a lost answer short.
    link.device_of[1] = sim_.device();
    link.device_of[2] = (dir_.path() / "brak_portu").string();
    link.answer_timeout_ms = 300;
    cx_.vars->set("has_user", Value("KAS1"));
    cx_.vars->set("has_status", Value("K"));
  }
  // An unknown name fails the test and yields an empty Value, so no call goes through a null
  // pointer.
  Value call(const char* name, std::vector<Value> args) {
    const Procedure* p = cx_.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx_, args) : Value();
  }
  Value var(const char* n) { return cx_.vars->get(n); }
  void set(const char* n, Value v) { cx_.vars->set(n, std::move(v)); }
  std::string last_shown() {
    const auto t = shown_texts();
    return t.empty() ? std::string() : t.back();
  }
  // Writing a PLU and printing are refused until this has succeeded, so tests run it first unless
  // the refusal itself is being checked.
  bool status() { return call("check_dr_fisk", {Value(1)}).logical(); }
  // Every PARAGONY row: PLU, quantity, port.
  std::vector<std::tuple<double, double, double>> receipts() {
    std::vector<std::tuple<double, double, double>> out;
    s().scan(*s().area("PAR"), [&] {
      out.push_back({trade::num(s(), "PAR", "indeks"), trade::num(s(), "PAR", "ilosc"),
                     trade::num(s(), "PAR", "kasa")});
      return true;
    });
    return out;
  }
  // A missing card gives -999, which cannot be mistaken for the small stocks expected below, such
  // as 0 or -2.
  double available(double ind) {
    return trade::seek_index(s(), "MG", ind) ? trade::num(s(), "MG", "stan_dp") : -999;
  }

  Simulator sim_;
};

TEST_F(RegisterLinkTest, FramesCarryTheBodyCheck) {
  // The check is the XOR of the body bytes, started from 255 and written as two hex digits. For
  // "$n": 24 xor 6E is 4A, and 4A xor FF gives B5.
  for (const auto& [body, hex] : std::vector<std::pair<std::string, std::string>>{
           {"$n", "B5"}, {"$c", "B8"}, {"$s", "A8"}, {"$t", "AF"}})
    EXPECT_EQ(register_frame(body), "\x1bR" + body + hex + "\x1b\\");
}

TEST_F(RegisterLinkTest, StatusReadFillsThePanel) {
  ASSERT_TRUE(status());
  // The exact list holds the order of the four reads as well as their number; a repeated or extra
  // question would fail here.
  EXPECT_EQ(sim_.bodies(), (std::vector<std::string>{"$n", "$c", "$s", "$t"}));
  EXPECT_TRUE(sim_.bad_frames().empty());
  EXPECT_EQ(var("lab_stat").text(), "OK");
  EXPECT_EQ(var("pole_line1").text(), "SKLEP");
  // The simulator sends the byte 98 for "Ś", so this checks the decoding from Mazovia. A newline,
  // not FE, follows this line in the answer, and "linia 5" lands in the fifth line only if both
  // separators are honoured.
  EXPECT_EQ(var("pole_line2").text(), "ul. Ślna 1");
  EXPECT_EQ(var("pole_line5").text(), "linia 5");
  EXPECT_EQ(var("pole_czas").text(), "Zegar: 24-03-05   10:20:30");
  EXPECT_EQ(var("pole_t7").text(), "0.00");
  // One rate seen from its three sides: the text on the panel, the number kept in pole_stv, and
  // what lit_vat returns for its letter.
  struct Rate {
    const char* shown;
    double held;
    const char* letter;
    Value rate;
  };
  // The register sends hundredths: 2300 becomes 23 and 800 becomes 8. 10000 and 10100 are not
  // percentages but marks, held as 100 (exempt) and 101 (inactive), and lit_vat turns them into -1
  // and -2. The letter follows from the position in the answer.
  const Rate want[] = {{"23.00", 23, "A", Value(23)},
                       {"8.00", 8, "B", Value(8)},
                       {"zwolniona", 100, "C", Value(-1)},
                       {"stawka nieaktywna", 101, "D", Value(-2)}};
  for (size_t i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(var(("pole_st" + n).c_str()).text(), want[i].shown) << n;
    EXPECT_EQ(var(("pole_stv" + n).c_str()).number(), want[i].held) << n;
    EXPECT_EQ(call("lit_vat", {Value(want[i].letter)}), want[i].rate) << n;
  }
  EXPECT_EQ(call("vat_lit", {Value(23)}).text(), "A");
  EXPECT_EQ(call("vat_lit", {Value(-2)}).text(), "C");
  // No register rate, no letter: never a guess.
  EXPECT_EQ(call("vat_lit", {Value(7)}).text(), "");
  // The simulator sends seven rates, A to G, so H has none and the result is null, not zero, which
  // would be a real rate.
  EXPECT_TRUE(call("lit_vat", {Value("H")}).is_null());
}

TEST_F(RegisterLinkTest, RefusalsBeforeThePortOpens) {
  set("pole_indeks", Value(5));
  set("pole_nazwa", Value("Filtr"));
  EXPECT_FALSE(call("upd_rekt_fisk", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Najpierw sprawdź status kasy");

  ASSERT_TRUE(status());
  // The count is compared again after the refusals; an equal count shows that bad data was stopped
  // before a frame went out.
  const size_t sent = sim_.bodies().size();
  set("pole_indeks", Value(3001));
  set("pole_nazwa", Value("Filtr"));
  EXPECT_FALSE(call("upd_rekt_fisk", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Podany indeks towaru przekracza dopuszczalną wartość");
  EXPECT_FALSE(call("pok_next_fisk", {Value(1), Value(3001)}).logical());
  EXPECT_EQ(last_shown(), "Podany indeks początkowy przekracza dopuszczalną wartość");
  set("pole_indeks", Value(5));
  set("pole_stawka", Value("X"));
  // Index and name are acceptable by now, so the refusal can only come from the letter X, which
  // stands for no rate of this register.
  EXPECT_FALSE(call("upd_rekt_fisk", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Błędne dane do zapisania w kasie");
  set("pole_stawka", Value("A"));
  set("pole_klawisz", Value("1"));
  EXPECT_FALSE(call("upd_rekk_fisk", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Dostępne klawisz od 'A' do 'Z', wybierz inny");
  EXPECT_EQ(sim_.bodies().size(), sent);

  // A port that does not open.
  EXPECT_FALSE(call("check_dr_fisk", {Value(2)}).logical());
  EXPECT_EQ(last_shown(), "Brak komunikacji z kasą fiskalną");
  EXPECT_EQ(var("glob_hnd").number(), -1);
}

TEST_F(RegisterLinkTest, PluWrittenReadAndKeyed) {
  ASSERT_TRUE(status());
  set("pole_indeks", Value(12));
  set("pole_nazwa", Value("Łożysko kulkowe 6204"));
  set("pole_kod", Value("5901234"));
  set("pole_cena", Value(24.6));
  set("pole_ilosc", Value(0.0));
  set("pole_wartosc", Value(0.0));
  set("pole_stawka", Value("b"));
  set("ch_fix", Value(1));
  set("ch_int", Value(0));
  // On failure the message shows the last text and the frame counts, which tell a refusal by the
  // program from a frame the simulator rejected.
  ASSERT_TRUE(call("upd_rekt_fisk", {Value(1)}).logical())
      << last_shown() << " " << sim_.bodies().size() << " " << sim_.bad_frames().size();
  // The typed values in register form: the name in Mazovia bytes without its tail " 6204", the
  // code padded with zeros to 13 digits, 24.6 as 2460 grosze, and the rate "b" as 1, counted from
  // A as 0.
  EXPECT_EQ(sim_.bodies().back(), std::string("#p5\xFE"
                                              "1\xFE"
                                              "12\t") +
                                      "\x9Co\xA7ysko kulkowe" +
                                      "\n0000005901234\n2460\t0\t0\t1\xFE"
                                      "0\xFE"
                                      "0\xFE"
                                      "1\xFE");
  EXPECT_EQ(sim_.plu(12).letter, 1);

  call("init_sc_fisk", {});
  set("lab_stat", Value("OK"));
  ASSERT_TRUE(call("pok_next_fisk", {Value(1), Value(12)}).logical());
  // The typed name ended in "6204" and the typed rate was a small "b". The shortened name and the
  // capital B show that the fields now hold the register's answer.
  EXPECT_EQ(var("pole_nazwa").text(), "Łożysko kulkowe");
  EXPECT_EQ(var("pole_cena").number(), 24.6);
  EXPECT_EQ(var("pole_stawka").text(), "B");
  EXPECT_EQ(var("pole_indeks").number(), 12);

  set("pole_klawisz", Value("a"));
  ASSERT_TRUE(call("upd_rekk_fisk", {Value(1)}).logical());
  // The simulator only acknowledges this write and leaves its keys map alone, so the body is the
  // thing to check. PLU 12 comes from pole_indeks, filled by the read above.
  EXPECT_EQ(sim_.bodies().back(), std::string("#p1\xFE"
                                              "1\xFE"
                                              "1\t12\t1000\t0\xFE"));
  ASSERT_TRUE(call("del_rekt_fisk", {Value(1)}).logical());
  EXPECT_EQ(sim_.bodies().back(), std::string("#d5\xFE"
                                              "12\t"));
  // Zero is the record's mark for no further PLU; the only one held has just been deleted.
  EXPECT_EQ(var("pole_next").number(), 0);
}

TEST_F(RegisterLinkTest, SalesFetchDatesAndBooking) {
  // PLU 1 sold 2.000 for 24.60 and PLU 3 sold 1.000 for 10.00; PLU 2 has no sale and must not be
  // counted among the positions.
  sim_.add(1, {"Filtr", "1", 1230, 2000, 2460, 0});
  sim_.add(2, {"Olej", "2", 5000, 0, 0, 1});
  sim_.add(3, {"Pasek", "3", 1000, 1000, 1000, 0});
  sim_.refuse_clearing = 3;
  ASSERT_TRUE(status());
  set("pole_data", Value(clock_->today().plus_days(-4)));
  // Four days back is refused and books nothing, while two days back is accepted below.
  EXPECT_FALSE(call("get_spr", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Podaj rozsądną datę rejestracji sprzedaży");
  EXPECT_TRUE(receipts().empty());

  set("pole_data", Value(clock_->today().plus_days(-2)));
  EXPECT_FALSE(call("get_spr", {Value(1)}).logical());
  EXPECT_EQ(last_shown(),
            "Pozycji do zarejestrowania: 2  Zarejestrowano:1\r\rPowtórz rejestrację pozostałych "
            "towarów");
  using R = std::vector<std::tuple<double, double, double>>;
  EXPECT_EQ(receipts(), (R{{1, 2, 1}}));
  EXPECT_EQ(available(1), -2);
  EXPECT_EQ(available(3), 0) << "the stock taken back for the PLU not cleared";
  // The sale is cleared in the register once booked, or the next fetch would book it again.
  EXPECT_EQ(sim_.plu(1).qty, 0);
  s().go(1, "PAR");
  EXPECT_EQ(trade::num(s(), "PAR", "cenabrt"), 12.3);
  EXPECT_EQ(trade::num(s(), "PAR", "vat"), 23);
  // The id joins the chosen booking date, 3 March 2024, with the time 10:20:30; the blank fills
  // the field.
  EXPECT_EQ(trade::txt(s(), "PAR", "paragon"), "240303102030 ");

  // Cleared the next time, with its answer lost on the way: the register is asked again.
  sim_.refuse_clearing = 0;
  sim_.lose_answer = 3;
  // The simulator stores the cleared PLU 3 but stays silent. Were silence taken for a refusal, the
  // booking would be undone although the register no longer holds the sale, and the sale would be
  // lost.
  EXPECT_TRUE(call("get_spr", {Value(1)}).logical());
  EXPECT_EQ(last_shown(),
            "Cała sprzedaż została przesłana do komputera, w wolnej chwili dokonaj ostatecznej "
            "rejestracji");
  EXPECT_EQ(receipts(), (R{{1, 2, 1}, {3, 1, 1}}));
  EXPECT_EQ(available(3), -1);
  EXPECT_TRUE(call("get_spr", {Value(1)}).logical());
  EXPECT_EQ(last_shown(), "Nie stwierdzono żadnej nowej sprzedaży");
}

TEST_F(RegisterLinkTest, PrintoutsOfTheBases) {
  cash_print_target(cx_).pdf_folder = dir_.path();
  cx_.vars->set("qel_reports_dir",
                Value((std::filesystem::path(QEL_SOURCE_DIR) / "reports").string()));
  // The names run against the PLU numbers, so a listing in number order would fail the check of
  // the order by name.
  sim_.add(1, {"Zebatka", "1", 1000, 0, 0, 0});
  sim_.add(2, {"Amortyzator", "2", 25000, 0, 0, 0});
  sim_.keys[2] = 1;  // B
  EXPECT_FALSE(call("drk_towk", {Value(1), Value(2)}).logical());
  EXPECT_EQ(last_shown(), "Sprawdź najpierw status kasy");
  ASSERT_TRUE(status());
  ASSERT_TRUE(call("drk_towk", {Value(1), Value(2)}).logical());
  std::string t = testkit::read_file(dir_.path() / "drk_f_tow_1.pdf");
  ASSERT_FALSE(t.empty());
  // The text is checked through pdftotext, which must be on the path; -layout keeps the columns of
  // a row together.
  ASSERT_EQ(std::system(("pdftotext -layout '" + (dir_.path() / "drk_f_tow_1.pdf").string() +
                         "' '" + (dir_.path() / "tow.txt").string() + "'")
                            .c_str()),
            0);
  t = testkit::read_file(dir_.path() / "tow.txt");
  EXPECT_LT(t.find("Amortyzator"), t.find("Zebatka")) << "ordered by name\n" << t;
  EXPECT_NE(t.find("250,00"), std::string::npos) << t;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "tmp_kas1.dbf")) << "the work table goes";

  // Only key 2 has a PLU, number 1, so the key listing must show Zebatka and leave out
  // Amortyzator, though both are in the base.
  ASSERT_TRUE(call("drk_klwk", {Value(1)}).logical());
  ASSERT_EQ(std::system(("pdftotext -layout '" + (dir_.path() / "drk_f_klw_2.pdf").string() +
                         "' '" + (dir_.path() / "klw.txt").string() + "'")
                            .c_str()),
            0);
  t = testkit::read_file(dir_.path() / "klw.txt");
  EXPECT_NE(t.find("Zebatka"), std::string::npos) << t;
  EXPECT_EQ(t.find("Amortyzator"), std::string::npos) << t;
}

}  // namespace
}  // namespace qel::pos
