// The new product new_ind: the three index allocations (IND_FIR.MEM moved
// at once by the parameter option), the save's checks and questions in
// order, the record written, the stock-card and currency prices, the code
// list, and an index taken meanwhile by another station.
#include "catalogue/picker/new_ind_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "catalogue/picker/picker_fixture.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::catalogue {
namespace {

// Runs the allocation, the save and the dialog for a new product on a fresh data folder per test.
// Tests get at the code in three ways: by the registered function new_ind_znajdz, by save_product
// on a hand-filled NewProduct, and by NewIndWindow with its boxes and buttons worked by name. They
// share the catalogue alias CN, whose current record steers one of the allocations, and the
// counter file IND_FIR.MEM, which opening the window moves. The scripted dialogs supply the
// answers and keep the texts shown, so a test clears them before it checks that nothing was asked.
class NewInd : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    cx_.vars->set("glob_vat_a", Value(23));
    // The rates a save takes without refusing: 15 is not among them and is refused, while 8 and -1
    // are but differ from glob_vat_a, so they bring a question.
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    set_ind_fir(0);
  }
  // A store of its own holds this one variable, so nothing else from the context gets into the
  // file.
  void set_ind_fir(double v) {
    vars::VarStore one;
    one.declare("ind_fir", Value(v, 0));
    one.save(dir_.path() / "IND_FIR.MEM");
  }
  // Reads the file again instead of a variable in the context, so a check on it proves the move
  // reached the disk.
  double ind_fir() {
    vars::VarStore one;
    one.restore(dir_.path() / "IND_FIR.MEM");
    return one.get("ind_fir").number();
  }
  // Called by its registered name with the option as its one argument. For option 1 the result
  // also depends on where CN stands, so position CN first.
  double znajdz(int option) {
    std::vector<Value> a{Value(option)};
    return (*cx_.registry().find("new_ind_znajdz"))(cx_, a).number();
  }
  // Passes every check without a dialog as long as the index and the code are unused: the rate
  // equals glob_vat_a. The blanks around the name are there to be trimmed by the save.
  NewProduct valid(double ind, const char* code = "NOWY-1") {
    NewProduct f;
    f.indeks = ind;
    f.nazwa = "  Nowy towar  ";
    f.kod_prod = code;
    f.jedn_miary = "szt";
    f.vat = 23;
    return f;
  }
  // Also moves CN to the product it finds, which AllocationCases uses to set the starting point.
  bool has(double ind) { return trade::seek_index(s(), "CN", ind); }
  // The catalogue is shared: its records are deleted, not zapped.
  void clear_catalogue() {
    // The record numbers are gathered first and the deleting is done after, so the scan does not
    // walk a table that changes under it. The deletion acts on the current record, hence the go
    // before each one.
    std::vector<uint32_t> recs;
    s().scan(*s().area("CN"), [&] { return recs.push_back(s().recno("CN")), true; });
    for (uint32_t r : recs) s().go(r, "CN"), s().delete_record("CN");
  }
};

TEST_F(NewInd, TheParameterOptionMovesIndFirAtOnce) {
  goods(1);
  goods(2);
  goods(4);
  {
    // With 1, 2 and 4 taken and the counter at 0, the first free index is 3. Opening alone writes
    // it to the file, so rejecting the window does not give it back.
    NewIndWindow w(cx_);  // opened and cancelled
    EXPECT_EQ(w.box("pole_indeks")->value(), "3");
    w.reject();
  }
  EXPECT_EQ(ind_fir(), 3);
  // The search goes on from the stored 3; 4 is taken, so 5 is proposed.
  NewIndWindow w(cx_);
  EXPECT_EQ(w.box("pole_indeks")->value(), "5") << "the cancelled proposal is skipped";
  EXPECT_EQ(gvar("z_ord"), 1);
}

TEST_F(NewInd, AllocationCases) {
  struct Case {
    std::vector<double> goods;
    double current;  // 0: CN past its end
    int option;
    // Option 1 looks upward from the current product: from 5, with 6 and 7 taken, it gives 8.
    // Option 3 goes one past the highest index, 1234 giving 1235. An empty catalogue gives 1
    // either way, and nothing above 99999998 is proposed, even from 99999999.
    double proposed;
  } cases[] = {{{99999999}, 99999999, 1, 99999998},
               {{99999998}, 99999998, 1, 99999998},  // taken: the save refuses it
               {{}, 0, 3, 1},
               {{5, 1234}, 5, 3, 1235},
               {{5, 6, 7, 9}, 5, 1, 8},
               {{}, 0, 1, 1}};
  for (const Case& c : cases) {
    // Goods left from the row before would shift the highest index and the gaps of this one.
    clear_catalogue();
    for (double g : c.goods) goods(g);
    // CN is placed only after the goods are added, because adding moves it. The skip past the last
    // record leaves CN on no product at all.
    if (c.current != 0)
      ASSERT_TRUE(has(c.current));
    else
      s().go_bottom("CN"), s().skip(1, "CN");
    EXPECT_EQ(znajdz(c.option), c.proposed) << c.option << " " << c.current;
  }
}

TEST_F(NewInd, SaveChecksInOrder) {
  goods(1);
  // Each row spoils one thing in an otherwise valid product, so the text shown tells which check
  // fired. Refused goes with a message, Stopped with a question answered No.
  struct Case {
    double index;
    const char* name;
    const char* code;
    const char* unit;
    double rate;
    const char* told;  // the message or question shown last; nullptr: nothing
    SaveStep step;
  } cases[] = {
      {1, "A", "K", "szt", 23, "Ten indeks jest już zajęty, podaj jakiś inny...",
       SaveStep::Refused},
      {10, " ", "K", "szt", 23, "Podaj nazwę nowego towaru...", SaveStep::Refused},
      {10, "A", "", "szt", 23, "Podaj oznaczenie nowego towaru...", SaveStep::Refused},
      {10, "A", "K", "", 23, "Podaj jednostkę miary...", SaveStep::Refused},
      {10, "A", "K", "szt", 15, "Podaj rozsądną stawkę VAT-u...", SaveStep::Refused},
      {10, "A", "K", "szt", 8, "Czy rzeczywiście chcesz założyć towar o stawce VAT innej niż 23%",
       SaveStep::Stopped},
      {10, "A", "K", "szt", -1, "Czy rzeczywiście chcesz założyć towar o stawce VAT innej niż 23%",
       SaveStep::Stopped},
  };
  for (const Case& c : cases) {
    dialogs->clear();
    dialogs->answer(ui::Answer::No);
    NewProduct f = valid(c.index, c.code);
    f.nazwa = c.name;
    f.jedn_miary = c.unit;
    f.vat = c.rate;
    EXPECT_EQ(save_product(cx_, f).step, c.step) << c.told;
    EXPECT_EQ(dialogs->last().text, c.told);
    // Neither outcome may leave a record behind; the next rows also need index 10 to be still
    // free.
    EXPECT_FALSE(has(10));
  }
  dialogs->clear();
  EXPECT_EQ(save_product(cx_, valid(10)).step, SaveStep::Saved) << "rate 23 passes silently";
  EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(NewInd, TheRecordWritten) {
  NewProduct f = valid(77, "  205/55R16 ");
  // Twenty characters for a field of ten: the producer is cut to PRODUCENT-, unlike a name that is
  // too long, which is refused.
  f.producent = "PRODUCENT-DLUGI-20ZN";
  // The service mark, the flag in upper case and the group are packed into uzup by position: U, K
  // and 07 give UK07, padded to the field's ten characters.
  f.usluga = true;
  f.flaga = "k";
  f.grupa = "07";
  f.zestaw = true;
  f.info[0] = "linia 1";
  ASSERT_EQ(save_product(cx_, f).step, SaveStep::Saved);
  // Read without a seek, so this holds only while the save leaves CN on the record it wrote.
  EXPECT_EQ(trade::num(s(), "CN", "indeks"), 77) << "the new record is current";
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa")), "Nowy towar");
  EXPECT_EQ(trade::txt(s(), "CN", "kod_prod"), "205/55R16           ");
  EXPECT_EQ(trade::txt(s(), "CN", "producent"), "PRODUCENT-");
  EXPECT_EQ(trade::txt(s(), "CN", "uzup"), "UK07      ");
  EXPECT_EQ(trade::txt(s(), "CN", "zestaw"), "Z");
  EXPECT_EQ(trade::txt(s(), "CN", "status_3"), "1");
  // The user comes from has_user, which the fixture sets to JK, padded to four characters.
  EXPECT_EQ(trade::txt(s(), "CN", "user_rej"), "JK  ");
}

TEST_F(NewInd, ACodeInAnyLetterCaseAsksWithTheIndexOfItsProduct) {
  // The stored ABC matches the typed abc, and the question's title names index 5, the product that
  // has the code, not the new 6.
  goods(5, {{"kod_prod", Value("ABC")}});
  dialogs->answer(ui::Answer::No);
  EXPECT_EQ(save_product(cx_, valid(6, "abc")).step, SaveStep::Stopped);
  EXPECT_EQ(dialogs->last().title, "Indeks: 5");
  EXPECT_EQ(
      dialogs->last().text,
      "Oznaczenie: (abc) ma już jakiś towar, na pewno założyć nowy indeks z tym oznaczeniem?");
  // A code may occur twice once confirmed, whereas a taken index is refused outright. The first
  // attempt wrote nothing, so 6 is still free.
  dialogs->answer(ui::Answer::Yes);
  EXPECT_EQ(save_product(cx_, valid(6, "abc")).step, SaveStep::Saved);
}

TEST_F(NewInd, RetailPrices) {
  // Prices are rounded to two decimals: 100 / 1.23 = 81.3008 gives 81.30. The negative rates add
  // no tax, so the price comes back unchanged.
  EXPECT_DOUBLE_EQ(gross_of(100, 23), 123);
  EXPECT_DOUBLE_EQ(net_of(100, 23), 81.30);
  EXPECT_DOUBLE_EQ(gross_of(100, -1), 100);
  EXPECT_DOUBLE_EQ(net_of(100, -2), 100);

  NewProduct zero = valid(20);
  zero.cena_zl = true;
  ASSERT_EQ(save_product(cx_, zero).step, SaveStep::Saved);
  EXPECT_FALSE(trade::seek_index(s(), "MG", 20)) << "both prices 0: no stock card";
  // A code other than NOWY-1, which index 20 now has; the same one would bring up the question
  // about a repeated code.
  NewProduct priced = valid(21, "N2");
  priced.cena_zl = true;
  priced.netto = 100;
  priced.brutto = 123;
  ASSERT_EQ(save_product(cx_, priced).step, SaveStep::Saved);
  ASSERT_TRUE(trade::seek_index(s(), "MG", 21));
  EXPECT_EQ(trade::num(s(), "MG", "cenab"), 123);
  EXPECT_EQ(trade::num(s(), "MG", "stan"), 0);
}

TEST_F(NewInd, CurrencyPrice) {
  ASSERT_TRUE(s().append_blank("DEW"));
  // A currency row that exists before its product: the save fills in this row, putting the new
  // currency in waluta_r and the amount in cenar, and leaves waluta alone.
  s().replace("DEW", {{"indeks", Value(31)}, {"waluta", Value("USD")}});
  NewProduct f = valid(31, "N31");
  f.cena_dew = true;
  f.cena_dew_kwota = 12.5;
  f.waluta = "EUR";
  ASSERT_EQ(save_product(cx_, f).step, SaveStep::Saved);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 31));
  EXPECT_EQ(trade::txt(s(), "DEW", "waluta"), "USD") << "kept";
  EXPECT_EQ(trade::txt(s(), "DEW", "waluta_r"), "EUR");
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 12.5);
  EXPECT_EQ(trade::txt(s(), "DEW", "user_upd"), "JK  ");
  NewProduct eu = valid(32, "N32");
  eu.cena_dew = true;
  eu.cena_dew_kwota = 5;
  // A currency of two letters does not stop the save; the product is written but gets no row in
  // DEW.
  eu.waluta = "EU";
  ASSERT_EQ(save_product(cx_, eu).step, SaveStep::Saved);
  EXPECT_FALSE(trade::seek_index(s(), "DEW", 32));
}

TEST_F(NewInd, AnIndexTakenMeanwhileByAnotherStationIsRefused) {
  NewIndWindow w(cx_);
  const double proposed = text::val(w.box("pole_indeks")->value());
  // The index was free when the window proposed it and is taken before the save, so the save has
  // to look again. The other product's code differs, which keeps the question about codes out of
  // the way.
  add("CENNIK", {{"indeks", Value(proposed, 0)}, {"kod_prod", Value("OBCY")}});
  w.box("pole_nazwa")->setText("Mój");
  w.box("pole_kod")->setText("MOJ-1");
  w.box("pole_vat")->setText("23");
  w.findChild<QPushButton*>("bt_zapisz")->click();
  EXPECT_EQ(dialogs->last().text, "Ten indeks jest już zajęty, podaj jakiś inny...");
  EXPECT_FALSE(w.saved());
  // The refusal left the window open with its texts. The counter already stands at the proposed
  // index, so the search gives the next one and the same window can be saved.
  w.findChild<QRadioButton*>("opt_2")->setChecked(true);
  w.findChild<QPushButton*>("bt_znajdz")->click();
  EXPECT_EQ(text::val(w.box("pole_indeks")->value()), proposed + 1);
  w.findChild<QPushButton*>("bt_zapisz")->click();
  EXPECT_TRUE(w.saved());
}

TEST_F(NewInd, CodeListAndPriceFields) {
  // All 120 codes begin with KL and match the typed kl, so the 100 rows counted are the list's
  // limit.
  for (int i = 0; i < 120; ++i) goods(100 + i, {{"kod_prod", Value("KL" + text::str(i, 3, 0))}});
  NewIndWindow w(cx_);
  QTest::keyClicks(w.box("pole_kod"), "kl");
  EXPECT_EQ(count(kCodeList), 100u);
  w.findChild<QCheckBox*>("chk_cena_zl")->setChecked(true);
  EXPECT_FALSE(w.box("pole_netto")->isReadOnly());
  EXPECT_TRUE(w.box("pole_cena_dew")->isReadOnly());
  // The rate is set before the net price is typed, as the gross follows from both: 100.5 * 1.23 =
  // 123.615, shown as 123.62.
  w.box("pole_vat")->setText("23");
  w.box("pole_netto")->clear();
  QTest::keyClicks(w.box("pole_netto"), "100,5");
  EXPECT_EQ(w.box("pole_netto")->value(), "100.5") << "a comma types the decimal point";
  EXPECT_EQ(w.box("pole_brutto")->value(), "123.62");
  // The two price kinds exclude each other: ticking the currency price unticks the other and locks
  // its fields.
  w.findChild<QCheckBox*>("chk_cena_dew")->setChecked(true);
  EXPECT_FALSE(w.findChild<QCheckBox*>("chk_cena_zl")->isChecked());
  EXPECT_TRUE(w.box("pole_netto")->isReadOnly());
}

// Bad typing is refused: a minus or letters in a price as they are typed,
// a negative price or a name longer than its field when saved.
TEST_F(NewInd, BadTypingIsRefused) {
  NewIndWindow w(cx_);
  w.findChild<QCheckBox*>("chk_cena_zl")->setChecked(true);
  w.box("pole_netto")->clear();
  // Characters that do not fit are dropped one by one and the rest stay: the minus, a and x go,
  // 80.5 remains.
  QTest::keyClicks(w.box("pole_netto"), "-8a0.5x");
  EXPECT_EQ(w.box("pole_netto")->value(), "80.5");
  w.box("pole_gwar")->clear();
  QTest::keyClicks(w.box("pole_gwar"), "1y2");
  EXPECT_EQ(w.box("pole_gwar")->value(), "12");
  // The price box lets no minus through, so the check made by the save is reached by calling it
  // directly. The focus returned names the field at fault.
  NewProduct f = valid(10);
  f.cena_zl = true;
  f.netto = -80;
  f.brutto = -98.4;
  dialogs->clear();
  EXPECT_EQ(save_product(cx_, f).focus, "netto");
  EXPECT_EQ(dialogs->last().text, "Cena detaliczna nie może być ujemna...");
  // Starts again from a valid product; the negative price would otherwise be a second fault beside
  // the long name.
  f = valid(10);
  f.nazwa = std::string(60, 'N');
  dialogs->clear();
  EXPECT_EQ(save_product(cx_, f).focus, "nazwa");
  EXPECT_NE(dialogs->last().text.find("za długi"), std::string::npos) << dialogs->last().text;
  EXPECT_FALSE(has(10));
}

}  // namespace
}  // namespace qel::catalogue
