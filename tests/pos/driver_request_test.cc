// Mode "HD" receipts: the request file as a stand-in driver program finds
// it (name, exact records), the driver's arguments, its answer, the
// refusals that run nothing, and a driver that hangs stopped by the watchdog.
#include "pos/fiscal/driver_request.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pos_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

class DriverRequest : public testing::PosTest {
 protected:
  void SetUp() override {
    PosTest::SetUp();
    fs::create_directories(user_);
    fs::create_directories(prg_);
    // Ten o'clock is second 36000 of the day, and the file name keeps its last four digits: hence
    // 6000 in PAR_00126000.FSK.
    clock_->set(*DateTime::from_parts(2024, 3, 5, 10, 0, 0));
    set("fisk_opc", Value("HD"));
    set("fisk_prg", Value(prg_.string()));
    set("has_folder", Value(user_.string()));
    set("has_prac", Value(12));
    set("has_imie", Value("Jan"));
    set("has_nazwisko", Value("Kowalski"));
    set("fisk_ip", Value("127.0.0.1"));
    set("fisk_port", Value(6666));
    // The stand-in keeps its arguments and the request, then answers.
    driver(
        "#!/bin/sh\n"
        "echo \"$1|$2|$3|$4\" > '" +
        (dir_.path() / "args").string() +
        "'\n"
        "cp \"$4\" '" +
        (dir_.path() / "request").string() +
        "'\n"
        "[ -f \"$4\" ] && [ $# -eq 4 ] && printf 'GOTOWE ok' > \"$4\"\n");
  }
  // Empties prg_ first, so that the new script is the one program to be found there; without the
  // execute bit it could not be started.
  void driver(const std::string& script, const char* name = "fisk_phd") {
    for (const auto& e : fs::directory_iterator(prg_)) fs::remove(e.path());
    const fs::path p = prg_ / name;
    testkit::write_file(p, script);
    ::chmod(p.c_str(), 0755);
  }
  // Removes what an earlier call left in dir_, so that ran() and request() speak of this call
  // alone.
  bool hd(const std::string& opis = "FV 12/24/ABC QEL", double advance = 0, Value form = Value()) {
    fs::remove(dir_.path() / "request");
    fs::remove(dir_.path() / "args");
    return call("fisk_hd", {Value(opis), Value("N"), Value(advance), form}).logical();
  }
  std::string request() { return testkit::read_file(dir_.path() / "request"); }
  std::string args() { return testkit::read_file(dir_.path() / "args"); }
  // Holds only for scripts that write the args file; those in AnswersOtherThanGotowe do not.
  bool ran() { return fs::exists(dir_.path() / "args"); }
  bool user_folder_empty() { return fs::is_empty(user_); }
  std::string last_shown() {
    const auto t = shown_texts();
    return t.empty() ? std::string() : t.back();
  }

  fs::path user_ = dir_.path() / "user";
  fs::path prg_ = dir_.path() / "exe";
};

TEST_F(DriverRequest, PosnetReceiptAsTheDriverFindsIt) {
  // Two pieces at 10.00 net and 23 % make 2 x 12.30 = 24.60, written in hundredths as BRT2460.
  // With no form given the record is FRM6.
  lines({{"1234 Filtr oleju", 2, 10.00, 23}});
  ASSERT_TRUE(hd());
  const fs::path file = user_ / "PAR_00126000.FSK";
  EXPECT_EQ(args(), "P|127.0.0.1|6666|" + file.string() + "\n");
  EXPECT_EQ(request(),
            "@BEG@OPSx2.0 1234 Filtr oleju@BRT2460@VAT0@END@BEG@FRM6@END"
            "@BEG@UW1FV 12/24/ABC QEL@END@BEG@UW2J.K@END");
  EXPECT_FALSE(fs::exists(file)) << "the answer file is erased";
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(DriverRequest, RecordsOfLinesFormsAndRemarks) {
  set("fisk_tpd", Value("N"));
  set("fisk_ks8", Value("B"));
  set("fisk_kszw", Value("G"));
  set("has_imie", Value(""));
  // The name loses its outer spaces, the quotes and the @, which delimits records. A quantity of 1
  // gets no prefix, 0.5 becomes x0.5. 0.50 plus 8 % is BRT54; rate -1 adds no tax, so half of
  // 10.00 is BRT500. The empty description leaves out UW1.
  lines({{"  Śruba \"M8\" @ocynk  ", 1, 0.5, 8}, {"Porada", 0.5, 10, -1}});
  ASSERT_TRUE(hd("", 0, Value(2)));
  EXPECT_EQ(request(),
            "@BEG@OPSSruba M8 ocynk@BRT54@VATB@END@BEG@OPSx0.5 Porada@BRT500@VATG@END"
            "@BEG@FRM2@END@BEG@UW2.K@END");

  set("fisk_line", Value(10));
  // The limit of 10 characters counts the quantity prefix too: "x3.0 " takes five and "Filtr" the
  // other five. In the remark the Polish letters arrive as single Windows-1250 bytes.
  lines({{"Filtr powietrza", 3, 1, 8}});
  ASSERT_TRUE(hd("Paragon ąę"));
  EXPECT_NE(request().find("@BEG@OPSx3.0 Filtr@BRT324@"), std::string::npos) << request();
  EXPECT_NE(request().find("@BEG@UW1Paragon \xB9\xEA@END"), std::string::npos) << request();
}

TEST_F(DriverRequest, AdvanceTakenFromTheBasicRateLine) {
  // 100.00 net is 123.00 gross; less the advance of 100 that leaves 23.00, or BRT2300. The
  // description replaces the line's own name, padded so that "-zalicz." ends at 40 characters.
  lines({{"Usluga", 1, 100, 23}});
  ASSERT_TRUE(hd("Opis", 100));
  EXPECT_EQ(request().substr(0, 56), "@BEG@OPSOpis                            -zalicz.@BRT2300");
  // An advance equal to the whole gross of 123.00 leaves nothing to print: the call succeeds
  // without starting the driver.
  lines({{"Usluga", 1, 100, 23}});
  EXPECT_TRUE(hd("Opis", 123));
  EXPECT_FALSE(ran());
}

TEST_F(DriverRequest, FileNameOfEmployeeAndSecondOfTheDay) {
  // Four digits each, zero-filled, of employee and second: 12345 keeps 2345, 500 becomes 0500 and
  // 86399 keeps 6399.
  EXPECT_EQ(request_file_name(12, 36000), "PAR_00126000.FSK");
  EXPECT_EQ(request_file_name(12345, 500), "PAR_23450500.FSK");
  EXPECT_EQ(request_file_name(0, 86399), "PAR_00006399.FSK");
}

TEST_F(DriverRequest, LetterOutsideAtoGRunsNothing) {
  lines({{"Ksiazka", 1, 10, 5}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(), "Niedopuszczalny kod stawki: (X)");
  EXPECT_FALSE(ran());
  EXPECT_TRUE(user_folder_empty());
}

TEST_F(DriverRequest, SettingsThatCannotNameThePrinterRunNothing) {
  struct Case {
    const char* name;
    Value v;
  };
  // One setting is wrong at a time, and the old value is put back after each case, so a refusal
  // can come only from the setting named.
  for (const Case& c : std::vector<Case>{{"fisk_tpd", Value("X")},
                                         {"fisk_ip", Value("10.0.0.1;rm -rf")},
                                         {"fisk_ip", Value("")},
                                         {"fisk_port", Value(0)},
                                         {"fisk_port", Value(70000)},
                                         {"fisk_com", Value(100)},
                                         {"fisk_com", Value(-1)}}) {
    const Value keep = cx_.vars->get(c.name);
    set(c.name, c.v);
    lines({{"x", 1, 10, 23}});
    EXPECT_FALSE(hd()) << c.name;
    EXPECT_FALSE(ran()) << c.name;
    EXPECT_TRUE(user_folder_empty()) << c.name;
    set(c.name, keep);
  }
  set("fisk_com", Value(2));
  set("fisk_ip", Value("drukarka-1.sklep.lan"));
  // With a COM number set, the driver gets COM and that number in place of the address and port,
  // although both are filled in.
  lines({{"x", 1, 10, 23}});
  ASSERT_TRUE(hd());
  EXPECT_EQ(args().substr(0, 8), "P|COM|2|");
}

TEST_F(DriverRequest, AnswersOtherThanGotowe) {
  // The upper-case name with .EXE is found as well as the default one.
  driver("#!/bin/sh\nprintf 'Brak papieru' > \"$4\"\n", "FISK_PHD.EXE");
  lines({{"x", 1, 10, 23}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(), "Fiskalizacja nie powiodła się...\rBrak papieru");
  EXPECT_TRUE(user_folder_empty());

  // A script that deletes the request leaves no answer to read: still a failure, with nothing
  // after the line break.
  driver("#!/bin/sh\nrm \"$4\"\n");
  lines({{"x", 1, 10, 23}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(), "Fiskalizacja nie powiodła się...\r");

  // Called for its clearing of prg_; the empty program it writes is removed on the next line.
  driver("");
  fs::remove(prg_ / "fisk_phd");
  lines({{"x", 1, 10, 23}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(), "Brak programu komunikacyjnego FISK_PHD - fiskalizacja niemożliwa...");
}

TEST_F(DriverRequest, PaperFeedTestAndAnUnwritableFolder) {
  // Rate 5 is refused in an ordinary receipt, but 3LINIE is sent as bare text and the lines are
  // left out.
  lines({{"x", 1, 10, 5}});
  ASSERT_TRUE(hd("3LINIE"));
  EXPECT_EQ(request(), "3LINIE");

  set("has_folder", Value((dir_.path() / "brak").string()));
  lines({{"x", 1, 10, 23}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(), "Brak dostępu do foldera: " + (dir_.path() / "brak").string() +
                              "\\ - fiskalizacja niemożliwa...");
  EXPECT_FALSE(ran());
}

TEST_F(DriverRequest, HangingDriverIsStoppedByTheWatchdog) {
  // Through exec the shell itself becomes the sleep, so stopping that one process leaves no child
  // running.
  driver("#!/bin/sh\necho run > '" + (dir_.path() / "args").string() + "'\nexec sleep 30\n");
  set("fisk_czas", Value(1));
  lines({{"x", 1, 10, 23}});
  EXPECT_FALSE(hd());
  EXPECT_EQ(last_shown(),
            "Program komunikacyjny FISK_PHD nie odpowiada - fiskalizacja przerwana...");
  EXPECT_TRUE(user_folder_empty());
}

}  // namespace
}  // namespace qel::pos
