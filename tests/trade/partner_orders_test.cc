// Partner order files in the KEB record: which files are taken, the orders
// and lines they become, the cards, prices and contracts they add, kits,
// the name-mismatch message, a file that does not parse left whole, and a
// station killed while it reads a file in slices.
#include "trade/exchange/partner_orders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "data/catalogue/catalogue.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/win_text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"
#include "trade/exchange/keb_record.h"
#include "trade/exchange/order_files.h"
#include "trade/held_locks.h"
#include "trade/posting_kill.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

using Rec = std::map<Keb, std::string>;

// One record as the partner writes it: texts quoted, the rest plain.
std::string keb(const Rec& values, size_t fields = kKebFields) {
  std::string out;
  for (size_t i = 0; i < fields; ++i) {
    if (i) out += "|";
    auto it = values.find(static_cast<Keb>(i));
    if (it != values.end()) out += it->second;
  }
  return out + "\r\n";
}

// A usual order record of customer 501 for goods `ind`.
Rec order_rec(const char* ind, const char* name, const char* qty = "2") {
  return {{Keb::nr_zam, "\"Z/1\""},
          {Keb::data_zam, "20240301"},
          {Keb::data_real, "2024.03.20"},
          {Keb::zam_koment, "\"pilne\""},
          {Keb::zam_format, "X"},
          {Keb::kontrahent, "501"},
          {Keb::ktr_skrot, "\"Hurt-Pol\""},
          {Keb::ktr_nazwa, "\"Hurtownia Pol\""},
          {Keb::ktr_miasto, "\"00-950 Warszawa\""},
          {Keb::indeks, ind},
          {Keb::kod_prod, "\"F-1\""},
          {Keb::nazwa, name},
          {Keb::jedn_miary, "szt"},
          {Keb::vat, "23"},
          {Keb::ilosc, qty},
          {Keb::cenar, "10.00"},
          {Keb::waluta_r, "PLN"},
          {Keb::cenas, "11.00"},
          {Keb::waluta_s, "PLN"}};
}

class PartnerOrders : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("impz_pth", Value("import"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kImpz));
    cx_.vars->set("impz_pauza", Value(0));
    cx_.vars->set("has_user", Value("ADM"));
    cx_.vars->set("mag_akt", Value(1));
    folder_ = dir_.path() / "import";
    fs::create_directories(folder_);
  }
  void put(const std::string& name, const std::string& lines) {
    testkit::write_file(folder_ / name, shell::lib::win_bytes(lines));
  }
  std::string read_all(const char* tp = "O") {
    dialogs_->answer(ui::Answer::Yes);
    return check_KEB(cx_, tp);
  }
  std::vector<std::string> messages_titled(const std::string& title) {
    std::vector<std::string> out;
    for (const auto& m : dialogs_->shown())
      if (m.title == title) out.push_back(m.text);
    return out;
  }
  // Order lines in the order they were written.
  void in_file_order(const char* alias) { s().set_order(*s().area(alias), 0); }
  fs::path folder_;
};

TEST_F(PartnerOrders, FilesAreTakenByTheirNames) {
  const std::string rec = keb(order_rec("100", "\"FILTR\""));
  for (const char* n : {"01abcd_x.cso", "01abcd_.cso", "02abcd_xyz.cso"}) put(n, rec);
  EXPECT_EQ(read_all(),
            "Plików zamówień: 3   Wczytano: 1\rPliki pominięte:\r01abcd_.cso\r02abcd_xyz.cso\r");
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_x._so"));
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_.cso"));
  EXPECT_TRUE(fs::exists(folder_ / "02abcd_xyz.cso"));
  EXPECT_EQ(count("ZMA_O"), 1u);

  cx_.vars->set("mag_akt", Value(2));
  EXPECT_EQ(read_all(), "Plików zamówień: 2   Wczytano: 1\rPliki pominięte:\r01abcd_.cso\r");
  EXPECT_TRUE(fs::exists(folder_ / "02abcd_xyz._so"));
}

TEST_F(PartnerOrders, NothingToReadOrDeclined) {
  EXPECT_EQ(check_KEB(cx_, "O"),
            "Nie znaleziono żadnych plików z zamówieniami w lokalizacji: import\\");
  put("01abcd_x.csd", keb(order_rec("100", "\"FILTR\"")));
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(check_KEB(cx_, "D"), "");
  EXPECT_EQ(dialogs_->last().text,
            "Znalazłem pliki z zamówieniami do dostawców, czy mam je wczytać do magazynu nr: 1?");
  EXPECT_EQ(dialogs_->last().title, "Ilość znalezionych plików: 1");
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_x.csd"));
  EXPECT_EQ(count("ZMA_D"), 0u);
}

TEST_F(PartnerOrders, OrdersBecomeHeadersAndLines) {
  Rec euro = order_rec("101", "\"OLEJ\"", "1.5");
  euro[Keb::cenar] = "0";
  euro[Keb::cenas] = "12.50";
  euro[Keb::waluta_s] = "EUR";
  Rec later = order_rec("100", "\"FILTR\"");
  later[Keb::data_zam] = "20240302";
  later[Keb::zam_format] = "B";
  put("01abcd_x.cso", keb(order_rec("100", "\"FILTR\"")) + keb(euro) + keb(later));
  read_all();
  ASSERT_EQ(count("ZMA_O"), 2u) << "same partner number, another date: another order";
  EXPECT_EQ(column("ZMA_O", "zamowienie"), (std::vector<Value>{Value(1), Value(2)}));
  ASSERT_TRUE(s().go_top("ZMA_O"));
  EXPECT_EQ(text::rtrim(txt(s(), "ZMA_O", "zam_ktr")), "Z/1");
  EXPECT_EQ(txt(s(), "ZMA_O", "opis"), "_01");
  EXPECT_EQ(txt(s(), "ZMA_O", "rodzaj"), "O");
  EXPECT_EQ(txt(s(), "ZMA_O", "godzina"), "10:20");
  EXPECT_EQ(txt(s(), "ZMA_O", "blok"), "N");
  EXPECT_EQ(num(s(), "ZMA_O", "rok"), 24);
  EXPECT_EQ(num(s(), "ZMA_O", "platnik"), 501);
  EXPECT_EQ(txt(s(), "ZMA_O", "info"), "pilne");
  EXPECT_EQ(val(s(), "ZMA_O", "termin").date(), *Date::from_ymd(2024, 3, 20));
  EXPECT_EQ(text::rtrim(txt(s(), "ZMA_O", "dost_data")), "2024.03.20");
  const double first = num(s(), "ZMA_O", "num_ewid");

  ASSERT_EQ(count("ZMP_O"), 3u);
  in_file_order("ZMP_O");
  ASSERT_TRUE(s().go_top("ZMP_O"));
  EXPECT_EQ(num(s(), "ZMP_O", "num_ewid"), first);
  EXPECT_EQ(txt(s(), "ZMP_O", "rodzaj"), "ZO");
  EXPECT_EQ(txt(s(), "ZMP_O", "typ_zam"), "T");
  EXPECT_EQ(num(s(), "ZMP_O", "rezerwacja"), 0);
  EXPECT_EQ(text::rtrim(txt(s(), "ZMP_O", "komentarz")),
            "Z/1" + std::string(27, ' ') + "|    |    |2024.03.01|2024.03.20");
  s().skip(1, "ZMP_O");
  EXPECT_EQ(num(s(), "ZMP_O", "cenar"), 12.5) << "no transaction price: the list price";
  EXPECT_EQ(txt(s(), "ZMP_O", "waluta_r"), "EUR");
  EXPECT_EQ(num(s(), "ZMP_O", "ilosc"), 1.5);
  s().skip(1, "ZMP_O");
  EXPECT_EQ(txt(s(), "ZMP_O", "typ_zam"), "B");
  EXPECT_NE(num(s(), "ZMP_O", "num_ewid"), first);

  ASSERT_TRUE(seek_index(s(), "DEW", 101));
  EXPECT_EQ(num(s(), "DEW", "cenar"), 12.5);
  EXPECT_EQ(txt(s(), "DEW", "waluta_r"), "EUR");
  ASSERT_TRUE(seek_in(s(), "ODB", 1, Value(text::str(501, 6))));
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nazwa")), "Hurt-Pol");
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nazwa_3")), "00-950 Warszawa");
  EXPECT_EQ(txt(s(), "ODB", "status"), "K");
  ASSERT_TRUE(seek_index(s(), "CN", 100));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "F-1");
  EXPECT_EQ(num(s(), "CN", "vat"), 23);
  EXPECT_EQ(count("KNOT"), 1u) << "the contract of the empty code, made once";
}

TEST_F(PartnerOrders, SupplierOrdersTakeTheirOwnCounterAndKeepCards) {
  add("DOSTAWCY", {{"kod", Value(501, 0)}, {"nazwa", Value("Stara nazwa")}});
  put("01abcd_x.csd", keb(order_rec("100", "\"FILTR\"")));
  read_all("D");
  ASSERT_EQ(count("ZMA_D"), 1u);
  EXPECT_EQ(column("ZMA_D", "zamowienie"), std::vector<Value>{Value(1)});
  ASSERT_TRUE(seek_in(s(), "NPR", 1, Value(text::str(0, 2))));
  EXPECT_EQ(num(s(), "NPR", "num_zd"), 1);
  EXPECT_EQ(num(s(), "NPR", "num_zo"), 0);
  ASSERT_TRUE(s().go_top("ZMP_D"));
  EXPECT_EQ(num(s(), "ZMP_D", "cenaz"), 10);
  EXPECT_EQ(txt(s(), "ZMP_D", "rodzaj"), "ZD");
  ASSERT_TRUE(seek_in(s(), "DST", 1, Value(text::str(501, 6))));
  EXPECT_EQ(text::rtrim(txt(s(), "DST", "nazwa")), "Stara nazwa") << "never overwritten";
  ASSERT_TRUE(seek_index(s(), "CN", 100));
  EXPECT_EQ(num(s(), "CN", "dostawca"), 501);
}

TEST_F(PartnerOrders, ANameOtherThanTheCataloguesIsShown) {
  struct Case {
    const char* catalogue;
    const char* file;
    bool shown;
  };
  for (const Case& c :
       {Case{"FILTR OLEJU XR", "FILTR OLEJU", false}, Case{"FILTR", "FILTR OLEJU", true}}) {
    dialogs_->clear();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    goods(300,
          {{"nazwa", Value(c.catalogue)}, {"nazwa_brd", Value("x")}, {"kod_prod", Value("F-9")}});
    put("01abcd_x.cso", keb(order_rec("300", c.file)));
    read_all();
    const auto shown = messages_titled("Uwaga: Inna nazwa!");
    ASSERT_EQ(shown.size(), c.shown ? 1u : 0u) << c.catalogue;
    if (c.shown) {
      EXPECT_EQ(shown[0],
                "Dobrze byłoby żebyś miał tego świadomość...\rIndeks:      300  Oznaczenie: F-9" +
                    std::string(17, ' ') + "\rNazwa w katalogu: FILTR" + std::string(45, ' ') +
                    "\rNazwa w pliku: FILTR OLEJU");
    }
    s().delete_record("CN");
  }
}

// Records of one goods in one slice: the card, price and contract the
// first found serve the rest, yet each record is held against the card as
// it is then: a name the card lacks is told each time, and a record that
// changes the card is followed by one that changes it back.
TEST_F(PartnerOrders, RecordsOfOneGoodsInASliceEachMeetTheCardAsItIs) {
  goods(300, {{"nazwa", Value("FILTR OLEJU XR")}, {"nazwa_brd", Value("x")},
              {"kod_prod", Value("F-9")}});
  const Rec same = order_rec("300", "\"FILTR OLEJU\"");
  const Rec other = order_rec("300", "\"SZCZOTKA\"");
  Rec service = same;
  service[Keb::ind_typ] = "U";
  put("01abcd_x.cso",
      keb(same) + keb(other) + keb(same) + keb(service) + keb(other) + keb(same));
  read_all();
  EXPECT_EQ(messages_titled("Uwaga: Inna nazwa!").size(), 2u);
  EXPECT_EQ(column("ZMP_O", "indeks").size(), 6u);
  ASSERT_TRUE(seek_index(s(), "CN", 300));
  EXPECT_EQ(txt(s(), "CN", "uzup").substr(0, 1), " ") << "the service mark taken back";
  EXPECT_EQ(column("DEW", "indeks"), (std::vector<Value>{Value(300)}));
  EXPECT_EQ(column("KNOT", "kontr_nr").size(), 1u);
}

// The lines of one order are written one after another from values kept
// from line to line: a line like an earlier one is the same bytes, whatever
// the lines between them held (a list price in another currency, a longer
// comment, another format), for both kinds.
TEST_F(PartnerOrders, ALineLikeAnEarlierOneIsTheSameBytes) {
  Rec plain = order_rec("100", "\"FILTR\"");
  Rec listed = order_rec("101", "\"OLEJ\"", "1.5");
  listed[Keb::cenar] = "0";
  listed[Keb::cenas] = "12.50";
  listed[Keb::waluta_s] = "EUR";
  listed[Keb::zam_format] = "B";
  listed[Keb::kontr_kat] = "\"KAT-9\"";
  listed[Keb::vat] = "8";
  Rec blank_currency = plain;
  blank_currency[Keb::waluta_r] = "";
  blank_currency[Keb::waluta_s] = "";
  for (const char* tp : {"O", "D"}) {
    SCOPED_TRACE(tp);
    const char* lines = *tp == 'O' ? "ZMP_O" : "ZMP_D";
    put(std::string("01abcd_x.cs") + (*tp == 'O' ? "o" : "d"),
        keb(plain) + keb(listed) + keb(plain) + keb(blank_currency) + keb(listed));
    read_all(tp);
    std::vector<std::string> raw;
    in_file_order(lines);
    for (bool at = s().go_top(lines); at && !s().eof(lines); at = s().skip(1, lines))
      raw.emplace_back(s().area(lines)->table->raw());
    ASSERT_EQ(raw.size(), 5u);
    EXPECT_EQ(raw[2], raw[0]);
    EXPECT_EQ(raw[3], raw[0]) << "blank currencies are PLN";
    EXPECT_EQ(raw[4], raw[1]);
    EXPECT_NE(raw[1], raw[0]);
    s().go_top(lines);
    s().skip(1, lines);
    EXPECT_EQ(txt(s(), lines, "waluta_r"), "EUR");
    EXPECT_EQ(text::rtrim(txt(s(), lines, "kontr_kat")), "KAT-9");
  }
}

TEST_F(PartnerOrders, AKitRecordTakesTheLineOfItsComponents) {
  goods(200, {{"kod_prod", Value(kKitPlaceholder)}});
  for (double part : {201, 202})
    add("ZESTAWY",
        {{"indeks", Value(200, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(1, 5)}});
  Rec kit = order_rec("200", "\"ZESTAW\"");
  kit[Keb::kod_prod] = "\"ZS-1\"";
  put("01abcd_x.cso", keb(kit) + keb(order_rec("201", "\"A\"")) + keb(order_rec("202", "\"B\"")) +
                          keb(order_rec("203", "\"C\"")) + keb(order_rec("201", "\"A\"")));
  read_all();
  in_file_order("ZMP_O");
  EXPECT_EQ(column("ZMP_O", "indeks"), (std::vector<Value>{Value(200), Value(203), Value(201)}));
  ASSERT_TRUE(seek_index(s(), "CN", 200));
  EXPECT_EQ(txt(s(), "CN", "zestaw"), "Z");
  EXPECT_EQ(txt(s(), "CN", "typ_zest"), "K");
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "ZS-1") << "the placeholder replaced";
}

// What a station killed while reading leaves: its claim of a file under the
// pid of a process gone. It is set aside under a plain name and the user told;
// a claim of a live process is left to it.
TEST_F(PartnerOrders, AClaimOfAStationGoneIsSetAsideAndTold) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  std::string h(host);
  std::replace(h.begin(), h.end(), '_', '-');
  const std::string rec = keb(order_rec("100", "\"FILTR\""));
  const std::string dead = ".qel_" + std::to_string(child) + "@" + h + "_01abcd_x.cso";
  const std::string live = ".qel_" + std::to_string(::getpid()) + "@" + h + "_01abcd_y.cso";
  put(dead, rec);
  put(live, rec);
  put("01abcd_z.cso", rec);
  EXPECT_EQ(read_all(), "Plików zamówień: 1   Wczytano: 1\rPliki pominięte:\rbrak");
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_x.cso.przerwany"));
  EXPECT_FALSE(fs::exists(folder_ / dead));
  EXPECT_TRUE(fs::exists(folder_ / live));
  const auto told = messages_titled("Uwaga");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("01abcd_x.cso.przerwany"), std::string::npos) << told[0];
  EXPECT_EQ(count("ZMA_O"), 1u) << "only the waiting file was read";

  put(dead, rec);  // a second interruption of the same file keeps the first copy
  read_all();
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_x.cso.przerwany2"));
}

TEST_F(PartnerOrders, AFileThatDoesNotParseIsLeftWhole) {
  Rec bad = order_rec("101", "\"B\"", "1,5");
  put("01abcd_x.cso", keb(order_rec("100", "\"A\"")) + keb(bad));
  Rec wide = order_rec("100", "\"A\"");
  wide[Keb::indeks] = "123456789";
  put("01abcd_y.cso", keb(wide));
  Rec date = order_rec("100", "\"A\"");
  date[Keb::data_zam] = "20240231";
  put("01abcd_z.cso", keb(date) + keb(order_rec("100", "\"A\""), 42));
  put("01abcd_w.cso", keb(order_rec("100", "\"A\""), 42));
  EXPECT_EQ(read_all(),
            "Plików zamówień: 4   Wczytano: 0\rPliki pominięte:\r"
            "01abcd_w.cso - błędny zapis, nie wczytano (wiersz 1: liczba pól rekordu: 42 "
            "zamiast 41)\r"
            "01abcd_x.cso - błędny zapis, nie wczytano (wiersz 2: pole nr 29: liczba, kod lub data "
            "błędna albo poza zakresem)\r"
            "01abcd_y.cso - błędny zapis, nie wczytano (wiersz 1: pole nr 21: liczba, kod lub data "
            "błędna albo poza zakresem)\r"
            "01abcd_z.cso - błędny zapis, nie wczytano (wiersz 1: pole nr 4: liczba, kod lub data "
            "błędna albo poza zakresem)\r");
  for (const char* n : {"01abcd_w.cso", "01abcd_x.cso", "01abcd_y.cso", "01abcd_z.cso"})
    EXPECT_TRUE(fs::exists(folder_ / n)) << n;
  EXPECT_EQ(count("ZMA_O"), 0u);
  EXPECT_EQ(count("ZMP_O"), 0u);
  EXPECT_FALSE(seek_in(s(), "ODB", 1, Value(text::str(501, 6))));
  EXPECT_FALSE(seek_index(s(), "CN", 100));
}

// Damaged partner files, each refused whole: nothing written, the file left
// where and as it was, the summary naming it and its first bad line.
TEST_F(PartnerOrders, ADamagedFileIsRefusedWholeWithItsFirstBadLine) {
  const std::string rec = shell::lib::win_bytes(keb(order_rec("100", "\"FILTR\"")));
  Rec many = order_rec("100", "\"A\"");
  many[Keb::ilosc] = std::string(40, '9');
  Rec wide = order_rec("100", "\"A\"");
  wide[Keb::nazwa] = std::string(5000, 'x');
  std::string odd = rec;
  odd.replace(odd.find("FILTR"), 1, "\x98");  // no letter in Windows-1250
  std::string cr_only = rec + rec;
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  struct Case {
    const char* name;
    std::string bytes;
    const char* where;  // the first bad line as the summary gives it
  } cases[] = {
      {"cut after 30 bytes", rec + rec.substr(0, 30) + "\r\n",
       "wiersz 2: liczba pól rekordu: 8 z 41"},
      {"a line of NULs", rec + std::string(60, '\0') + "\r\n", "wiersz 2: bajty zerowe"},
      {"20 of 41 fields", shell::lib::win_bytes(keb(order_rec("100", "\"A\""), 20)),
       "wiersz 1: liczba pól rekordu: 20 z 41"},
      {"a file cut short", rec + rec.substr(0, rec.size() - 40), "wiersz 2: ostatni wiersz urwany"},
      {"CR-only line ends", cr_only, "wiersz 1: znak CR bez LF"},
      {"wrong code page", odd, "wiersz 1: znaki spoza strony kodowej"},
      {"a huge line", shell::lib::win_bytes(keb(wide)), "wiersz 1: wiersz dłuższy niż"},
      {"a 40-digit quantity", shell::lib::win_bytes(keb(many)), "wiersz 1: pole nr 29"},
      {"random bytes", std::string("\x01\xfe\x00\x81|\x1a\x1b", 8) + "\r\n", "wiersz 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::write_file(folder_ / "01abcd_x.cso", c.bytes);
    const std::string said = read_all();
    EXPECT_NE(said.find("Wczytano: 0"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("01abcd_x.cso - błędny zapis, nie wczytano (") + c.where),
              std::string::npos)
        << said;
    EXPECT_EQ(testkit::read_file(folder_ / "01abcd_x.cso"), c.bytes) << "left as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    for (const char* t : {"ZMA_O", "ZMP_O", "ODB", "CN", "KNOT", "DEW"})
      EXPECT_EQ(count(t), 0u) << t;
    fs::remove(folder_ / "01abcd_x.cso");
  }
}

TEST_F(PartnerOrders, ALinkOutOfTheFolderIsNotFollowedNorRenamed) {
  fs::create_directories(dir_.path() / "elsewhere");
  const fs::path outside = dir_.path() / "elsewhere" / "orders.cso";
  testkit::write_file(outside, shell::lib::win_bytes(keb(order_rec("100", "\"A\""))));
  fs::create_symlink(outside, folder_ / "01abcd_x.cso");
  const std::string said = read_all();
  EXPECT_NE(said.find("01abcd_x.cso - błędny zapis, nie wczytano (plik lub dowiązanie prowadzi "
                      "poza folder importu)"),
            std::string::npos)
      << said;
  EXPECT_TRUE(fs::is_symlink(folder_ / "01abcd_x.cso"));
  EXPECT_FALSE(fs::exists(folder_ / "01abcd_x._so"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_EQ(count("ZMA_O"), 0u);
}

TEST_F(PartnerOrders, ReadOnAFolderWithoutItsSettingsFile) {
  // A folder made by the structure verification has no IMPZ.MEM: reading it
  // makes the file with the defaults in force, as a read-or-create group.
  fs::remove(dir_.path() / "IMPZ.MEM");
  const int errors = cx_.errors().count();
  put("01abcd_x.cso", keb(order_rec("100", "\"A\"")));
  EXPECT_EQ(read_all(), "Plików zamówień: 1   Wczytano: 1\rPliki pominięte:\rbrak");
  EXPECT_EQ(cx_.errors().count(), errors);
  EXPECT_TRUE(fs::exists(dir_.path() / "IMPZ.MEM"));
}

TEST_F(PartnerOrders, AnOrderThatCannotBeNumberedStopsTheFile) {
  put("01abcd_x.cso", keb(order_rec("100", "\"A\"")));
  s().close(s().area_of("NPR"));
  EXPECT_EQ(read_all(),
            "Plików zamówień: 1   Wczytano: 1\rPliki pominięte:\r"
            "01abcd_x.cso - przerwano (tabela zajęta), sprawdź wczytane zamówienia\r");
  EXPECT_TRUE(fs::exists(folder_ / "01abcd_x._so")) << "read again, its orders would come twice";
  EXPECT_EQ(count("ZMA_O"), 0u);
}

// A contract the register could not take (its table lacks the date) is
// none: the line names no contract number and no blank contract is left.
TEST_F(PartnerOrders, AContractThatCannotBeWrittenGivesTheLineNoNumber) {
  store::Structure old = data::structure_of("KONTRAKT");
  std::erase_if(old, [](const store::FieldDef& f) { return f.name == "KONTR_DT"; });
  s().close(s().area_of("KNOT"));
  s().select(0);
  ASSERT_TRUE(s().create(dir_.path() / "KNOT_OLD.DBF", old, "KNOT"));
  ASSERT_TRUE(s().index_on(*s().area("KNOT"), "kontr_nr", "STR(kontr_nr,6)"));
  ASSERT_TRUE(s().index_on(*s().area("KNOT"), "kontr_kat", "kontr_kat"));
  Rec r = order_rec("100", "\"A\"");
  r[Keb::kontr_kat] = "\"KAT1\"";
  put("01abcd_x.cso", keb(r));
  read_all();
  ASSERT_EQ(count("ZMP_O"), 1u);
  s().go_top("ZMP_O");
  EXPECT_EQ(num(s(), "ZMP_O", "kontr_nr"), 0);
  EXPECT_TRUE(val(s(), "ZMP_O", "kontr_dt").date().empty());
  size_t contracts = 0;
  s().scan(*s().area("KNOT"), [&] { return contracts += !s().deleted("KNOT"), true; });
  EXPECT_EQ(contracts, 0u);
}

TEST_F(PartnerOrders, NoRecordLockOutlivesTheFile) {
  std::string lines;
  for (const char* nr : {"Z/1", "Z/2"}) {
    for (const char* ind : {"100", "101", "102"}) {
      Rec r = order_rec(ind, "\"FILTR\"");
      r[Keb::nr_zam] = std::string("\"") + nr + "\"";
      lines += keb(r);
    }
  }
  put("01abcd_x.cso", lines);
  for (int a : s().used_areas()) s().area(a)->table->unlock_all();
  ASSERT_EQ(testing::write_locks_in(dir_.path()), std::vector<std::string>{});
  read_all();
  ASSERT_EQ(count("ZMP_O"), 6u);
  EXPECT_EQ(testing::write_locks_in(dir_.path()), std::vector<std::string>{});
}

// A station killed at any moment of a long file (read in slices of the
// order tables' locks, their index pages written once a slice) leaves, as
// the next station opening the tables sees them, every tag right and every
// order line whole: at most the one append under way is left blank.
TEST_F(PartnerOrders, AStationKilledInASliceLeavesLinesWholeAndTagsRight) {
  constexpr int kOrders = 60, kLines = 10;  // beyond two slices
  constexpr int kKills = 6;
  std::string file;
  for (int o = 1; o <= kOrders; ++o)
    for (int l = 0; l < kLines; ++l) {
      Rec r = order_rec(std::to_string(100 + (o + l) % 7).c_str(), "\"FILTR\"");
      r[Keb::nr_zam] = "\"Z/" + std::to_string(o) + "\"";
      file += keb(r);
    }
  auto reading = [&] {
    if (!testing::reopen_shared_tables(s())) return 3;
    dialogs_->answer(ui::Answer::Yes);
    check_KEB(cx_, "O");
    return 0;
  };
  auto fresh_file = [&] {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    put("01abcd_x.cso", file);
  };
  fresh_file();
  const int64_t whole_us = testing::child_time_us(reading);
  std::mt19937 rnd(45);
  std::uniform_int_distribution<int64_t> after_us(0, std::max<int64_t>(whole_us, 1));
  int blank_before = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    fresh_file();
    testing::run_child(reading, after_us(rnd));
    s().close_all();
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    for (const char* a : {"ZMA_O", "ZMP_O", "CN", "DEW", "NPR"})
      EXPECT_EQ(testing::tags_hold_every_record(s(), a), "");
    std::set<double> headers;
    testing::each_record(s(), "ZMA_O", [&] { headers.insert(num(s(), "ZMA_O", "num_ewid")); });
    int blank = 0;
    testing::each_record(s(), "ZMP_O", [&] {
      if (num(s(), "ZMP_O", "num_ewid") == 0) return ++blank, void();
      EXPECT_EQ(txt(s(), "ZMP_O", "rodzaj"), "ZO");
      EXPECT_EQ(num(s(), "ZMP_O", "ilosc"), 2);
      EXPECT_EQ(text::rtrim(txt(s(), "ZMP_O", "komentarz")).substr(0, 2), "Z/");
      EXPECT_TRUE(headers.count(num(s(), "ZMP_O", "num_ewid")))
          << "a line of no header: " << num(s(), "ZMP_O", "num_ewid");
    });
    EXPECT_LE(blank - blank_before, 1) << "one append at most was under way";
    blank_before = blank;
    if (HasFailure()) break;
  }
}

TEST_F(PartnerOrders, IndexZeroGetsNoGoodsCard) {
  put("01abcd_x.cso", keb(order_rec("0", "\"USLUGA\"")));
  read_all();
  EXPECT_EQ(count("ZMP_O"), 1u);
  EXPECT_FALSE(seek_index(s(), "CN", 0));
  EXPECT_FALSE(seek_index(s(), "DEW", 0));
}

// A file is claimed only while it holds the bytes checked: one written
// again meanwhile (a byte changed, cut short, grown, past one read block)
// is left under its own name.
TEST(ClaimChecked, OnlyTheBytesCheckedAreClaimed) {
  testkit::TempDir dir;
  std::string checked;
  for (int i = 0; checked.size() < 200000; ++i) checked += "\"Z/" + std::to_string(i) + "\"|1|\r\n";
  std::string changed = checked;
  changed[150000] ^= 1;
  const struct {
    std::string lies;
    bool claimed;
  } cases[] = {
      {checked, true},
      {changed, false},
      {checked.substr(0, checked.size() - 1), false},
      {checked + "x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / "01abcd_x.cso";
    testkit::write_file(file, c.lies);
    const auto claimed = claim_checked(file, checked);
    EXPECT_EQ(claimed.has_value(), c.claimed) << c.lies.size();
    const fs::path now = claimed ? *claimed : file;
    ASSERT_TRUE(fs::exists(now));
    EXPECT_EQ(testkit::read_file(now), c.lies);
    fs::remove(now);
  }
  const fs::path empty = dir / "01abcd_y.cso";
  testkit::write_file(empty, "");
  EXPECT_TRUE(claim_checked(empty, ""));
}

TEST(KebRecord, QuotesWidthsAndMissingFields) {
  const auto r = parse_keb_record("\"ABC\"|12345|x|20240301||||||||||7");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->t(Keb::nr_zam), "ABC");
  EXPECT_EQ(r->t(Keb::anu), "1234") << "cut to its width";
  EXPECT_EQ(r->d(Keb::data_zam), *Date::from_ymd(2024, 3, 1));
  EXPECT_EQ(r->n(Keb::kontrahent), 7);
  EXPECT_EQ(r->t(Keb::waluta_s), "") << "missing trailing fields are empty";
  EXPECT_TRUE(r->d(Keb::fakt_ds).empty());
  EXPECT_EQ(parse_keb_record("||||||||||||||||||||||||||-1")->n(Keb::vat), -1) << "exempt";
  EXPECT_EQ(parse_keb_record("||||||||||||||||||||||||||||2.0005")->n(Keb::ilosc), 2.001);
  for (const char* bad :
       {"|||||||||||||1234567", "|||||||||||||1e3", "|||||||||||||-1", "|||||||||||||1.5",
        "||||||||||||||||||||123456789", "||||||||||||||||||||||||||100", "|||2024031"})
    EXPECT_FALSE(parse_keb_record(bad)) << bad;
}

// A value fits its field as written out rounded to the field's decimals: a
// rounding that carries into one more digit no longer fits.
TEST(KebRecord, NumbersFitTheirFieldsAsRoundedAndDatesAreReal) {
  auto field = [](size_t at, const std::string& v) {
    return std::string(at, '|') + v;  // the value as field `at` (0-based)
  };
  constexpr size_t vat = static_cast<size_t>(Keb::vat);        // N(2,0)
  constexpr size_t ilosc = static_cast<size_t>(Keb::ilosc);    // N(12,3)
  constexpr size_t cenar = static_cast<size_t>(Keb::cenar);    // N(12,2)
  constexpr size_t data = static_cast<size_t>(Keb::data_zam);  // YYYYMMDD
  const struct {
    size_t at;
    const char* value;
    bool fits;
  } cases[] = {
      {vat, "99", true},
      {vat, "99.4", true},
      {vat, "99.5", false},
      {vat, "-9", true},
      {vat, "-10", false},
      {vat, " 0007 ", true},
      {ilosc, "99999999.999", true},
      {ilosc, "99999999.9995", false},
      {ilosc, "-9999999.999", true},
      {ilosc, "-99999999.999", false},
      {cenar, "999999999.99", true},
      {cenar, "999999999.995", false},
      {cenar, ".5", true},
      {cenar, "-.", false},
      {data, "20240229", true},
      {data, "20230229", false},
      {data, " 20240501 ", true},
      {data, "2024-05-01", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_keb_record(field(c.at, c.value)).has_value(), c.fits)
        << "field " << c.at + 1 << " \"" << c.value << "\"";
  EXPECT_EQ(parse_keb_record(field(ilosc, "99999999.9994"))->n(Keb::ilosc), 99999999.999);
  EXPECT_EQ(parse_keb_record(field(data, "20240229"))->d(Keb::data_zam),
            *Date::from_ymd(2024, 2, 29));
}

// The fit of a number is counted from its rounded digits: it agrees with
// the value written out at its width, round about the edges of the width,
// a fraction's leading zero, a sign that rounds away and a tie.
TEST(KebRecord, ANumberFitsWhereItsWrittenFormHasNoStars) {
  const char* values[] = {"0",       "9",      "10",     "99",       "99.4",    "99.5",
                          "-9",      "-9.4",   "-9.5",   "-0.004",   "-0.005",  ".5",
                          "0.125",   "0.375",  "1.005",  "9.995",    "99.995",  "999.9",
                          "-.05",    "-0.5",   "123456", "99999.95", "0.0004",  "00099",
                          "1234.56", "-99.99", "5",      "12345678", "0.99999", "-0.99999"};
  for (const char* v : values)
    for (int width = 1; width <= 9; ++width)
      for (int dec = 0; dec <= 3; ++dec) {
        const double rounded = text::round_half(text::val(v), dec);
        const bool written = text::fixed(rounded, width, dec).find('*') == std::string::npos;
        EXPECT_EQ(parse_number(v, width, dec).has_value(), written)
            << "\"" << v << "\" width " << width << " dec " << dec;
      }
}

// A number's value is the general read rounded to the field's decimals,
// bit for bit, whether it has fewer decimals than the field or more, few
// digits or many, a sign, leading zeros or a point at either end.
TEST(KebRecord, ANumberReadsAsTheGeneralReadRoundedToItsDecimals) {
  std::vector<std::string> values = {"0",        "-0",          "007",       "5.",
                                     ".5",       "-.05",        "0.1",       "0.3",
                                     "2.675",    "1.005",       "-1.005",    "99999999.999",
                                     "999999999999", "123456789012.5", "0.0000001", "4503599627370497",
                                     "12.345",   "-12.3456",    "1e3",       "0.125"};
  std::mt19937 rnd(45);
  for (int i = 0; i < 3000; ++i) {
    std::string v = rnd() % 5 == 0 ? "-" : "";
    const int whole = static_cast<int>(rnd() % 14), decimals = static_cast<int>(rnd() % 6);
    for (int k = 0; k < whole; ++k) v += static_cast<char>('0' + rnd() % 10);
    if (decimals > 0 || rnd() % 7 == 0) v += '.';
    for (int k = 0; k < decimals; ++k) v += static_cast<char>('0' + rnd() % 10);
    values.push_back(v);
  }
  for (const std::string& v : values)
    for (int dec = 0; dec <= 3; ++dec) {
      const auto got = parse_number(v, 20, dec);
      // A blank is 0; a sign or point without digits is none.
      const bool number = v.empty() || (v.find_first_of("0123456789") != std::string::npos &&
                                        v.find_first_not_of("-0123456789.") == std::string::npos);
      ASSERT_EQ(got.has_value(), number) << "\"" << v << "\" dec " << dec;
      if (!got) continue;
      const double want = text::round_half(text::val(v), dec);
      EXPECT_EQ(std::signbit(*got), std::signbit(want)) << "\"" << v << "\" dec " << dec;
      EXPECT_EQ(*got, want) << "\"" << v << "\" dec " << dec;
    }
}

// A record's values are split at every bar wherever it falls in the line,
// the last value running to the line's end: texts of every length before
// and between the bars, quoted or not, a lone quote, an empty pair of
// quotes, a line of one value and one of more values than a record has.
TEST(KebRecord, ValuesAreSplitAtEveryBarWhereverItFalls) {
  for (size_t a = 0; a <= 17; ++a)
    for (size_t b = 0; b <= 9; ++b)
      for (const bool quoted : {false, true}) {
        const std::string first(a, 'n'), second(b, 'b');
        const std::string q = quoted ? "\"" : "";
        Rec rec = order_rec("12", "\"Towar\"");
        rec[Keb::nr_zam] = q + first + q;
        rec[Keb::anu] = q + second.substr(0, 4) + q;
        rec[Keb::kontr_kat] = q + second.substr(0, 7) + q;
        const std::string line = keb(rec);
        const auto r = parse_keb_record(line.substr(0, line.size() - 2));
        ASSERT_TRUE(r) << line;
        EXPECT_EQ(r->t(Keb::nr_zam), first) << line;
        EXPECT_EQ(r->t(Keb::anu), second.substr(0, 4)) << line;
        EXPECT_EQ(r->t(Keb::kontr_kat), second.substr(0, 7)) << line;
        EXPECT_EQ(r->t(Keb::nazwa), "Towar") << line;
        EXPECT_EQ(r->n(Keb::kontrahent), 501) << line;
        EXPECT_EQ(r->t(Keb::waluta_s), "PLN") << line;
        EXPECT_EQ(r->n(Keb::indeks), 12) << line;
      }
  // Letters of more than one byte hold no bar.
  const auto letters = parse_keb_record("\"Żółw gęś ąę\"|ŁÓDŹ" + std::string(22, '|') + "Źdźbło");
  ASSERT_TRUE(letters);
  EXPECT_EQ(letters->t(Keb::nr_zam), "Żółw gęś ąę");
  EXPECT_EQ(letters->t(Keb::anu), "ŁÓDŹ");
  EXPECT_EQ(letters->t(Keb::nazwa), "Źdźbło");
  const auto lone = parse_keb_record("\"|\"\"|x");
  ASSERT_TRUE(lone);
  EXPECT_EQ(lone->t(Keb::nr_zam), "\"");
  EXPECT_EQ(lone->t(Keb::anu), "");
  EXPECT_EQ(lone->t(Keb::ant), "x");
  const auto one = parse_keb_record("\"Z/12345678\"");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->t(Keb::nr_zam), "Z/12345678");
  EXPECT_TRUE(parse_keb_record(std::string(40, '|')));
  EXPECT_FALSE(parse_keb_record(std::string(41, '|')));
  EXPECT_FALSE(parse_keb_record(std::string(41, '|') + "tail"));
}

// A record read into the room of a longer one keeps nothing of it; the
// check of a file line says what the full read says, and names the
// contractor as the record does.
TEST(KebRecord, ARecordReadIntoAnotherKeepsNothingOfItAndTheCheckAgrees) {
  Rec full = order_rec("12", "\"Towar\"");
  full[Keb::kontr_nr] = "77";
  full[Keb::fakt_dt] = "20240305";
  const std::string whole = keb(full);
  const std::string line(whole.substr(0, whole.size() - 2));
  KebRecord r;
  ASSERT_TRUE(parse_keb_record(line, r));
  EXPECT_EQ(r.n(Keb::kontr_nr), 77);
  ASSERT_TRUE(parse_keb_record("\"B\"|||20240302", r));
  EXPECT_EQ(r.t(Keb::nr_zam), "B");
  EXPECT_EQ(r.t(Keb::nazwa), "");
  EXPECT_EQ(r.n(Keb::kontrahent), 0);
  EXPECT_EQ(r.n(Keb::kontr_nr), 0);
  EXPECT_TRUE(r.d(Keb::fakt_dt).empty());
  EXPECT_EQ(r.d(Keb::data_zam), *Date::from_ymd(2024, 3, 2));
  EXPECT_FALSE(parse_keb_record("|||2024031", r));

  auto without = [&](Rec rec, std::initializer_list<Keb> blank) {
    for (Keb f : blank) rec[f] = "\"   \"";
    const std::string t = keb(rec);
    return t.substr(0, t.size() - 2);
  };
  const std::string lines[] = {
      line,
      without(full, {Keb::nazwa}),
      without(full, {Keb::nazwa, Keb::ktr_miasto}),
      without(full, {Keb::kontrahent}),
      keb(full, 34).substr(0, keb(full, 34).size() - 2),
      line + "|x",
      "|||20240230|",
      std::string(13, '|') + "1.5" + std::string(27, '|'),
      std::string(26, '|') + "100" + std::string(14, '|'),
  };
  for (const std::string& l : lines) {
    std::string why_full, why_check;
    const auto rec = read_keb_order(l, why_full);
    const auto check = check_keb_order(l, why_check);
    EXPECT_EQ(why_check, why_full) << l;
    ASSERT_EQ(check.has_value(), rec.has_value()) << l;
    if (!rec) continue;
    EXPECT_EQ(check->kontrahent, rec->n(Keb::kontrahent));
    EXPECT_EQ(check->names_contractor, !text::alltrim(rec->t(Keb::nazwa)).empty() ||
                                           !text::alltrim(rec->t(Keb::ktr_miasto)).empty())
        << l;
  }
}

}  // namespace
}  // namespace qel::trade
