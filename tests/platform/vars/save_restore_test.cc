#include <gtest/gtest.h>

#include <functional>

#include "mem_bytes.h"
#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::vars {

using namespace qel::vars::testing;

class SaveRestore : public ::testing::Test {
 protected:
  SaveRestore() : store(attach_vars(cx)) {
    store.declare("std_nip", Value("000"));
    store.declare("std_il_fak", Value(1));
    store.declare("nmg_01", Value("Główny"));
    store.declare("nmg_1", Value("x"));
    store.declare("glob_odb", Value(0));
  }
  std::vector<std::string> names_in(const std::string& file) {
    MemReadResult r = read_mem(testkit::read_file(dir / file));
    std::vector<std::string> out;
    for (auto& v : r.vars) out.push_back(v.name);
    return out;
  }

  testkit::TempDir dir;
  Context cx;
  VarStore& store;
};

TEST_F(SaveRestore, SaveWritesTheChosenVariablesInCreationOrder) {
  using V = std::vector<std::string>;
  ASSERT_TRUE(store.save(dir / "STD.MEM", Selection::like("std_*")));
  EXPECT_EQ(names_in("STD.MEM"), (V{"std_nip", "std_il_fak"}));
  ASSERT_TRUE(store.save(dir / "MAGAZYNY.MEM", Selection::like("nmg_??")));
  EXPECT_EQ(names_in("MAGAZYNY.MEM"), (V{"nmg_01"}));
  ASSERT_TRUE(store.save(dir / "E.MEM", Selection::except("*_*")));
  EXPECT_EQ(names_in("E.MEM"), V{});
  ASSERT_TRUE(store.save(dir / "L.MEM", Selection::list({"GLOB_ODB", "std_nip", "none"})));
  EXPECT_EQ(names_in("L.MEM"), (V{"std_nip", "glob_odb"}));
  ASSERT_TRUE(store.save(dir / "ALL.MEM"));
  EXPECT_EQ(names_in("ALL.MEM").size(), 5u);
}

// A pattern's matches are kept between saves: names that come, go or are
// squeezed out in between must still be the ones saved.
TEST_F(SaveRestore, APatternSavedAgainFollowsTheNamesMadeAndReleasedSince) {
  using V = std::vector<std::string>;
  const Selection std_like = Selection::like("std_*");
  auto saved = [&] {
    EXPECT_TRUE(store.save(dir / "STD.MEM", std_like));
    return names_in("STD.MEM");
  };
  ASSERT_EQ(saved(), (V{"std_nip", "std_il_fak"}));
  const struct {
    const char* step;
    std::function<void()> change;
    V names;
  } steps[] = {
      {"made",
       [&] { store.declare("std_knot", Value("N")); },
       {"std_nip", "std_il_fak", "std_knot"}},
      {"set", [&] { store.set("std_nip", Value("111")); }, {"std_nip", "std_il_fak", "std_knot"}},
      {"released", [&] { store.release("std_nip"); }, {"std_il_fak", "std_knot"}},
      // Enough releases to squeeze the slots: the kept places must not shift.
      {"squeezed",
       [&] { store.release_like("nmg_*"), store.release("glob_odb"); },
       {"std_il_fak", "std_knot"}},
      {"made through an alias",
       [&] { store.alias("stary_knot", "std_ncend"), store.set("stary_knot", Value(1)); },
       {"std_il_fak", "std_knot", "std_ncend"}},
      {"two made, one of them another's",
       [&] { store.declare("glob_x", Value(1)), store.declare("std_zz", Value(2)); },
       {"std_il_fak", "std_knot", "std_ncend", "std_zz"}},
      {"released and made",
       [&] { store.release("std_knot"), store.declare("std_knot", Value("T")); },
       {"std_il_fak", "std_ncend", "std_zz", "std_knot"}},
      {"all released", [&] { store.release_all(); }, {}},
  };
  for (const auto& st : steps) {
    st.change();
    EXPECT_EQ(saved(), st.names) << st.step;
    EXPECT_EQ(store.chosen(std_like).size(), st.names.size()) << st.step;
  }
  ASSERT_TRUE(store.restore(dir / "STD.MEM", Restore::Replace));
  store.declare("std_wal_1", Value("EUR"));
  EXPECT_EQ(saved(), (V{"std_wal_1"}));
}

// The bytes a file would hold restore as the file does.
TEST_F(SaveRestore, BytesRestoreAsTheFileHoldingThem) {
  ASSERT_TRUE(store.save(dir / "STD.MEM", Selection::like("std_*")));
  const std::string bytes = write_mem(store.chosen(Selection::like("std_*")));
  EXPECT_EQ(bytes, testkit::read_file(dir / "STD.MEM"));
  VarStore other;
  ASSERT_TRUE(other.restore_bytes(bytes, dir / "STD.MEM", Restore::Additive));
  EXPECT_EQ(other.get("std_nip").text(), "000");
  EXPECT_EQ(other.get("std_il_fak").number(), 1);
  EXPECT_FALSE(other.restore_bytes(bytes.substr(0, bytes.size() / 2), dir / "STD.MEM"));
  EXPECT_EQ(other.get("std_nip").text(), "000") << "a damaged copy changes nothing";
}

TEST_F(SaveRestore, AdditiveRestoreOverwritesAndCreates) {
  store.declare("extra", Value(true));
  ASSERT_TRUE(store.save(dir / "STD.MEM", Selection::like("std_*")));
  testkit::write_file(dir / "NEW.MEM", c_entry("STD_NIP", "111") + c_entry("NOBODY", "z") + kEnd);
  ASSERT_TRUE(store.restore(dir / "NEW.MEM", Restore::Additive));
  EXPECT_EQ(store.get("std_nip").text(), "111");
  EXPECT_EQ(store.get("nobody").text(), "z");      // nobody declared it: created
  EXPECT_EQ(store.get("std_il_fak").number(), 1);  // not in the file: kept
  EXPECT_TRUE(store.get("extra").logical());
}

TEST_F(SaveRestore, PlainRestoreReleasesTheRestFirst) {
  testkit::write_file(dir / "ONE.MEM", c_entry("STD_NIP", "111") + kEnd);
  ASSERT_TRUE(store.restore(dir / "ONE.MEM", Restore::Replace));
  EXPECT_EQ(store.names(), std::vector<std::string>{"std_nip"});
}

TEST_F(SaveRestore, AnAliasIsSavedOnceUnderItsTargetAndRestoredThroughEither) {
  store.declare("test_jux_stan", Value(true));
  store.alias("test_prd_stan", "test_jux_stan");
  ASSERT_TRUE(store.save(dir / "L.MEM", Selection::list({"test_prd_stan"})));
  EXPECT_EQ(names_in("L.MEM"), std::vector<std::string>{"test_jux_stan"});
  VarStore other;  // a file that knows the flag by its other name
  other.declare("test_prd_stan", Value(false));
  ASSERT_TRUE(other.save(dir / "A.MEM"));
  ASSERT_TRUE(store.restore(dir / "A.MEM", Restore::Additive));
  EXPECT_FALSE(store.get("test_jux_stan").logical());
  EXPECT_EQ(store.size(), 6u);
}

TEST_F(SaveRestore, NumbersComeBackWithTheDecimalsTheirEntryRecords) {
  store.declare("rok", Value(2026));
  store.declare("kurs", Value(4.25, 4));
  ASSERT_TRUE(store.save(dir / "OWN.MEM", Selection::list({"rok", "kurs"})));
  testkit::write_file(dir / "VFP.MEM", entry("V_ROK", 'N', dbl(2026), 10, 0) +
                                           entry("V_CENA", 'N', dbl(12.5), 15, 4) + kEnd);
  VarStore other;
  ASSERT_TRUE(other.restore(dir / "OWN.MEM"));
  ASSERT_TRUE(other.restore(dir / "VFP.MEM", Restore::Additive));
  struct Case {
    const char* name;
    int dec;
    const char* shown;
  } cases[] = {
      {"rok", 0, "2026"}, {"kurs", 4, "4.2500"}, {"v_rok", 0, "2026"}, {"v_cena", 4, "12.5000"}};
  for (const Case& c : cases) {
    EXPECT_EQ(other.get(c.name).decimals(), c.dec) << c.name;
    EXPECT_EQ(text::display(other.get(c.name)), c.shown) << c.name;
  }
}

TEST_F(SaveRestore, FilesAreFoundWithoutRegardToLetterCase) {
  testkit::write_file(dir / "fisk.mem", c_entry("FISK_OPC", "T") + kEnd);
  ASSERT_TRUE(store.restore(dir / "FISK.MEM", Restore::Additive));
  EXPECT_EQ(store.get("fisk_opc").text(), "T");
  ASSERT_TRUE(store.save(dir / "FISK.MEM", Selection::like("fisk_*")));
  EXPECT_FALSE(std::filesystem::exists(dir / "FISK.MEM"));  // the existing file was replaced
  EXPECT_EQ(names_in("fisk.mem"), std::vector<std::string>{"fisk_opc"});
}

TEST_F(SaveRestore, BadFilesReportAnErrorAndChangeNothing) {
  struct Case {
    const char* file;
    std::string bytes;
    int error;
  } cases[] = {
      {"MISSING.MEM", "", err::kFileNotFound},
      {"CUT.MEM", c_entry("STD_NIP", "111").substr(0, 34), err::kMemFileInvalid},
      {"HALF.MEM", c_entry("STD_NIP", "111") + entry("X", 'Q' + 1, "?"), err::kMemFileInvalid},
  };
  for (const auto& c : cases) {
    if (!c.bytes.empty()) testkit::write_file(dir / c.file, c.bytes);
    cx.errors().clear();
    for (Restore mode : {Restore::Additive, Restore::Replace}) {
      EXPECT_FALSE(store.restore(dir / c.file, mode)) << c.file;
      EXPECT_EQ(cx.errors().last().number, c.error) << c.file;
      EXPECT_NE(cx.errors().last().message.find(c.file), std::string::npos);
      EXPECT_EQ(store.get("std_nip").text(), "000") << c.file;  // defaults left in force
      EXPECT_EQ(store.size(), 5u);
    }
  }
}

TEST_F(SaveRestore, UnwritableTargetReportsThatTheFileCannotBeCreated) {
  EXPECT_FALSE(store.save(dir / "no_such_folder" / "X.MEM"));
  EXPECT_EQ(cx.errors().last().number, err::kCannotCreate);
}

TEST_F(SaveRestore, ArraysAndEveryScalarSurviveAFileRoundTrip) {
  store.declare_array("tb_wyn", 14, 2);
  store.array("tb_wyn")->set(14, 2, Value("koniec"));
  store.declare("akt_day", Value(*Date::from_ymd(2024, 1, 15)));
  store.declare("con_kiedy", Value(DateTime()));
  ASSERT_TRUE(store.save(dir / "ALL.MEM"));
  VarStore other;
  ASSERT_TRUE(other.restore(dir / "ALL.MEM"));
  EXPECT_EQ(other.names(),
            (std::vector<std::string>{"std_nip", "std_il_fak", "nmg_01", "nmg_1", "glob_odb",
                                      "tb_wyn", "akt_day", "con_kiedy"}));
  for (const auto& n : store.names()) EXPECT_TRUE(*other.variable(n) == *store.variable(n)) << n;
}

}  // namespace qel::vars
