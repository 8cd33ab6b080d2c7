/*
 * Puts rows into the inbox table C_READ, runs merge_inbox and checks what reaches CRM and the
 * client cards in ODB. A row is matched to a task by its visit key; the later stamp_upd wins, and
 * an unknown visit gets a new record. The report counts merged, applied and refused rows and new
 * cards, and refused rows stay in the inbox. The last test reads the window caption, which is
 * built from the CRM row of T_STAT.
 */
#include "crm/inbox/inbox_merge.h"

#include <map>

#include "crm_fixture.h"
#include "data/files.h"
#include "platform/text/format.h"

namespace qel::crm {
namespace {

constexpr const char* kInbox = "C_READ";

class InboxMergeTest : public testing::CrmTest {
 protected:
  // Starts from a row that the merge accepts, so a test names just the fields it is about.
  uint32_t inbox(const std::string& ins, const Fields& more) {
    Fields f{{"nowy", Value("T")},
             {"stamp_ins", Value(ins)},
             {"status", Value("NEW")},
             {"wizyta", Value("2024010100001")},
             {"stamp_rej", Value("20240101100000")},
             {"stamp_upd", Value("20240101100000")},
             {"kategoria", Value(2)}};
    for (const auto& m : more) {
      bool replaced = false;
      // A field that is already present is overwritten in place, so its name does not occur twice
      // in the row. Names are compared exactly, so they have to be spelled as in the defaults.
      for (auto& v : f)
        if (v.first == m.first) v.second = m.second, replaced = true;
      if (!replaced) f.push_back(m);
    }
    return row(kInbox, f);
  }
  // The records of CRM of the inbox's visit key.
  std::vector<uint32_t> records() {
    std::vector<uint32_t> out;
    s().scan(*s().area(kCrm), [&] {
      out.push_back(s().recno(kCrm));
      return true;
    });
    return out;
  }
};

TEST_F(InboxMergeTest, TheLaterChangeWinsInEitherOrder) {
  // The task is stamped 10:00, B 11:00 and A 12:00. With A first, B arrives older than the record
  // and changes nothing; with B first, B is written and A then overwrites it. Both passes must end
  // with A's values.
  for (bool a_first : {true, false}) {
    SCOPED_TRACE(a_first ? "A first" : "B first");
    // Both passes share one set of tables, so the second needs its own visit key or it would meet
    // the record of the first.
    const std::string visit = a_first ? "2024010100001" : "2024010100009";
    const uint32_t rec = task({{"status", Value("NEW")},
                               {"wizyta", Value(visit)},
                               {"time_rej", Value(moment(2024, 1, 1, 10, 0, 0))},
                               {"stamp_rej", Value("20240101100000")},
                               {"stamp_upd", Value("20240101100000")},
                               {"user_rej", Value("JK")}});
    const Fields a{{"status", Value("AKT")},
                   {"wizyta", Value(visit)},
                   {"stamp_upd", Value("20240101120000")},
                   {"tresc", Value("A")}};
    const Fields b{{"status", Value("OLD")},
                   {"wizyta", Value(visit)},
                   {"stamp_upd", Value("20240101110000")},
                   {"tresc", Value("B")}};
    // The two stamp_ins values lie one second apart and fix which row is merged first.
    inbox("20240101130000", a_first ? a : b);
    inbox("20240101130001", a_first ? b : a);
    const MergeReport r = merge_inbox(cx_);
    EXPECT_EQ(r.merged, 2);
    // records() is not limited to one visit: it finds one task after the first pass and two after
    // the second, provided the merge appended nothing.
    EXPECT_EQ(records().size(), a_first ? 1u : 2u) << "no second record of the visit";
    EXPECT_EQ(at(rec, "status"), "AKT");
    EXPECT_EQ(at(rec, "stamp_upd"), "20240101120000");
    EXPECT_EQ(at(rec, "tresc"), "A");
    EXPECT_EQ(at(rec, "user_rej"), "JK") << "fields the inbox does not carry stay";
  }
}

TEST_F(InboxMergeTest, NewRecordFromTheStampsAndEqualStampChangesNothing) {
  inbox("20240101130000", {{"stamp_rej", Value("20240102083015")},
                           {"stamp_upd", Value("20240102090000")},
                           {"kontrahent", Value(55)},
                           {"prac_kon", Value(3)},
                           {"tresc_kon", Value("zrobione")},
                           {"tresc", Value("pierwsza")}});
  // Same visit and same stamp_upd as the row before, with another text: a tie must leave the
  // record as the first row made it.
  inbox("20240101130001", {{"stamp_rej", Value("20240102083015")},
                           {"stamp_upd", Value("20240102090000")},
                           {"tresc", Value("druga")}});
  const MergeReport r = merge_inbox(cx_);
  // merged counts the rows dealt with, applied those that changed CRM. The second row is merged
  // without being applied, which gives 2 and 1.
  EXPECT_EQ(r.merged, 2);
  EXPECT_EQ(r.applied, 1);
  ASSERT_EQ(records().size(), 1u);
  const uint32_t rec = records()[0];
  s().go(rec, kCrm);
  // The inbox row has no time_rej; it is derived from the 14 digits of stamp_rej, so
  // 20240102083015 becomes 2 January 2024, 08:30:15.
  EXPECT_EQ(trade::val(s(), kCrm, "time_rej").datetime(), moment(2024, 1, 2, 8, 30, 15));
  EXPECT_EQ(at(rec, "tresc"), "pierwsza");
  EXPECT_EQ(at(rec, "tresc_kon"), "zrobione");
  EXPECT_EQ(num_at(rec, "prac_kon"), 3);
  EXPECT_EQ(num_at(rec, "kontrahent"), 55);
  EXPECT_EQ(at(rec, "typ_kontr"), "");
  EXPECT_EQ(at(rec, "user_rej"), "");
  EXPECT_EQ(count(kInbox), 0u) << "both rows left the order of new rows";
  EXPECT_EQ(merge_inbox(cx_).merged, 0) << "a second opening applies nothing again";
}

TEST_F(InboxMergeTest, ClientWithoutCodeIsFoundByNipOrMadeOnce) {
  // Card 1 has an empty NIP, to show that an empty NIP in the inbox must not match it. Cards 2 and
  // 5 leave 3 as the first free code when the search starts at 2.
  row("ODB", {{"kod", Value(1)}, {"nip_0", Value("")}});
  row("ODB", {{"kod", Value(2)}, {"nip_0", Value("1234567890")}});
  row("ODB", {{"kod", Value(5)}});
  cx_.vars->set("frst_odb", Value(2));
  // Code 999999 has no card here. The first row is resolved to client 2 by its NIP; the second,
  // with an empty NIP, needs a new card, hence one card for two merged rows.
  inbox("20240101130000", {{"kontrahent", Value(999999)},
                           {"nip_0", Value("1234567890")},
                           {"wizyta", Value("2024010100002")}});
  inbox("20240101130001", {{"kontrahent", Value(999999)},
                           {"nip_0", Value("")},
                           {"nazwa", Value("NOWY")},
                           {"nazwa_1", Value("Nowy Klient")},
                           {"stamp_upd", Value("20240101100500")},
                           {"wizyta", Value("2024010100003")}});
  const MergeReport r = merge_inbox(cx_);
  EXPECT_EQ(r.merged, 2);
  EXPECT_EQ(r.cards, 1);
  // Tasks are looked up by visit, so the checks do not depend on the order in which they were
  // appended.
  std::map<std::string, uint32_t> by_visit;
  for (uint32_t rec : records()) by_visit[at(rec, "wizyta")] = rec;
  const uint32_t found = by_visit["2024010100002"];
  const uint32_t made = by_visit["2024010100003"];
  EXPECT_EQ(num_at(found, "kontrahent"), 2);
  EXPECT_EQ(num_at(made, "kontrahent"), 3)
      << "the lowest free code from frst_odb, not 1's empty NIP";
  EXPECT_EQ(at(made, "stamp_upd"), "20240101100500") << "the sender's stamp stays";
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(3, 6))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ODB", "nazwa_1")), "Nowy Klient");
  EXPECT_EQ(trade::num(s(), "ODB", "vip"), 1);
  EXPECT_EQ(cx_.vars->get("frst_odb").number(), 2) << "the numbering file is not changed";
}

TEST_F(InboxMergeTest, RowsThatCannotBeTrustedStayUnmergedAndLogged) {
  // Each row spoils a single field of the valid default: a stamp of 13 digits, a letter O in place
  // of a zero, a date too far ahead, an unknown status, and categories 13 and -1.
  const Fields bad[] = {
      {{"stamp_rej", Value("2024010110000")}},
      {{"stamp_upd", Value("2024O101100000")}},
      {{"stamp_upd", Value("20240307000000")}},  // after tomorrow (today is 2024.03.05)
      {{"status", Value("XYZ")}},
      {{"kategoria", Value(13)}},
      {{"kategoria", Value(-1)}},
  };
  int n = 0;
  // The counter completes the 14-digit stamp, 20240101130000 to 20240101130005, so the rows keep
  // the order of bad[] and the status error is entry 3 of the log.
  for (const Fields& f : bad) inbox("2024010113000" + std::to_string(n++), f);
  // The last second of tomorrow still passes, while 20240307000000, one second later, is among the
  // refused rows above.
  inbox("20240101140000", {{"stamp_upd", Value("20240306235959")}, {"kategoria", Value(0)}});
  const MergeReport r = merge_inbox(cx_);
  EXPECT_EQ(r.merged, 1) << "tomorrow's stamp and category 0 are fine";
  EXPECT_EQ(r.refused, 6);
  EXPECT_EQ(count(kInbox), 6u);
  ASSERT_EQ(r.log.size(), 6u);
  EXPECT_NE(r.log[3].find("XYZ"), std::string::npos) << r.log[3];
  EXPECT_TRUE(data::data_file_exists(cx_, kMergeLog));
}

TEST_F(InboxMergeTest, CaptionShowsTheLastTransferRun) {
  const std::string none = text::ttoc(DateTime());
  EXPECT_EQ(inbox_caption(cx_),
            "Relacje z klientami - ostatnia akutalizacja: QEL_TRANSFER v., start: " + none +
                ", stop: " + none);
  // The seek leaves T_STAT on its CRM row, and both replace and delete_record below act on that
  // current row. The spaces around " 1.02 " are trimmed in the caption; without the row the
  // caption loses its whole second half.
  ASSERT_TRUE(trade::seek_in(s(), "T_STAT", 1, Value("CRM")));
  s().replace("T_STAT", {{"trans_ver", Value(" 1.02 ")},
                         {"time_start", Value(moment(2024, 3, 5, 6, 0, 0))},
                         {"time_stop", Value(moment(2024, 3, 5, 6, 1, 2))}});
  EXPECT_EQ(inbox_caption(cx_),
            "Relacje z klientami - ostatnia akutalizacja: QEL_TRANSFER v.1.02, start: "
            "2024.03.05 06:00:00, stop: 2024.03.05 06:01:02");
  s().delete_record("T_STAT");
  EXPECT_EQ(inbox_caption(cx_), "Relacje z klientami");
}

}  // namespace
}  // namespace qel::crm
