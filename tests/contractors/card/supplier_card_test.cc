// The supplier card: its boxes loaded and saved with the widths kept, the
// status and the notes file, the contact box, the recent purchases with
// their copy and printout, and the headless opening.
#include "contractors/card/supplier_card.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "contractors/card/info_dst_window.h"
#include "contractors/card/purchases.h"
#include "contractors/card/supplier_orders_page.h"
#include "contractors/card/supplier_purchases_page.h"
#include "contractors/printout_fixture.h"
#include "platform/report/pdf_output.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "trade/documents/stock_lookups.h"

namespace qel::contractors {
namespace {

using testing::pdf_text;

// Works on supplier 12 and product 100. Purchases are added by the tests that need them through
// delivery(), and PrintoutTest gives access to the texts of printouts.
class SupplierCard : public testing::PrintoutTest {
 protected:
  // Status "X" is none of those the card offers and vip is -1, so the first test can see how the
  // card shows such values and what it saves in their place.
  void SetUp() override {
    PrintoutTest::SetUp();
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("has_folder", Value(dir_.path().string() + "/user"));
    // Created empty, as the purchases test later takes the name of the copy from what it finds in
    // this folder.
    std::filesystem::create_directories(dir_.path() / "user");
    row("DST", {{"kod", Value(12, 0)},
                {"nazwa_1", Value("Hurtownia")},
                {"nazwa_2", Value("Części")},
                {"nazwa", Value("HURT")},
                {"status", Value("X")},
                {"vip", Value(-1, 0)}});
    goods(100, {{"kod_prod", Value("AB123")}, {"nazwa", Value("Filtr")}, {"vat", Value(23)}});
  }
  // Adds a purchase from supplier 12: the header with the supplier's own number, "F/3", dated a
  // day earlier, and the register entry with the internal one, "PZ 3". `items` may name a product
  // twice, which gives two lines.
  void delivery(double ewid, Date d, double mag, const std::vector<double>& items) {
    // The rows of one delivery carry the same time, which differs between deliveries by their
    // ewid.
    const DateTime t(d, 36000000 + static_cast<int>(ewid) * 1000);
    row("DOST", {{"dostawca", Value(12, 0)},
                 {"data", Value(d)},
                 {"rok", Value(d.year() - 2000, 0)},
                 {"faktura", Value(ewid, 0)},
                 {"magazyn", Value(mag, 0)},
                 {"num_ewid", Value(ewid, 0)},
                 {"time_rej", Value(t)},
                 {"dokument", Value("F/" + trade::int_text(ewid))},
                 {"z_dnia", Value(d.plus_days(-1))}});
    // As with sales, a delivery to another warehouse leaves a header without register entry or
    // lines.
    if (mag != 1) return;
    row("REJ", {{"num_ewid", Value(ewid, 0)},
                {"data", Value(d)},
                {"time_rej", Value(t)},
                {"dokument", Value("PZ " + trade::int_text(ewid))}});
    for (double ind : items)
      row("OBR", {{"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"time_rej", Value(t)},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(4, 3)},
                  {"cenaz", Value(7.5, 3)},
                  {"cenas", Value(9.99, 3)}});
  }
};

// Covers one full edit of the card: what is shown, what the record holds after saving, and a
// second edit that touches only the notes.
TEST_F(SupplierCard, BoxesSavedWithTheirWidthsStatusAndNotes) {
  InfoDstWindow w(cx_, 12);
  EXPECT_EQ(w.windowTitle().toStdString(), "Dane szczegółowe: Hurtownia Części    [HURT]");
  EXPECT_TRUE(w.findChild<QRadioButton*>("op_kraj")->isChecked());  // "X" shows as Kraj
  EXPECT_TRUE(w.findChild<QCheckBox*>("ch_at")->isChecked());
  EXPECT_TRUE(w.box("pole_nazwa_1")->isReadOnly());
  // The boxes are read-only until this button starts the editing.
  w.button("bt_popraw")->click();
  ASSERT_TRUE(w.editing());
  // Values longer than their fields are cut on saving: 14 digits of the phone become 6, and 30
  // letters of the name become 25. The tax number loses its dashes in nip_0 and the country its
  // trailing blank.
  w.box("pole_tel_1")->set_value("12345678901234");
  w.box("pole_nazwa")->set_value(std::string(30, 'S'));
  w.box("pole_nip")->set_value("123-456-32-18");
  w.box("pole_kraj")->set_value("DE ");
  w.findChild<QPlainTextEdit*>("pole_notatki")->setPlainText("dzwonić rano");
  // vip -1 was shown as ch_at ticked. Ticking ch_vip clears it, as the two exclude each other, and
  // 1 is saved.
  w.findChild<QCheckBox*>("ch_vip")->click();
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_at")->isChecked());
  w.button("bt_zapisz")->click();
  EXPECT_FALSE(w.editing());
  // Puts DST on the supplier again before its fields are read; the key is the code padded to six,
  // "    12".
  ASSERT_TRUE(trade::seek_in(s(), "DST", 1, Value(text::str(12, 6))));
  EXPECT_EQ(text_of("DST", "tel_1"), "123456");
  EXPECT_EQ(text_of("DST", "nazwa"), std::string(25, 'S'));
  EXPECT_EQ(text_of("DST", "nip_0"), "1234563218");
  EXPECT_EQ(text_of("DST", "kraj"), "DE");
  // The status was never touched, but saving writes the option on display, so the unknown "X"
  // becomes "K".
  EXPECT_EQ(text_of("DST", "status"), "K");
  EXPECT_EQ(trade::num(s(), "DST", "vip"), 1);
  EXPECT_EQ(text_of("DST", "user_upd"), "JK");
  EXPECT_EQ(trade::fun_not(cx_, "D", 12), "dzwonić rano");
  // an emptied notes box keeps the file
  w.button("bt_popraw")->click();
  w.findChild<QPlainTextEdit*>("pole_notatki")->clear();
  w.button("bt_zapisz")->click();
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("pole_notatki")->toPlainText(), "dzwonić rano");
  // The documents button hands over the kind "D" for a supplier and the joined name; the call is
  // checked through the recorded arguments.
  w.button("bt_dokumenty")->click();
  ASSERT_EQ(calls_["doks_kln"].size(), 1u);
  EXPECT_EQ(calls_["doks_kln"][0][1].text(), "D");
  EXPECT_EQ(calls_["doks_kln"][0][3].text(), "Hurtownia Części");
}

// The person's kat_1 holds 3, the code of the category "handlowiec", so the box must look the name
// up in KTRG.
TEST_F(SupplierCard, ContactBoxListsTheSuppliersPersonsWithTheirCategories) {
  row("KTRG", {{"rodzaj", Value("C")}, {"kod", Value(3, 0)}, {"opis", Value("handlowiec")}});
  row("KNTK", {{"rodzaj", Value("D")},
               {"kod", Value(12, 0)},
               {"imie", Value("Ola")},
               {"nazwisko", Value("Kot")},
               {"telefon", Value("22")},
               {"kat_1", Value(3, 0)}});
  // Same code 12 but kind "O": customers and suppliers are numbered apart, so this person must not
  // appear.
  row("KNTK", {{"rodzaj", Value("O")}, {"kod", Value(12, 0)}, {"imie", Value("Inna")}});
  const std::string box = supplier_contacts(cx_, 12);
  EXPECT_NE(box.find("Ola Kot 22"), std::string::npos) << box;
  EXPECT_NE(box.find("handlowiec"), std::string::npos) << box;
  // Asks for at least 22 dashes in a row; a longer rule would pass as well.
  EXPECT_NE(box.find(std::string(22, '-')), std::string::npos);
  EXPECT_EQ(box.find("Inna"), std::string::npos);
}

// Goes from a page never built, through reversed dates and a full period, to a period without
// purchases.
TEST_F(SupplierCard, RecentPurchasesCopiedAndPrinted) {
  delivery(1, today_.plus_days(-3), 1, {100});
  delivery(2, today_.plus_days(-1), 2, {100});  // another warehouse
  delivery(3, today_, 1, {100, 100});
  SupplierPurchasesPage page(cx_, 12);
  page.drukuj();  // never built: nothing
  EXPECT_TRUE(shown_texts().empty() || shown_texts().back() != "Nie ma nic do drukowania...");
  // The first day lies after the last, so only the last day, today, is listed: the two lines of
  // delivery 3.
  page.box("zak_od")->set_value(text::dtoc(today_.plus_days(5)));  // after "do:"
  page.pokaz();
  ASSERT_EQ(page.rows().size(), 2u);  // the last day only
  EXPECT_EQ(page.list()->item(0, 2)->text(), "F/3");
  EXPECT_EQ(page.rows()[0].dokument, "PZ 3");
  EXPECT_EQ(page.rows()[0].z_dnia, today_.plus_days(-1));
  page.box("zak_do")->set_value(text::dtoc(today_.plus_days(-1)));
  // The click brings the file name up to date with the boxes. It uses the dates as typed, even
  // reversed: today is 5 March 2024, so five days on gives 20240310 and one day back 20240304.
  QTest::mouseClick(page.box("zak_do"), Qt::LeftButton);
  EXPECT_EQ(page.copy_box()->text().toStdString(),
            "kopa do pliku: " + dir_.path().string() + "/user\\zakupy_12_20240310_20240304");
  page.box("zak_do")->set_value(text::dtoc(today_));
  page.box("zak_od")->set_value(text::dtoc(today_.plus_days(-30)));
  page.pokaz();
  // One line of delivery 1 and two of delivery 3; delivery 2 is in another warehouse.
  ASSERT_EQ(page.rows().size(), 3u);
  // Has to be set before drukuj(), which writes the copy first and then asks about printing.
  dialogs_->cancel();  // the print dialog cancelled: the copy stays
  page.drukuj();
  const auto files = std::filesystem::directory_iterator(dir_.path() / "user");
  std::string written;
  // The loop keeps the last name it meets, so the check counts on the copy being the only entry in
  // the folder.
  for (const auto& f : files) written = f.path().filename().string();
  EXPECT_EQ(written, "zakupy_12_20240204_20240305.xls");
  std::vector<transfer::Row> read;
  store::Structure st;
  // Twelve text columns, A to L, so the price comes back as the text "7.5".
  for (char c = 'A'; c <= 'L'; ++c)
    st.push_back({.name = std::string(1, c), .type = 'C', .len = 20});
  ASSERT_TRUE(transfer::append_from_xls(
      dir_.path() / "user" / written, st, [&](transfer::Row& r) { return read.push_back(r), true; },
      cx_.errors()));
  // The row of field names and the three lines listed.
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0][2].text(), "dokument_k");
  EXPECT_EQ(read[1][2].text(), "F/3");
  EXPECT_EQ(read[1][8].text(), "7.5");
  auto doc = purchases_document(cx_, 12, "[12] - Hurtownia Części", today_.plus_days(-30), today_,
                                page.rows());
  ASSERT_TRUE(doc);
  const auto pdf = dir_.path() / "lista_zak.pdf";
  ASSERT_TRUE(report::write_pdf(*doc, pdf, cx_.errors()));
  const std::string t = pdf_text(pdf);
  EXPECT_NE(t.find("[12] - Hurtownia"), std::string::npos) << t;
  EXPECT_NE(t.find("PZ 1"), std::string::npos) << t;
  EXPECT_NE(t.find("AB123"), std::string::npos) << t;
  // 0 means that no table is open under this alias: making the document must not leave its work
  // table behind.
  EXPECT_EQ(s().area_of("P_ZAK"), 0);
  // This time the list was built but is empty, and that gives the message, where the page never
  // built stayed silent.
  page.box("zak_od")->set_value(text::dtoc(today_.plus_days(-100)));
  page.box("zak_do")->set_value(text::dtoc(today_.plus_days(-90)));
  page.pokaz();
  page.drukuj();
  EXPECT_EQ(dialogs_->last().text, "Nie ma nic do drukowania...");
}

// Opening the card without a window must load the supplier's orders, leave the supplier's code in
// glob_ktr and put the tables back as a closed card would.
TEST_F(SupplierCard, HeadlessOpeningBuildsTheOrdersAndClosesAsEscWould) {
  row("ZMA_D", {{"magazyn", Value(1, 0)},
                {"num_ewid", Value(1, 0)},
                {"data", Value(today_)},
                {"godzina", Value("10:00")},
                {"kontrahent", Value(12, 0)},
                {"blok", Value("N")}});
  ASSERT_TRUE(trade::seek_index(s(), "CN", 100));
  // The position in CN is remembered to show that the opening does not move it.
  const uint32_t at = s().recno("CN");
  s().go_top("CN");
  s().go(at, "CN");
  info_dst_headless(cx_, 12);
  EXPECT_EQ(cx_.vars->get("glob_ktr").number(), 12);
  EXPECT_EQ(s().recno("CN"), at);
  // Order number 0 means no tag is left controlling ZMA_D after the orders were read.
  EXPECT_EQ(s().order_number(*s().area("ZMA_D")), 0);
}

}  // namespace
}  // namespace qel::contractors
