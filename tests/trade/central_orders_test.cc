// Central order files and their answers: the answer's check row, the
// reservation rule, the order read from a file and answered, the
// warehouse rule, a file whose check row does not verify left in place, and
// codes the catalogue lacks.
#include "trade/exchange/central_orders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/checksums.h"
#include "testkit/temp_dir.h"
#include "trade/held_locks.h"
#include "trade/posting_kill.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// The stem carries the order's data: the time 2024-03-04 12:00:00, order number 42 and customer
// 777. The tests expect these in the header row.
constexpr const char* kStem = "20240304120000_000042_000777";

// A row of an order file in its columns (113 characters).
std::string zmc_row(int lp, const std::string& code, const std::string& name, double qty,
                    double price, double ind, const char* prior = "2") {
  // Six digits and the terminating zero need seven bytes. The columns start at offsets 0, 7
  // (code), 28 (name), 79 (quantity), 90 (price), 103 and 105, with a bar before each but the
  // first; tests that damage a row by offset depend on these positions.
  char head[8];
  std::snprintf(head, sizeof head, "%06d", lp);
  return std::string(head) + "|" + text::pad_right(code, 20) + "|" + text::pad_right(name, 50) +
         "|" + text::str(qty, 10, 3) + "|" + text::str(price, 12, 2) + "|" + prior + "|" +
         text::str(ind, 8);
}

// The rows, then the check row over them (`rows_off` breaks it).
std::string zmc(const std::vector<std::string>& rows, int rows_off = 0) {
  std::string out;
  uint64_t sum = 0;
  for (const std::string& r : rows) {
    out += r + "\r\n";
    // The sum leaves out the line end and trailing blanks, though the row is written with them.
    // With no rows the result is a check row alone.
    sum += shell::lib::row_sum(text::rtrim(r));
  }
  return out + shell::lib::check_row(rows.size() + static_cast<size_t>(rows_off), sum) + "\r\n";
}

// 2113 is the sum of the row's byte values without its line end: 289 for the number, 372 for three
// bars, 198 for ABC, 544 for 17 spaces, 400 for the quantity and 310 for the index. The check row
// itself starts with the count of rows.
TEST(CentralAnswer, OneRowSumsTo2113) {
  EXPECT_EQ(answer_text({{1, "ABC", 2, 123}}),
            "000001|ABC" + std::string(17, ' ') + "|     2.000|     123\r\n000001|C_SUM=2113\r\n");
}

class CentralOrders : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("impz_pauza", Value(0));
    cx_.vars->set("has_user", Value("ADM"));
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("glob_vat_a", Value(23));
    // Thirty zeros put "00" at offsets 21 and 22, the setting under which warehouse 1 may read;
    // OnlyTheWarehouseOfTheRuleReads changes just those two.
    cx_.vars->set("std_param", Value(std::string(30, '0')));
    folder_ = dir_.path() / "zam_xot";
    fs::create_directories(folder_);
    // Dropping what was shown during set-up leaves dialogs_->last() to speak of the reading alone.
    dialogs_->clear();
  }
  void put(const std::string& stem, const std::string& bytes) {
    testkit::write_file(folder_ / (stem + ".zmc"), bytes);
  }
  void read_all() {
    // The answer has to be waiting beforehand, since check_zam_XOT runs to its end before the test
    // gets control back.
    dialogs_->answer(ui::Answer::Yes);
    check_zam_XOT(cx_);
  }
  fs::path folder_;
};

TEST_F(CentralOrders, AnOrderIsReservedAndAnswered) {
  goods(10, {{"kod_prod", Value("ABC")}});
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(3, 3)}});
  goods(11, {{"kod_prod", Value("XY-2")}});
  card(11, {{"stan", Value(0, 3)}, {"stan_dp", Value(2, 3)}});
  // Row 2 has neither code nor index and is skipped. Row 3 finds XY-2 in spite of its lower case,
  // and row 4, whose code is unknown, goes by its index 11.
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 4, 10.5, 0), zmc_row(2, "", "bez kodu", 1, 1, 0),
                  zmc_row(3, "xy-2", "Pasek", 1, 2, 0), zmc_row(4, "ZZZ", "Nic", 1, 1, 11)}));
  read_all();
  // The answer gives the quantity reserved, not the one asked for, and repeats the code as the
  // file spelled it. A line that got nothing is still answered, with 0.
  EXPECT_EQ(testkit::read_file(folder_ / (std::string(kStem) + ".ZMP")),
            answer_text({{1, "ABC", 3, 10}, {3, "xy-2", 0, 11}, {4, "ZZZ", 0, 11}}));
  EXPECT_TRUE(fs::exists(folder_ / "old" / (std::string(kStem) + "._MC")));
  EXPECT_FALSE(fs::exists(folder_ / (std::string(kStem) + ".zmc")));
  EXPECT_EQ(mg(10, "stan_dp"), 0) << "book 5, available 3, asked 4: 3 reserved";
  EXPECT_EQ(mg(11, "stan_dp"), 2) << "no book stock: nothing reserved";

  ASSERT_EQ(count("ZMA_O"), 1u);
  ASSERT_TRUE(s().go_top("ZMA_O"));
  EXPECT_EQ(num(s(), "ZMA_O", "zamowienie"), 42);
  EXPECT_EQ(num(s(), "ZMA_O", "kontrahent"), 777);
  EXPECT_EQ(text::rtrim(txt(s(), "ZMA_O", "zam_ktr")), "20240304120000000042");
  EXPECT_EQ(txt(s(), "ZMA_O", "priorytet"), "2");
  EXPECT_EQ(val(s(), "ZMA_O", "time_stamp").datetime(),
            *DateTime::from_parts(2024, 3, 4, 12, 0, 0));
  s().set_order(*s().area("ZMP_O"), 0);
  EXPECT_EQ(column("ZMP_O", "licz_porz"), (std::vector<Value>{Value(1), Value(3), Value(4)}));
  ASSERT_TRUE(s().go_top("ZMP_O"));
  EXPECT_EQ(num(s(), "ZMP_O", "rezerwacja"), 3);
  EXPECT_EQ(num(s(), "ZMP_O", "ilosc"), 4);
  EXPECT_EQ(num(s(), "ZMP_O", "cenar"), 10.5);
  EXPECT_EQ(num(s(), "ZMP_O", "vat"), 23);
  EXPECT_EQ(txt(s(), "ZMP_O", "rodzaj"), "ZO");
  // No test data enters customer 777: the reading adds the customer, with a name made from the
  // number. The key is the number padded to six places.
  ASSERT_TRUE(seek_in(s(), "ODB", 1, Value(text::str(777, 6))));
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nazwa")), "ODBIORCA 000777");
}

// A line's lock kept past its file would be held while the next file's
// header waits for the headers' table: two stations would wait each other out.
TEST_F(CentralOrders, NoLineLockOutlivesItsFile) {
  goods(10, {{"kod_prod", Value("ABC")}});
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(5, 3)}});
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 1, 10.5, 0), zmc_row(2, "ABC", "Filtr", 1, 10.5, 0)}));
  // Setting up the goods and card may leave locks behind. They are released and the empty state
  // asserted, so that any lock found after read_all() comes from the reading.
  for (int a : s().used_areas()) s().area(a)->table->unlock_all();
  ASSERT_EQ(testing::write_locks_in(dir_.path()), std::vector<std::string>{});
  read_all();
  EXPECT_EQ(testing::write_locks_in(dir_.path()), std::vector<std::string>{});
  // Both lines must really have been written; otherwise the absence of locks would prove nothing.
  EXPECT_EQ(count("ZMP_O"), 2u);
}

// Damaged files, each refused whole where it lies: no order, no customer,
// no reservation, no answer, the file as it was, named with its first bad line.
TEST_F(CentralOrders, ADamagedFileIsRefusedWholeWithItsFirstBadLine) {
  goods(10, {{"kod_prod", Value("ABC")}});
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(5, 3)}});
  const std::string row = zmc_row(1, "ABC", "Filtr", 4, 10.5, 0);
  const std::string whole = zmc({row, zmc_row(2, "ABC", "Filtr", 1, 1, 0)});
  std::string odd_row = row;
  // Offset 28 is the first character of the name. The check row is computed over the damaged row,
  // so the sum agrees and only the character check can refuse the file.
  odd_row.replace(28, 1, "\x98");
  std::string big_row = row;
  // Ten nines fill the quantity column exactly, so the row keeps its 113 characters and its bars;
  // what fails is the number's form, which lacks the three decimals.
  big_row.replace(79, 10, "9999999999");
  fs::create_directories(dir_.path() / "elsewhere");
  // The link's target is a well-formed order, so nothing but its place outside the folder can be
  // the reason for refusal.
  testkit::write_file(dir_.path() / "elsewhere" / "x.zmc", zmc({row}));
  struct Case {
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    const char* where;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() - 5), "(wiersz 3: ostatni wiersz urwany"},
      {"a line of NULs", row + "\r\n" + std::string(113, '\0') + "\r\n", "(wiersz 2: bajty zerowe"},
      {"wrong code page", zmc({odd_row}), "(wiersz 1: znaki spoza strony kodowej"},
      {"a huge line", zmc({row + std::string(1000, ' ') + "x"}), "(wiersz 1: wiersz dłuższy niż"},
      {"a number out of its field", zmc({big_row}), "(wiersz 1: kolumny lub liczby"},
      {"a link out of the folder", "", "(plik lub dowiązanie prowadzi poza folder importu)"},
  };
  const fs::path file = folder_ / (std::string(kStem) + ".zmc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->clear();
    if (c.bytes.empty())
      fs::create_symlink(dir_.path() / "elsewhere" / "x.zmc", file);
    else
      testkit::write_file(file, c.bytes);
    read_all();
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_NE(dialogs_->last().text.find(std::string(kStem) + ".zmc " + c.where), std::string::npos)
        << dialogs_->last().text;
    if (c.bytes.empty()) {
      // The link itself must remain, neither moved aside nor replaced.
      EXPECT_TRUE(fs::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    EXPECT_FALSE(fs::exists(folder_ / (std::string(kStem) + ".ZMP")));
    EXPECT_EQ(count("ZMA_O"), 0u);
    EXPECT_EQ(count("ZMP_O"), 0u);
    EXPECT_EQ(count("ODB"), 0u);
    EXPECT_EQ(mg(10, "stan_dp"), 5);
    // All cases share one file name, and create_symlink fails on a name that exists. Removing a
    // link leaves its target alone.
    fs::remove(file);
  }
}

TEST_F(CentralOrders, AFileWhoseCheckRowFailsStaysAndIsNamed) {
  goods(10, {{"kod_prod", Value("ABC")}});
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(5, 3)}});
  // The check row claims two rows where there is one; the sum itself is right.
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 4, 10.5, 0)}, 1));
  const std::string bad_number = "20240304120000_000043_000777";
  std::string row = zmc_row(1, "ABC", "Filtr", 4, 10.5, 0);
  // The new text puts a comma in the quantity and covers the bar at offset 89. The check row is
  // made afterwards and agrees, so the refusal comes from the row's form.
  row.replace(80, 10, "   4,000  ");
  put(bad_number, zmc({row}));
  const std::string unnumbered = "20240304120000_000044_000777";
  const std::string counted = zmc_row(1, "ABC", "Filtr", 1, 1, 0);
  // The check row counts and sums only the first row. A reader that passed over the row numbered 0
  // would find the file in order and lose that line silently.
  put(unnumbered, counted + "\r\n" + zmc_row(0, "ABC", "Filtr", 4, 1, 0) + "\r\n" +
                      shell::lib::check_row(1, shell::lib::row_sum(text::rtrim(counted))) + "\r\n");
  read_all();
  EXPECT_TRUE(fs::exists(folder_ / (unnumbered + ".zmc"))) << "a row outside the check sum";
  EXPECT_TRUE(fs::exists(folder_ / (std::string(kStem) + ".zmc")));
  EXPECT_TRUE(fs::exists(folder_ / (bad_number + ".zmc")));
  EXPECT_EQ(count("ZMA_O"), 0u);
  EXPECT_EQ(mg(10, "stan_dp"), 5);
  EXPECT_FALSE(seek_in(s(), "ODB", 1, Value(text::str(777, 6))));
  // One dialog names all three files in the order of their numbers, each with its own reason.
  EXPECT_EQ(dialogs_->last().text,
            "Nie wczytano zamówień centrali, których suma kontrolna lub treść się nie zgadza "
            "(pliki zostały w folderze zam_xot): " +
                std::string(kStem) + ".zmc (suma kontrolna pliku się nie zgadza), " + bad_number +
                ".zmc (wiersz 1: kolumny lub liczby wiersza nie mają swojej postaci), " +
                unnumbered + ".zmc (wiersz 2: kolumny lub liczby wiersza nie mają swojej postaci)");
}

TEST_F(CentralOrders, AnOrderThatCannotBeEnteredLeavesItsFile) {
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 4, 10.5, 10)}));
  // With the header table closed no order can be entered. The file is sound, so the message
  // differs from that for damaged files, and the file stays to be read another time.
  s().close(s().area_of("ZMA_O"));
  read_all();
  EXPECT_TRUE(fs::exists(folder_ / (std::string(kStem) + ".zmc")));
  EXPECT_FALSE(fs::exists(folder_ / (std::string(kStem) + ".ZMP")));
  EXPECT_EQ(count("ZMP_O"), 0u);
  EXPECT_EQ(dialogs_->last().text,
            "Tabela zamówień zajęta, nie wczytano (pliki zostały w folderze zam_xot): " +
                std::string(kStem) + ".zmc");
}

// Another station, a process of its own, holds the order lines' table
// locked while a central file is read: the refused append is reported, and
// no stock is reserved for the line that is not there, nor answered as such.
TEST_F(CentralOrders, ALineRefusedByALockedTableReservesNothing) {
  goods(10, {{"kod_prod", Value("ABC")}});
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(5, 3)}});
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 2, 10.5, 0)}));
  // Two pipes set the order: the child reports on ready once it holds the lock, then keeps it
  // until the parent writes to done. The whole reading thus falls within the lock.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = testing::fork_child([&] {
    char c = 0;
    if (!testing::reopen_shared_tables(s()) || !s().flock("ZMP_O")) return 1;
    if (write(ready[1], "x", 1) != 1 || read(done[0], &c, 1) != 1) return 1;
    return 0;
  });
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  const int errors = cx_.errors().count();
  read_all();
  // The child must be released before waitpid, or each process would wait for the other.
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int st = 0;
  waitpid(pid, &st, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_GT(cx_.errors().count(), errors) << "the refused append is reported";
  EXPECT_EQ(count("ZMP_O"), 0u);
  EXPECT_EQ(mg(10, "stan_dp"), 5) << "nothing reserved for a line not there";
  // Unlike a line that found no stock, which is answered with 0, a line that was not stored does
  // not appear in the answer.
  EXPECT_EQ(testkit::read_file(folder_ / (std::string(kStem) + ".ZMP")), "");
}

TEST_F(CentralOrders, OnlyTheWarehouseOfTheRuleReads) {
  struct Case {
    const char* rule;
    int mag;
    bool read;
  };
  for (const Case& c : {Case{"03", 1, false}, Case{"03", 3, true}, Case{"00", 1, true}}) {
    put(kStem, zmc({}));
    std::string param(30, '0');
    // Offsets 21 and 22 name the one warehouse that may read: "03" turns away warehouse 1 and
    // admits 3, while "00" admits warehouse 1.
    param.replace(21, 2, c.rule);
    cx_.vars->set("std_param", Value(param));
    cx_.vars->set("mag_akt", Value(c.mag));
    read_all();
    EXPECT_EQ(fs::exists(folder_ / (std::string(kStem) + ".zmc")), !c.read) << c.rule << c.mag;
    fs::remove(folder_ / (std::string(kStem) + ".zmc"));
  }
  // The second and third cases are read, and each adds a header although the order number is the
  // same. Without lines no answer file is written.
  EXPECT_EQ(count("ZMA_O"), 2u) << "a file of its check row only: a header, no lines";
  EXPECT_EQ(count("ZMP_O"), 0u);
  EXPECT_FALSE(fs::exists(folder_ / (std::string(kStem) + ".ZMP")));
}

TEST_F(CentralOrders, CodesTheCatalogueLacksGetCardsOfTheirOwn) {
  goods(10, {{"kod_prod", Value("ABC")}});
  // New cards are numbered from ind_fir: the first unknown code gets 20, the next 21. Asking for
  // "new-1" again finds card 20 instead of adding a third, and a blank code gives 0 without a
  // card.
  cx_.vars->set("ind_fir", Value(20));
  EXPECT_EQ(get_ind(cx_, "abc"), 10) << "upper-cased before the seek";
  const double a = get_ind(cx_, "NEW-1", "Nowy");
  const double b = get_ind(cx_, "NEW-2");
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 21);
  EXPECT_EQ(get_ind(cx_, "new-1"), a);
  ASSERT_TRUE(seek_index(s(), "CN", a));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "NEW-1");
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "nazwa")), "Nowy");
  EXPECT_EQ(get_ind(cx_, "  "), 0);
}

TEST_F(CentralOrders, ReserveRule) {
  // With stock on the book, the smaller of qty and stan_dp is reserved and taken off stan_dp: 4
  // asked of 3 gives 3 and leaves 0. An empty book or a negative stan_dp gives 0. A negative qty
  // comes back unchanged, and the card is not touched.
  struct Case {
    double stan, stan_dp, qty, reserved, left;
  };
  double ind = 30;
  for (const Case& c : {Case{5, 3, 4, 3, 0}, Case{10, 8, 4, 4, 4}, Case{0, 5, 4, 0, 5},
                        Case{5, -1, 4, 0, -1}, Case{5, 5, 0, 0, 5}, Case{5, 5, -2, -2, 5}}) {
    card(++ind, {{"stan", Value(c.stan, 3)}, {"stan_dp", Value(c.stan_dp, 3)}});
    EXPECT_EQ(get_rez(cx_, ind, c.qty), c.reserved) << c.stan << " " << c.stan_dp << " " << c.qty;
    EXPECT_EQ(mg(ind, "stan_dp"), c.left);
  }
  EXPECT_EQ(get_rez(cx_, 99, 4), 0) << "no stock card";
}

TEST_F(CentralOrders, ReachedByNameWithTheSystemsPaths) {
  for (const char* name : {"check_KEB", "one_KEB", "check_zest_KEB", "check_zam_XOT"})
    EXPECT_TRUE(cx_.registry().has(name)) << name;
  card(10, {{"stan", Value(5, 3)}, {"stan_dp", Value(5, 3)}});
  put(kStem, zmc({zmc_row(1, "ABC", "Filtr", 2, 1, 10)}));
  // The path comes with a backslash and the folder in capitals, and must still lead to the file in
  // zam_xot.
  std::vector<Value> file = {Value("O"), Value("ZAM_XOT\\" + std::string(kStem) + ".zmc")};
  EXPECT_TRUE((*cx_.registry().find("one_XOT"))(cx_, file).logical());
  EXPECT_TRUE(fs::exists(folder_ / (std::string(kStem) + ".ZMP")));
  std::vector<Value> rez = {Value(10), Value(4)};
  // The file's line has already reserved 2 of the 5, so a request for 4 gets the 3 that are left.
  EXPECT_EQ((*cx_.registry().find("get_rez"))(cx_, rez).number(), 3);
  std::vector<Value> code = {Value("abc")};
  EXPECT_EQ((*cx_.registry().find("get_ind"))(cx_, code).number(), 0 + get_ind(cx_, "ABC"));
}

}  // namespace
}  // namespace qel::trade
