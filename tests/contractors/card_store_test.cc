// The customer card's load, rights and all-or-nothing save with the notes
// file, the data page's points and status label, and the document store's
// list file, numbering, safe types and owners.
#include <filesystem>
#include <fstream>

#include "contractors/contractors_fixture.h"
#include "contractors/card/customer_card.h"
#include "contractors/records/document_store.h"
#include "platform/vars/var_store.h"
#include "trade/documents/stock_lookups.h"

namespace qel::contractors {
namespace {

namespace fs = std::filesystem;

// Customer 12 starts with a 3 % discount, 100 points and a consent field holding a blank; the
// tests check what a save does to each.
class Card : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(12, {{"nazwa_1", Value("Kowalski")},
                  {"nazwa", Value("KOW")},
                  {"rabat", Value(3.0)},
                  {"suma_punkt", Value(100)},
                  {"zgoda_3", Value(" ")}});
  }
};

// Codes are padded with zeros to four digits and longer ones are written in full, so 12 gives 0012
// and 123456 stays as it is. The round trip also checks that CR LF and Polish letters survive.
TEST_F(Card, NotesFilesAreNamedByTheCodesWidth) {
  EXPECT_EQ(notes_path(12), "notes\\O_0012.TXT");
  EXPECT_EQ(notes_path(12345), "notes\\O_12345.TXT");
  EXPECT_EQ(notes_path(123456), "notes\\O_123456.TXT");
  ASSERT_TRUE(write_notes(cx_, 12, "Pierwsza linia\r\nżółw"));
  EXPECT_EQ(trade::fun_not(cx_, "O", 12), "Pierwsza linia\r\nżółw");
}

TEST_F(Card, RightsOfTheNameBoxesFollowPosition46) {
  cx_.vars->set("has_status", Value("S"));
  // Position 46 counts from 1, hence index 45; the other positions stay 0, so the cases differ in
  // that one character.
  auto param = [&](char p46) {
    std::string p(53, '0');
    p[45] = p46;
    cx_.vars->set("std_param", Value(p));
  };
  struct Case {
    char p46;
    bool n1, n2, n3, nip;
  } cases[] = {{'0', false, true, true, true},
               {'1', false, true, true, true},
               {'2', false, false, false, false},
               {'3', true, true, true, true},
               {'4', false, false, true, false}};
  // 0 and 1 lock the first name box alone, 2 locks all four, 3 opens them and 4 opens just
  // nazwa_4. The e-mail and discount checks give the same result in each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p46);
    param(c.p46);
    EXPECT_EQ(card_editable(cx_, "nazwa_1"), c.n1);
    EXPECT_EQ(card_editable(cx_, "nazwa_2"), c.n2);
    EXPECT_EQ(card_editable(cx_, "nazwa_4"), c.n3);
    EXPECT_EQ(card_editable(cx_, "nip"), c.nip);
    EXPECT_TRUE(card_editable(cx_, "e_mail"));
    EXPECT_FALSE(card_editable(cx_, "rabat"));
  }
  // The parameter is still at 4, which kept nazwa_1 closed for status S; status A opens it
  // regardless.
  cx_.vars->set("has_status", Value("A"));  // A without D: the discounts stay read-only
  EXPECT_TRUE(card_editable(cx_, "nazwa_1"));
  EXPECT_FALSE(card_editable(cx_, "rabat"));
}

TEST_F(Card, SaveLowersDiscountsKeepsBlankConsentsAndNotes) {
  cx_.vars->set("has_status", Value("D"));
  // The user's own limit is 10, so the 15 % entered below is lowered to 10 and the save still
  // succeeds.
  cx_.vars->set("has_rabat_t", Value(10.0));
  CardValues v = load_card(cx_, 12);
  ASSERT_TRUE(v.found);
  EXPECT_EQ(card_caption(v), "Dane szczegółowe: Kowalski     [KOW]");
  v.columns["rabat"] = Value(15.0, 2);
  v.columns["kraj"] = Value("DE ");
  // nip keeps what was typed, while nip_0 is the form without blanks and dashes: PL 526-000
  // becomes PL526000.
  v.columns["nip"] = Value("PL 526-000");
  v.notes = "notatka";
  ASSERT_TRUE(save_card(cx_, 12, v));
  CardValues back = load_card(cx_, 12);
  EXPECT_EQ(back.columns["rabat"].number(), 10);
  EXPECT_EQ(text::rtrim(back.columns["kraj"].text()), "DE");
  EXPECT_EQ(text_of("ODB", "nip_0"), "PL526000");
  EXPECT_EQ(text_of("ODB", "zgoda_3"), "");
  EXPECT_EQ(text_of("ODB", "user_upd"), "JK");
  EXPECT_EQ(back.notes, "notatka");
  back.notes = "";  // an empty box leaves the file
  ASSERT_TRUE(save_card(cx_, 12, back));
  EXPECT_EQ(load_card(cx_, 12).notes, "notatka");

  // The save itself goes through; the discount is left out of it, so the stored 10 stays and the 1
  // is ignored.
  cx_.vars->set("has_status", Value("S"));  // without D the discount is not written
  back.columns["rabat"] = Value(1.0, 2);
  ASSERT_TRUE(save_card(cx_, 12, back));
  EXPECT_EQ(load_card(cx_, 12).columns["rabat"].number(), 10);
}

TEST_F(Card, PointsTakeOffAndStatusLabel) {
  // The first argument is the number of points to take off, the second the balance. Zero and the
  // full balance are refused; a negative number, which gives points back, is allowed.
  EXPECT_FALSE(points_enabled(100, 100));
  EXPECT_TRUE(points_enabled(99, 100));
  EXPECT_TRUE(points_enabled(-5, 100));
  EXPECT_FALSE(points_enabled(0, 100));
  dialogs_->answer(ui::Answer::Yes);
  // The question comes before the check of the basis, so an answer is needed even for the refused
  // attempt. The balance comes back unchanged.
  EXPECT_EQ(take_points(cx_, 12, -5, "", 100), 100);  // asked, then the basis is missing
  EXPECT_EQ(dialogs_->last().text, "Musisz podać podstawę operacji...");
  dialogs_->answer(ui::Answer::Yes);
  // Taking off -5 adds points: 100 - (-5) = 105. The new balance is returned and also stored on
  // the customer's record.
  EXPECT_EQ(take_points(cx_, 12, -5, "zwrot", 100), 105);
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(12, 6))));
  EXPECT_EQ(trade::num(s(), "ODB", "suma_punkt"), 105);
  // A single entry: the attempt without a basis wrote no history.
  ASSERT_EQ(count("PKT"), 1u);
  s().go_top("PKT");
  EXPECT_EQ(trade::num(s(), "PKT", "punkty"), -5);
  EXPECT_NE(points_history(cx_, 12).find("JK   -5 > zwrot\r"), std::string::npos);
  // A customer without entries still gets the heading.
  EXPECT_EQ(points_history(cx_, 13), "Historia rozliczenia punktów\r\r");

  EXPECT_EQ(status_label(cx_, 12, 1, "2"), "blokada");
  EXPECT_EQ(status_label(cx_, 12, -1, ""), "!");
  // The list holds codes of six digits with leading zeros, so customer 12 is found as 000012.
  cx_.vars->set("vips_list", Value("000007,000012"));
  EXPECT_EQ(status_label(cx_, 12, 1, "1"), "bez marży");
}

class Store : public testing::ContractorsTest {
 protected:
  // Makes a file to be added, in a folder apart from the store. The stream is a temporary that
  // closes at the end of its statement, so the file is complete when the path is returned.
  fs::path source(const char* name, const char* body = "%PDF-1.4") {
    const fs::path p = dir_.path() / "zrodla" / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
    return p;
  }
};

TEST_F(Store, CopiedEntryHasItsNumberedCopyAndAFixedWidthLine) {
  DocumentStore st(cx_, "", "o", 123);
  ASSERT_TRUE(st.available());
  ASSERT_EQ(st.add(source("umowa.pdf"), "Umowa ramowa", false), DocumentStore::Added::Done);
  // The name is the kind, the owner's code in six digits, the entry number in three and the type.
  // The kind was given as a small o and is written as a capital, as is the type.
  EXPECT_TRUE(fs::exists(st.folder() / "O_000123_001.PDF"));
  // Opened as binary so that the CR is read as it stands and the length can be checked to the
  // byte.
  std::ifstream in(st.list_file(), std::ios::binary);
  std::string line;
  std::getline(in, line);
  ASSERT_EQ(line.size(), kStoreLineLength + 1);  // and the CR of CR LF
  // Fixed columns: the number right-aligned in 6, date and time in 14, the user padded to 4. A
  // reader finds the fields by position, so a width must not change.
  EXPECT_EQ(line.substr(0, 6), "     1");
  EXPECT_EQ(line.substr(6, 14), "20240305102030");
  EXPECT_EQ(line.substr(20, 4), "JK  ");
  ASSERT_EQ(st.entries().size(), 1u);
  EXPECT_EQ(st.entries()[0].test, "X");
  EXPECT_EQ(st.entries()[0].rodzaj, "PDF");

  auto numbered = [](std::initializer_list<double> nums) {
    std::vector<StoreEntry> out;
    for (double n : nums) out.emplace_back().num_ewid = n;
    return out;
  };
  // The next number is the highest plus one. The gap after 2 is not filled, so 1, 2, 7 gives 8.
  EXPECT_EQ(next_entry_number(numbered({1, 2, 7})), 8);
  EXPECT_EQ(next_entry_number(numbered({1, 2})), 3);
}

TEST_F(Store, OnlyPlainFilesOfTheTypesAndOnlyTheirOwnersRemove) {
  DocumentStore st(cx_, "baza", "O", 5);
  ASSERT_TRUE(st.available());
  EXPECT_TRUE(fs::is_directory(dir_.path() / "baza" / "dokument"));
  EXPECT_EQ(st.add(source("a.pdf"), "", false), DocumentStore::Added::NoDescription);
  EXPECT_EQ(st.add(source("run.sh"), "skrypt", false), DocumentStore::Added::BadFile);
  const fs::path exe = source("x.pdf");
  // The type is allowed here; the execute permission alone is what has the file refused.
  fs::permissions(exe, fs::perms::owner_exec, fs::perm_options::add);
  EXPECT_EQ(st.add(exe, "wykonywalny", false), DocumentStore::Added::BadFile);
  // The text after the last dot is kept, without the slash and in capitals, so no part of a path
  // can get into a file name.
  EXPECT_EQ(clean_type("../../a.p/f"), "PF");
  const fs::path kept = source("skan.jpg");
  // With true the file stays where it is: the entry holds its path in pic_plk and no numbered copy
  // is made.
  ASSERT_EQ(st.add(kept, "skan", true), DocumentStore::Added::Done);
  EXPECT_EQ(st.entries()[0].pic_plk, kept.string());
  EXPECT_FALSE(fs::exists(st.copy_file(1, "JPG")));

  // The entry was added by another user. Status S may not remove it; status A may, once the
  // question is answered with Yes.
  cx_.vars->set("has_user", Value("XY"));
  cx_.vars->set("has_status", Value("S"));
  EXPECT_EQ(st.remove(1), DocumentStore::Removed::NotOwner);
  cx_.vars->set("has_status", Value("A"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(st.remove(1), DocumentStore::Removed::Done);
  EXPECT_TRUE(st.entries().empty());
  ASSERT_TRUE(st.write_back());
  // Removing the last entry leaves a list file of zero bytes, not a missing one.
  EXPECT_EQ(fs::file_size(st.list_file()), 0u);
}

TEST_F(Store, AnotherStationsEntryStaysWhenThisOneAdds) {
  DocumentStore one(cx_, "", "D", 9);
  // Both objects have read the empty list before either adds, as two stations would.
  DocumentStore two(cx_, "", "D", 9);  // read while the list was empty
  ASSERT_EQ(one.add(source("a.txt", "a"), "pierwszy", false), DocumentStore::Added::Done);
  // The second add has to read the list again first; from its old copy it would give number 1 a
  // second time and lose the other entry.
  ASSERT_EQ(two.add(source("b.txt", "b"), "drugi", false), DocumentStore::Added::Done);
  ASSERT_EQ(two.entries().size(), 2u);
  EXPECT_EQ(two.entries()[1].num_ewid, 2);
  // Writing back must keep both entries too, which the first object confirms by loading the list
  // anew.
  two.write_back();
  one.load();
  EXPECT_EQ(one.entries().size(), 2u);
}

}  // namespace
}  // namespace qel::contractors
