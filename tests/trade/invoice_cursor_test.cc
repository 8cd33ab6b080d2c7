// The sales header cursor and its station file, the hot keys of the counter
// sale and the picker (through a stand-in of the language's objects), and
// the element text of the substitutes import.
#include "trade/documents/invoice_cursor.h"

#include <set>

#include "platform/core/registry.h"
#include "platform/expr/objects.h"
#include "platform/store/field.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The open windows by handle; what was pressed, as "handle.control.method".
class Windows : public expr::ObjectSpace {
 public:
  // The tests fill this to open windows; names_object answers from it, and that is how the hot
  // keys learn whether a window is there.
  std::set<std::string> open;
  // Kept in call order, so a test can compare the whole sequence at once.
  std::vector<std::string> calls;

  bool is_reference(std::string_view) const override { return false; }
  bool names_object(std::string_view name) const override {
    return open.contains(std::string(name));
  }
  bool create(std::string_view, std::vector<Value>&, Value&, expr::Failure&) override {
    return false;
  }
  bool get(std::span<const std::string>, Value&, expr::Failure&) override { return false; }
  bool set(std::span<const std::string>, const Value&, expr::Failure&) override { return false; }
  // Joins the path with dots, so lada_obj, bt_koniec and click are noted as
  // "lada_obj.bt_koniec.click". It reports success, as a control that was really pressed would.
  bool call(std::span<const std::string> path, std::vector<Value>&, Value&,
            expr::Failure&) override {
    std::string c;
    for (const std::string& p : path) c += (c.empty() ? "" : ".") + p;
    calls.push_back(c);
    return true;
  }
  // Setting found to false says that no such routine exists here.
  bool run_named(std::string_view, std::vector<Value>&, expr::Failure&, bool& found) override {
    found = false;
    return false;
  }
};

class InvoiceCursor : public testing::TradeTest {};

// The field count together with the first, twelfth and last names pins the layout of the record: a
// field added, dropped or moved across these places fails the test.
TEST_F(InvoiceCursor, HeaderCursorHasTheRecordOfTheStationFile) {
  ASSERT_TRUE(o_dok_f(cx_));
  store::WorkArea* wa = s().area("MFK_TMP");
  ASSERT_NE(wa, nullptr);
  EXPECT_EQ(s().current(), s().area_of("MFK_TMP"));
  EXPECT_EQ(s().reccount("MFK_TMP"), 1u);
  // Refers to the table of the first cursor, so it is used only before o_dok_f makes the cursor
  // anew.
  const store::Structure& f = wa->table->fields();
  ASSERT_EQ(f.size(), 44u);
  EXPECT_EQ(f[0].name, "RODZAJ");
  EXPECT_EQ(f[11].name, "UWAGI");
  EXPECT_EQ(f[11].type, 'M');
  EXPECT_EQ(f[43].name, "BANK");
  // Marks the record, so the two blanks found after the second call prove that it is a new one and
  // not the old one kept.
  s().replace("MFK_TMP", {{"rodzaj", Value("FV")}});
  ASSERT_TRUE(o_dok_f(cx_));
  EXPECT_EQ(s().reccount("MFK_TMP"), 1u) << "made anew";
  EXPECT_EQ(txt(s(), "MFK_TMP", "rodzaj"), "  ");
}

// Calls fill_mfak first without and then with an open MFK, and checks that the current area is
// still CN afterwards.
TEST_F(InvoiceCursor, FillMfakWritesTheHeaderIntoTheStationFile) {
  s().select("CN");
  const size_t before = dialogs_->shown().size();
  fill_mfak(cx_);  // no station file open: nothing, no message
  EXPECT_EQ(dialogs_->shown().size(), before);
  s().select(0);  // the station's file as the sales window opens it
  ASSERT_TRUE(s().create(dir_.path() / "MF1.DBF", mfk_structure(), "MFK"));
  ASSERT_TRUE(s().append_blank("MFK"));
  s().select("CN");
  const Date d = *Date::from_ymd(2024, 3, 4);
  // Some values change form on the way: true and false become "T" and "N", and the "T" of ff_oo
  // gives "O" in format. Others change name, such as ff_ktr into odbiorca and ff_kursu into
  // dew_kurs.
  for (const auto& [n, v] :
       std::vector<std::pair<const char*, Value>>{{"ff_rodzaj", Value("FV")},
                                                  {"ff_data", Value(d)},
                                                  {"ff_ktr", Value(123)},
                                                  {"ff_ktr_2", Value("Radom")},
                                                  {"ff_uw1", Value("pilne")},
                                                  {"ff_numer", Value(45)},
                                                  {"ff_rejestr", Value(true)},
                                                  {"ff_fix", Value(false)},
                                                  {"ff_oo", Value("T")},
                                                  {"ff_kursu", Value(4.3215)},
                                                  {"ff_kontrakt", Value("K-7")}})
    cx_.vars->set(n, v);
  fill_mfak(cx_);
  EXPECT_EQ(s().current(), s().area_of("CN"));
  EXPECT_EQ(txt(s(), "MFK", "rodzaj"), "FV");
  EXPECT_EQ(val(s(), "MFK", "data").date(), d);
  EXPECT_EQ(num(s(), "MFK", "odbiorca"), 123);
  EXPECT_EQ(text::rtrim(txt(s(), "MFK", "nazwa_2")), "Radom");
  EXPECT_EQ(txt(s(), "MFK", "uwagi"), "pilne");
  EXPECT_EQ(num(s(), "MFK", "numer"), 45);
  EXPECT_EQ(txt(s(), "MFK", "rejestr"), "T");
  EXPECT_EQ(txt(s(), "MFK", "fix"), "N");
  EXPECT_EQ(txt(s(), "MFK", "format"), "O");
  EXPECT_DOUBLE_EQ(num(s(), "MFK", "dew_kurs"), 4.3215);
  EXPECT_EQ(text::rtrim(txt(s(), "MFK", "kontr_kat")), "K-7");
}

// A file with fewer and other fields is rewritten when opened. Values of fields known to both
// structures are kept, STARY is dropped, and fields new to the file start blank.
TEST_F(InvoiceCursor, AnOlderStationFileIsCarriedIntoTheNewStructure) {
  const std::filesystem::path file = dir_.path() / "MAG_01" / "DOKS" / "MF3.DBF";
  std::filesystem::create_directories(file.parent_path());
  store::Structure old;
  for (const char* l : {"RODZAJ,C,2", "NUMER,N,6", "NAZWA_1,C,40", "STARY,C,5"}) {
    store::FieldDef d;
    ASSERT_TRUE(store::parse_field_line(l, d));
    old.push_back(d);
  }
  s().select(0);
  ASSERT_TRUE(s().create(file, old, "OLD"));
  ASSERT_TRUE(s().append_blank("OLD"));
  ASSERT_TRUE(s().replace("OLD", {{"rodzaj", Value("FR")},
                                  {"numer", Value(812)},
                                  {"nazwa_1", Value("Stary nabywca")},
                                  {"stary", Value("x")}}));
  // The old file has to be let go first, because open_station_header opens it exclusively.
  s().close(s().area_of("OLD"));
  ASSERT_TRUE(open_station_header(cx_, file));
  EXPECT_EQ(s().area_of("MFK"), 204);
  store::WorkArea* wa = s().area("MFK");
  ASSERT_NE(wa, nullptr);
  EXPECT_EQ(wa->table->mode(), store::OpenMode::Exclusive);
  EXPECT_EQ(wa->table->fields().size(), 44u) << "the file now has the record's structure";
  EXPECT_EQ(s().reccount("MFK"), 1u);
  EXPECT_EQ(txt(s(), "MFK", "rodzaj"), "FR");
  EXPECT_EQ(num(s(), "MFK", "numer"), 812);
  EXPECT_EQ(text::rtrim(txt(s(), "MFK", "nazwa_1")), "Stary nabywca");
  EXPECT_EQ(text::rtrim(txt(s(), "MFK", "litera")), "") << "a new field starts empty";
  EXPECT_FALSE(s().field("MFK", "stary").has_value());
  // The old structure had no memo field, so a note that can be written and read back shows that a
  // memo file now belongs to the table.
  ASSERT_TRUE(s().replace("MFK", {{"uwagi", Value("uwaga w notatce")}}));
  EXPECT_EQ(txt(s(), "MFK", "uwagi"), "uwaga w notatce") << "its memo file came along";
  // A name starting with "_" would be a working copy from the rewrite left in the folder.
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("_")) << "nothing left aside";
  // Frees the fixed area 204 before the next station file is opened under the same alias.
  s().close(204);
  ASSERT_TRUE(open_station_header(cx_, dir_.path() / "MAG_01" / "DOKS" / "MF4.DBF"));
  EXPECT_EQ(s().reccount("MFK"), 1u) << "a station without a file gets one blank record";
}

// Runs the keys once with no window open and once with both. The counter sale answers to letters,
// the picker to numbers.
TEST_F(InvoiceCursor, HotKeysPressTheControlsOfTheOpenWindow) {
  auto windows = std::make_shared<Windows>();
  expr::install_objects(cx_.registry(), windows);
  for (const char* l : {"X", "B", "Q"}) zrob_skok(cx_, l);
  zrob_sort(cx_, 1);
  EXPECT_TRUE(windows->calls.empty()) << "nothing while the windows are closed";
  windows->open = {"lada_obj", "get_tw_obj"};
  for (const char* l : {"X", "B", "I", "R", "N", "S", "Q", ""}) zrob_skok(cx_, l);
  // Eight numbers give six clicks in the expected list, so two of them must pass without effect.
  for (int n = 0; n <= 7; ++n) zrob_sort(cx_, n);
  EXPECT_EQ(windows->calls,
            (std::vector<std::string>{"lada_obj.bt_koniec.click", "lada_obj.pole_rabat.setfocus",
                                      "lada_obj.pole_ilosc.setfocus", "lada_obj.bt_rejestruj.click",
                                      "lada_obj.bt_nowy.click", "lada_obj.bt_szukaj.click",
                                      "get_tw_obj.bt_ind.click", "get_tw_obj.bt_ozn.click",
                                      "get_tw_obj.bt_dst.click", "get_tw_obj.bt_inf1.click",
                                      "get_tw_obj.bt_inf2.click", "get_tw_obj.bt_naz.click"}));
}

// Besides the plain case, the text is empty when the closing tag is missing, when it stands only
// before the opening one, when the element is empty and when the tag doesn't occur.
TEST(GetX, ElementText) {
  // PTN is the beginning of PTNNEW, so a search that ignored the closing bracket of the tag could
  // take one for the other.
  const std::string t = "<PTN>A1</PTN><PTNNEW>B2</PTNNEW>";
  struct Case {
    const char* tag;
    std::string text;
    const char* want;
  } cases[] = {{"PTN", t, "A1"},           {"PTNNEW", t, "B2"},
               {"PTN", "<PTN>A1", ""},     {"PTN", "</PTN>x<PTN>A1", ""},
               {"PTN", "<PTN></PTN>", ""}, {"ACTION", t, ""}};
  for (const Case& c : cases) EXPECT_EQ(get_x(c.tag, c.text), c.want) << c.tag << " " << c.text;
}

}  // namespace
}  // namespace qel::trade
