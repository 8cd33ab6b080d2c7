// The sales window driven offscreen through its controls: station buttons
// and their colours, the header routines, a line added, corrected and
// deleted, "Rejestracja" through the real dialog's widgets, and the invoice
// printed to PDF and read back by pdftotext.
#include "sales/station/m_rob_spr_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/array.h"
#include "sales/print/invoice_print.h"
#include "sales/registration/zaliczki_window.h"
#include "sales/station/add_kom_window.h"
#include "sales_fixture.h"
#include "stock/options/hist_cen_window.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"
#include "testkit/qt/when_shown.h"

namespace qel::sales {
namespace {

class SalesWindow : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    customer(7, {{"nip", Value("525-000-11-22")}});
    goods(101, {{"nazwa", Value("Filtr oleju")}, {"kod_prod", Value("FO-1")}, {"vat", Value(23)}});
    card(101, {{"stan", Value(10)},
               {"stan_dp", Value(10)},
               {"stan_wz", Value(100)},
               {"cenaz", Value(10)},
               {"cenas", Value(25)}});
    cx_.vars->set("fisk_opc", Value("N"));
    for (const char* n : {"line_adr1", "line_adr2", "line_adr3", "std_nip"})
      cx_.vars->set(n, Value("Sklep"));
    cx_.windows = std::make_shared<ui::WindowRegistry>();
    // The dialog, as its real window, driven through its widgets.
    cx_.registry().add("zaliczki", [](Context& cx, std::vector<Value>& args) {
      ZaliczkiWindow w(cx, args);
      w.open_modal();
      w.findChild<QPushButton*>("bt_rej")->click();
      return Value(true);
    });
    w_ = std::make_unique<MRobSpr>(cx_);
    ASSERT_TRUE(w_->opened()) << last_text();
  }
  void TearDown() override {
    w_.reset();
    testkit::close_open_windows();
  }
  template <class T = QWidget>
  T* c(const char* name) {
    T* x = w_->findChild<T*>(name);
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
  void type(const char* name, const QString& text) {
    auto* e = c<QLineEdit>(name);
    e->setText(text);
    emit e->textEdited(text);
    emit e->editingFinished();
  }
  // The name of the widget that has the focus once the events are through.
  static std::string focused() {
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string("(none)");
  }
  std::unique_ptr<MRobSpr> w_;
};

std::string pdf_text(const std::filesystem::path& pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST_F(SalesWindow, StationButtonHoldsTheStationAndGoesGreen) {
  EXPECT_TRUE(w_->windowTitle().startsWith("FAKTUROWANIE SPRZEDAŻY  -  MAGAZYN NR:  1"));
  EXPECT_FALSE(c("bt_new_dok")->isEnabled());
  w_->station_button(2)->click();
  EXPECT_EQ(trade::var_num(cx_, "akt_stan_f"), 3);
  EXPECT_EQ(w_->station_button(2)->property("rgb").toInt(), static_cast<int>(kGreen));
  EXPECT_EQ(w_->station_button(0)->property("rgb").toInt(), static_cast<int>(kGrey));
  EXPECT_TRUE(c("bt_new_dok")->isEnabled());
  EXPECT_EQ(c<QPushButton>("bt_new_dok")->text(), "Przygotowanie");
  c<QPushButton>("Command5")->click();
  EXPECT_EQ(w_->station_button(0)->text(), "21");
}

TEST_F(SalesWindow, ExtraPrintsStopTheColouringTimerWhileOpen) {
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  auto* extra = c<QPushButton>("bt_dr_dok2");
  extra->setEnabled(true);  // as for an invoice with lines
  ui::ClockTimer* colours = nullptr;
  for (auto* t : w_->findChildren<ui::ClockTimer*>())
    if (t->interval() == 10000) colours = t;
  ASSERT_NE(colours, nullptr);
  ASSERT_TRUE(colours->running());
  bool running_inside = true, enabled_inside = true;
  cx_.registry().add("m_spr_drk", [&](Context&, std::vector<Value>&) {
    running_inside = colours->running();
    enabled_inside = extra->isEnabled();
    return Value(true);
  });
  extra->click();
  EXPECT_FALSE(running_inside) << "the colouring stops while m_spr_drk is open";
  EXPECT_FALSE(enabled_inside);
  EXPECT_TRUE(colours->running());
  EXPECT_EQ(colours->interval(), 10000);
}

// Nothing was registered at a workstation taken for the first time: its
// first document asks nothing about an unprinted one.
TEST_F(SalesWindow, AWorkstationsFirstDocumentAsksNothingAboutPrinting) {
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  EXPECT_EQ(c<QPushButton>("bt_new_dok")->text(), "Skasowanie");
  for (const auto& shown : dialogs_->shown())
    EXPECT_NE(shown.title, "DOKUMENT NIE ZOSTAŁ WYDRUKOWANY ") << shown.text;
}

// A new document starts with no kind: the label says so, whatever the
// document before it was.
TEST_F(SalesWindow, ANewDocumentShowsNoKindAfterAGoodsIssue) {
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_wz")->click();
  EXPECT_EQ(c<QLabel>("lab_typ")->text(), "WYDANIE WZ");
  dialogs_->answer(ui::Answer::Yes);
  c<QPushButton>("bt_new_dok")->click();  // "Skasowanie"
  EXPECT_EQ(c<QPushButton>("bt_new_dok")->text(), "Przygotowanie");
  EXPECT_EQ(c<QLabel>("lab_typ")->text(), "???");
  c<QPushButton>("bt_new_dok")->click();
  EXPECT_EQ(c<QLabel>("lab_typ")->text(), "???");
  c<QPushButton>("bt_fv")->click();
  EXPECT_EQ(c<QLabel>("lab_typ")->text(), "FAKTURA VAT");
}

TEST_F(SalesWindow, DocumentEnteredRegisteredAndPrinted) {
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  EXPECT_EQ(c<QPushButton>("bt_new_dok")->text(), "Skasowanie");
  EXPECT_FALSE(c<QLineEdit>("pole_ktr")->isReadOnly());
  c<QPushButton>("bt_fv")->click();
  EXPECT_EQ(c<QLabel>("lab_typ")->text(), "FAKTURA VAT");
  type("pole_ktr", "7");
  EXPECT_EQ(c<QLineEdit>("pole_odb1")->text(), "Firma 7");
  EXPECT_EQ(c<QLineEdit>("pole_nbc_opis")->text(), " - jak wyżej -");
  // A line: the index looked up, the quantity and the net price typed.
  type("pole_indeks", "101");
  EXPECT_EQ(c<QLineEdit>("pole_nazwa_1")->text(), "Filtr oleju");
  EXPECT_EQ(c<QLineEdit>("pole_cenas")->text(), "25");
  type("pole_ilosc", "2");
  type("pole_cenar", "20");
  c<QPushButton>("bt_dopisz")->click();
  EXPECT_EQ(s().reccount("FAK"), 1u) << last_text();
  EXPECT_EQ(mg(101, "stan_dp"), 8);
  // Shown again and corrected to 3.
  w_->grid()->go_to_row(0);
  std::vector<Value> none;
  (*w_->method("pole_det"))(none);
  EXPECT_TRUE(c("bt_popraw")->isEnabled());
  type("pole_ilosc", "3");
  c<QPushButton>("bt_popraw")->click();
  EXPECT_EQ(column("FAK", "ilosc"), std::vector<Value>{Value(3.0, 3)});
  EXPECT_EQ(mg(101, "stan_dp"), 7);
  // A second line deleted again gives its stock back.
  type("pole_indeks", "101");
  type("pole_ilosc", "4");
  type("pole_cenar", "20");
  c<QPushButton>("bt_dopisz")->click();
  ASSERT_EQ(s().reccount("FAK"), 2u) << last_text();
  EXPECT_EQ(mg(101, "stan_dp"), 3);
  w_->grid()->go_to_row(1);
  (*w_->method("pole_det"))(none);
  c<QPushButton>("bt_usun")->click();
  EXPECT_EQ(column("FAK", "ilosc"), std::vector<Value>{Value(3.0, 3)});
  EXPECT_EQ(mg(101, "stan_dp"), 7);
  // The document archive open meanwhile: its list shows the new entry.
  ui::AliasGridSource register_rows(cx_, "REJ");
  ui::GridView* archive = nullptr;
  cx_.windows->open("arch_obj", [&] {
    auto* w = new QWidget;
    archive = new ui::GridView(register_rows, w);
    archive->setObjectName("Grid1");
    archive->set_columns({register_rows.column("rodzaj", "Rodzaj", 40)});
    return w;
  });
  const int listed = archive->model()->rowCount();
  // "Rejestracja" through the dialog: "Czy na pewno ..." answered Yes.
  dialogs_->answer(ui::Answer::Yes);
  c<QPushButton>("bt_rej_dok")->click();
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(archive->model()->rowCount(), listed + 1);
  cx_.windows->close("arch_obj");
  EXPECT_FALSE(c("bt_rej_dok")->isEnabled());
  // The registered lines still show their goods and quantities.
  {
    QAbstractItemModel* m = w_->grid()->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 3).data().toString(), "Filtr oleju");
    EXPECT_EQ(m->index(0, 8).data().toString().trimmed(), "3.00");
  }
  EXPECT_TRUE(c<QLineEdit>("pole_ktr")->isReadOnly());
  EXPECT_EQ(mg(101, "stan"), 7);
  EXPECT_EQ(stn(1, "po_dr"), "N");
  EXPECT_EQ(c<QLabel>("lab_nr_fak")->text().toStdString(),
            text::str(trade::var_num(cx_, "glob_num"), 5) + "/24/" +
                text::alltrim(trade::var_text(cx_, "glob_opis")));
  // The printer dialog cancelled: nothing went out, the station stays unprinted.
  dialogs_->cancel();
  c<QPushButton>("bt_dr_dok")->click();
  EXPECT_EQ(stn(1, "po_dr"), "N");
  // The invoice to PDF, read back.
  const std::filesystem::path pdf = dir_ / "faktura.pdf";
  ASSERT_TRUE(invoice_pdf(cx_, pdf))
      << last_text() << cx_.errors().last().number << cx_.errors().last().message;
  const std::string out = pdf_text(pdf);
  EXPECT_EQ(out.find("Wartość w walucie"), std::string::npos) << out;  // a PLN invoice
  EXPECT_NE(out.find("FAKTURA nr 00001/24"), std::string::npos) << out;
  EXPECT_NE(out.find("Filtr oleju"), std::string::npos) << out;
  EXPECT_NE(out.find("Firma 7"), std::string::npos) << out;
  // The typed 20.00 was above the discount limit of 0 %: the list price 25.00 stands.
  EXPECT_NE(out.find("Do zapłaty: 92.25 zł"), std::string::npos) << out;
  // How and by when the buyer pays: the cash form, due on the day.
  EXPECT_NE(out.find("Forma płatności: gotówka"), std::string::npos) << out;
  EXPECT_NE(out.find("Termin płatności: 2024.03.05"), std::string::npos) << out;
}

// An EUR invoice as the clerk makes it at the keyboard: "dewizy (vat)"
// ticked with Space takes the rate of the day before the document date
// (the test clock's today is Tuesday 2024.03.05: Monday's table), lines
// typed show their prices in EUR, a rate typed reprices them, and the
// registered invoice prints its totals in EUR and in zloty.
TEST_F(SalesWindow, AnEuroInvoiceTypedAtTheKeyboard) {
  auto rate = [&](Date d, double kurs, const char* tab) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    ASSERT_TRUE(s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                                        {"data", Value(d)},
                                        {"kurs_sr", Value(kurs, 8)},
                                        {"tabela", Value(tab)}}));
  };
  rate(*Date::from_ymd(2024, 3, 1), 4.32, "044/A/NBP/2024");
  rate(*Date::from_ymd(2024, 3, 4), 4.31, "045/A/NBP/2024");
  rate(*Date::from_ymd(2024, 3, 5), 4.30, "046/A/NBP/2024");
  goods(102, {{"nazwa", Value("Pasek klinowy")}, {"kod_prod", Value("PK-2")}, {"vat", Value(23)}});
  card(102, {{"stan", Value(10)},
             {"stan_dp", Value(10)},
             {"stan_wz", Value(100)},
             {"cenaz", Value(10)},
             {"cenas", Value(33.33)}});
  auto typed = [&](const char* box, const QString& text) {
    ASSERT_TRUE(testkit::type_into(c<QLineEdit>(box), text)) << box;
    testkit::press(Qt::Key_Tab);
  };
  auto space = [&](const char* name) {
    ASSERT_TRUE(testkit::focus(c(name))) << name;
    testkit::press(Qt::Key_Space);
  };
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_fv")->click();
  typed("pole_ktr", "7");
  EXPECT_FALSE(c("pole_kursu")->isVisibleTo(w_.get()));
  space("ch_dew");
  ASSERT_TRUE(c<QCheckBox>("ch_wal")->isChecked());
  EXPECT_TRUE(c("pole_kursu")->isVisibleTo(w_.get()));
  EXPECT_EQ(c<QLineEdit>("pole_wal")->text(), "EUR");
  EXPECT_EQ(c<QLineEdit>("pole_kursu")->text(), "4.31");
  // Dated on Monday: the rate of Sunday or earlier, the Friday table.
  typed("pole_data", "2024.03.04");
  EXPECT_EQ(c<QLineEdit>("pole_kursu")->text(), "4.32");
  typed("pole_data", "2024.03.05");
  EXPECT_EQ(c<QLineEdit>("pole_kursu")->text(), "4.31");
  for (auto [index, qty] : {std::pair{"101", "3"}, {"102", "3"}}) {
    typed("pole_indeks", index);
    typed("pole_ilosc", qty);
    space("bt_dopisz");
  }
  ASSERT_EQ(s().reccount("FAK"), 2u) << last_text();
  QAbstractItemModel* m = w_->grid()->model();
  auto cell = [&](int row, int col) { return m->index(row, col).data().toString().trimmed(); };
  auto shown_lines = [&] {
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < m->rowCount(); ++r)
      rows.push_back({cell(r, 7), cell(r, 13).left(cell(r, 13).indexOf('.') + 3), cell(r, 14)});
    return rows;
  };
  EXPECT_EQ(m->headerData(13, Qt::Horizontal).toString(), "Cena tr.");
  // 25.00 / 4.31 = 5.800, 33.33 / 4.31 = 7.733.
  EXPECT_EQ(shown_lines(), (std::vector<std::vector<QString>>{{"25.0000", "5.80", "EUR"},
                                                              {"33.3300", "7.73", "EUR"}}));
  // 17.40 + 23.19 EUR net, 4.00 + 5.33 VAT; 174.99 zl net, 40.25 VAT.
  EXPECT_EQ(c<QLabel>("kw_wal")->text(), "49.92 eur");
  EXPECT_EQ(c<QLabel>("lab_brutto")->text().trimmed(), "215.24");
  EXPECT_EQ(c<QLabel>("lab_vat")->text().trimmed(), "40.25");
  // A rate typed: the lines follow it.
  typed("pole_kursu", "4.5");
  EXPECT_EQ(shown_lines(), (std::vector<std::vector<QString>>{{"25.0000", "5.56", "EUR"},
                                                              {"33.3300", "7.41", "EUR"}}));
  EXPECT_EQ(c<QLabel>("kw_wal")->text(), "47.86 eur");  // 38.91 + 8.95
  EXPECT_EQ(c<QLabel>("lab_brutto")->text().trimmed(), "215.24");
  dialogs_->answer(ui::Answer::Yes);
  space("bt_rej_dok");
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(c<QLabel>("kw_wal")->text(), "47.86 eur");
  for (const char* box : {"ch_dew", "ch_wal", "ch_used"}) EXPECT_FALSE(c(box)->isEnabled()) << box;
  EXPECT_TRUE(c<QLineEdit>("pole_kursu")->isReadOnly());
  EXPECT_EQ(trade::var_text(cx_, "ff_wal"), "EUR");
  EXPECT_EQ(text::round_half(trade::var_num(cx_, "ff_wart_t"), 2), 47.86);
  const std::filesystem::path pdf = dir_ / "faktura_eur.pdf";
  ASSERT_TRUE(invoice_pdf(cx_, pdf)) << last_text();
  // Runs of blanks as one: the text tool spaces the columns as it measures them.
  std::string out;
  for (char ch : pdf_text(pdf))
    if (ch != ' ' || out.empty() || out.back() != ' ') out += ch;
  for (const char* printed : {"Cena EUR", "5,56", "7,41", "Do zapłaty: 215.24 zł",
                              "Wartość w walucie EUR: netto 38.91 VAT 8.95 brutto 47.86 eur",
                              "Kurs: 4.500000 zł/EUR, tabela nr 045/A/NBP/2024 z dnia 2024.03.04"})
    EXPECT_NE(out.find(printed), std::string::npos) << printed << "\n" << out;
  // The letterhead and the German layouts carry the currency totals too.
  cx_.vars->set("mb_logo_fak", Value("T"));
  ASSERT_TRUE(invoice_pdf(cx_, pdf)) << last_text();
  EXPECT_NE(pdf_text(pdf).find("brutto 47.86 eur"), std::string::npos) << pdf_text(pdf);
  std::ofstream(dir_ / "LANG.GER") << "";
  ASSERT_TRUE(invoice_pdf(cx_, pdf)) << last_text();
  EXPECT_NE(pdf_text(pdf).find("Wert in EUR"), std::string::npos) << pdf_text(pdf);
}

// The focus goes where the clerk works next: the document date of a new
// document, the line discount after the goods lookup (Enter leaves the index
// box), the quantity of a refused line, the goods button after an add, the
// index box after a delete; showing a line leaves the focus in the list.
TEST_F(SalesWindow, TheFocusFollowsTheClerksWork) {
  w_->show();
  ASSERT_TRUE(testkit::focus(w_.get()));
  w_->station_button(0)->click();
  EXPECT_EQ(focused(), "bt_new_dok");
  c<QPushButton>("bt_new_dok")->click();
  EXPECT_EQ(focused(), "pole_data");
  c<QPushButton>("bt_fv")->click();
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_ktr"), "7"));
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_indeks"), "101"));
  testkit::press(Qt::Key_Return);
  EXPECT_EQ(focused(), "pole_rab1");
  EXPECT_EQ(c<QLineEdit>("pole_rab1")->selectedText(), c<QLineEdit>("pole_rab1")->text());
  EXPECT_EQ(c<QLineEdit>("pole_nazwa_1")->text(), "Filtr oleju");
  c<QPushButton>("bt_dopisz")->click();  // quantity 0
  EXPECT_EQ(focused(), "pole_ilosc");
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_ilosc"), "3"));
  testkit::press(Qt::Key_Tab);
  c<QPushButton>("bt_dopisz")->click();
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  EXPECT_EQ(focused(), "bt_ind");
  ASSERT_TRUE(testkit::focus(w_->grid()));
  w_->grid()->go_to_row(0);
  std::vector<Value> none;
  (*w_->method("pole_det"))(none);
  EXPECT_EQ(focused(), w_->grid()->objectName().toStdString());
  // The comment, saved or left by Esc, leaves the clerk in the index field.
  for (bool save : {false, true}) {
    w_->grid()->setFocus();
    ASSERT_NE(focused(), "pole_indeks");
    w_->grid()->go_to_row(0);
    (*w_->method("pole_det"))(none);
    testkit::when_shown<AddKom>([save](AddKom& k) {
      if (save)
        k.findChild<QPushButton*>("bt_zapisz")->click();
      else
        testkit::press(Qt::Key_Escape, &k);
    });
    c<QPushButton>("bt_kom")->click();
    QApplication::setActiveWindow(w_.get());  // back from the dialog
    EXPECT_EQ(focused(), "pole_indeks") << (save ? "saved" : "Esc");
    EXPECT_FALSE(c<QLineEdit>("pole_indeks")->isReadOnly());
  }
  w_->grid()->go_to_row(0);
  (*w_->method("pole_det"))(none);
  c<QPushButton>("bt_usun")->click();
  EXPECT_EQ(focused(), "pole_indeks");
  c<QPushButton>("bt_rej_dok")->click();  // no lines
  EXPECT_EQ(focused(), "bt_ind") << last_text();
  // A back-dated document under the "today only" rule of position 13 is
  // set back to today with the clerk on the date.
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_indeks"), "101"));
  testkit::press(Qt::Key_Return);
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_ilosc"), "1"));
  c<QPushButton>("bt_dopisz")->click();
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  std::string param = trade::var_text(cx_, "std_param");
  param.resize(std::max<size_t>(param.size(), 13), ' ');
  param[12] = '1';
  cx_.vars->set("std_param", Value(param));
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_data"),
                                 QString::fromStdString(text::dtoc(today(cx_).plus_days(-1)))));
  testkit::press(Qt::Key_Tab);
  dialogs_->answer(ui::Answer::Yes);
  c<QPushButton>("bt_rej_dok")->click();
  EXPECT_EQ(focused(), "pole_data") << last_text();
  EXPECT_EQ(c<QLineEdit>("pole_data")->text(), QString::fromStdString(text::dtoc(today(cx_))));
}

// A line in another currency is priced at its rate whenever the rate field
// is left, also unchanged after a new line-currency price.
TEST_F(SalesWindow, LeavingTheLineRateUnchangedPricesTheLineAtIt) {
  const auto num = [&](const char* box) { return c<QLineEdit>(box)->text().toDouble(); };
  ASSERT_TRUE(s().append_blank("TAB_KUR"));
  ASSERT_TRUE(s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                                      {"data", Value(today(cx_).plus_days(-5))},
                                      {"kurs_sr", Value(4.0, 8)}}));
  w_->show();
  ASSERT_TRUE(testkit::focus(w_.get()));
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_fv")->click();
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_indeks"), "101"));
  testkit::press(Qt::Key_Return);
  ASSERT_TRUE(testkit::focus(c("ch_used")));
  testkit::press(Qt::Key_Space);
  QApplication::processEvents();
  ASSERT_FALSE(c<QLineEdit>("pole_waluta")->isReadOnly());
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_waluta"), "EUR"));
  testkit::press(Qt::Key_Tab);
  ASSERT_EQ(num("pole_kurs"), 4);
  const double C = num("pole_cenat");
  ASSERT_NE(C, 0);
  ASSERT_NE(num("pole_cenar"), C * 4) << "not priced before the rate is left";
  const auto leave_rate = [&] {
    ASSERT_TRUE(testkit::focus(c("pole_kurs")));
    testkit::press(Qt::Key_Tab);
    QApplication::processEvents();
  };
  leave_rate();
  EXPECT_EQ(num("pole_cenar"), text::round_half(C * 4, 2));
  // A new line-currency price is priced when the rate is left again unchanged.
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_cenat"), "10"));
  leave_rate();
  EXPECT_EQ(num("pole_cenar"), 40);
}

// A line by Enter alone: from the line discount the prices, then the
// quantity (typed with a comma), then the add button, passing by the boxes
// that only show the stock, the cost and the VAT rate.
TEST_F(SalesWindow, ALineTypedWithEnterAlone) {
  w_->show();
  ASSERT_TRUE(testkit::focus(w_.get()));
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_fv")->click();
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_indeks"), "101"));
  testkit::press(Qt::Key_Return);
  ASSERT_EQ(focused(), "pole_rab1");
  // The rate box of a line in zloty, clicked and left, changes no price.
  ASSERT_TRUE(c<QLineEdit>("pole_kurs")->isReadOnly());
  ASSERT_TRUE(testkit::focus(c("pole_kurs")));
  ASSERT_TRUE(testkit::focus(c("pole_rab1")));
  EXPECT_EQ(c<QLineEdit>("pole_cenar")->text(), "25");
  std::vector<std::string> chain;
  for (int i = 0; i < 12 && focused() != "pole_ilosc"; ++i) {
    testkit::press(Qt::Key_Return);
    chain.push_back(focused());
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"pole_cenar", "pole_cenab", "ch_used", "pole_ilosc"}));
  testkit::type("1,5");
  testkit::press(Qt::Key_Return);
  EXPECT_EQ(focused(), "bt_dopisz");
  testkit::press(Qt::Key_Return);
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  EXPECT_EQ(column("FAK", "ilosc"), std::vector<Value>{Value(1.5, 3)});
  // Passing by the rate box of a line in zloty kept the price.
  ASSERT_EQ(column("FAK", "cenar").size(), 1u);
  EXPECT_EQ(column("FAK", "cenar")[0].number(), 25);
  EXPECT_EQ(focused(), "bt_ind");
}

// A foreign customer typed into an invoice ticks "eksport" and the currency
// box with EUR at the day before's rate; the kind "FR" clears the four
// sale-kind boxes and the currency goes back to PLN.
TEST_F(SalesWindow, AForeignCustomerBringsEuroAndAReceiptTakesItAway) {
  customer(9, {{"status", Value("Z")}});
  ASSERT_TRUE(s().append_blank("TAB_KUR"));
  ASSERT_TRUE(s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                                      {"data", Value(*Date::from_ymd(2024, 3, 4))},
                                      {"kurs_sr", Value(4.31, 8)},
                                      {"tabela", Value("045/A/NBP/2024")}}));
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_fv")->click();
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_ktr"), "9"));
  testkit::press(Qt::Key_Tab);
  EXPECT_TRUE(c<QCheckBox>("ch_eksp")->isChecked());
  EXPECT_TRUE(c<QCheckBox>("ch_wal")->isChecked());
  EXPECT_TRUE(c("kw_wal")->isVisibleTo(w_.get()));
  EXPECT_EQ(c<QLineEdit>("pole_wal")->text(), "EUR");
  EXPECT_EQ(c<QLineEdit>("pole_kursu")->text(), "4.31");
  c<QPushButton>("bt_pr")->click();
  for (const char* box : {"ch_unia", "ch_eksp", "ch_dew", "ch_oo", "ch_wal"})
    EXPECT_FALSE(c<QCheckBox>(box)->isChecked()) << box;
  EXPECT_FALSE(c("ch_eksp")->isVisibleTo(w_.get()));
  EXPECT_FALSE(c("pole_kursu")->isVisibleTo(w_.get()));
  EXPECT_EQ(ftxt(cx_, "pole_wal"), "PLN");
  EXPECT_EQ(fnum(cx_, "pole_kursu"), 1);
}

// The price history opened by "?" beside the price: the focus waits in the
// price box, a double click on the customer's last sale writes its price
// there, and leaving the box with Tab prices the line as a typed price does.
TEST_F(SalesWindow, PriceHistoryWritesIntoThePriceBox) {
  stock::register_hist_cen(cx_.registry());
  cx_.windows->put("spr_obj", w_.get());
  ASSERT_TRUE(s().append_blank("OBR"));
  ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(101)},
                                  {"rodzaj", Value("FV")},
                                  {"data", Value(*Date::from_ymd(2024, 2, 20))},
                                  {"ilosc", Value(-2, 3)},
                                  {"cenar", Value(22.5, 4)},
                                  {"kontrahent", Value(7)}}));
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  c<QPushButton>("bt_fv")->click();
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_ktr"), "7"));
  testkit::press(Qt::Key_Tab);
  ASSERT_TRUE(testkit::type_into(c<QLineEdit>("pole_indeks"), "101"));
  testkit::press(Qt::Key_Tab);
  c<QPushButton>("bt_cen")->click();
  QPointer<ui::Window> history = cx_.windows->find_as<ui::Window>("hist_cen");
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(trade::var_num(cx_, "glob_ktr"), 7);
  EXPECT_TRUE(c("pole_cenar")->hasFocus());
  auto* rows = history->findChild<ui::GridView*>("Grid1");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->model()->rowCount(), 1);
  emit rows->row_activated(0);
  QApplication::processEvents();
  EXPECT_TRUE(history.isNull() || !history->isVisible());
  EXPECT_EQ(c<QLineEdit>("pole_cenar")->text().toDouble(), 22.5);
  ASSERT_TRUE(testkit::focus(c("pole_cenar")));
  testkit::press(Qt::Key_Tab);
  EXPECT_EQ(fnum(cx_, "pole_cenar"), 22.5);
  EXPECT_EQ(c<QLineEdit>("pole_cenab")->text(), "27.68");  // 22.50 + 23 %
}

TEST_F(SalesWindow, CustomerLinksFollowTheStationCustomerAndContracts) {
  struct Case {
    const char* name;
    bool before, held, with_customer;
  } cases[] = {{"bt_epc", false, true, true},   {"bt_roz", false, false, true},
               {"bt_more", false, false, true}, {"bt_kn", false, true, true},
               {"bt_dok", false, false, true},  {"bt_knot", false, false, false}};
  auto states = [&](bool Case::*which) {
    for (const Case& k : cases) EXPECT_EQ(c(k.name)->isEnabled(), k.*which) << k.name;
  };
  states(&Case::before);
  EXPECT_FALSE(c("bt_knot")->isVisibleTo(w_.get()));  // contracts not in use
  w_->station_button(0)->click();
  c<QPushButton>("bt_new_dok")->click();
  states(&Case::held);
  type("pole_ktr", "7");
  states(&Case::with_customer);
  cx_.vars->set("std_knot", Value("T"));
  type("pole_indeks", "101");
  EXPECT_TRUE(c("bt_knot")->isVisibleTo(w_.get()));
  EXPECT_TRUE(c("bt_knot")->isEnabled());
  c<QPushButton>("bt_epc")->click();
  EXPECT_EQ(last_text(),
            "Zdefiniuj położenie programu EWANAPI.EXE... (VUD - 'zlecenia bieżace', 'opcje')...");
}

TEST_F(SalesWindow, EndButtonsRightClickUnlocksTheSourceDocumentForPex) {
  auto right_click = [&](const char* name) {
    emit c(name)->customContextMenuRequested(QPoint(1, 1));
  };
  w_->station_button(0)->click();
  EXPECT_TRUE(c<QLineEdit>("pole_dok")->isReadOnly());
  cx_.vars->declare_array("blok_nip", 2);
  cx_.vars->array("blok_nip")->set(1, 0, Value("5250001122"));
  cx_.vars->array("blok_nip")->set(2, 0, Value("1112223344"));
  cx_.vars->set("bl_nip", Value(2));
  right_click("bt_end");
  EXPECT_EQ(last_text(), "         2\r5250001122\r1112223344");
  EXPECT_TRUE(c<QLineEdit>("pole_dok")->isReadOnly());  // no token PEX
  cx_.vars->set("has_status", Value("S PEX"));
  right_click("bt_end");
  EXPECT_FALSE(c<QLineEdit>("pole_dok")->isReadOnly());
  EXPECT_FALSE(c<QLineEdit>("pole_datas")->isReadOnly());
  type("pole_dok", "V2.31");
  type("pole_datas", "2026.05.04");
  EXPECT_EQ(trade::var_text(cx_, "ver_nr"), "v2.31");
  EXPECT_EQ(w_->windowTitle(),
            "v2.31   " + QString::fromStdString(trade::var_text(cx_, "ver_dat")));
  EXPECT_TRUE(c<QLineEdit>("pole_dok")->isReadOnly());
  // Unlocked again, the date left with Tab unchanged takes the version too.
  w_->show();
  ASSERT_TRUE(testkit::focus(c("pole_datas")));
  testkit::press(Qt::Key_Tab);
  right_click("bt_end");
  ASSERT_FALSE(c<QLineEdit>("pole_datas")->isReadOnly());
  w_->setWindowTitle("");
  ASSERT_TRUE(testkit::focus(c("pole_datas")));
  testkit::press(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(c<QLineEdit>("pole_datas")->isReadOnly());
  EXPECT_TRUE(w_->windowTitle().startsWith("v2.31   "));
}

TEST_F(SalesWindow, CustomerButtonsRightClickTakesAReadyCustomer) {
  customer(9);
  int asked = 0;
  cx_.registry().add("ask_zgot", [&](Context& cx, std::vector<Value>&) {
    ++asked;
    EXPECT_EQ(trade::var_num(cx, "glob_odb"), 7);  // preset with the window's customer
    cx.vars->set("glob_odb", Value(9));
    return Value(true);
  });
  w_->station_button(0)->click();
  emit c("bts_o")->customContextMenuRequested(QPoint(1, 1));
  EXPECT_EQ(asked, 0);  // no document in preparation
  c<QPushButton>("bt_new_dok")->click();
  type("pole_ktr", "7");
  emit c("bts_o")->customContextMenuRequested(QPoint(1, 1));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(c<QLineEdit>("pole_ktr")->text(), "9");
  EXPECT_EQ(c<QLineEdit>("pole_odb1")->text(), "Firma 9");
}

TEST_F(SalesWindow, GoodsButtonsRightClickPicksFromTheCurrentGoodsList) {
  std::vector<std::string> args;
  cx_.registry().add("pok_tab_s", [&](Context& cx, std::vector<Value>& a) {
    args.push_back(a.empty() ? "" : a[0].text());
    EXPECT_EQ(trade::var_num(cx, "glob_indeks"), 0);  // preset with the empty index
    cx.vars->set("glob_indeks", Value(101));
    return Value(true);
  });
  w_->station_button(0)->click();
  emit c("bt_ind")->customContextMenuRequested(QPoint(1, 1));
  EXPECT_TRUE(args.empty());  // nothing in preparation: the index field is closed
  c<QPushButton>("bt_new_dok")->click();
  type("pole_ktr", "7");
  emit c("bt_ind")->customContextMenuRequested(QPoint(1, 1));
  ASSERT_EQ(args, std::vector<std::string>{"SPR_OBJ"});
  EXPECT_EQ(c<QLineEdit>("pole_indeks")->text().trimmed(), "101");
}

TEST_F(SalesWindow, GermanCaptionsForAGermanUser) {
  cx_.vars->set("glob_lang", Value("DE"));
  w_.reset();
  w_ = std::make_unique<MRobSpr>(cx_);
  ASSERT_TRUE(w_->opened());
  for (auto [name, caption] : {std::pair{"bt_end", "Ende"},
                               {"bt_rej_dok", "Erfassen"},
                               {"bt_fv", "Rechnung"},
                               {"bt_new_dok", "Erstellen"}})
    EXPECT_EQ(c<QPushButton>(name)->text(), caption);
  EXPECT_EQ(c<QLabel>("lab_ktr")->text(), "Kunde");
  EXPECT_EQ(c<QLabel>("lab5")->text(), "Zahl.art.termin");
  ZaliczkiWindow z(cx_, {Value("FV"), Value(7), Value(100, 2), Value("PLN")});
  EXPECT_EQ(z.findChild<QPushButton*>("bt_rez")->text(), "Verzicht");
  EXPECT_FALSE(z.findChild<QLabel*>("lab_vat")->isVisibleTo(&z));
}

TEST(InvoicePrint, TitlesAndCopySlots) {
  EXPECT_EQ(invoice_title(*Date::from_ymd(2012, 12, 31)), "FAKTURA VAT");
  EXPECT_EQ(invoice_title(*Date::from_ymd(2013, 1, 1)), "FAKTURA");
  std::vector<int> per_copy;
  for (int copy = 1; copy <= 4; ++copy) per_copy.push_back(copy_slot(copy));
  EXPECT_EQ(per_copy, (std::vector<int>{1, 2, 3, 3}));
}

}  // namespace
}  // namespace qel::sales
