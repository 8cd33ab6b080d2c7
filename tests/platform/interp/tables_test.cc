// USE, SELECT, CREATE, CLOSE, PACK, ZAP, SET and the store's functions.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

// Covers opening, creating, locking, indexing and closing tables, along with the functions that
// report on them. SetUp writes the goods table and closes it again, so each test opens it in the
// mode that it needs. The statements of a test build on one another through the selected area, the
// current order and the SET options, so their order matters.
class Tables : public InterpTest {
 protected:
  void SetUp() override {
    make_goods();
    ok({"USE"});
  }
};

TEST_F(Tables, UseOptionsAndAreas) {
  ok({"USE goods ALIAS g SHARED"});
  EXPECT_EQ(eval("ALIAS()").text(), "G");
  EXPECT_FALSE(eval("ISEXCLUSIVE()").logical());
  // AGAIN permits a second opening of the same table, and IN 0 picks the lowest free area, here 2.
  ok({"USE goods AGAIN ALIAS g2 IN 0"});  // IN leaves the current area alone
  EXPECT_EQ(eval("SELECT()").number(), 1);
  EXPECT_EQ(eval("SELECT('g2')").number(), 2);
  EXPECT_TRUE(eval("USED('g2') AND USED(2) AND !USED(3) AND !USED('nic')").logical());
  ok({"SELECT b"});  // letters A to J name areas 1 to 10
  EXPECT_EQ(eval("ALIAS()").text(), "G2");
  ok({"SELECT 0"});
  EXPECT_EQ(eval("SELECT()").number(), 3);
  ok({"SELECT g", "USE IN g2"});
  EXPECT_FALSE(eval("USED('g2')").logical());
  // SELECT(1) asks for the highest unused area, not for area 1.
  EXPECT_EQ(eval("SELECT(1)").number(), 32767);
  // Brackets make SELECT evaluate an expression: first the number 2, then the alias G, which ends
  // in area 1.
  ok({"x = 2", "SELECT (x)", "SELECT ('G')"});
  EXPECT_EQ(eval("SELECT()").number(), 1);
  EXPECT_EQ(eval("FCOUNT()").number(), 5);
  EXPECT_EQ(eval("FIELD(2) + '|' + FIELD(9) + '|'").text(), "NAZWA||");
  // One byte for the deletion mark and then the widths of the five fields, 38 in all.
  EXPECT_EQ(eval("RECSIZE()").number(), 1 + 4 + 12 + 8 + 5 + 8);
  EXPECT_EQ(eval("UPPER(DBF())").text(), text::upper((dir / "goods.dbf").string()));
  // Moves to an empty area, so that the alias g is still held by area 1 when it is asked for
  // again.
  ok({"SELECT 3"});
  EXPECT_EQ(fails("USE goods AGAIN ALIAS g"), err::kAliasInUse);
  EXPECT_EQ(fails("SELECT nic"), err::kAliasNotFound);
  EXPECT_EQ(fails("USE nothing"), err::kFileNotFound);
  EXPECT_EQ(fails("USE goods FOO"), err::kUnknownPhrase);
}

TEST_F(Tables, ExclusiveUseAndMaintenance) {
  ok({"USE goods SHARED"});
  // PACK and ZAP rewrite the whole table and are refused while it is open shared.
  EXPECT_EQ(fails("PACK"), err::kAccessDenied);
  EXPECT_EQ(fails("ZAP"), err::kAccessDenied);
  // Marks records 4 and 5, which PACK then removes, leaving three.
  ok({"USE goods EXCLUSIVE", "SET DELETED OFF", "DELETE FOR kod > 3", "PACK"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 3);
  ok({"ZAP IN goods"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 0);
  EXPECT_TRUE(eval("EOF()").logical());
}

TEST_F(Tables, CreateAndCursors) {
  ok({"CREATE TABLE nowa FREE (id I, nazwa Character(30) NULL, kwota Numeric(12, 2), "
      "kiedy DateTime, ok Logical, opis Memo)"});
  // STR() pads to ten characters by default, hence nine blanks before the 6.
  EXPECT_EQ(eval("ALIAS() + STR(FCOUNT())").text(), "NOWA         6");
  EXPECT_TRUE(eval("ISEXCLUSIVE()").logical());
  ok({"CREATE CURSOR tmp (a C(3), b N(2))", "APPEND BLANK", "REPLACE a WITH 'xyz'"});
  // The path is taken while the cursor is open, because closing it deletes the file and the area
  // no longer has a name to give.
  std::filesystem::path p = eval("DBF()").text();
  EXPECT_TRUE(std::filesystem::exists(p));
  ok({"USE"});
  EXPECT_FALSE(std::filesystem::exists(p));
  // A type that is not known, a missing width and missing brackets are syntax errors; leaving out
  // TABLE or CURSOR is an unknown phrase.
  EXPECT_EQ(fails("CREATE TABLE bad (a X(3))"), err::kSyntax);
  EXPECT_EQ(fails("CREATE TABLE bad (a C)"), err::kSyntax);
  EXPECT_EQ(fails("CREATE TABLE bad a C(3)"), err::kSyntax);
  EXPECT_EQ(fails("CREATE bad (a C(3))"), err::kUnknownPhrase);
}

TEST_F(Tables, CloseAll) {
  ok({"USE goods", "SELECT 5", "USE goods AGAIN ALIAS g5", "CLOSE ALL"});
  // CLOSE ALL also goes back to area 1, though area 5 was selected.
  EXPECT_EQ(eval("SELECT()").number(), 1);
  EXPECT_FALSE(eval("USED(5)").logical());
  ok({"USE goods", "CLOSE TABLES ALL", "USE goods", "CLOS DATA", "CLOSE DATABASES ALL"});
  EXPECT_FALSE(eval("USED(1)").logical());
  EXPECT_EQ(fails("CLOSE"), err::kUnknownPhrase);
  ok({"FLUSH"});
  // CLOSE ALL also closes the low-level files, writing what they held; CLOSE TABLES does not.
  ok({"h = FCREATE('a.txt')", "= FPUTS(h, 'x')", "CLOSE TABLES", "= FPUTS(h, 'y')", "CLOSE ALL"});
  // The handle in h is no longer valid after CLOSE ALL: FPUTS() reports 0 bytes and FERROR() gives
  // the reason.
  EXPECT_EQ(eval("FPUTS(h, 'z')").number(), 0);
  EXPECT_EQ(eval("FERROR()").number(), 6);
  ok({"h = FOPEN('a.txt')"});
  // 'y' is in the file, so CLOSE TABLES had left the handle open. FPUTS() ends each line with CR
  // LF, and FREAD() returns what there is when asked for more.
  EXPECT_EQ(eval("FREAD(h, 100)").text(), "x\r\ny\r\n");
  ok({"= FCLOSE(h)"});
}

TEST_F(Tables, SetDeletedExactNearAndFilter) {
  ok({"USE goods", "SET EXACT ON"});
  EXPECT_FALSE(eval("'abc' = 'ab'").logical());
  ok({"SET EXACT OFF"});
  EXPECT_TRUE(eval("'abc' = 'ab'").logical());
  ok({"SET FILTER TO ilosc > 2"});
  EXPECT_EQ(eval("FILTER()").text(), "ilosc > 2");
  ok({"COUNT TO n", "GO TOP"});
  // ILOSC is above 2 in records 2, 3 and 5, so COUNT gives 3 and GO TOP lands on record 2.
  EXPECT_EQ(cx.vars->get("n").number(), 3);
  EXPECT_EQ(eval("RECNO()").number(), 2);
  ok({"SET FILTER TO", "COUNT TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 5);
  ok({"SET NEAR ON", "SET SAFETY OFF", "SET TALK OFF"});
  EXPECT_TRUE(cx.session->near);
  EXPECT_EQ(fails("SET DELETED MAYBE"), err::kUnknownPhrase);
  EXPECT_EQ(fails("SET NOTHING ON"), err::kUnknownPhrase);
}

TEST_F(Tables, FilterOutlivesTheInterpreter) {
  ok({"USE goods", "SET FILTER TO kod > 3"});
  // The filter set by a statement is kept by the session, so its condition must not depend on the
  // interpreter destroyed here. go_top() still tests kod > 3 and stops at record 4.
  interp.reset();
  ASSERT_TRUE(cx.session->go_top());
  EXPECT_EQ(cx.session->recno(), 4u);
}

TEST_F(Tables, Locks) {
  ok({"USE goods", "GO 2"});
  EXPECT_TRUE(eval("RLOCK()").logical());
  EXPECT_TRUE(eval("ISRLOCKED()").logical());
  EXPECT_FALSE(eval("ISRLOCKED(3)").logical());
  // The text lists record numbers, so one call locks records 3 and 4 without moving the pointer to
  // them.
  EXPECT_TRUE(eval("RLOCK('3,4', 'goods')").logical());
  EXPECT_TRUE(eval("ISRLOCKED(4)").logical());
  ok({"UNLOCK"});
  EXPECT_FALSE(eval("ISRLOCKED(2)").logical());
  EXPECT_TRUE(eval("FLOCK()").logical() && eval("ISFLOCKED()").logical());
  ok({"UNLOCK ALL"});
  EXPECT_FALSE(eval("ISFLOCKED()").logical());
}

TEST_F(Tables, IndexStatements) {
  ok({"USE goods EXCLUSIVE", "INDEX ON UPPER(nazwa) TAG nazwa", "INDEX ON kod TAG kod DESCENDING",
      "INDEX ON ilosc TAG dostepne FOR ilosc > 0"});
  EXPECT_EQ(eval("TAGCOUNT()").number(), 3);
  // The tag created last is the current order, while TAG(1) and KEY(1) go by the order of
  // creation.
  EXPECT_EQ(eval("TAG(1) + '|' + KEY(1) + '|' + ORDER()").text(), "NAZWA|UPPER(nazwa)|DOSTEPNE");
  ok({"SET ORDER TO TAG nazwa", "GO TOP"});
  EXPECT_EQ(eval("RTRIM(nazwa)").text(), "Gwóźdź");
  ok({"USE goods EXCLUSIVE ORDER TAG nazwa"});  // opened on the first record of that order
  EXPECT_EQ(eval("RTRIM(nazwa)").text(), "Gwóźdź");
  // A key that begins with the text is enough. The tag holds UPPER(nazwa), so the text must be in
  // capitals.
  ok({"SEEK 'PODK'"});
  EXPECT_TRUE(eval("FOUND()").logical());
  EXPECT_EQ(eval("kod").number(), 3);
  ok({"SEEK 'X'"});
  EXPECT_FALSE(eval("FOUND()").logical());
  EXPECT_TRUE(eval("EOF()").logical());
  // No key begins with O. With NEAR ON the pointer stops at the following key, PODK…, in place of
  // the end of the table.
  ok({"SET NEAR ON", "SEEK 'O'"});
  EXPECT_EQ(eval("kod").number(), 3);  // the next greater key
  // ORDER here applies to this one search, and ORDER() still answers NAZWA afterwards.
  ok({"SET NEAR OFF", "SEEK 5 ORDER TAG kod"});
  EXPECT_TRUE(eval("FOUND() AND kod = 5 AND ORDER() == 'NAZWA'").logical());
  EXPECT_TRUE(eval("SEEK(2, 'goods', 'kod')").logical());
  // A number picks the tag by position: the second is kod, which is descending, so the top record
  // has kod 5.
  ok({"SET ORDER TO 2", "GO TOP"});
  EXPECT_EQ(eval("kod").number(), 5);  // descending
  ok({"SET ORDER TO", "GO TOP"});
  EXPECT_EQ(eval("ORDER() + STR(kod, 1)").text(), "1");
  ok({"REINDEX", "DELETE TAG kod", "DELETE TAG dostepne"});
  EXPECT_EQ(eval("TAGCOUNT()").number(), 1);
  EXPECT_EQ(fails("SET ORDER TO TAG nic"), err::kTagNotFound);
  // No order is set at this point, so SEEK has no keys to search.
  EXPECT_EQ(fails("SEEK 1"), err::kNoOrder);
  EXPECT_EQ(fails("INDEX ON kod TAG u UNIQUE"), err::kUnknownCommand);
  EXPECT_EQ(fails("INDEX ON kod"), err::kSyntax);
  ok({"DELETE TAG ALL"});
  EXPECT_EQ(eval("TAGCOUNT()").number(), 0);
}

TEST_F(Tables, SingleTagIndexFiles) {
  // Negated keys sort -5 first, which puts kod 5 on top without a descending tag.
  ok({"USE goods", "INDEX ON -kod TO odwrot", "GO TOP"});
  EXPECT_EQ(eval("kod").number(), 5);
  EXPECT_TRUE(std::filesystem::exists(dir / "odwrot.idx"));
  // Opening the table again without INDEX does not bring odwrot.idx along, so GO TOP follows
  // record order.
  ok({"USE goods", "GO TOP"});
  EXPECT_EQ(eval("kod").number(), 1);
  ok({"USE goods INDEX odwrot", "GO TOP"});
  EXPECT_EQ(eval("kod").number(), 5);
  ok({"SEEK -3"});
  EXPECT_TRUE(eval("FOUND() AND kod = 3").logical());
}

}  // namespace
}  // namespace qel::interp
