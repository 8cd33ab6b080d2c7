// The orders' fixture with goods-issue notes: a note of a warehouse with its
// lines in warehouse 1's WYP, the work showing it, and the records' states.
#pragma once
#include <memory>
#include <vector>

#include "orders/issue_notes.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "platform/ui/scripted_dialogs.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {

struct Line {
  double indeks, ilosc, rezerwacja, realizacja = 0, cenar = 10, vat = 23;
};

class NotesTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    customer(10, "111-222-33-44",
             {{"nazwa_2", Value("Sp. z o.o.")}, {"nazwa_3", Value("Wrocław")}});
  }
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // A registered note of warehouse `mg` (its lines in warehouse 1's WYP)
  // with entry number `ne`; its record in WYD.
  uint32_t note(double ne, const std::vector<Line>& lines, const char* blok = "T", int mg = 1,
                double wydanie = 7) {
    const Date d = day(2024, 3, 5);
    EXPECT_TRUE(s().append_blank("WYD"));
    EXPECT_TRUE(s().replace("WYD", {{"magazyn", Value(mg)},
                                    {"wydanie", Value(wydanie, 0)},
                                    {"rok", Value(24)},
                                    {"opis", Value("_01")},
                                    {"kontrahent", Value(10)},
                                    {"data", Value(d)},
                                    {"num_ewid", Value(ne, 0)},
                                    {"godzina", Value("10:20")},
                                    {"wart_n", Value(50.0, 2)},
                                    {"user_rej", Value("JANK")},
                                    {"blok", Value(blok)}}));
    const uint32_t rec = s().recno("WYD");
    for (const Line& l : lines) {
      EXPECT_TRUE(s().append_blank("WYP"));
      EXPECT_TRUE(s().replace("WYP", {{"indeks", Value(l.indeks, 0)},
                                      {"ilosc", Value(l.ilosc, 3)},
                                      {"rezerwacja", Value(l.rezerwacja, 3)},
                                      {"realizacja", Value(l.realizacja, 3)},
                                      {"cenar", Value(l.cenar, 4)},
                                      {"vat", Value(l.vat)},
                                      {"kontrahent", Value(10)},
                                      {"data", Value(d)},
                                      {"godzina", Value("10:20")},
                                      {"num_ewid", Value(ne, 0)}}));
    }
    return rec;
  }
  // The open work showing note `rec`.
  std::unique_ptr<IssueNotes> shown_note(uint32_t rec) {
    auto m = std::make_unique<IssueNotes>(cx_);
    EXPECT_TRUE(m->open());
    m->choose(rec);
    return m;
  }
  // The first line row of the work cursor.
  uint32_t first_row() {
    s().go_top(kNoteCopy);
    return s().eof(kNoteCopy) ? 0 : s().recno(kNoteCopy);
  }
  double stored(uint32_t wyp, const char* f) { return field("WYP", wyp, f); }
  bool deleted(const char* alias, uint32_t rec) {
    const bool hidden = s().deleted_hidden;
    s().deleted_hidden = false;
    s().go(rec, alias);
    const bool d = s().deleted(alias);
    s().deleted_hidden = hidden;
    return d;
  }
  size_t boxes() const { return dialogs_->shown().size(); }
};

}  // namespace qel::orders::testing
