/*
 * Operates the order windows through their buttons, fields and signals, and checks both what the
 * widgets show and what reaches the tables. A typical test starts a new order, fills in partner
 * and type, saves it, and then works on the stored order through its lines, lock or list. Windows
 * of other subsystems are replaced by functions in the context's registry, which record their call
 * or set the variable a picker would set. Tests of the keyboard show and activate the window
 * first, because Qt gives focus only in an active window. Dialog answers are queued before the
 * action that asks for them.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "orders/orders_fixture.h"
#include "orders/orders_windows.h"
#include "orders/zam_aut_window.h"
#include "platform/ui/grid_view.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class OrderWindowsTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    customer(10);
    // The second name line shows up behind "Dostawca" in the labels checked further down.
    supplier(20, {{"nazwa_2", Value("Sp. z o.o.")}});
  }
  void TearDown() override {
    // Windows are built on the fixture's context, so they have to go before the base class takes
    // it down.
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  template <class W>
  QPushButton* button(W& w, const char* name) {
    // The word template is required because w's type depends on W; without it the < would be
    // parsed as a comparison.
    auto* b = w.template findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  template <class W>
  QCheckBox* box(W& w, const char* name) {
    return w.template findChild<QCheckBox*>(name);
  }
  // Stand-ins for other subsystems' windows: each call is kept as its name
  // and its arguments' texts.
  void stand_in(const char* name) {
    // The function keeps the pointer, not a copy of the text, so a name has to outlive the
    // registration, as string literals do.
    cx_.registry().add(name, [this, name](Context&, std::vector<Value>& a) {
      std::string call = name;
      // Text arguments go in unchanged and numbers as whole numbers, so zal_odb called for
      // customer 10 is kept as "zal_odb|10".
      for (const Value& v : a) call += "|" + (v.is_text() ? v.text() : trade::int_text(v.number()));
      calls_.push_back(call);
      return Value(true);
    });
  }
  std::vector<std::string> calls_;
  // A card of 2 below its minimum 5 (maximum 9), of order type AX1.
  void below_minimum(double ind) {
    stock(ind, 2, 2,
          {{"stan_min", Value(5.0, 3)},
           {"stan_max", Value(9.0, 3)},
           {"typ_zam", Value("AX1")},
           {"cenaz", Value(3.0, 4)}});
  }
  // Fills a field from code, even a read-only one. setText does not emit textEdited, so a test
  // that needs the window to react to an edit emits that signal itself or uses the keyboard
  // helpers.
  template <class W>
  void type(W& w, const char* name, const char* v) {
    auto* e = w.template findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setReadOnly(false);
    e->setText(QString::fromUtf8(v));
  }
};

TEST_F(OrderWindowsTest, TheCustomerOrdersWindowSavesAnOrderAndItsLine) {
  // 10 in stock, of which 4 are free to reserve.
  stock(100, 10, 4);
  ZamOWindow w(cx_);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("ZAMÓWIENIA OD ODBIORCÓW"));
  EXPECT_EQ(button(w, "bt_new")->text(), QString::fromUtf8("Nowe zamówienie - MAGAZYN NR. 01"));
  button(w, "bt_new")->click();
  EXPECT_TRUE(button(w, "bt_zapisz")->isEnabled());
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  EXPECT_TRUE(shown("Określ typ zamówienia...")) << "priority blank";
  button(w, "bt_s")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  EXPECT_TRUE(button(w, "bt_new")->isEnabled());
  w.model().set_index(100, 0);
  type(w, "pole_ilosc", "7");
  // Stands for the user's edit and makes the window work out the reservation.
  w.findChild<QLineEdit*>("pole_ilosc")->textEdited("7");
  // 7 are ordered but 4 are free, so 4 are reserved; adding the line then brings the free stock
  // down to 0.
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_rezerw")->text(), "4");
  button(w, "bt_dodaj")->click();
  EXPECT_EQ(mg(100, "stan_dp"), 0);
  EXPECT_EQ(w.lines()->grid_model().rowCount(), 1);
  button(w, "bt_sort")->click();
  EXPECT_EQ(s().order_number(*s().area("RZMP_O")), 2) << "the producer-code order";
}

// The keyboard's path through a line: the picker leaves the focus on the
// price, an added line on the picker for the next goods; in both books. The
// customer's lines show their quantities to one decimal.
TEST_F(OrderWindowsTest, ThePickerAndAnAddedLineLeaveTheFocusForTheNextKey) {
  stock(100, 10, 4);
  // Takes the place of the goods picker, which hands back its choice in glob_indeks.
  cx_.registry().add("get_tow", [this](Context&, std::vector<Value>&) {
    trade::set_var(cx_, "glob_indeks", Value(100));
    return Value(true);
  });
  auto line = [&](QDialog& w) {
    w.show();
    // Without an active window focusWidget() has nothing to report, and the events have to be
    // processed before the focus settles.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    button(w, "bt_tow")->click();
    QApplication::processEvents();
    auto* price = w.findChild<QLineEdit*>("pole_cena");
    EXPECT_EQ(QApplication::focusWidget(), price);
    // typed over the proposed price, with a comma
    qel::testkit::type("7,5");
    // The field holds just what was typed, so the proposed price was selected and overwritten, not
    // added to.
    EXPECT_EQ(price->text(), "7.5");
    type(w, "pole_ilosc", "1.25");
    w.findChild<QLineEdit*>("pole_ilosc")->textEdited("1.25");
    button(w, "bt_dodaj")->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), button(w, "bt_tow"));
  };
  ZamOWindow o(cx_);
  button(o, "bt_new")->click();
  button(o, "bt_s")->click();
  type(o, "pole_ktr", "10");
  button(o, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  line(o);
  auto& m = o.lines()->grid_model();
  ASSERT_EQ(m.rowCount(), 1);
  // quantity and reservation to one decimal
  EXPECT_EQ(m.data(m.index(0, 4), Qt::DisplayRole).toString(), "1.3");
  // The 4 free pieces cover the 1.25 ordered, so quantity and reservation are equal and both are
  // shown rounded to 1.3.
  EXPECT_EQ(m.data(m.index(0, 5), Qt::DisplayRole).toString(), "1.3");
  o.close();
  ZamDWindow d(cx_);
  button(d, "bt_new")->click();
  type(d, "pole_ktr", "20");
  // The supplier book takes its type from this field, while the customer book above used the
  // button bt_s.
  type(d, "pole_prior", "e");
  button(d, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_D"), 1u);
  line(d);
}

// A new order refused by "zapisz" sends the clerk to what it misses: the
// partner first, then the order type; in both books. The supplier's
// automatic proposal without a supplier sends him to the supplier.
TEST_F(OrderWindowsTest, ARefusedOrderLeavesTheFocusOnWhatItMisses) {
  auto refused = [&](QDialog& w, const char* ktr, const char* prior, const char* focused) {
    type(w, "pole_ktr", ktr);
    type(w, "pole_prior", prior);
    button(w, "bt_zapisz")->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>(focused))
        << w.objectName().toStdString() << " partner " << ktr << " type '" << prior << "'";
  };
  ZamOWindow o(cx_);
  o.show();
  QApplication::setActiveWindow(&o);
  button(o, "bt_new")->click();
  refused(o, "0", "S", "pole_ktr");
  refused(o, "10", " ", "pole_prior");
  // With both missing, the partner wins over the type.
  refused(o, "0", " ", "pole_ktr");
  EXPECT_EQ(s().reccount("ZMA_O"), 0u);
  o.close();
  ZamDWindow d(cx_);
  d.show();
  QApplication::setActiveWindow(&d);
  button(d, "bt_new")->click();
  refused(d, "0", "E", "pole_ktr");
  // The field is not blank here: a letter that is no order type is refused just as a missing one
  // is.
  refused(d, "20", "x", "pole_prior");
  EXPECT_EQ(s().reccount("ZMA_D"), 0u);
  // The focus is first moved to another field, so that finding it on the supplier at the end
  // proves that the button moved it.
  d.findChild<QLineEdit*>("pole_zam_ktr")->setFocus();
  type(d, "pole_ktr", "0");
  // Tells the window that the supplier is now 0; setting the text alone would not.
  d.findChild<QLineEdit*>("pole_ktr")->textEdited("0");
  button(d, "bt_aut")->click();
  QApplication::processEvents();
  EXPECT_TRUE(shown("Musisz wskazać dostawcę..."));
  EXPECT_EQ(QApplication::focusWidget(), d.findChild<QLineEdit*>("pole_ktr"));
}

// A stored customer order: a catalogue import refused for its VIN leaves the
// focus on the VIN, a lock refused for the phone on the phone, and a deleted
// order leaves it on the list.
TEST_F(OrderWindowsTest, AStoredOrdersRefusalsAndItsDeletionMoveTheFocus) {
  {
    s().select(0);
    store::FieldDef d;
    store::parse_field_line("KOD_PROD,C,20", d);
    ASSERT_TRUE(s().create_cursor("CEN_ZEW", {d}));
  }
  ZamOWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  button(w, "bt_new")->click();
  button(w, "bt_s")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  // Starts from a field none of the refusals is about. If that field comes back, the button left
  // the focus alone, which is what the successful lock below is expected to do.
  auto focus_after = [&](const char* b) {
    w.findChild<QLineEdit*>("pole_zam_ktr")->setFocus();
    button(w, b)->click();
    QApplication::processEvents();
    return QApplication::focusWidget();
  };
  // One character short of the 17 a VIN has.
  type(w, "pole_vin", "WVWZZZ1JZXW00000");  // 16
  EXPECT_EQ(focus_after("bt_epc"), w.findChild<QLineEdit*>("pole_vin"));
  EXPECT_TRUE(shown("Numer VIN ma niewłaściwą długość... popraw..."));
  type(w, "pole_vin", "");
  // An empty VIN does not stand in the way of the lock; the missing phone number does.
  EXPECT_EQ(focus_after("bt_blok"), w.findChild<QLineEdit*>("pole_tel"));
  ASSERT_TRUE(w.model().current_is_open());
  // The phone is put into the model directly, after which the same button goes through.
  w.model().head.tel_osoba = "600100200";
  EXPECT_EQ(focus_after("bt_blok"), w.findChild<QLineEdit*>("pole_zam_ktr")) << "locked";
  ASSERT_FALSE(w.model().current_is_open());
  // The deletion asks first.
  dialogs_->answer(Answer::Yes);
  EXPECT_EQ(focus_after("bt_usun"), w.findChild<ui::GridView*>("grid_zam"));
  // A deleted record is only marked, so it can still be reached by its number.
  s().go(1, "ZMA_O");
  EXPECT_TRUE(s().deleted("ZMA_O"));
}

// A new order typed at the keyboard: the customer code typed is looked up
// when the field is left, the window keeps its size, and an order date that
// is no date is refused, by the box and by "zapisz".
TEST_F(OrderWindowsTest, ANewOrderTypedAtTheKeyboard) {
  namespace kb = qel::testkit;
  // The name lines are long on purpose: a label that grew with its text would change the least
  // size compared below.
  customer(11, "526-000-11-22",
           {{"nazwa_1", Value("Przedsiębiorstwo Handlowo-Usługowe Motoryzacja")},
            {"nazwa_2", Value("Kowalski i Wspólnicy Spółka Jawna")},
            {"nazwa_3", Value("00-950 Warszawa-Śródmieście")},
            {"nazwa_4", Value("ul. Marszałkowska 140 lok. 12")}});
  ZamOWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  // The form's least size, which the window follows where the screen has room.
  auto form = [&w] { return w.findChild<QLayout*>("lay_main")->minimumSize(); };
  // Taken before any customer is shown, as the measure for the later comparisons.
  const QSize drawn = form();
  button(w, "bt_new")->click();
  // The picker's customer first: its long description changes no size.
  cx_.registry().add("get_ktr", [this](Context&, std::vector<Value>&) {
    // The customer picker returns its choice in glob_odb, as the goods picker does in glob_indeks.
    trade::set_var(cx_, "glob_odb", Value(11));
    return Value(true);
  });
  button(w, "bt_ktr")->click();
  QApplication::processEvents();
  ASSERT_TRUE(w.findChild<QLabel*>("lbl_ktr")->text().startsWith("Przedsiębiorstwo"));
  EXPECT_EQ(form(), drawn);
  // Clears the picked customer, so that the label can change to "Klient" only through the code
  // typed next.
  type(w, "pole_ktr", "0");
  auto* ktr = w.findChild<QLineEdit*>("pole_ktr");
  ASSERT_TRUE(kb::type_into(ktr, "10"));
  // Leaving the field starts the look-up here. In the supplier window the name already appears
  // while the code is typed.
  kb::press(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(w.findChild<QLabel*>("lbl_ktr")->text().startsWith("Klient")) << "looked up";
  EXPECT_TRUE(button(w, "bt_zal")->isEnabled());
  EXPECT_TRUE(button(w, "bt_dok")->isEnabled());
  EXPECT_EQ(form(), drawn) << "the description changes no size";

  auto* data = w.findChild<QLineEdit*>("pole_data");
  ASSERT_TRUE(kb::type_into(data, "1"));
  // A single digit is allowed as the start of a date but not accepted as a finished one, so saving
  // has to check it again.
  EXPECT_FALSE(data->hasAcceptableInput());
  kb::type("x");
  EXPECT_EQ(data->text(), "1") << "no letter in a date";
  button(w, "bt_s")->click();
  button(w, "bt_zapisz")->click();
  EXPECT_TRUE(shown("Popraw datę zamówienia..."));
  EXPECT_EQ(s().reccount("ZMA_O"), 0u) << "no order under a date that is none";
  // Eight digits without separators are read as year, month and day: 20 December 2026.
  ASSERT_TRUE(kb::type_into(data, "20261220"));
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  s().go(1, "ZMA_O");
  EXPECT_EQ(trade::val(s(), "ZMA_O", "data").date(), day(2026, 12, 20));
  button(w, "bt_new")->click();
  QApplication::processEvents();
  // A new order starts without the customer of the one just saved.
  EXPECT_TRUE(w.findChild<QLabel*>("lbl_ktr")->text().isEmpty());
  EXPECT_EQ(form(), drawn);
  auto* qty = w.findChild<QLineEdit*>("pole_ilosc");
  ASSERT_TRUE(kb::type_into(qty, "1,5"));
  EXPECT_EQ(qty->text(), "1.5") << "a comma typed becomes a point";
}

TEST_F(OrderWindowsTest, TheSupplierOrdersWindow) {
  ZamDWindow w(cx_);
  // Printing needs a stored header; the button comes alive after the save.
  EXPECT_FALSE(button(w, "bt_druk")->isEnabled()) << "an empty header table";
  button(w, "bt_new")->click();
  type(w, "pole_ktr", "20");
  type(w, "pole_prior", "e");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_D"), 1u);
  EXPECT_EQ(text_field("ZMA_D", 1, "priorytet"), "E");
  EXPECT_TRUE(button(w, "bt_druk")->isEnabled());
  button(w, "bt_b")->click();
  // The button writes the type into the stored header at once, with no second save.
  EXPECT_EQ(text_field("ZMA_D", 1, "typ_zam"), "B");
}

// At the keyboard: the supplier typed into a new order is looked up as it
// is typed and the order type shows in capitals; a stored order's supplier
// changes by a right click, for a user of A or D, in the order and its lines.
TEST_F(OrderWindowsTest, TheSupplierTypedAndChanged) {
  namespace kb = qel::testkit;
  supplier(21, {{"nazwa_1", Value("Inny")}});
  stock(100, 10, 4);
  ZamDWindow w(cx_);
  button(w, "bt_new")->click();
  auto* ktr = w.findChild<QLineEdit*>("pole_ktr");
  auto* who = w.findChild<QLabel*>("lbl_ktr");
  // No Tab or Enter follows: the name has to appear from typing alone.
  ASSERT_TRUE(kb::type_into(ktr, "20"));
  EXPECT_TRUE(who->text().startsWith("Dostawca")) << "looked up as typed";
  EXPECT_EQ(ktr->text(), "20") << "the box keeps what was typed";
  EXPECT_TRUE(button(w, "bt_dok")->isEnabled());
  auto* prior = w.findChild<QLineEdit*>("pole_prior");
  ASSERT_TRUE(kb::type_into(prior, "e"));
  EXPECT_EQ(prior->text(), "E");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_D"), 1u);
  EXPECT_EQ(field("ZMA_D", 1, "kontrahent"), 20);
  // The order gets a line so that the change of supplier can be followed into ZMP_D.
  w.model().set_index(100, 0);
  w.model().set_quantity(2);
  ASSERT_TRUE(w.model().add_line());
  // Saving closes the supplier field, and from here on it takes a right click to open it.
  ASSERT_TRUE(ktr->isReadOnly());

  trade::set_var(cx_, "has_status", Value("SZ"));
  // Emitting the signal stands for the right click. No answer is queued, since a user without A or
  // D is expected to get no further.
  emit ktr->customContextMenuRequested({});
  EXPECT_TRUE(ktr->isReadOnly()) << "S and Z may not change it";
  trade::set_var(cx_, "has_status", Value("ADSZ"));
  dialogs_->answer(Answer::Yes);
  emit ktr->customContextMenuRequested({});
  ASSERT_FALSE(ktr->isReadOnly());
  ASSERT_TRUE(kb::type_into(ktr, "21"));
  EXPECT_EQ(who->text().left(4), "Inny");
  // Enter stores the new supplier and closes the field again.
  kb::press(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(ktr->isReadOnly());
  EXPECT_EQ(field("ZMA_D", 1, "kontrahent"), 21);
  ASSERT_EQ(s().reccount("ZMP_D"), 1u);
  EXPECT_EQ(field("ZMP_D", 1, "kontrahent"), 21) << "the lines follow the order";
  // Once stored, the code is shown filled to six digits, whereas during typing the box kept the
  // plain text.
  EXPECT_EQ(ktr->text(), "000021");
}

// The customer orders take the same right click: the customer of a stored
// order and of its lines changes, looked up as it is typed.
TEST_F(OrderWindowsTest, TheCustomerOfAStoredOrderChanges) {
  namespace kb = qel::testkit;
  customer(11, "", {{"nazwa_1", Value("Drugi")}});
  stock(100, 10, 4);
  ZamOWindow w(cx_);
  button(w, "bt_new")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_s")->click();
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  w.model().set_index(100, 0);
  w.model().set_quantity(2);
  ASSERT_TRUE(w.model().add_line());
  auto* ktr = w.findChild<QLineEdit*>("pole_ktr");
  ASSERT_TRUE(ktr->isReadOnly());
  dialogs_->answer(Answer::Yes);
  // The right click opens the field only after the question is answered with yes.
  emit ktr->customContextMenuRequested({});
  ASSERT_FALSE(ktr->isReadOnly());
  ASSERT_TRUE(kb::type_into(ktr, "11"));
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text().left(5), "Drugi");
  kb::press(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(ktr->isReadOnly());
  EXPECT_EQ(field("ZMA_O", 1, "kontrahent"), 11);
  ASSERT_EQ(s().reccount("ZMP_O"), 1u);
  EXPECT_EQ(field("ZMP_O", 1, "kontrahent"), 11);
  // Opened again and left with Tab unchanged, the field is closed again.
  emit ktr->customContextMenuRequested({});
  ASSERT_FALSE(ktr->isReadOnly());
  // The field needs the focus first, or Tab would leave some other field.
  ASSERT_TRUE(kb::focus(ktr));
  kb::press(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(ktr->isReadOnly());
  EXPECT_EQ(field("ZMA_O", 1, "kontrahent"), 11);
}

// "Cena:" is raised to the lowest allowed price whenever it is left, also
// when it is left again unchanged after the allowed discount changed.
TEST_F(OrderWindowsTest, ThePriceIsRaisedWheneverItIsLeft) {
  namespace kb = qel::testkit;
  // The goods sell at 100, which is the lowest price left once no discount is allowed.
  stock(100, 10, 4);
  cx_.registry().add("get_tow", [this](Context&, std::vector<Value>&) {
    trade::set_var(cx_, "glob_indeks", Value(100));
    return Value(true);
  });
  ZamOWindow w(cx_);
  button(w, "bt_new")->click();
  button(w, "bt_s")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  ASSERT_TRUE(kb::focus(button(w, "bt_tow")));
  button(w, "bt_tow")->click();
  QApplication::processEvents();
  auto* price = w.findChild<QLineEdit*>("pole_cena");
  ASSERT_EQ(QApplication::focusWidget(), price);
  // Three ways out of the field, each run through the same steps, since a check tied to just one
  // of them would miss the others.
  const struct {
    const char* what;
    std::function<void()> leave;
  } leavings[] = {
      {"Tab", [] { kb::press(Qt::Key_Tab); }},
      {"Enter", [] { kb::press(Qt::Key_Return); }},
      {"a click elsewhere",
       [&] { QTest::mouseClick(w.findChild<QLineEdit*>("pole_ilosc"), Qt::LeftButton); }},
  };
  for (const auto& l : leavings) {
    SCOPED_TRACE(l.what);
    // 90 is allowed with the user's limit of 15 %, no longer once it is none.
    trade::set_var(cx_, "has_rabat_t", Value(15));
    price->setText("90");
    ASSERT_TRUE(kb::focus(price));
    kb::press(Qt::Key_Tab);
    // Leaving the field also formats the price to two decimals.
    ASSERT_EQ(price->text(), "90.00");
    trade::set_var(cx_, "has_rabat_t", Value(0));
    // The field is entered and left without an edit, so a check that waits for a changed text
    // would keep 90.
    ASSERT_TRUE(kb::focus(price));
    l.leave();
    QApplication::processEvents();
    EXPECT_EQ(price->text(), "100.00");
  }
}

TEST_F(OrderWindowsTest, TheAutomaticOrderWindow) {
  below_minimum(100);
  // The proposal is accepted into a stored order, so the order has to exist before the window is
  // opened on its record.
  SupplierOrders d(cx_);
  ASSERT_TRUE(save_order(d));
  ZamAutWindow w(cx_, 20, d.pole_rekord());
  // The opening presets of mode 3.
  EXPECT_EQ(w.mode(), 3);
  // These defaults decide which goods are proposed, so a change here changes what an untouched
  // window computes.
  for (const char* on : {"ch_min", "ch_max", "ch_drg", "ch_zer", "ch_zam", "ch_stan", "ch_a",
                         "ch_b", "ch_x", "ch_y", "ch_1", "ch_2", "ch_3", "ch_dst"})
    EXPECT_TRUE(box(w, on)->isChecked()) << on;
  for (const char* off : {"ch_zero", "ch_c", "ch_d", "ch_z", "ch_all"})
    EXPECT_FALSE(box(w, off)->isChecked()) << off;
  EXPECT_FALSE(button(w, "bt_akc")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), QString::fromUtf8("Dostawca Sp. z o.o."));
  // Mode 4 locks the seven boxes; "zmień tryb pracy" three times comes back to sub-mode 0.
  button(w, "bt_typ4")->click();
  EXPECT_FALSE(box(w, "ch_min")->isEnabled());
  EXPECT_FALSE(box(w, "ch_min")->isChecked());
  // Mode 4 works without a single supplier, and the label says so.
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), QString::fromUtf8("wszyscy dostawcy"));
  for (int i = 0; i < 3; ++i) button(w, "bt_tryb")->click();
  EXPECT_EQ(w.mode(), 1);
  EXPECT_EQ(w.sub_mode(), 0);
  // Back to the mode for one supplier before computing.
  button(w, "bt_typ3")->click();
  // The option is reached as a plain QWidget and switched through its property, so the test does
  // not depend on its exact class.
  w.findChild<QWidget*>("opc_dst")->findChild<QWidget*>("opc_dst_2")->setProperty("checked", true);
  type(w, "pole_ktr", "999");
  // Called directly, because type() does not tell the window about the edit. An unknown code gives
  // question marks instead of a name.
  w.supplier_name();
  EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr")->text(), "???");
  type(w, "pole_ktr", "20");
  // Compute, then accept into the order.
  button(w, "bt_licz")->click();
  EXPECT_TRUE(button(w, "bt_akc")->isEnabled());
  // The stock of 2 is filled up to the maximum 9, not just to the minimum 5: 7 pieces at 3.00 make
  // 21.00.
  EXPECT_EQ(w.findChild<QLabel*>("lbl_wartosc")->text(), QString::fromUtf8("21.00 zł"));
  button(w, "bt_akc")->click();
  ASSERT_EQ(s().reccount("ZMP_D"), 1u);
  EXPECT_EQ(field("ZMP_D", 1, "ilosc"), 7);
  // Accepting the proposal also carries its value into the order's header.
  EXPECT_EQ(field("ZMA_D", d.pole_rekord(), "wartosc_nz"), 21);
}

TEST_F(OrderWindowsTest, TheCustomerOrdersHeaderControls) {
  for (const char* n :
       {"doks_kln", "zal_odb", "pok_roz", "anal_ind", "pok_stany", "anal_zam", "zam_o_opc"})
    stand_in(n);
  cx_.registry().add("mag_name", [this](Context& cx, std::vector<Value>& a) {
    // Beyond recording its call, this one sets the name that the button's tooltip shows
    // afterwards.
    calls_.push_back("mag_name|" + trade::int_text(a.at(0).number()));
    trade::set_var(cx, "nmg_01", Value("Centrala"));
    return Value(true);
  });
  trade::set_var(cx_, "std_pth_dok", Value("/dok"));
  stock(100, 10, 4);
  ZamOWindow w(cx_);
  // The window is never shown in this test, so isVisible() would be false for any control.
  // isVisibleTo() tells whether the control itself is hidden.
  EXPECT_FALSE(w.findChild<QWidget*>("bt_knot")->isVisibleTo(&w)) << "std_knot not T";
  EXPECT_FALSE(button(w, "bt_dok")->isEnabled()) << "customer 0";
  EXPECT_FALSE(button(w, "bt_zal")->isEnabled());
  button(w, "bt_new")->click();
  // Class and SMS box write straight into a stored header, and a new order has none yet.
  EXPECT_FALSE(w.findChild<QSpinBox*>("sp_prior_kl")->isEnabled()) << "new-order mode";
  EXPECT_FALSE(box(w, "ch_sms")->isEnabled());
  // Stands for the clerk's pick, since setting the text from code does not emit textActivated. It
  // comes before the customer is typed, so the save could still have replaced it.
  w.findChild<QComboBox*>("cb_dost")->textActivated("CIF");
  button(w, "bt_s")->click();
  type(w, "pole_ktr", "10");
  button(w, "bt_zapisz")->click();
  ASSERT_EQ(s().reccount("ZMA_O"), 1u);
  EXPECT_EQ(text::alltrim(text_field("ZMA_O", 1, "dost_spos")), "CIF")
      << "the picked terms win over the card's";
  EXPECT_EQ(w.findChild<QComboBox*>("cb_dost")->currentText(), "CIF");
  // Class and SMS box go to the stored header at once.
  w.findChild<QSpinBox*>("sp_prior_kl")->setValue(2);
  EXPECT_EQ(field("ZMA_O", 1, "prior_kl"), 2);
  box(w, "ch_sms")->click();
  EXPECT_EQ(text_field("ZMA_O", 1, "sms_blok"), "T");
  s().go(1, "ZMA_O");
  // The header is changed behind the window's back, which is why refresh() is needed before the
  // tooltip is read.
  s().replace("ZMA_O", {{"sms_ready", Value(*DateTime::from_parts(2026, 12, 27, 9, 5, 0))},
                        {"sms_sent", Value(*DateTime::from_parts(1958, 3, 14, 0, 0, 0))}});
  w.refresh();
  EXPECT_EQ(box(w, "ch_sms")->toolTip().toStdString(),
            "Status gotowości do wysłania SMS-a: 2026.12.27 09:05:00\r\n\r\nprawy klawisz - ustaw "
            "nowy status gotowości do wysłania SMS-a\r\n")
      << "not yet sent: the 1958 mark";
  // The clicks from here on follow the order of the expected list, which compares the sequence as
  // well as the arguments.
  button(w, "bt_dok")->click();
  button(w, "bt_zal")->click();
  button(w, "bt_roz")->click();
  button(w, "bt_hist")->click();  // index 0: nothing
  // With goods chosen the same history button makes its call, so anal_zam appears once in the
  // list, after pok_stany.
  w.model().set_index(100, 0);
  button(w, "bt_anal")->click();
  button(w, "bt_stany")->click();
  button(w, "bt_hist")->click();
  button(w, "bt_opcje")->click();
  button(w, "bt_mag1")->customContextMenuRequested({});
  EXPECT_EQ(button(w, "bt_mag1")->toolTip(), "Centrala");
  const std::string who = text::alltrim(w.model().head.opis_ktr);
  // The document window gets the path, O for the customer book, the customer's code and the
  // trimmed description.
  EXPECT_EQ(calls_, (std::vector<std::string>{"doks_kln|/dok|O|10|" + who, "zal_odb|10",
                                              "pok_roz|10", "anal_ind|100", "pok_stany|100",
                                              "anal_zam|100", "zam_o_opc", "mag_name|1"}));
}

TEST_F(OrderWindowsTest, RezygnacjasRightClickShowsTheDeletedHeadersInTheList) {
  ZamOWindow w(cx_);
  for (int i = 0; i < 2; ++i) {
    button(w, "bt_new")->click();
    button(w, "bt_s")->click();
    type(w, "pole_ktr", "10");
    button(w, "bt_zapisz")->click();
  }
  ASSERT_EQ(s().reccount("ZMA_O"), 2u);
  s().go(1, "ZMA_O");
  ASSERT_TRUE(s().delete_record("ZMA_O"));
  // Positions count from 0 and record numbers from 1; record 0 marks the end of the list and stops
  // the loop.
  auto rows = [&] {
    std::vector<int64_t> out;
    for (int64_t p = 0; int64_t rec = w.list()->source().record_at(p); ++p) out.push_back(rec);
    return out;
  };
  w.refresh();
  // The deleted header 1 is left out until the right click below brings it back.
  EXPECT_EQ(rows(), std::vector<int64_t>{2});
  button(w, "bt_rez")->customContextMenuRequested({});
  EXPECT_EQ(rows(), (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(s().deleted_hidden) << "hidden for the rest of the program";
}

TEST_F(OrderWindowsTest, TheFilteredListShowsWhatTheFilterLeftAndChoosesItsStoredHeader) {
  ZamOWindow w(cx_);
  for (const char* ktr : {"10", "10"}) {
    button(w, "bt_new")->click();
    button(w, "bt_s")->click();
    type(w, "pole_ktr", ktr);
    button(w, "bt_zapisz")->click();
  }
  ASSERT_EQ(s().reccount("ZMA_O"), 2u);
  s().go(2, "ZMA_O");
  // The second header gets its own num_ewid and reference, so it cannot be mistaken for the first,
  // which has the same customer.
  ASSERT_TRUE(s().replace("ZMA_O", {{"num_ewid", Value(5)}, {"zam_ktr", Value("drugie")}}));
  // The filter leaves the second header in ZMA_T.
  cx_.registry().add("zam_filt", [this](Context&, std::vector<Value>&) {
    // Copies the fields the filtered list and the search for the stored header work with. They
    // land in record 1 of ZMA_T though they come from record 2 of ZMA_O.
    s().go(2, "ZMA_O");
    trade::Fields f;
    for (const char* n : {"magazyn", "num_ewid", "data", "godzina", "zamowienie", "rok", "opis",
                          "kontrahent", "blok", "zam_ktr"})
      f.emplace_back(n, *s().field("ZMA_O", n));
    s().append_blank("ZMA_T");
    s().replace("ZMA_T", f);
    return Value(true);
  });
  button(w, "bt_filtr")->click();
  auto* filt = w.findChild<ui::GridView*>("grid_filt");
  ASSERT_NE(filt, nullptr);
  EXPECT_TRUE(filt->isVisibleTo(&w));
  EXPECT_FALSE(w.list()->isVisibleTo(&w));
  EXPECT_EQ(button(w, "bt_filtr")->text(), QString::fromUtf8("Pokaż wszystkie zamów."));
  // Locking is not offered while the filtered list is shown.
  EXPECT_FALSE(button(w, "bt_blok")->isEnabled());
  EXPECT_EQ(filt->source().record_at(0), 1);
  EXPECT_EQ(filt->source().record_at(1), 0);
  EXPECT_EQ(filt->grid_model().columnCount(), 13);
  // The argument is the record in ZMA_T. Had it been used as a record number in ZMA_O, the first
  // order would have been chosen.
  w.model().choose_filtered(1);
  EXPECT_EQ(w.model().current(), 2u) << "the stored header of the row's identity";
  EXPECT_EQ(w.model().head.zam_ktr, "drugie");
  // The same button switches back to the full list.
  button(w, "bt_filtr")->click();
  EXPECT_TRUE(w.list()->isVisibleTo(&w));
  EXPECT_FALSE(filt->isVisibleTo(&w));
}

TEST_F(OrderWindowsTest, TheAnalysisPanelShowsItsFiguresAndTheSubstitutes) {
  below_minimum(100);
  stock(101, 6, 5);
  ASSERT_TRUE(s().append_blank("ZAMIEN"));
  // Names goods 101 as a substitute for 100 by their producer codes; the panel has to find the
  // stock through the code.
  s().replace("ZAMIEN", {{"kod_prod", Value("KP100")},
                         {"kod_prod_z", Value("KP101")},
                         {"dostawca", Value(20, 0)},
                         {"cenaz", Value(1.0, 3)}});
  SupplierOrders d(cx_);
  ASSERT_TRUE(save_order(d));
  ZamAutWindow w(cx_, 20, d.pole_rekord());
  button(w, "bt_licz")->click();
  // analiza() describes the goods of the current row in ZM_TMP, so the row is checked before it is
  // called.
  ASSERT_EQ(trade::num(s(), "ZM_TMP", "indeks"), 100);
  w.analiza();
  auto figure = [&](const char* n) {
    // A missing label gives "(none)", so the comparison fails with a readable text instead of a
    // crash.
    auto* l = w.findChild<QLabel*>(n);
    return l ? l->text().toStdString() : std::string("(none)");
  };
  EXPECT_EQ(figure("lbl_smin"), "5.0");
  EXPECT_EQ(figure("lbl_smax"), "9.0");
  EXPECT_EQ(figure("lbl_stan"), "2.0");
  EXPECT_EQ(figure("lbl_stan_dp"), "2.0");
  EXPECT_EQ(figure("lbl_zam_odb"), "0.0");
  for (int i = 1; i <= 9; ++i)
    EXPECT_NE(figure(("lbl_m" + std::to_string(i)).c_str()).find(':'), std::string::npos) << i;
  auto* zmn = w.findChild<ui::GridView*>("grid_zmn");
  ASSERT_NE(zmn, nullptr);
  EXPECT_EQ(zmn->grid_model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            "Stan - Mag.1");
  const int64_t rec = zmn->source().record_at(0);
  // Record 0 would mean an empty list, and the fields read below need a real row.
  ASSERT_NE(rec, 0);
  EXPECT_EQ(zmn->source().record_at(1), 0);
  EXPECT_EQ(text::rtrim(zmn->source().field(rec, "KOD_PROD").text()), "KP101");
  // Goods 101 has 6 in stock and 5 free; the column shows the stock.
  EXPECT_EQ(zmn->source().field(rec, "STAN").number(), 6);
}

TEST_F(OrderWindowsTest, TheContractPickerIsShownBySetting) {
  stand_in("get_knot");
  // The setting is made before the window is built, as its effect is checked right after
  // construction.
  trade::set_var(cx_, "std_knot", Value("T"));
  ZamOWindow w(cx_);
  ASSERT_TRUE(w.findChild<QWidget*>("bt_knot")->isVisibleTo(&w));
  trade::set_var(cx_, "glob_knot", Value("  K-7  "));
  cx_.registry().add("get_knot", [](Context& cx, std::vector<Value>&) {
    trade::set_var(cx, "glob_knot", Value(" K-7 "));
    return Value(true);
  });
  button(w, "bt_knot")->click();
  // The picker's value has blanks around it, and the field gets it trimmed.
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_kontrakt")->text(), "K-7");
}

TEST_F(OrderWindowsTest, TheSupplierOrdersGoodsButtons) {
  for (const char* n : {"doks_kln", "pok_alarm", "anal_zam", "anal_ind", "pok_stany"}) stand_in(n);
  trade::set_var(cx_, "cent_dtyp", Value("XOT"));
  // The supplier window takes its document path from here, where the customer window used
  // std_pth_dok.
  trade::set_var(cx_, "cent_dpth", Value("/cent"));
  stock(100, 10, 4);
  ZamDWindow w(cx_);
  EXPECT_EQ(button(w, "bt_dok")->text(), "dok.dost.");
  EXPECT_FALSE(button(w, "bt_dok")->isEnabled());
  EXPECT_FALSE(w.findChild<QWidget*>("bt_zal")->isVisibleTo(&w));
  button(w, "bt_new")->click();
  type(w, "pole_ktr", "20");
  type(w, "pole_prior", "S");
  button(w, "bt_zapisz")->click();
  ASSERT_TRUE(button(w, "bt_dok")->isEnabled());
  button(w, "bt_dok")->click();
  button(w, "bt_alarm")->click();
  w.model().set_index(100, 0);
  // The goods are set just before, as these three pass the index 100 on. The alarm button above is
  // clicked without goods and passes nothing.
  for (const char* b : {"bt_hist", "bt_anal", "bt_stany"}) button(w, b)->click();
  const std::string who = text::alltrim(w.model().head.opis_ktr);
  EXPECT_EQ(who.substr(0, 19), "Dostawca Sp. z o.o.");
  // The letter D marks the supplier book, where the customer window passes O.
  EXPECT_EQ(calls_, (std::vector<std::string>{"doks_kln|/cent|D|20|" + who, "pok_alarm",
                                              "anal_zam|100", "anal_ind|100", "pok_stany|100"}));
}

}  // namespace
}  // namespace qel::orders::testing
