// The archive without its window: where it opens, the detail panel with the
// headers brought into line with the register, the line costs, the
// searches, the kind filter, the deleted-entries mode and the month closing.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "archive/arch_dok.h"
#include "archive/archive_entry.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"

namespace qel::archive::testing {
namespace {

using ::testing::ElementsAre;

// The place in date order of the entry the archive opens on.
long opening_place(ArchiveTest& t, int entries) {
  // Entry 20 falls on day 1 and entry 1 on day 2. From twenty entries on, date order therefore
  // differs from the order of entry, and an archive that went by record number would show up as a
  // wrong place.
  for (int i = 1; i <= entries; ++i) t.entry(i, "FV", 1 + i % 20, "00001/24");
  std::vector<double> by_date;
  // The order is read before the archive is opened, so the expected place comes from the register
  // and not from anything the archive has set or moved.
  for (const Value& v : t.column("REJ", "num_ewid")) by_date.push_back(v.number());
  Archive a(t.cx(), 0);
  a.open();
  // open() leaves the register standing on the entry it chose, so the current record's number
  // tells which one that is.
  const double ne = trade::num(t.s(), "REJ", "num_ewid");
  EXPECT_EQ(a.caption(), "Archiwum dokumentów - magazyn: 01");
  // Places count from 1. An entry missing from the list would give the number of entries plus one,
  // which is none of the places expected below.
  return std::find(by_date.begin(), by_date.end(), ne) - by_date.begin() + 1;
}

// Twenty entries follow the opening one: 30 - 20 = 10 here, and 21 - 20 = 1 in the next test.
TEST_F(ArchiveTest, ThirtyEntriesOpenOnTheTenth) {
  EXPECT_EQ(opening_place(*this, 30), 10);
}

// The edge of the rule: 21 is the smallest register in which twenty entries still follow the
// first.
TEST_F(ArchiveTest, TwentyOneEntriesOpenOnTheFirst) {
  EXPECT_EQ(opening_place(*this, 21), 1);
}

// The count less 20 would be negative here, so the place has to stop at the first entry.
TEST_F(ArchiveTest, FiveEntriesOpenOnTheFirst) {
  EXPECT_EQ(opening_place(*this, 5), 1);
}

// The number may have five or six digits. The series is at most three characters, taken after the
// place of the second slash and not padded: "00045/24/B" gives "B". Blanks that stand in the text
// are kept, so "00007/23    " gives three blanks.
TEST_F(ArchiveTest, NumberTextsGiveNumberYearAndSeries) {
  struct Case {
    const char* text;
    double number, year;
    const char* series;
  } cases[] = {{"00045/24/B", 45, 24, "B"},
               {"000123/24/A         ", 123, 24, "A  "},
               {"00007/23/ABC", 7, 23, "ABC"},
               {"00007/23    ", 7, 23, "   "}};
  for (const Case& c : cases) {
    const NumberParts p = read_number_text(c.text);
    EXPECT_EQ(p.number, c.number) << c.text;
    EXPECT_EQ(p.year, c.year) << c.text;
    EXPECT_EQ(p.series, c.series) << c.text;
  }
}

// No FAKT record is added here, so the first refresh finds no header for entry 45 and has to
// append one from the entry's own fields.
TEST_F(ArchiveTest, AMissingSalesHeaderIsRebuiltFromTheEntry) {
  // The rebuilt wartosc is the net value with the VAT, 100 + 23 = 123. The cost in wart_z, 70,
  // must not enter it.
  const uint32_t r = entry(45, "FV", 4, "00045/24/B",
                           {{"kontrahent", Value(12)},
                            {"wart_r", Value(100.0, 3)},
                            {"wart_z", Value(70.0, 3)},
                            {"vat_23", Value(23.0, 3)}});
  Archive a(cx_, 0);
  a.open();
  show(a, r);
  ASSERT_EQ(headers_of("FAKT", 45), 1);
  ASSERT_NE(a.header_recno(), 0u);
  // FAKT is positioned by the record number the archive reports, so the checks below read the
  // header it holds for this entry.
  s().go(a.header_recno(), "FAKT");
  auto t = [&](const char* f) { return trade::txt(s(), "FAKT", f); };
  auto n = [&](const char* f) { return trade::num(s(), "FAKT", f); };
  EXPECT_EQ(n("faktura"), 45);
  EXPECT_EQ(n("rok"), 24);
  // The field is three characters wide, so the series B reads back with two blanks.
  EXPECT_EQ(t("opis"), "B  ");
  EXPECT_EQ(t("platnosc"), "G");
  EXPECT_EQ(t("rodzaj"), "V");
  // The due date of a rebuilt header is the date of the entry itself.
  EXPECT_EQ(trade::val(s(), "FAKT", "termin").date(), day(4));
  // The entry knows a single contractor, and that one fills all three roles of the header.
  for (const char* f : {"odbiorca", "nabywca", "platnik"}) EXPECT_EQ(n(f), 12) << f;
  EXPECT_DOUBLE_EQ(n("wartosc"), 123.0);
  EXPECT_DOUBLE_EQ(n("vat"), 23.0);
  // The payment line waits for the next refresh; then the header is found.
  EXPECT_EQ(a.detail().zaplata, "");
  show(a, r);
  EXPECT_EQ(headers_of("FAKT", 45), 1);
  EXPECT_EQ(a.detail().zaplata, "pozostaje do zapłaty:  123.00 zł");
  EXPECT_EQ(a.detail().platnosc, "gotówka");
}

TEST_F(ArchiveTest, APurchaseHeaderIsRebuiltAndItsCostTakenFromTheNetValue) {
  // wart_z is not given, so the entry has no cost until the first refresh takes it from wart_r.
  const uint32_t r = entry(8, "PZ", 4, "00008/24",
                           {{"kontrahent", Value(3)},
                            {"wart_r", Value(100.0, 3)},
                            {"dokument_k", Value("FS 1/24")},
                            {"vat_23", Value(23.0, 3)}});
  Archive a(cx_, 0);
  a.open();
  show(a, r);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 100.0);
  EXPECT_EQ(a.detail().wart_z, "      0.00");  // shown as it was, stored for the next refresh
  ASSERT_EQ(headers_of("DOST", 8), 1);
  // The key is the warehouse in two places and the entry number in six, both aligned right. A key
  // without the blanks would not match.
  ASSERT_TRUE(trade::seek_in(s(), "DOST", 4, Value(" 1     8")));
  EXPECT_EQ(trade::txt(s(), "DOST", "platnosc"), "P");
  EXPECT_EQ(trade::txt(s(), "DOST", "dokument"), "FS 1/24             ");
  // The header takes the gross value, 100 + 23 = 123, while the entry's cost above takes only the
  // net 100.
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOST", "wartosc_z"), 123.0);
  EXPECT_EQ(trade::num(s(), "DOST", "dostawca"), 3);
  show(a, r);
  EXPECT_EQ(a.detail().wart_z, "    100.00");
  EXPECT_EQ(a.detail().caption, "PZ - F-RA ZAKUPU");
}

TEST_F(ArchiveTest, PaymentLinesTellWhatIsLeft) {
  // What is left is wartosc - zaplacono - doplata: 1230 - 1000 = 230, then 1230 - 1000 - 230 = 0,
  // then 100 with nothing paid. Only the zero gives the paid line, with its date from dnia.
  struct Case {
    double wartosc, zaplacono, doplata;
    const char* line;
  } cases[] = {{1230.00, 1000.00, 0, "pozostaje do zapłaty:  230.00 zł"},
               {1230.00, 1000.00, 230.00, "zapłacono, dnia: 2024.03.09"},
               {100.00, 0, 0, "pozostaje do zapłaty:  100.00 zł"}};
  // A new number for each case also gives a new registration time in entry(), so no header of an
  // earlier case fits the entry shown.
  double ne = 1;
  for (const Case& c : cases) {
    const uint32_t r = entry(ne++, "FV", 4, "00001/24");
    header("FAKT", r,
           {{"wartosc", Value(c.wartosc, 3)},
            {"zaplacono", Value(c.zaplacono, 3)},
            {"doplata", Value(c.doplata, 3)},
            {"dnia", Value(day(9))},
            {"platnosc", Value("P")}});
    Archive a(cx_, 0);
    // The panel is filled without open(): refresh_detail() only needs the register to stand on the
    // entry.
    show(a, r);
    EXPECT_EQ(a.detail().zaplata, c.line);
    EXPECT_EQ(a.detail().platnosc, "przelew");
  }
}

TEST_F(ArchiveTest, AHeaderUnderAnotherTimeIsRetimedOnlyWhenNoOtherEntryHoldsThatTime) {
  // Entry 5 lost its header's time; the header is its own.
  const uint32_t r = entry(5, "FV", 4, "00005/24");
  // The entry's time is 09:00:05, its seconds coming from the number 5. The pair given here
  // replaces the time that header() copies, so the header says 09:00:59, a time no other entry 5
  // holds.
  header("FAKT", r, {{"time_rej", Value(at(4, 59))}});
  Archive a(cx_, 0);
  show(a, r);
  EXPECT_EQ(headers_of("FAKT", 5), 1);
  s().go(a.header_recno(), "FAKT");
  // The header takes over the entry's time. The register is the side that counts when the two
  // differ.
  EXPECT_EQ(trade::val(s(), "FAKT", "time_rej").datetime(), at(4, 5));
  // Entries 7 and 7 again of one date, two registrations: the one header belongs
  // to the first, so the second gets a header of its own.
  const uint32_t first = entry(7, "FV", 4, "00007/24", {{"time_rej", Value(at(4, 10))}});
  header("FAKT", first);
  // Number and date are the same in both entries, so only the registration time, 20 seconds here
  // against 10 in the first, tells them apart. Retiming the one header for this entry would take
  // it away from the first.
  const uint32_t second = entry(7, "FV", 4, "00007/24", {{"time_rej", Value(at(4, 20))}});
  show(a, second);
  EXPECT_EQ(headers_of("FAKT", 7), 2);
  show(a, first);
  EXPECT_EQ(a.detail().kwota_bold, true);
}

TEST_F(ArchiveTest, KindCaptionsAndTheVatButton) {
  struct Case {
    const char* kind;
    bool fixed;
    const char* caption;
    bool vat;
  } cases[] = {{"FV", false, "FV - FAKTURA VAT", true},
               {"NV", false, "NV - FAKTURA VAT", false},
               {"FR", false, "FR - PARAGON IMIENNY", true},
               {"NR", false, "NR - PARAGON IMIENNY", false},
               {"DS", false, "DS - UTARG PARAG.", false},
               {"PZ", true, "PZ - ZAKUP ŚROD.TRWAŁ.", true},
               {"PZ", false, "PZ - F-RA ZAKUPU", true},
               {"PW", false, "PW - PRZYCH.WEWN.", true},
               {"RW", false, "RW - ROZCH.WEWN.", true},
               {"DW", false, "DW - WYD.DO KLIEN.", false},
               {"MM", false, "MM - PRZES.M.MAG.", false},
               {"ZC", false, "ZC - ZAOKRĄGLENIA.", false},
               {"ZW", false, "ZW - KOR.KOSZTU WŁASNEGO.", true},
               {"XX", false, "???", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(kind_caption(c.kind, c.fixed), c.caption);
    EXPECT_EQ(vat_button_for(c.kind), c.vat) << c.kind;
  }
}

TEST_F(ArchiveTest, TheSalesPanelShowsFormatFiscalReasonAndNames) {
  customer_card(12, "Firma Dwanaście");
  const uint32_t r = entry(3, "FV", 4, "00003/24", {{"kontrahent", Value(12)}});
  // Each value here shows up in one part of the panel: format O adds "(o.o.)" to the caption,
  // stat_fisk F ticks the fiscal box, podstawa is shown as the reason, and rejestr N ticks its own
  // box.
  header("FAKT", r,
         {{"format", Value("O")},
          {"stat_fisk", Value("F")},
          {"status", Value("K")},
          {"podstawa", Value("FV 00001/24 zwrot")},
          {"platnik", Value(12)},
          {"rejestr", Value("N")}});
  Archive a(cx_, 0);
  show(a, r);
  const Detail& d = a.detail();
  EXPECT_EQ(d.caption, "FV - FAKTURA VAT  (o.o.)");
  EXPECT_TRUE(d.fisk_shown);
  EXPECT_TRUE(d.fisk_checked);
  EXPECT_TRUE(d.pds_shown);
  EXPECT_EQ(text::alltrim(d.podstawa), "FV 00001/24 zwrot");
  EXPECT_TRUE(d.rej_checked);
  EXPECT_EQ(text::alltrim(d.nazwa[0]), "Firma Dwanaście");
  // The entry stores only the code ANNA. The full name comes from the KODY record that the fixture
  // adds in SetUp().
  EXPECT_EQ(d.rejestrowal, "Rejestrowała: Anna Nowak  (id:3)");
  // The entry was registered at 09:00:03, and the panel leaves the seconds out.
  EXPECT_EQ(d.dnia, "dnia: 2024.03.04 godz.09:00");
}

// The verb follows the last letter of the first name, in either case: Jan gives the masculine
// form, OLA the feminine one. A user who was not found gets the masculine form and question marks
// but keeps the id.
TEST_F(ArchiveTest, TheRegisteringUserIsNamedOrUnknown) {
  EXPECT_EQ(registered_by(true, "Jan", "Kowal", 12), "Rejestrował: Jan Kowal  (id:12)");
  EXPECT_EQ(registered_by(true, "OLA", "Nowak", 1), "Rejestrowała: OLA Nowak  (id:1)");
  EXPECT_EQ(registered_by(false, "", "", 4), "Rejestrował: ???  (id:4)");
}

TEST_F(ArchiveTest, LineCostsAreSummedRoundedPerLine) {
  // line() stores only the index, so the name expected in T_OBR below has to come from this goods
  // record.
  goods(5, {{"nazwa", Value("Śruba")}, {"kod_prod", Value("S-5")}});
  // 3 × 0.333 is 0.999, one grosz less than the stored 1.00 if left unrounded.
  const uint32_t r = entry(2, "PW", 4, "00002/24", {{"wart_z", Value(1.0, 3)}});
  line(r, 5, 3, 0.333, 1);
  line(r, 0, 1, 50);  // an index 0 line is no goods line
  Archive a(cx_, 0);
  show(a, r);
  // The line with index 0 would bring the sum to 51.00 if it were counted.
  EXPECT_DOUBLE_EQ(a.line_cost_sum(), 1.0);
  EXPECT_FALSE(a.detail().vat_red);
  EXPECT_THAT(column("T_OBR", "indeks"), ElementsAre(Value(5.0, 0)));
  s().go_top("T_OBR");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "T_OBR", "nazwa")), "Śruba");
  // replace() writes to the current record, so the register is put on the entry first.
  s().go(r, "REJ");
  // The stored cost is now 2.00 against 1.00 summed from the lines, and that difference sets the
  // red mark. Before the change both were 1.00.
  s().replace("REJ", {{"wart_z", Value(2.0, 3)}});
  show(a, r);
  EXPECT_TRUE(a.detail().vat_red);
}

// Entries 2, 4 and 5 all mean 123/24: with a series, with six digits, and with blanks in place of
// zeros. Entry 1 has another number and entry 3 another year, so both must be passed over.
TEST_F(ArchiveTest, TheNumberSearchFindsEveryFormOfTheNumber) {
  entry(1, "FV", 1, "00122/24");
  entry(2, "FV", 2, "00123/24/A");
  entry(3, "FV", 3, "00123/23");
  entry(4, "FV", 4, "000123/24");
  entry(5, "FV", 5, "  123/24");
  Archive a(cx_, 0);
  a.open();
  std::vector<double> found;
  ASSERT_TRUE(a.find_number(123, 24));
  EXPECT_EQ(a.green(), Search::Number);
  // find_number() already stands on the first hit, so the entry is recorded before find_next()
  // moves on. Testing find_next() first would lose entry 2.
  do found.push_back(trade::num(s(), "REJ", "num_ewid"));
  while (a.find_next());
  EXPECT_THAT(found, ElementsAre(2, 4, 5));
  // Nothing more: past the last entry, the buttons back to normal.
  EXPECT_TRUE(s().eof("REJ"));
  EXPECT_EQ(a.green(), Search::None);
  EXPECT_TRUE(number_matches("00123/24/A", 123, 24));
  EXPECT_FALSE(number_matches("00123/25", 123, 24));
}

TEST_F(ArchiveTest, TheAmountSearchAddsTheWholeVat) {
  entry(1, "FV", 1, "00001/24", {{"wart_r", Value(50.0, 3)}, {"wart_z", Value(40.0, 3)}});
  entry(2, "FV", 2, "00002/24", {{"wart_r", Value(100.0, 3)}, {"vat_23", Value(23.0, 3)}});
  entry(3, "FV", 3, "00003/24", {{"wart_r", Value(100.0, 3)}, {"vat_8", Value(8.0, 3)}});
  // 40 is the cost of entry 1 and 50 its net value. The other sums include VAT of whichever rate
  // the entry has: 100 + 23 = 123 and 100 + 8 = 108.
  struct Case {
    double amount;
    double ne;
  } cases[] = {{40, 1}, {50, 1}, {123, 2}, {108, 3}, {100, 2}};
  Archive a(cx_, 0);
  a.open();
  for (const Case& c : cases) {
    // Each search starts from the top again. The one for 100 runs while the register stands on
    // entry 3, yet it stops on entry 2, the first of the two with that net value.
    ASSERT_TRUE(a.find_amount(c.amount)) << c.amount;
    EXPECT_EQ(trade::num(s(), "REJ", "num_ewid"), c.ne) << c.amount;
  }
  EXPECT_FALSE(a.find_amount(77));
  // A search that fails leaves the register past its last entry, not on the last hit.
  EXPECT_TRUE(s().eof("REJ"));
}

TEST_F(ArchiveTest, TheDateAndContractorSearches) {
  entry(1, "FV", 1, "00001/24", {{"kontrahent", Value(7)}});
  entry(2, "PZ", 5, "00002/24", {{"kontrahent", Value(9)}});
  entry(3, "FV", 9, "00003/24", {{"kontrahent", Value(7)}});
  Archive a(cx_, 0);
  a.open();
  EXPECT_TRUE(a.find_date(day(3)));  // none that day: the next later one
  EXPECT_EQ(trade::num(s(), "REJ", "num_ewid"), 2);
  EXPECT_EQ(a.green(), Search::None);
  // Nothing is registered on or after the 20th, so there is no later entry to stop on.
  a.find_date(day(20));
  EXPECT_TRUE(s().eof("REJ"));
  // The search begins at the top although the register stands past its end. It stops on entry 1,
  // and find_next() then skips entry 2, which belongs to contractor 9.
  ASSERT_TRUE(a.find_contractor(7));
  ASSERT_TRUE(a.find_next());
  EXPECT_EQ(trade::num(s(), "REJ", "num_ewid"), 3);
  // Changing what is searched for ends the repeating, so the next search is a new one.
  a.search_changed();
  EXPECT_EQ(a.green(), Search::None);
}

TEST_F(ArchiveTest, TheKindFilterIsLiftedForTheViewAndBackAfterIt) {
  entry(1, "PZ", 1, "00001/24");
  const uint32_t fv = entry(2, "FV", 2, "00002/24");
  entry(3, "PZ", 3, "00003/24");
  header("FAKT", fv);
  // The starting values differ from those expected, so a view that was never called cannot pass
  // for a right one.
  struct Seen {
    std::vector<Value> args;
    bool rob = false;
    std::string filter;
    double koszt = -1;
  } seen;
  cx_.registry().add("pok_dok", [&](Context& cx, std::vector<Value>& a) {
    seen.args = a;
    seen.rob = trade::is_open(*cx.session, "ROB") &&
               cx.session->area("ROB")->table->field_index("n_kwota_va") >= 0;
    seen.filter = cx.session->area("REJ")->filter_text;
    seen.koszt = trade::var_num(cx, "mm_koszt", -1);
    return Value(true);
  });
  // A cost other than zero shows both steps: it must read 0 during the view and 12.5 again
  // afterwards.
  cx_.vars->set("mm_koszt", Value(12.5, 2));
  Archive a(cx_, 0);
  a.open();
  show(a, fv);
  // The filter takes the kind of the entry the register stands on, which is why show() comes
  // first.
  a.toggle_filter();
  EXPECT_EQ(a.filter(), "FV");
  EXPECT_TRUE(a.picker_enabled());
  a.pokaz();
  ASSERT_EQ(seen.args.size(), 5u);
  EXPECT_EQ(seen.args[0].number(), fv);
  EXPECT_EQ(seen.args[1].number(), 2);
  EXPECT_EQ(seen.args[4].number(), a.header_recno());
  EXPECT_TRUE(seen.rob);
  EXPECT_EQ(seen.filter, "");
  EXPECT_EQ(seen.koszt, 0);
  // Back: the filter, the entry, the workstation's own additional cost; ROB gone.
  EXPECT_EQ(s().area("REJ")->filter_text, "rodzaj = 'FV'");
  EXPECT_EQ(s().recno("REJ"), fv);
  EXPECT_EQ(trade::var_num(cx_, "mm_koszt"), 12.5);
  EXPECT_FALSE(trade::is_open(s(), "ROB"));
  a.toggle_filter();
  EXPECT_FALSE(a.picker_enabled());
  a.close();
  EXPECT_EQ(s().area("REJ")->filter_text, "");
}

TEST_F(ArchiveTest, ASettledDeliveryIsNotOpenedAgain) {
  const uint32_t r = entry(4, "PZ", 4, "00004/24");
  // The delivery is marked as settled, with the number 9 of the entry that settled it.
  // settle_delivery() then stops at its message.
  header("DOST", r, {{"dost_nf", Value("T")}, {"dost_nf_ne", Value(9)}, {"rejestr", Value("N")}});
  Archive a(cx_, 0);
  show(a, r);
  EXPECT_TRUE(a.detail().dnf_shown);
  EXPECT_TRUE(a.detail().dnf_red);
  a.settle_delivery();
  EXPECT_EQ(dialogs_->last().text, "Dostawa została już rozliczona...");
  EXPECT_EQ(dialogs_->last().title, "Nie ma po co tu wchodzić...");
}

TEST_F(ArchiveTest, DeletedEntriesAreSeenInModeSAndOnlyByTheArchive) {
  const uint32_t r = entry(6, "FV", 4, "00006/24");
  header("FAKT", r, {{"uwagi", Value("usunięta")}});
  // delete_record() works on the current record. The register is put on the entry here, and FAKT
  // still stands on the header just appended.
  s().go(r, "REJ");
  s().delete_record("REJ");
  s().delete_record("FAKT");
  Archive a(cx_, 0);
  a.open();
  EXPECT_FALSE(a.toggle_deleted());  // the administrator's switch
  cx_.vars->set("has_status", Value("SA"));
  ASSERT_TRUE(a.toggle_deleted());
  EXPECT_EQ(a.mode(), "S");
  EXPECT_EQ(a.row_colour("FV", true), 0xFFFF00u);
  // In mode S an FV row loses the colour of its kind, 0xFFFF7F, which is back once the archive is
  // closed.
  EXPECT_EQ(a.row_colour("FV", false), 0xF0F0F0u);
  show(a, r);
  // Deleted records are not counted here, so a header rebuilt by mistake would give 1.
  EXPECT_EQ(headers_of("FAKT", 6), 0);  // the deleted header was found, not rebuilt
  EXPECT_EQ(a.detail().uwagi, "usunięta");
  // The session goes on hiding deleted records after the refresh, so other readers of the tables
  // do not meet them.
  EXPECT_TRUE(s().deleted_hidden);
  ASSERT_TRUE(a.find_number(6, 24));
  a.close();
  EXPECT_EQ(a.mode(), "N");
  EXPECT_EQ(a.row_colour("PZ", false), 0x00FFFFu);
  EXPECT_EQ(a.row_colour("RW", false), 0x7F7FFFu);
  EXPECT_EQ(a.row_colour("FV", false), 0xFFFF7Fu);
}

TEST_F(ArchiveTest, TheMonthClosingIsOfferedByDateAndMonthAndDoneByTheAdministrator) {
  // Any one of three things enables the closing: a day from the 28th on, the right A, or an active
  // month other than the calendar's. The 5th with S and month 3 has none of them; the 5th with
  // month 2 has the last.
  struct Case {
    int day;
    const char* rights;
    int active_month;
    bool enabled;
  } cases[] = {{28, "S", 3, true}, {5, "S", 3, false}, {5, "A", 3, true},
               {5, "S", 2, true},  {31, "S", 3, true}, {27, "S", 3, false}};
  for (const Case& c : cases) {
    clock_->set(*DateTime::from_parts(2024, 3, c.day, 10, 0, 0));
    cx_.vars->set("has_status", Value(c.rights));
    cx_.vars->set("mmm_miesiac", Value(c.active_month));
    Archive a(cx_, 0);
    a.open();
    EXPECT_EQ(a.month_enabled(), c.enabled) << c.day << " " << c.rights;
  }
  // Enabled on the 28th, but the closing itself needs the right A.
  clock_->set(*DateTime::from_parts(2024, 3, 28, 10, 0, 0));
  cx_.vars->set("has_status", Value("S"));
  cx_.vars->set("mmm_miesiac", Value(3));
  int runs = 0;
  // The counter tells whether the closing really ran, which the dialogs alone would not show.
  cx_.registry().add("kon_mies", [&](Context&, std::vector<Value>&) { return Value(++runs > 0); });
  Archive a(cx_, 0);
  a.open();
  a.month_close();
  EXPECT_EQ(dialogs_->last().text, "Wymagany poziom uprawnień 'A'...");
  EXPECT_EQ(runs, 0);
  cx_.vars->set("has_status", Value("A"));
  // Two answers are queued in advance because the closing asks twice, first about the current
  // month and then about the change to the new one.
  dialogs_->answer(ui::Answer::Yes);
  dialogs_->answer(ui::Answer::Yes);
  a.month_close();
  EXPECT_EQ(runs, 1);
  // The earlier refusal is in the list too, so the two questions are read from its end. The size
  // is checked first because size() - 2 on a shorter list would wrap round to a huge index.
  ASSERT_GE(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[dialogs_->shown().size() - 2].title, "Aktualny miesiąc to: MARZEC");
  EXPECT_EQ(dialogs_->last().title, "Bieżący miesiąc: MARZEC 2024  Nowy miesiąc: KWIECIEŃ 2024");
}

}  // namespace
}  // namespace qel::archive::testing
