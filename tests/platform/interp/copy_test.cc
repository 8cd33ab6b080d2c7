// COPY TO (tables and every TYPE), COPY STRUCTURE TO and APPEND FROM back.
#include <freexl.h>

#include "interp_fixture.h"
#include "platform/text/codepage.h"

namespace qel::interp {
namespace {

// Runs the copy and append statements on the five-record GOODS table and checks the outcome twice
// over: in the raw bytes on disk, and by opening the copy and evaluating expressions on it. The
// round trips take rows() before the export and compare it with rows() after the import into an
// empty table of the same structure. rows() reads whichever table is current, so a USE has to come
// before it, and it leaves the record pointer at EOF.
class Copy : public InterpTest {
 protected:
  void SetUp() override { make_goods(); }
  std::string file(const std::string& name) { return testkit::read_file(dir / name); }
  // KOD, NAZWA (trimmed), CENA of every record of the current area.
  std::vector<std::string> rows() {
    std::vector<std::string> v;
    ok({"GO TOP"});
    while (!eval("EOF()").logical()) {
      v.push_back(
          eval("STR(kod, 4) + '|' + RTRIM(nazwa) + '|' + STR(cena, 8, 2) + '|' + DTOS(data)")
              .text());
      ok({"SKIP"});
    }
    return v;
  }
};

TEST_F(Copy, ToTableWithFieldsAndCondition) {
  // The condition keeps kod 3, 4 and 5, and the copy takes the order of the FIELDS list, so nazwa
  // comes first although goods starts with kod. The second copy starts after the first has walked
  // the table and must still get all 5 records.
  ok({"COPY TO part FIELDS nazwa, kod FOR kod > 2", "COPY TO whole", "USE part"});
  EXPECT_EQ(eval("FCOUNT()").number(), 2);
  EXPECT_EQ(eval("FIELD(1)").text(), "NAZWA");
  EXPECT_EQ(eval("RECCOUNT()").number(), 3);
  ok({"GO TOP"});
  EXPECT_EQ(eval("RTRIM(nazwa)").text(), "Podkładka");
  ok({"USE whole"});
  EXPECT_EQ(rows().size(), 5u);
}

TEST_F(Copy, MemosAndDeletedRecordsGoAlong) {
  ok({"CREATE TABLE notes (id N(3), tekst M)", "APPEND BLANK",
      "REPLACE id WITH 1, tekst WITH REPLICATE('ą', 300)", "APPEND BLANK", "REPLACE id WITH 2",
      "DELETE", "SET DELETED OFF", "COPY TO notes2", "SET DELETED ON", "COPY TO notes3",
      "USE notes2"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 2);
  // SET DELETED is ON by now, yet GO with a number still reaches the deleted record, and
  // RECCOUNT() counts it.
  ok({"GO 2"});
  EXPECT_TRUE(eval("DELETED()").logical());
  ok({"GO 1"});
  EXPECT_EQ(eval("LEN(tekst)").number(), 300);
  ok({"USE notes3"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 1);
}

TEST_F(Copy, StructureOnly) {
  ok({"COPY STRUCTURE TO empty FIELDS cena, kod", "USE empty"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 0);
  EXPECT_EQ(eval("FIELD(1) + FIELD(2)").text(), "CENAKOD");
}

TEST_F(Copy, SdfIn852RoundTrip) {
  ok({"COPY TO goods.txt TYPE SDF AS 852"});
  std::string bytes = file("goods.txt");
  // SDF has no separators, so each field fills its full width: kod 4, nazwa 12, cena 8, ilosc 5,
  // data 8. That puts the first letter of nazwa at byte 4.
  std::string first =
      "   1" + text::from_utf8("Śruba       ", text::CodePage::Cp852) + "   10.00    220240301\r\n";
  EXPECT_EQ(bytes.substr(0, first.size()), first);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x97);  // Ś in 852
  std::vector<std::string> before = rows();
  // With TYPE SDF the bare name goods means goods.txt, although goods.dbf lies in the same folder.
  ok({"COPY STRUCTURE TO back", "USE back", "APPEND FROM goods TYPE SDF AS 852"});
  EXPECT_EQ(rows(), before);
}

TEST_F(Copy, DelimitedFormsRoundTrip) {
  // The same phrase goes to the export and to the import. A WITH TAB or CHARACTER changes the
  // separator, while a bare quote changes only what encloses the text.
  struct Case {
    const char* with;
    const char* first_line;
  } cases[] = {
      {"", "1,\"Śruba\",10.00,2,20240301"},
      {" WITH TAB", "1\t\"Śruba\"\t10.00\t2\t20240301"},
      {" WITH CHARACTER ;", "1;\"Śruba\";10.00;2;20240301"},
      {" WITH CHARACTER '|'", "1|\"Śruba\"|10.00|2|20240301"},
      {" WITH '", "1,'Śruba',10.00,2,20240301"},
  };
  std::vector<std::string> before = rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with);
    // The previous turn left back in use; going to goods first closes it before its structure is
    // written again.
    ok({"USE goods", std::string("COPY TO d.txt TYPE DELIMITED") + c.with});
    std::string bytes = file("d.txt");
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              text::from_utf8(c.first_line, text::CodePage::Win1250));
    ok({"COPY STRUCTURE TO back", "USE back", std::string("APPEND FROM d DELIMITED") + c.with});
    EXPECT_EQ(rows(), before);
  }
  ok({"USE goods", "COPY TO d852.txt DELIMITED AS 852"});
  EXPECT_EQ(file("d852.txt").substr(0, 4), text::from_utf8("1,\"Ś", text::CodePage::Cp852));
}

TEST_F(Copy, Xl5ReadByFreexlAndAppendedBack) {
  ok({"COPY TO book TYPE XL5 FIELDS kod, nazwa FOR kod <= 3"});
  const void* h = nullptr;
  ASSERT_EQ(freexl_open((dir / "book.xls").c_str(), &h), FREEXL_OK);
  ASSERT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  unsigned rows_n = 0;
  unsigned short cols_n = 0;
  freexl_worksheet_dimensions(h, &rows_n, &cols_n);
  EXPECT_EQ(rows_n, 4u);  // the field names, then 3 records
  EXPECT_EQ(cols_n, 2u);
  FreeXL_CellValue v;
  ASSERT_EQ(freexl_get_cell_value(h, 0, 1, &v), FREEXL_OK);
  EXPECT_EQ(std::string(v.value.text_value), "nazwa");
  ASSERT_EQ(freexl_get_cell_value(h, 1, 1, &v), FREEXL_OK);
  EXPECT_EQ(std::string(v.value.text_value), "Śruba");
  ASSERT_EQ(freexl_get_cell_value(h, 3, 0, &v), FREEXL_OK);
  // The reader may report a number as an integer or as a double, and only the union member
  // matching the type may be read.
  EXPECT_EQ(v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value, 3);
  freexl_close(h);
  // The sheet's first row (the titles) comes back as a record too.
  ok({"COPY STRUCTURE TO back FIELDS kod, nazwa", "USE back", "APPEND FROM book TYPE XLS"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 4);
  ok({"GO 1"});
  // The title "kod" is no number, so the numeric field gets 0, which STR(kod, 2) shows as " 0".
  EXPECT_EQ(eval("RTRIM(nazwa) + STR(kod, 2)").text(), "nazwa 0");
  ok({"GO 4"});
  EXPECT_EQ(eval("RTRIM(nazwa) + STR(kod, 2)").text(), "Podkładka 3");
}

// Past the end it gives 0, so a file cut short fails the comparison with a nonzero mark. The cast
// keeps bytes such as 0xC8 from turning negative where char is signed.
unsigned char byte_at(const std::string& s, size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

TEST_F(Copy, Fox2xHeaderAndCodePageMark) {
  ok({"COPY TO old852 TYPE FOX2X AS 852", "COPY TO old1250 FOX2X"});
  std::string h852 = file("old852.dbf"), h1250 = file("old1250.dbf");
  EXPECT_EQ(byte_at(h852, 0), 0x03);
  EXPECT_EQ(byte_at(h852, 29), 0x64);
  // Without AS the copy is marked as 1250. The searches below check that the text itself was
  // converted, not just the mark.
  EXPECT_EQ(byte_at(h1250, 29), 0xC8);
  EXPECT_NE(h852.find(text::from_utf8("Śruba", text::CodePage::Cp852)), std::string::npos);
  EXPECT_NE(h1250.find(text::from_utf8("Śruba", text::CodePage::Win1250)), std::string::npos);
  std::vector<std::string> before = rows();
  ok({"USE old852"});
  EXPECT_EQ(rows(), before);
}

TEST_F(Copy, Fox2xTurnsNewerTypesIntoOlderOnes) {
  ok({"CREATE TABLE newer (t T, i I, y Y, b B(2), note M, g G)", "APPEND BLANK",
      "REPLACE t WITH {^2024-05-06 07:08:09}, i WITH 42, y WITH 1.5, b WITH 2.25, note WITH 'm'",
      "COPY TO older TYPE FOX2X"});
  std::string h = file("older.dbf");
  EXPECT_EQ(byte_at(h, 0), 0xF5);  // with its FPT memo
  EXPECT_TRUE(std::filesystem::exists(dir / "older.fpt"));
  std::string types;
  // Field descriptors are 32 bytes each, follow the 32-byte header and end at a carriage return;
  // the type letter is at byte 11 of each.
  for (size_t d = 32; d + 11 < h.size() && h[d] != '\r'; d += 32) types += h[d + 11];
  // T becomes D and loses its time, I, Y and B all become N, and M stays.
  EXPECT_EQ(types, "DNNNM");  // the general field is left out
  ok({"USE older"});
  EXPECT_EQ(eval("DTOS(t) + STR(i, 3) + STR(y, 6, 2) + STR(b, 5, 2) + note").text(),
            "20240506 42  1.50 2.25m");
}

TEST_F(Copy, AppendFromTableByNameWithConversion) {
  // Fields are paired by name and their text converted to the target's type: '3.5' becomes 3.50
  // and '20240102' a date. The field extra has no partner in goods and is passed over. FOR is
  // evaluated on the source, where kod is text.
  ok({"CREATE TABLE src (kod C(4), nazwa C(20), cena C(10), data C(8), extra N(2))", "APPEND BLANK",
      "REPLACE kod WITH '12', nazwa WITH 'Śrubokręt', cena WITH '3.5', "
      "data WITH '20240102'",
      "APPEND BLANK", "REPLACE kod WITH '13', nazwa WITH 'Inny'", "USE goods",
      "APPEND FROM src FOR kod = '12'"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 6);
  ok({"GO 6"});
  EXPECT_EQ(
      eval("STR(kod, 4) + '|' + RTRIM(nazwa) + '|' + STR(cena, 8, 2) + '|' + DTOS(data)").text(),
      "  12|Śrubokręt|    3.50|20240102");
  EXPECT_EQ(eval("SELECT()").number(), 1);  // the source was opened apart and closed again
  EXPECT_FALSE(eval("USED('_APPEND_FROM')").logical());
  ok({"APPEND FROM src FIELDS nazwa"});
  ok({"GO BOTTOM"});
  // Without FOR both source records are added, the last being 'Inny'; kod is outside the FIELDS
  // list and stays 0.
  EXPECT_EQ(eval("STR(kod, 4) + RTRIM(nazwa)").text(), "   0Inny");
}

TEST_F(Copy, Failures) {
  EXPECT_EQ(fails("COPY TO goods"), err::kFileInUse);
  EXPECT_EQ(fails("COPY TO x FIELDS kod, nothing"), err::kFieldNotFound);
  // The field list is checked before the target is created, so a refused copy leaves no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.dbf"));
  EXPECT_EQ(fails("APPEND FROM nothing"), err::kFileNotFound);
  EXPECT_EQ(fails("APPEND FROM nothing.txt SDF"), err::kFileNotFound);
  EXPECT_EQ(fails("COPY TO x TYPE CSV"), err::kUnknownPhrase);
  EXPECT_EQ(fails("COPY TO x FOX2X AS 437"), err::kBadArgument);
  // There is no x.txt either, but the phrase is refused before the file is looked for.
  EXPECT_EQ(fails("APPEND FROM x SDF FOR kod = 1"), err::kUnknownPhrase);
  EXPECT_EQ(fails("COPY TO"), err::kSyntax);
  EXPECT_EQ(eval("RECCOUNT()").number(), 5);
}

}  // namespace
}  // namespace qel::interp
