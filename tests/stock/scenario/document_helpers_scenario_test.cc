// The helpers of document entry on a verified data folder, through the
// stock window's widgets as the clerk uses them: an EU purchase whose
// foreign line is priced at the customs price and the table's rate, its
// sale price proposed from the item's group, costs spread, the contract
// taken from the batches and the document registered; a production receipt
// against an order of the production system; an order to a work order.
// The modal pickers are the real ones, driven through their controls. A
// qelsh process then reads the cards, turnover and register back.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "data/open/sibling_folders.h"
#include "platform/store/session.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "stock/document/pickers.h"
#include "stock/options/hist_cen_window.h"
#include "stock/stock_fixture.h"
#include "stock/window/m_rob_zak_window.h"
#include "testkit/qelsh_run.h"

namespace qel::stock::testing {
namespace {

using ::testing::HasSubstr;

// The year is fixed, so a test passes only month and day; the result of from_ymd is dereferenced
// unchecked, so they must form a real date.
Date day(int m, int d) {
  return *Date::from_ymd(2024, m, d);
}

// The tests set contract_row or order_typed before the click that opens a picker, and read
// picker_args or reservation after it. The functions registered in SetUp carry these values
// between the test body and the code under test.
class DocumentScenarioTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    desk_.reset();  // the window makes its own
    // The window classes go in first: the functions added below under the names get_kone and
    // get_zlec look these classes up when they are called.
    register_hist_cen(cx_.registry());
    register_get_kone(cx_.registry());
    register_get_zlec(cx_.registry());
    // A modal picker closes unconfirmed without a display: these open the
    // real one, choose in it through its controls and confirm.
    cx_.registry().add("get_kone", [this](Context& cx, std::vector<Value>& a) {
      // Copied before the window is built from the arguments, so the test can check what the
      // caller passed.
      picker_args = a;
      // The picker is never shown; the pointer destroys it when the function returns, after its
      // confirming click has done its work.
      std::unique_ptr<QWidget> w(ui::find_window_class(cx.registry(), "get_kone")->make(cx, a));
      w->findChild<ui::GridView*>("Grid1")->go_to_row(contract_row);
      w->findChild<QPushButton*>("Command2")->click();
      return Value(true);
    });
    cx_.registry().add("get_zlec", [this](Context& cx, std::vector<Value>& a) {
      std::unique_ptr<QWidget> w(ui::find_window_class(cx.registry(), "get_zlec")->make(cx, a));
      auto* seek = w->findChild<QLineEdit*>("pole_seek");
      seek->setText(order_typed);
      // QLineEdit::setText does not emit textEdited, so the signal is sent by hand; without it, a
      // handler tied to typing would not run.
      emit seek->textEdited(order_typed);
      w->findChild<QPushButton*>("Command1")->click();
      return Value(true);
    });
    // Answers true and keeps the text of the first argument, or an empty string when there is
    // none. The purchase test checks there how the document is described.
    cx_.registry().add("check_rez", [this](Context&, std::vector<Value>& a) {
      reservation = a.empty() ? "" : a[0].text();
      return Value(true);
    });
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
    // No event loop runs between tests, so widgets marked with deleteLater would linger. They are
    // deleted here, before the base fixture takes down what they may still use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StockTest::TearDown();
  }

  void open_window() { ASSERT_TRUE(open_m_rob_zak(cx_).logical()); }
  // Looked up by name at each call and dereferenced, so open_window must have succeeded first.
  // desk() and find() go through it and share that condition.
  MRobZak& w() { return *cx_.windows->find_as<MRobZak>("zak_obj"); }
  Desk& desk() { return w().desk(); }
  template <class T>
  T* find(const char* name) {
    T* t = w().findChild<T*>(name);
    // ASSERT macros cannot be used in a function that returns a value, hence EXPECT; the name in
    // the message tells which widget was absent.
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  // QAbstractButton covers push buttons and check boxes alike. Qt ignores click() on a disabled
  // button, so such a click shows up only as a missing effect in the checks that follow.
  void click(const char* name) { find<QAbstractButton>(name)->click(); }
  // Typed into the box, as the clerk types it.
  void type(const char* name, const QString& text) {
    auto* e = find<QLineEdit>(name);
    e->setText(text);
    emit e->textEdited(text);
  }
  // The focus coming into the box, as by Tab or a click.
  void focus(const char* name) {
    // Sent straight to the widget, so the handler runs even when no window is active and setFocus
    // would have no effect.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(find<QLineEdit>(name), &in);
  }
  // Typed and the box left with Enter.
  void enter(const char* name, const QString& text) {
    // The order is that of real entry: focus handlers run before the text changes, and the leaving
    // handlers see the final text.
    focus(name);
    type(name, text);
    emit find<QLineEdit>(name)->editingFinished();
  }
  QString shown(const char* name) { return find<QLineEdit>(name)->text(); }
  QString caption(const char* name) { return find<QLabel>(name)->text(); }

  // The record of `alias` for which `match` holds, made current; false when none.
  template <class F>
  bool seek_where(const char* alias, F match) {
    uint32_t rec = 0;
    // `match` takes no argument because it reads the record the scan stands on. The callback
    // returns false once `rec` is set, which ends the scan at the first match; 0 means none was
    // found.
    s().scan(*s().area(alias), [&] {
      if (match()) rec = s().recno(alias);
      return rec == 0;
    });
    // Goes to the record by number rather than relying on where the scan leaves the area; callers
    // read further fields from it.
    return rec != 0 && s().go(rec, alias);
  }
  // Leaves REJ on the first entry of that kind, so the field checks after a call read that entry
  // until the next call moves it.
  bool register_entry(const char* kind) {
    return seek_where("REJ", [&] { return trade::txt(s(), "REJ", "rodzaj") == kind; });
  }
  double turnover(const char* kind, double ind, const char* field) {
    if (!seek_where("OBR", [&] {
          return trade::txt(s(), "OBR", "rodzaj") == kind &&
                 trade::num(s(), "OBR", "indeks") == ind;
        }))
      return std::nan("");
    return trade::num(s(), "OBR", field);
  }

  std::vector<Value> picker_args;
  // Row of the contract picker's grid to choose; 1 suits the single batch that the purchase test
  // prepares.
  int contract_row = 1;
  QString order_typed;
  std::string reservation;
};

// The figures chain: 10 EUR x 4.30 x 1.05 customs = 45.15; less 10% = 40.635; plus the 25% markup
// = 50.79; with 20 of costs over 2 pieces the price paid becomes 50.635. A change to one seeded
// value moves all the later ones.
TEST_F(DocumentScenarioTest, AnEuPurchaseAtTheCustomsPriceWithItsRateProposalCostsAndContract) {
  supplier(123, "U");
  // The group code in `uzup` leads to the RAB_GR record with indeks 5, and so to the proposed
  // markup.
  goods(7, {{"nazwa", Value("Filtr")}, {"vat", Value(23)}, {"uzup", Value("  05")}});
  card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(3.0)}, {"stan_wz", Value(90.0)}});
  // An existing batch of item 7 under K-1 gives the contract picker a row to offer; its quantity
  // of 3 also tells it apart from the batch of 2 received later.
  ASSERT_TRUE(s().append_blank("DSP"));
  s().replace("DSP", {{"indeks", Value(7, 0)}, {"kontr_kat", Value("K-1")}, {"stan", Value(3.0)}});
  ASSERT_TRUE(s().append_blank("KNOT"));
  s().replace("KNOT", {{"kontr_kat", Value("K-1")},
                       {"kontr_opis", Value("Umowa ramowa")},
                       {"kontr_nr", Value(5)},
                       {"kontr_dt", Value(day(2, 1))}});
  ASSERT_TRUE(s().append_blank("RAB_GR"));
  // The two markups differ, so the 25 expected in pole_prc can come only from marza_1, not from
  // marza_1a.
  s().replace("RAB_GR", {{"kontrahent", Value(0)},
                         {"indeks", Value(5)},
                         {"marza_1", Value(25.0)},
                         {"marza_1a", Value(12.0)}});
  ASSERT_TRUE(s().append_blank("DEW"));
  // The tariff code joins this price to the CLA record below, whose 5% enters the customs price.
  s().replace("DEW", {{"indeks", Value(7, 0)},
                      {"cenat", Value(10.0)},
                      {"waluta", Value("EUR")},
                      {"taryfa", Value("8421")}});
  ASSERT_TRUE(s().append_blank("CLA"));
  s().replace("CLA", {{"taryfa", Value("8421")}, {"stawka", Value(5.0)}, {"stawka_2", Value(0.0)}});
  // The second table bears the invoice's own date. Were it taken, the price would be 10 x 4.35 x
  // 1.05 = 45.675 instead of 45.15.
  for (auto [d, table, rate] : {std::tuple{day(3, 1), "043/A/NBP/2024", 4.30},
                                std::tuple{day(3, 4), "044/A/NBP/2024", 4.35}}) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                            {"data", Value(d)},
                            {"tabela", Value(table)},
                            {"kurs_sr", Value(rate)}});
  }
  s().flush();
  open_window();
  click("cmd_m1");
  click("bt_new_dok");
  click("bt_pz");
  type("pole_ktr", "123");
  EXPECT_EQ(caption("lab_dst"), "dostawca unijny");
  type("pole_dok", "FV 7/24");
  // The date is entered before the item, since the rate filled in with the item depends on it.
  type("pole_datas", "2024.03.04");
  click("bt_p");
  click("bt_w1");  // the currency of the first button

  // The item: its currency price, tariff and the rate of the table before the invoice.
  type("pole_indeks", "7");
  emit find<QLineEdit>("pole_indeks")->editingFinished();
  EXPECT_EQ(shown("pole_waluta"), "EUR");
  EXPECT_EQ(shown("pole_cenat"), "10");
  EXPECT_EQ(shown("pole_kurs"), "4.3");
  EXPECT_EQ(caption("lab_typm"), "grupa (05)");
  EXPECT_EQ(shown("pole_prc"), "25");
  type("pole_rab", "10");
  click("bt_cen");
  // pole_cenar2 keeps the price before the discount, 10 x 4.3 x 1.05; pole_cenar holds it less the
  // 10% typed in pole_rab.
  EXPECT_EQ(shown("pole_cenar2"), "45.15");
  EXPECT_EQ(shown("pole_cenar"), "40.635");
  EXPECT_TRUE(cx_.windows->is_open("hist_cen"));
  // Leaving the price: the sale price at the group's markup.
  emit find<QLineEdit>("pole_cenar")->editingFinished();
  // 40.635 x 1.25 = 50.79375, rounded to two places.
  EXPECT_EQ(shown("pole_cenas"), "50.79");
  EXPECT_TRUE(desk().cal_panel);
  enter("pole_ilosc", "2");
  EXPECT_FALSE(cx_.windows->is_open("hist_cen"));
  // The contract from the item's batches.
  click("bt_knot");
  // Fatal, because the next line reads the fourth argument, the item number.
  ASSERT_EQ(picker_args.size(), 4u);
  EXPECT_EQ(picker_args[3].number(), 7);
  EXPECT_EQ(shown("pole_knot"), "K-1");
  EXPECT_EQ(shown("pole_knot_nr"), "5");
  click("bt_dopisz");
  ASSERT_EQ(lines(), 1u) << last_text();
  s().go_top("DOK");
  EXPECT_EQ(trade::txt(s(), "DOK", "waluta"), "EUR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenat"), 10);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenar"), 45.15);  // before the discount
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 40.635);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenas"), 50.79);
  EXPECT_EQ(text::alltrim(trade::txt(s(), "DOK", "kontr_kat")), "K-1");

  // Costs in złoty, left in their field; spread by value at registration.
  enter("pole_koszt2", "20");
  EXPECT_TRUE(find<QCheckBox>("ch_koszt")->isChecked());
  // A purchase registers in two steps: this click spreads the costs and opens the VAT panel, and
  // bt_rej2 then completes the entry. The line is checked between the two.
  click("bt_rej_dok");
  ASSERT_TRUE(desk().vat_panel) << last_text();
  s().go_top("DOK");
  // Spread over the price paid, the discount kept: 40.635 + 20 / 2.
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenar"), 50.635);
  click("bt_rej2");
  // The disabled button is the sign that registration went through; otherwise last_text() shows
  // the message that stopped it.
  EXPECT_FALSE(find<QPushButton>("bt_rej2")->isEnabled()) << last_text();
  EXPECT_THAT(reservation, HasSubstr("wg: FV 7/24 z dnia: 2024.03.04"));

  // What landed: the card, the turnover, the batch under the contract, the register.
  s().flush();
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);
  // The card's value grows by the cost-laden price: 90 + 101.27 = 191.27 for 5 pieces.
  EXPECT_NEAR(mg(7, "stan_wz"), 90 + 2 * 50.635, 1e-6);
  EXPECT_DOUBLE_EQ(turnover("PZ", 7, "ilosc"), 2);
  // turnover() left OBR on the PZ record of item 7, so these checks read the same record.
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "cenaz"), 50.635);
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "cenat"), 10);
  EXPECT_EQ(trade::txt(s(), "OBR", "waluta"), "EUR");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "OBR", "kontr_kat")), "K-1");
  // The quantity is part of the condition because the seeded batch has the same item and contract;
  // only the received one holds 2.
  ASSERT_TRUE(seek_where("DSP", [&] {
    return trade::num(s(), "DSP", "indeks") == 7 && trade::num(s(), "DSP", "stan") == 2;
  }));
  EXPECT_EQ(text::alltrim(trade::txt(s(), "DSP", "kontr_kat")), "K-1");
  ASSERT_TRUE(register_entry("PZ"));
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "kontrahent"), 123);
  // 2 x 50.635, costs included.
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 101.27);
  EXPECT_EQ(trade::txt(s(), "REJ", "waluta"), "EUR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "kurs_sr"), 4.30);  // the table before the invoice
  // The register's field holds the table number's first 10 characters.
  EXPECT_EQ(trade::txt(s(), "REJ", "tabela"), std::string("043/A/NBP/2024").substr(0, 10));
  EXPECT_EQ(trade::val(s(), "REJ", "tab_data").date(), day(3, 1));

  // Another process finds it on disk.
  const auto r = testkit::run_qelsh(
      QEL_QELSH, dir_.path(), "-k",
      "DO open_all\nDO open_mag WITH 1\nSELECT MG\nLOCATE FOR indeks = 7\n"
      "? \"card:\", stan\nSELECT REJ\nLOCATE FOR rodzaj = \"PZ\"\n? \"entry:\", wart_z\n",
      true);
  EXPECT_THAT(r.out, HasSubstr("card: 5.000")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("entry: 101.27")) << r.out << r.err;
}

// Three sets of item 20 use up 6 of item 21 and 3 of item 22. One registration must therefore
// write an RW for the parts and a PW for the sets, with the parts' cost as the sets' value.
TEST_F(DocumentScenarioTest, AProductionReceiptAgainstAnOrderOfTheProductionSystem) {
  const store::Structure orders = {{"ZLECENIE", 'N', 6, 0},
                                   {"DATA", 'D', 8, 0},
                                   {"NUM_ZAM", 'C', 20, 0},
                                   {"SUMA_RW", 'N', 12, 3},
                                   {"OPIS", 'C', 50, 0}};
  const store::Structure issues = {{"ZLECENIE", 'N', 6, 0},  {"NUM_EWID", 'N', 6, 0},
                                   {"DOKUMENT", 'C', 20, 0}, {"WART_Z", 'N', 12, 2},
                                   {"MAGAZYN", 'N', 2, 0},   {"RODZAJ", 'C', 2, 0}};
  const auto jux = dir_.path() / "jux";
  data::testing::make_database(jux, "JUX",
                               {{"ZLECENIA",
                                 orders,
                                 {{{"zlecenie", Value(76)}, {"opis", Value("Regał")}},
                                  {{"zlecenie", Value(77)},
                                   {"opis", Value("Szafa")},
                                   {"num_zam", Value("Z-5")},
                                   {"data", Value(day(3, 1))}}}},
                                {"ZLEC_OP", {{"ZLECENIE", 'N', 6, 0}}, {}},
                                {"MASZYNY", {{"KOD", 'N', 4, 0}}, {}},
                                {"REZERW", data::testing::kReservation, {}},
                                {"LISTA_RW", issues, {}},
                                {"PRAC", data::testing::kStaff, {}}});
  {
    // A separate context and session build the indexes. The block ends before the stock window
    // opens, so the exclusive hold on ZLECENIA is released by the time the order is looked up.
    Context jcx;
    jcx.set_data_dir(jux);
    store::Session js(jcx);
    store::UseOptions uo;
    uo.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(js.use("ZLECENIA", uo));
    // STR pads the number to six characters, so text keys sort in numeric order.
    for (auto [tag, key] : {std::pair{"zlec1", "STR(zlecenie,6)"}, std::pair{"zlec2", "opis"},
                            std::pair{"zlec3", "num_zam"}, std::pair{"zlec4", "STR(zlecenie,6)"}})
      ASSERT_TRUE(js.index_on(*js.cur(), tag, key));
  }
  cx_.vars->set("jux_typ", Value("S"));
  // A folder that does not exist, for the refusal checked first; the variable is corrected later,
  // with the window still open.
  cx_.vars->set("jux_pth", Value("nowhere"));
  goods(20, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  goods(21, {{"nazwa", Value("Płyta")}});
  goods(22, {{"nazwa", Value("Zawias")}});
  card(21, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}, {"stan_wz", Value(100.0)}});
  card(22, {{"stan", Value(4.0)}, {"stan_dp", Value(4.0)}, {"stan_wz", Value(22.0)}});
  // Parts per one set: 2 of item 21 and 1 of item 22.
  for (auto [part, per] : {std::pair{21.0, 2.0}, std::pair{22.0, 1.0}}) {
    ASSERT_TRUE(s().append_blank("ZS"));
    s().replace("ZS",
                {{"indeks", Value(20, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(per)}});
  }
  s().flush();
  open_window();
  click("cmd_m1");
  click("bt_new_dok");
  click("bt_pw");
  click("ch_prod");
  // Set before the click, because the picker function reads it while bts_o is being handled.
  order_typed = "77";
  click("bts_o");  // a folder without the production database
  EXPECT_EQ(last_text(),
            "Błędne określenie położenia systemu WIN_JUX - popraw (prawy klawisz na guziku "
            "'produkcja')...");
  // The refusal must leave the button usable, as the same one is clicked again once the folder is
  // right.
  EXPECT_TRUE(find<QPushButton>("bts_o")->isEnabled());
  cx_.vars->set("jux_pth", Value("jux"));
  click("bts_o");
  // Order 76 is also in the table, so 77 with its own description shows that the typed number
  // decided the choice.
  EXPECT_EQ(shown("pole_ktr"), "77") << last_text();
  EXPECT_EQ(shown("pole_odb1").trimmed(), "Szafa");
  EXPECT_EQ(shown("pole_dok").trimmed(), "Zlecenie nr: 77 Z-5");
  EXPECT_EQ(shown("pole_datas"), "2024.03.01");
  type("pole_indeks", "20");
  emit find<QLineEdit>("pole_indeks")->editingFinished();
  enter("pole_ilosc", "3");
  type("pole_cenar", "1");  // the issue gives the cost
  click("bt_dopisz");
  ASSERT_EQ(lines(), 1u) << last_text();
  click("bt_rej_dok");
  ASSERT_FALSE(find<QPushButton>("bt_rej_dok")->isEnabled()) << last_text();

  s().flush();
  EXPECT_DOUBLE_EQ(mg(21, "stan"), 4);
  EXPECT_DOUBLE_EQ(mg(22, "stan"), 1);
  EXPECT_DOUBLE_EQ(mg(20, "stan"), 3);
  EXPECT_NEAR(mg(20, "stan_wz"), 76.5, 1e-9);  // 6 x 10 + 3 x 5.5
  // 76.5 spread over 3 sets, in place of the 1 typed as price.
  EXPECT_DOUBLE_EQ(turnover("PW", 20, "cenaz"), 25.5);
  EXPECT_DOUBLE_EQ(turnover("RW", 21, "ilosc"), 6);
  ASSERT_TRUE(register_entry("RW"));
  // Read now, since the next register_entry moves REJ to the PW; the number is compared with the
  // issue list below.
  const double issue = trade::num(s(), "REJ", "num_ewid");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 76.5);
  ASSERT_TRUE(register_entry("PW"));
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "kontrahent"), 8000);  // the production category
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument_k")), "Zlecenie nr: 77 Z-5");
  // The production system's issue list holds the issue against its order.
  ASSERT_EQ(count("LRW"), 1u);
  s().go_top("LRW");
  EXPECT_DOUBLE_EQ(trade::num(s(), "LRW", "zlecenie"), 77);
  EXPECT_DOUBLE_EQ(trade::num(s(), "LRW", "num_ewid"), issue);
  EXPECT_DOUBLE_EQ(trade::num(s(), "LRW", "wart_z"), 76.5);
  EXPECT_EQ(trade::txt(s(), "LRW", "rodzaj"), "RW");
}

// Item 8 is already on the work order with 1 and item 7 is not, so one document covers both cases:
// a quantity raised and a row added.
TEST_F(DocumentScenarioTest, AnOrderToAWorkOrderAddsToItsItemList) {
  goods(7, {{"nazwa", Value("Filtr")}});
  goods(8, {{"nazwa", Value("Pasek")}});
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  ASSERT_TRUE(s().append_blank("ZLW"));
  s().replace("ZLW", {{"num_ewid", Value(41)},
                      {"zlec_qorv", Value("W-41")},
                      {"data", Value(day(3, 2))},
                      {"z_dnia", Value(day(3, 2))},
                      {"opis", Value("Naprawa prasy")}});
  ASSERT_TRUE(s().append_blank("ZLP"));
  // num_qorv ties the row to work order 41. Its date is left blank, which later shows that the
  // existing row was raised, not replaced.
  s().replace("ZLP", {{"num_qorv", Value(41)}, {"indeks", Value(8)}, {"il_zam", Value(1.0)}});
  s().flush();
  open_window();
  click("cmd_m1");
  click("bt_new_dok");
  click("bt_zl");
  // Typing alone finds the work order; the box is not left before the checks.
  type("pole_ktr", "41");
  EXPECT_EQ(shown("pole_odb2").trimmed(), "Naprawa prasy");
  EXPECT_EQ(shown("pole_datas"), "2024.03.02");
  type("pole_dok", "ZAM 41");
  for (auto [ind, qty] : {std::pair{"7", "2"}, std::pair{"8", "1"}}) {
    type("pole_indeks", ind);
    emit find<QLineEdit>("pole_indeks")->editingFinished();
    enter("pole_ilosc", qty);
    click("bt_dopisz");
  }
  ASSERT_EQ(lines(), 2u) << last_text();
  click("bt_rej_dok");
  ASSERT_FALSE(find<QPushButton>("bt_rej_dok")->isEnabled()) << last_text();

  focus("pole_ilosc");  // a registered document takes no more lines
  EXPECT_FALSE(find<QPushButton>("bt_dopisz")->isEnabled());

  s().flush();
  ASSERT_TRUE(register_entry("ZL"));
  EXPECT_EQ(trade::txt(s(), "REJ", "dokument").substr(0, 12), "00001/24/_01");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "kontrahent"), 41);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "ilr_poz"), 2);
  // Of the two lines only item 7 was new to the work order.
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "ilr_new"), 1);
  std::vector<std::tuple<double, double, Date>> items;
  s().scan(*s().area("ZLP"), [&] {
    items.push_back({trade::num(s(), "ZLP", "indeks"), trade::num(s(), "ZLP", "il_zam"),
                     trade::val(s(), "ZLP", "dat_qorv").date()});
    return true;
  });
  // Rows compare in scan order, the seeded one first: item 8 has 1 + 1 = 2 and still no date, item
  // 7 is added with 2 and the work order's date.
  EXPECT_EQ(items,
            (std::vector<std::tuple<double, double, Date>>{{8, 2, Date()}, {7, 2, day(3, 2)}}));
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);  // no stock moves
}

}  // namespace
}  // namespace qel::stock::testing
