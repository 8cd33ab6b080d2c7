// hst_dost over DOS_PART: the list with its receiving documents and sum, the
// balancing batch, corrections (the received quantity as the bound, a
// negative remainder refused, the contract stamped on the document's line),
// deletion, the export read back through freexl, and the window driven
// offscreen through its controls.
#include "catalogue/detail/delivery_history.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/detail/delivery_history_window.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/supply/supply_fixture.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/grid_view.h"

namespace qel::catalogue {
namespace {

// Batches of a product live in DSP, their documents in REJ and OBR, and the book stock on the
// stock card. A build lists the batches in kDeliveryList, and where they sum to less than the book
// stock it appends a balancing batch to DSP, which the list shows from the next build on. Most
// sums below follow from that delay.
class DeliveryHistory : public testing::SupplyTest {
 protected:
  void SetUp() override {
    SupplyTest::SetUp();
    goods(5, {{"kod_prod", Value("FO-1")}, {"nazwa", Value("Filtr")}});
    goods(6, {{"kod_prod", Value("FO-2")}, {"nazwa", Value("Inny")}});
    // Leaves product 5's goods card current in CN, as the later goods calls would otherwise leave
    // product 6's.
    trade::seek_index(s(), "CN", 5);
  }
  // One time stamp shared by documents and batches, so that a batch meets its document on number,
  // date and time alike.
  const DateTime t1 = *DateTime::from_parts(2024, 2, 1, 9, 0, 0);
  // A receiving document in REJ with one turnover line per (index, quantity, contract).
  void document(double ne, Date d, DateTime t,
                std::vector<std::tuple<double, double, const char*>> lines) {
    put("REJ", {{"num_ewid", Value(ne, 0)},
                {"data", Value(d)},
                {"time_rej", Value(t)},
                {"dokument", Value("PZ 1/24")},
                {"dokument_k", Value("FV 77")}});
    for (auto [ind, il, kt] : lines)
      put("OBR", {{"num_ewid", Value(ne, 0)},
                  {"data", Value(d)},
                  {"time_rej", Value(t)},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(il, 3)},
                  {"rodzaj", Value("PZ")},
                  {"kontr_kat", Value(kt)}});
  }
  // Keeps weszlo = zeszlo + stan: batch(5, 1, 0) is one piece received and already used up. The
  // price 2.5 differs from the stock card prices in the tests, which tells a balancing batch from
  // these. Returns the record number that corrections and deletions take.
  uint32_t batch(double ind, double weszlo, double stan, double ne = 0, DateTime t = {},
                 Date d = {}) {
    return put("DSP", {{"indeks", Value(ind, 0)},
                       {"num_ewid", Value(ne, 0)},
                       {"data", Value(d.empty() ? day(2024, 2, 1) : d)},
                       {"time_rej", Value(t)},
                       {"weszlo", Value(weszlo, 3)},
                       {"zeszlo", Value(weszlo - stan, 3)},
                       {"stan", Value(stan, 3)},
                       {"cenaz", Value(2.5, 4)}});
  }
  // Remaining quantities in list order; unlike batches, it does not see a balancing batch that is
  // still waiting for the next build.
  std::vector<double> remaining() {
    std::vector<double> out;
    for (const Value& v : column(kDeliveryList, "stan")) out.push_back(v.number());
    return out;
  }
  // Batches of a product in DSP (deleted ones left out).
  std::vector<std::pair<double, double>> batches(double ind = 5) {
    std::vector<std::pair<double, double>> out;
    store::WorkArea* wa = s().area("DSP");
    s().scan(*wa, [&] {
      if (!s().deleted("DSP") && trade::num(s(), "DSP", "indeks") == ind)
        out.emplace_back(trade::num(s(), "DSP", "stan"), trade::num(s(), "DSP", "cenaz"));
      return true;
    });
    return out;
  }
};

TEST_F(DeliveryHistory, BalancingBatchTopsUpToTheBookStock) {
  struct Case {
    const char* what;
    std::optional<double> book;  // nullopt: no stock card
    std::vector<double> batches;
    double added;  // the balancing batch, 0 none
  };
  // The shortfall is the book stock less the sum: 10 - (4 + 3) = 3, and 2 - 0 = 2 with no batches.
  // A surplus, as in 5 against 8, is left as it is, and without a stock card there is nothing to
  // balance against.
  const std::vector<Case> cases = {
      {"book 10 over 4 and 3", 10, {4, 3}, 3}, {"book 5 over 8", 5, {8}, 0},
      {"book equal to the sum", 7, {4, 3}, 0}, {"no stock card", std::nullopt, {2}, 0},
      {"no batch at all", 2, {}, 2},
  };
  double ind = 100;
  for (const Case& c : cases) {
    // A fresh index per case keeps the batches of earlier cases out of the sum.
    ++ind;
    if (c.book) card(ind, {{"stan", Value(*c.book, 3)}, {"cenaz", Value(1.25, 4)}});
    for (double b : c.batches) batch(ind, b, b);
    // Nine pieces of another product; counted by mistake, they would spoil both the sum and the
    // shortfall. Cases use indexes 101 to 105 and these rows 151 to 155, so the two never meet.
    batch(ind + 50, 9, 9);
    double sum = 0;
    for (double b : c.batches) sum += b;
    const auto got = build_delivery_history(cx_, ind);
    ASSERT_TRUE(got) << c.what;
    // The sum returned is the one before balancing, 7 in the first case. With no batches it is 0,
    // which still counts as a result because the optional holds a value.
    EXPECT_EQ(*got, sum) << c.what;
    EXPECT_EQ(remaining(), c.batches) << "the balancing batch waits for the next build: " << c.what;
    const auto all = batches(ind);
    ASSERT_EQ(all.size(), c.batches.size() + (c.added ? 1 : 0)) << c.what;
    if (c.added) {
      EXPECT_EQ(all.back(), (std::pair<double, double>{c.added, 1.25})) << c.what;
      // The last physical record is the batch just appended, whatever order the area is in.
      s().go(s().reccount("DSP"), "DSP");
      EXPECT_EQ(trade::val(s(), "DSP", "data").date(), today()) << c.what;
      EXPECT_TRUE(text::alltrim(trade::txt(s(), "DSP", "kontr_kat")).empty()) << c.what;
    }
    // The batch added by the first build has closed the gap, 4 + 3 + 3 = 10, so repeated builds do
    // not pile up batches.
    build_delivery_history(cx_, ind);
    EXPECT_EQ(batches(ind).size(), all.size()) << "a second build adds nothing: " << c.what;
  }
  EXPECT_EQ(delivery_sum_text(7), "Stan wg dostaw: 7.000");
}

TEST_F(DeliveryHistory, ListsTheReceivingDocument) {
  // Stock 3 equals the batches' 3 + 0, so no balancing batch joins the two rows.
  card(5, {{"stan", Value(3.0, 3)}});
  document(12, day(2024, 2, 1), t1, {{5, 3, ""}});
  batch(5, 3, 3, 12, t1);
  batch(5, 1, 0, 13, t1);  // its document is missing from the register
  ASSERT_TRUE(build_delivery_history(cx_, 5));
  EXPECT_EQ(text::rtrim(trade::txt(s(), kDeliveryList, "dokument_k")), "FV 77");
  EXPECT_EQ(text::rtrim(trade::txt(s(), kDeliveryList, "dokument")), "PZ 1/24");
  // rekord ties a list row to its DSP record; batch_view takes that number, and 0 gives a view
  // that is not present.
  const BatchView v = batch_view(cx_, 5, trade::num(s(), kDeliveryList, "rekord"));
  EXPECT_EQ(v.dokument_k, "FV 77");
  EXPECT_EQ(v.book_stock, 3);
  s().skip(1, kDeliveryList);
  EXPECT_EQ(text::rtrim(trade::txt(s(), kDeliveryList, "dokument_k")), "???");
  EXPECT_TRUE(text::alltrim(trade::txt(s(), kDeliveryList, "dokument")).empty());
  EXPECT_FALSE(batch_view(cx_, 5, 0).present);
}

TEST_F(DeliveryHistory, CorrectionsAndDeletion) {
  // 12 is exactly 10 + 2, so the first build adds nothing and any later balancing batch comes from
  // a correction or deletion.
  card(5, {{"stan", Value(12.0, 3)}, {"cenaz", Value(2.0, 4)}});
  // Four lines to choose from: the first matches the batch, the second already has a contract, the
  // third has another quantity and the fourth belongs to another product.
  document(12, day(2024, 2, 1), t1, {{5, 10, ""}, {5, 10, "KON-OLD"}, {5, 4, ""}, {6, 10, ""}});
  const uint32_t b = batch(5, 10, 10, 12, t1);
  const uint32_t small = batch(5, 2, 2);
  ASSERT_TRUE(build_delivery_history(cx_, 5));
  struct Case {
    double typed, stan, zeszlo;
  };
  // The typed remainder is capped at the received 10, so 12 becomes 10 with nothing issued. Typing
  // 4 makes zeszlo 10 - 4 = 6. The contract, typed in lower case, is stored in capitals.
  for (const Case& c : {Case{12, 10, 0}, Case{4, 4, 6}}) {
    ASSERT_TRUE(correct_batch(cx_, 5, b, {c.typed, "kon-1", "S/1"})) << c.typed;
    EXPECT_EQ(at("DSP", b, "stan").number(), c.stan) << c.typed;
    EXPECT_EQ(at("DSP", b, "zeszlo").number(), c.zeszlo) << c.typed;
    EXPECT_EQ(text::rtrim(at("DSP", b, "kontr_kat").text()), "KON-1") << c.typed;
    EXPECT_EQ(text::rtrim(at("DSP", b, "seria").text()), "S/1") << c.typed;
    EXPECT_EQ(trade::num(s(), kDeliveryList, "rekord"), b) << "the corrected row stays current";
  }
  // The batches now hold 4 + 2 against a book stock of 12, hence 6, priced from the stock card and
  // not from the corrected batch.
  EXPECT_EQ(batches().back(), (std::pair<double, double>{6, 2.0}))
      << "lowering the batch to 4 adds a balancing batch of 6 at the average price";
  std::vector<std::string> stamped;
  for (const Value& v : column("OBR", "kontr_kat")) stamped.push_back(text::rtrim(v.text()));
  EXPECT_EQ(stamped, (std::vector<std::string>{"KON-1", "KON-OLD", "", ""}))
      << "only the product's line of the received quantity without a contract";

  dialogs->clear();
  EXPECT_FALSE(correct_batch(cx_, 5, b, {-1, "", ""}));
  EXPECT_EQ(messages(), std::vector<std::string>{"Ilość pozostała nie może być ujemna..."});
  EXPECT_EQ(at("DSP", b, "stan").number(), 4) << "nothing written";

  const size_t before = batches().size();
  dialogs->answer(ui::Answer::No);
  EXPECT_FALSE(delete_batch(cx_, 5, small));
  EXPECT_EQ(batches().size(), before);
  dialogs->answer(ui::Answer::Yes);
  // Without the 2 the batches hold 4 + 6 = 10, two short of 12, so one row goes and another of the
  // same quantity comes at the end: the count stays and only the last pair tells them apart.
  EXPECT_TRUE(delete_batch(cx_, 5, small));
  EXPECT_EQ(dialogs->shown().back().title, "Jesteś pewien?");
  EXPECT_EQ(batches().size(), before) << "the deleted 2 come back as a balancing batch";
  EXPECT_EQ(batches().back().first, 2);
}

TEST_F(DeliveryHistory, ExportOfTheDatedRows) {
  card(5, {{"stan", Value(3.0, 3)}});
  batch(5, 1, 1, 1, t1, day(2024, 1, 10));
  batch(5, 1, 1, 2, t1, day(2024, 2, 10));
  batch(5, 1, 1, 3, t1, day(2024, 3, 10));
  ASSERT_TRUE(build_delivery_history(cx_, 5));
  goods(123);
  // Maps drive C: to the test's own directory, so "C:\\WORK" is the WORK folder created on the
  // next line, while the message still shows the path as given.
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  std::filesystem::create_directories(dir_.path() / "WORK");
  // Replaces the built list with an empty one and fills a single row by hand. Product 123 has no
  // batches, so the row in the file can come from the list alone.
  make_delivery_list(cx_);
  s().append_blank(kDeliveryList);
  s().replace(kDeliveryList, {{"data", Value(day(2024, 2, 1))},
                              {"cenaz", Value(1.2345, 4)},
                              {"time_rej", Value(t1)},
                              {"dokument_k", Value("FV 1")}});
  const auto file = export_delivery_history(cx_, 123, {}, day(2024, 3, 1), "C:\\WORK");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), "hst_dost_00000123.xls");
  EXPECT_EQ(dialogs->shown().back().text, "Plik: C:\\WORK\\hst_dost_00000123 został utworzony...");
  // Three wide text columns are enough to read the first three columns of the sheet as plain
  // strings, header included.
  store::Structure st = structure_of({"a,C,20", "b,C,20", "c,C,20"});
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(transfer::append_from_xls(
      *file, st,
      [&](transfer::Row& r) {
        rows.push_back(
            {text::rtrim(r[0].text()), text::rtrim(r[1].text()), text::rtrim(r[2].text())});
        return true;
      },
      cx_.errors()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"data", "dostawca", "cenaz"}));
  EXPECT_EQ(rows[1][0], "2024.02.01");
  // Four decimals survive the export, unlike the two or three shown elsewhere for prices and
  // quantities.
  EXPECT_EQ(rows[1][2], "1.2345");

  // The dates bound the rows; an empty start takes every earlier batch.
  ASSERT_TRUE(build_delivery_history(cx_, 5));
  struct Case {
    Date from, to;
    size_t rows;
  };
  // Both bounds are inclusive: February 10 to February 10 gives one row, and January 11 to March 9
  // drops the batches of January 10 and March 10.
  for (const Case& c : {Case{{}, day(2024, 3, 10), 3}, Case{day(2024, 2, 10), day(2024, 2, 10), 1},
                        Case{day(2024, 1, 11), day(2024, 3, 9), 1}}) {
    // The folder may end in a backslash. The file name depends on the product alone, so these
    // exports share one file and each must replace the last: the count falls from 3 rows to 1.
    const auto f = export_delivery_history(cx_, 5, c.from, c.to, "C:\\WORK\\");
    ASSERT_TRUE(f);
    size_t n = 0;
    transfer::append_from_xls(
        *f, st, [&](transfer::Row&) { return ++n, true; }, cx_.errors());
    // One more than the batches, for the header row.
    EXPECT_EQ(n, c.rows + 1) << text::dtoc(c.from);
  }
}

TEST_F(DeliveryHistory, WindowCorrectsThroughItsControls) {
  // Book stock 10 over 4 + 3. The build on activation shows 7 and leaves a balancing batch of 3
  // waiting; the later sums start from there.
  card(5, {{"stan", Value(10.0, 3)}, {"cenaz", Value(2.0, 4)}});
  batch(5, 4, 4);
  batch(5, 3, 3);
  cx_.vars->set("has_folder", Value("c:\\jk"));
  DeliveryHistoryWindow w(cx_, 5);
  // Before activation no build has run, so the sum label still has its initial text.
  EXPECT_EQ(w.findChild<QLabel*>("lbl_suma")->text(), "Suma: 0.000");
  EXPECT_EQ(w.field("pole_towar")->text(), "FO-1  -  Filtr");
  EXPECT_EQ(w.field("pole_folder")->text(), "c:\\jk");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.findChild<QLabel*>("lbl_suma")->text(), "Stan wg dostaw: 7.000");
  EXPECT_EQ(w.field("pole_stan")->text(), "4.000") << "the first batch shown";
  EXPECT_EQ(w.field("pole_stan_ks")->text(), "10.000");
  EXPECT_TRUE(w.field("pole_stan")->isReadOnly());
  EXPECT_FALSE(w.button("bt_knot")->isEnabled());

  w.grid()->go_to_row(1);
  EXPECT_EQ(w.field("pole_weszlo")->text(), "3.000");
  // The same button opens the edit and saves it. The first click unlocks the fields and bt_knot
  // and changes the caption; the second stores the batch and locks them again.
  w.button("bt_popraw")->click();
  EXPECT_EQ(w.button("bt_popraw")->text(), QString::fromUtf8("Zapisz zmianę"));
  EXPECT_FALSE(w.field("pole_stan")->isReadOnly());
  EXPECT_TRUE(w.button("bt_knot")->isEnabled());
  // Stands in for the contract picker, which hands its choice back through glob_knot. The trailing
  // blank checks that the field receives it trimmed.
  stand_in("get_knot", [&](std::vector<Value>& a) {
    EXPECT_EQ(a.at(3).number(), 5) << "the product index";
    cx_.vars->set("glob_knot", Value("ABC1234 "));
  });
  w.button("bt_knot")->click();
  EXPECT_EQ(w.field("pole_kontr")->text(), "ABC1234");
  w.field("pole_stan")->setText("1");
  w.button("bt_popraw")->click();
  EXPECT_EQ(w.button("bt_popraw")->text(), "Popraw zapis");
  EXPECT_TRUE(w.field("pole_stan")->isReadOnly());
  EXPECT_EQ(w.field("pole_zeszlo")->text(), "2.000") << "the corrected batch shown";
  EXPECT_EQ(w.field("pole_kontr")->text(), "ABC1234");
  // 4 + 1 + 3 = 8, two short of 10, so this build has appended a further batch of 2.
  EXPECT_EQ(w.findChild<QLabel*>("lbl_suma")->text(), "Stan wg dostaw: 8.000")
      << "the earlier balancing 3 listed, the new 2 waits";

  // A consumed batch: "Pozostało" blank and light grey; one with stock yellow.
  w.grid()->refresh();
  ui::GridModel& m = w.grid()->grid_model();
  EXPECT_TRUE(m.data(m.index(0, 5), Qt::DisplayRole).toString().contains("4.000"));
  EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
  w.grid()->go_to_row(0);
  w.button("bt_popraw")->click();
  // Uses up the first batch. The rows now hold 0 + 1 + 3 + 2 = 6, and a balancing batch of 4 is
  // appended.
  w.field("pole_stan")->setText("0");
  w.button("bt_popraw")->click();
  w.grid()->refresh();
  EXPECT_TRUE(m.data(m.index(0, 5), Qt::DisplayRole).toString().isEmpty());
  EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));

  w.grid()->go_to_row(1);
  dialogs->answer(ui::Answer::Yes);
  w.button("bt_usun")->click();
  // 0 + 3 + 2 + 4 = 9; the last missing piece again waits for the next build.
  EXPECT_EQ(w.findChild<QLabel*>("lbl_suma")->text(), "Stan wg dostaw: 9.000")
      << "the deleted 1 gone, the balancing 2 and 4 listed";
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  // The folder field still holds c:\jk, which the drive mapping turns into jk under the test
  // directory; it is created here before the export writes to it.
  std::filesystem::create_directories(dir_.path() / "jk");
  w.button("bt_eksport")->click();
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "jk" / "hst_dost_00000005.xls"));
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::catalogue
