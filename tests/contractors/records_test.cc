// The record work of the picker: quick creation with the code from
// FRST.MEM, the tax-number checks, a supplier from a customer, deletion,
// change of code and the consistency check.
#include <filesystem>

#include "contractors/contractors_fixture.h"
#include "contractors/pickers/new_contractor.h"
#include "contractors/pickers/upkeep.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::contractors {
namespace {

class Records : public testing::ContractorsTest {
 protected:
  // Fills the short and the long name, which is enough for quick_create to make a customer.
  NewContractor named(const char* nazwa) {
    NewContractor c;
    c.nazwa = nazwa;
    c.nazwa_1 = std::string(nazwa) + " sp. z o.o.";
    return c;
  }
  // Reads the file into a store of its own, so the result shows what was written to disk whatever
  // cx_.vars holds.
  double frst_in_file() {
    vars::VarStore v;
    v.restore(dir_.path() / "FRST.MEM");
    return v.get("frst_odb").number();
  }
};

// The search for a code starts from the number in FRST.MEM and passes over codes in use. With 500
// in the file, 500 is held by a customer and 501 by a deleted record, which gives 502.
TEST_F(Records, NewCodesSkipTakenAndDeletedCodesAndAdvanceFrst) {
  for (double k = 1; k <= 10; ++k) customer(k);
  customer(500);
  customer(501);
  // No code is passed: the record marked is the current one, the 501 just added.
  s().delete_record("ODB");
  s().unlock("ODB");
  cx_.vars->set("frst_odb", Value(500));
  ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
  // Starting from this 1 would give 11, the first code free after customers 1 to 10, so the 502
  // below proves that the file was read.
  cx_.vars->set("frst_odb", Value(1));  // the file, re-read, is what counts

  const Creation first = quick_create(cx_, Kind::Customers, named("Łódź Żółw"));
  ASSERT_EQ(first.made, Made::Created);
  EXPECT_EQ(first.code, 502);  // 501 belongs to a deleted customer: taken
  EXPECT_EQ(frst_in_file(), 502);
  // The short name is stored in capitals without Polish letters, while the long name keeps its
  // spelling.
  EXPECT_EQ(text_of("ODB", "nazwa"), "LODZ ZOLW");
  EXPECT_EQ(text_of("ODB", "nazwa_1"), "Łódź Żółw sp. z o.o.");
  EXPECT_EQ(text_of("ODB", "forma"), "G");
  EXPECT_EQ(text_of("ODB", "system"), "QEL");
  EXPECT_EQ(text_of("ODB", "user_rej"), "JK");
  EXPECT_EQ(text_of("ODB", "zgoda"), "T");
  EXPECT_EQ(text_of("ODB", "zgoda_2"), "N");

  EXPECT_EQ(quick_create(cx_, Kind::Customers, named("Drugi")).code, 503);
  EXPECT_EQ(frst_in_file(), 503);
}

TEST_F(Records, TooLittleOrNoFreeCodeWritesNothing) {
  const size_t before = count("ODB");
  NewContractor no_short = named("X");
  // A blank counts as no name. The long name is still filled, so the short one alone causes the
  // refusal.
  no_short.nazwa = " ";
  EXPECT_EQ(quick_create(cx_, Kind::Customers, no_short).made, Made::TooLittle);
  EXPECT_EQ(dialogs_->last().text, "Nie założyłem, za mało danych");

  // The highest code that fits the six characters of the key. The search does not wrap round to
  // the lower free codes: it gives up and leaves the number in the file as it was.
  customer(999999);
  cx_.vars->set("frst_odb", Value(999999));
  ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
  EXPECT_EQ(quick_create(cx_, Kind::Customers, named("Ostatni")).made, Made::NoFreeCode);
  EXPECT_EQ(dialogs_->last().text.rfind("Brak wolnego kodu kontrahenta", 0), 0u);
  // The one extra record is customer 999999 added above; neither refused creation left anything
  // behind.
  EXPECT_EQ(count("ODB"), before + 1);
  EXPECT_EQ(frst_in_file(), 999999);
}

TEST_F(Records, TaxNumberChecksAndNormalisedForm) {
  customer(
      8, {{"nip", Value("526-000-11-22")}, {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))}});
  EXPECT_EQ(check_nip(cx_, Kind::Customers, "123456789").check, NipCheck::Short);
  // The number is optional: blanks pass, while nine digits are reported as short.
  EXPECT_EQ(check_nip(cx_, Kind::Customers, "   ").check, NipCheck::Fine);
  // Typed without the hyphens of the stored number, it is still found, because the comparison uses
  // the normalised form.
  const NipVerdict taken = check_nip(cx_, Kind::Customers, "5260001122");
  EXPECT_EQ(taken.check, NipCheck::Taken);
  EXPECT_EQ(taken.code, 8);
  EXPECT_TRUE(tell_nip(cx_, taken));
  EXPECT_EQ(dialogs_->last().title, "Taki NIP ma już kontrahent: 8");

  // A short one warns and is stored as typed.
  EXPECT_FALSE(tell_nip(cx_, check_nip(cx_, Kind::Customers, "123456789")));
  EXPECT_EQ(dialogs_->last().title, "Minimum 10 znaków");
  NewContractor c = named("Krotki");
  // Normalising drops the space and the hyphens but keeps the country letters.
  c.nip = "PL 123-456-78-90";
  ASSERT_EQ(quick_create(cx_, Kind::Customers, c).made, Made::Created);
  EXPECT_EQ(text_of("ODB", "nip_0"), "PL1234567890");
  c.nip = "123456789";
  // The same names as the customer just made: repeated names do not stop a creation, nor does the
  // short number.
  ASSERT_EQ(quick_create(cx_, Kind::Customers, c).made, Made::Created);
  EXPECT_EQ(text_of("ODB", "nip"), "123456789");
}

// Only the code decides: 500 is refused although the names differ, and the same data pass under
// 501.
TEST_F(Records, SupplierFromCustomerOnlyUnderAFreeCode) {
  row("DST", {{"kod", Value(500)}, {"nazwa", Value("STARY")}});
  SupplierFromCustomer c;
  c.kod = 500;
  c.nazwa = "NOWY";
  c.notes = "Kategoria obrotu: AB-\r\n\r\nx";
  EXPECT_FALSE(make_supplier(cx_, c));
  c.kod = 501;
  c.status = 'U';
  ASSERT_TRUE(make_supplier(cx_, c));
  ASSERT_TRUE(trade::seek_in(s(), "DST", 1, Value(text::str(501, 6))));
  // The notes keep their line breaks and the empty line between them.
  EXPECT_EQ(text_of("DST", "info"), "Kategoria obrotu: AB-\r\n\r\nx");
  EXPECT_EQ(text_of("DST", "status"), "U");
  EXPECT_EQ(text_of("DST", "nip_0"), "");
}

// The three customers differ in their trace of operations: 1 has a date, 2 only a system, 3
// neither. The date bars both deletion and a change of code, the system alone bars just the
// change. Both checks look at the current record, hence the seek before each pair.
TEST_F(Records, OperationsBarDeletionAndChangeOfCode) {
  customer(1, {{"data_opr", Value(clock_->today())}});
  customer(2, {{"system_opr", Value("VUD")}});
  customer(3);
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(1, 6))));
  EXPECT_FALSE(may_delete(cx_, Kind::Customers));
  EXPECT_FALSE(may_change_code(cx_, Kind::Customers));
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(2, 6))));
  EXPECT_TRUE(may_delete(cx_, Kind::Customers));
  EXPECT_FALSE(may_change_code(cx_, Kind::Customers));
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(3, 6))));
  EXPECT_TRUE(may_change_code(cx_, Kind::Customers));
  cx_.vars->set("has_status", Value("AD"));
  EXPECT_FALSE(may_change_code(cx_, Kind::Customers));  // rights A, D and O together
  cx_.vars->set("has_status", Value("ADO"));
  // Code 2 belongs to another customer, so the call returns false and the record keeps 3.
  EXPECT_FALSE(change_code(cx_, Kind::Customers, 2));  // taken: nothing changes
  EXPECT_EQ(code_now(), 3);
  EXPECT_TRUE(change_code(cx_, Kind::Customers, 33));
  EXPECT_EQ(code_now(), 33);
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(2, 6))));
  // Acts on the record the seek above found; customers 1 and 33 remain.
  delete_current(cx_, Kind::Customers);
  EXPECT_EQ(column("ODB", "kod").size(), 2u);
}

// Three records share code 7, and the one added first survives. The normalised tax number is
// rebuilt from the typed one, both where it was never given and where it held something else, as
// for customer 5.
TEST_F(Records, ConsistencyCheckKeepsTheFirstOfACodeAndRenormalises) {
  customer(7, {{"nazwa", Value("PIERWSZY")}, {"nip", Value("111-222-33-44")}});
  customer(5, {{"nip", Value("PL 999")}, {"nip_0", Value("zle")}});
  customer(7, {{"nazwa", Value("DRUGI")}});
  customer(7, {{"nazwa", Value("TRZECI")}});
  EXPECT_EQ(check_file(cx_, Kind::Customers, 5), 2);
  // The code passed to check_file is the current one again afterwards, although the check went
  // through other records.
  EXPECT_EQ(code_now(), 5);
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(7, 6))));
  EXPECT_EQ(text_of("ODB", "nazwa"), "PIERWSZY");
  EXPECT_EQ(text_of("ODB", "nip_0"), "1112223344");
  s().go_top("ODB");
  size_t sevens = 0;
  s().scan(*s().area("ODB"), [&] {
    sevens += trade::num(s(), "ODB", "kod") == 7;
    EXPECT_EQ(trade::txt(s(), "ODB", "nip_0"), shell::lib::cnv_nip(trade::txt(s(), "ODB", "nip")));
    return true;
  });
  EXPECT_EQ(sevens, 1u);
}

}  // namespace
}  // namespace qel::contractors
