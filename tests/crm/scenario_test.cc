// One day of a clerk on the shared CRM of the car-service system (VUD.DBC
// in ser_pth): a task registered, taken, handed over, realised, followed up,
// corrected and deleted with the restore of its predecessor, and an inbox
// written by python3-dbf merged. The table's twelve tags, walked by the
// store, must give the order an independent reader (python3-dbfread) sorts
// the records into.
#include <cstdlib>
#include <fstream>

#include "crm/entry/task_form.h"
#include "crm/inbox/inbox_merge.h"
#include "crm/realise/realisation.h"
#include "crm_fixture.h"
#include "data/catalogue/key_notation.h"
#include "data/catalogue/tag_list.h"
#include "data/open/sibling_folders.h"
#include "data/runtime.h"

namespace qel::crm {
namespace {

namespace fs = std::filesystem;

const char* kPython = "/usr/bin/python3";

class CrmScenario : public testing::CrmTest {
 protected:
  // The VUD table with the catalogue's tags, as the sibling keeps it.
  void make_shared_crm() {
    data::testing::make_vud(dir_ / "vud", 1);
    Context c;
    c.set_data_dir(dir_ / "vud");
    store::Session vs(c);
    store::UseOptions uo;
    uo.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(vs.use("CRM", uo));
    for (const data::Tag& t : data::tags_of("CRM"))
      ASSERT_TRUE(vs.index_on(*vs.cur(), t.name, *data::key_expression(t.key),
                              *data::filter_expression(t.filter)))
          << t.name;
  }
  int python(const std::string& script) {
    const fs::path file = dir_ / "script.py";
    std::ofstream(file) << script;
    return std::system(("cd '" + dir_.path().string() + "' && " + kPython + " " + file.string() +
                        " > " + (dir_ / "python.out").string() + " 2>&1")
                           .c_str());
  }
  std::string python_out() {
    std::ifstream in(dir_ / "python.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CrmScenario, ADayOnTheSharedTableKeepsItsTagsRight) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "no python3";
  data::close_all(cx_);
  make_shared_crm();
  // The inbox the transfer program fills, written by an independent writer.
  ASSERT_EQ(python(R"(
import dbf, datetime
t = dbf.Table('CRM_READ.DBF')
t.open(dbf.READ_WRITE)
rows = [
  dict(status='NEW', stamp_rej='20240301090000', stamp_upd='20240301090000', stamp_ins='20240301100000',
       wizyta='2024030100001', kategoria=2, kontrahent=7, tresc='Zadzwonić w sprawie opon', termin=datetime.date(2024,3,6)),
  dict(status='NEW', stamp_rej='20240301091500', stamp_upd='20240301091500', stamp_ins='20240301100001',
       wizyta='', kategoria=1, kontrahent=999999, nip_0='7770001122', nazwa='NOWY', nazwa_1='Nowy Klient Sp. z o.o.',
       tresc='Ankieta po serwisie', termin=datetime.date(2024,3,7)),
  dict(status='AKT', stamp_rej='20240301090000', stamp_upd='20240301110000', stamp_ins='20240301100002',
       wizyta='2024030100001', kategoria=2, kontrahent=7, tresc='Zadzwonić w sprawie opon', tresc_akt='w toku',
       termin=datetime.date(2024,3,6)),
]
for r in rows:
    r['nowy'] = 'T'
    t.append(r)
t.close()
)"),
            0)
      << python_out();
  {
    // The transfer program keeps the inbox's index; here it is rebuilt after the writer.
    store::UseOptions uo;
    uo.mode = store::OpenMode::Exclusive;
    uo.area = 32000;
    ASSERT_TRUE(s().use("CRM_READ", uo));
    ASSERT_TRUE(s().reindex(*s().area(32000)));
    s().close(32000);
  }
  cx_.vars->set("std_crm_vud", Value(1));
  cx_.vars->set("ser_pth", Value("vud"));
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_EQ(s().area(kCrm)->table->path().parent_path().filename(), "vud");
  row("ODB", {{"kod", Value(7)}, {"nazwa_1", Value("Stały Klient")}});

  // Register, take, hand over, realise.
  TaskForm t1 = new_form(cx_, 7, 1);
  t1.text = "Oddzwonić";
  t1.done = false;
  t1.termin = *Date::from_ymd(2024, 3, 8);
  ASSERT_EQ(save_task(cx_, t1), Saved::Done);
  ASSERT_GT(t1.rec, 1u);
  ASSERT_EQ(take_task(cx_, t1.rec, "biorę", clock_->now()), Outcome::Done);
  RealForm r;
  ASSERT_TRUE(realisation_form(cx_, t1.rec, "", r));
  r.comment = "przekazuję";
  r.hand_over = true;
  r.employee = 12;
  r.employee_name = "Nowak Jan";
  ASSERT_EQ(save_realisation(cx_, r), Realised::Done);
  ASSERT_TRUE(realisation_form(cx_, t1.rec, "", r));
  r.comment = "zrobione";
  clock_->set(moment(2024, 3, 5, 11, 0, 0));
  ASSERT_EQ(save_realisation(cx_, r), Realised::Done);
  EXPECT_EQ(at(t1.rec, "status"), "OLD");

  // A follow-up, corrected, then deleted: the predecessor goes back to realisation.
  clock_->set(moment(2024, 3, 5, 12, 0, 0));
  TaskForm t2 = new_form(cx_, 7, t1.rec);
  t2.text = "Zadzwonić";
  t2.done = false;
  t2.termin = *Date::from_ymd(2024, 3, 9);
  ASSERT_EQ(save_task(cx_, t2), Saved::Done);
  TaskForm k;
  ASSERT_TRUE(correction_form(cx_, t2.rec, k));
  k.text = "Zadzwonić jutro";
  clock_->set(moment(2024, 3, 5, 14, 7, 9));
  ASSERT_EQ(save_task(cx_, k), Saved::Done);
  EXPECT_EQ(
      at(t2.rec, "tresc"),
      "Zadzwonić\r-------------\rKorekta: 2024.03.05 14:07:09  Imię Nazwisko\rZadzwonić jutro");
  bool restored = false;
  ASSERT_EQ(delete_task(cx_, t2.rec, clock_->now(), &restored), Outcome::Done);
  EXPECT_TRUE(restored);
  EXPECT_EQ(at(t1.rec, "status"), "AKT");
  EXPECT_EQ(num_at(t1.rec, "pracownik"), 7) << "back with the restoring employee";

  // The inbox: one record in two versions, one client without a code.
  const MergeReport m = merge_inbox(cx_);
  EXPECT_EQ(m.merged, 3);
  EXPECT_EQ(m.cards, 1);
  s().flush();

  // Every tag walked by the store, one line each: the record numbers in order.
  const fs::path walked = dir_ / "walked.txt";
  {
    std::ofstream out(walked);
    store::WorkArea* wa = s().area(kCrm);
    for (int tag = 1; tag <= 12; ++tag) {
      ASSERT_TRUE(s().set_order(*wa, tag));
      out << tag;
      s().scan(*wa, [&] {
        out << " " << s().recno(kCrm);
        return true;
      });
      out << "\n";
    }
    s().set_order(*wa, 1);
  }
  ASSERT_EQ(python(R"(
import sys, dbfread
t = dbfread.DBF('vud/CRM.DBF', encoding='cp1250', char_decode_errors='strict', raw=False, lowernames=True, load=True)
width = {f.name.lower(): f.length for f in t.fields}
def c(r, n): return (r[n] or '').ljust(width[n])
def d(v): return v.strftime('%Y.%m.%d') if v else '    .  .  '
def tt(v): return v.strftime('%Y.%m.%d %H:%M:%S') if v else '    .  .     :  :  '
def t14(v): return v.strftime('%Y%m%d%H%M%S') if v else ' ' * 14
def s6(v): return str(int(round(v or 0))).rjust(6)
keys = {
 1: lambda r: c(r,'status') + d(r['termin']) + c(r,'termin_g'),
 2: lambda r: c(r,'status') + c(r,'przeznacz') + c(r,'user_rej'),
 3: lambda r: c(r,'status') + s6(r['kontrahent']) + d(r['termin']) + tt(r['time_rej']),
 4: lambda r: d(r['termin']) + s6(r['kontrahent']) + tt(r['time_rej']),
 5: lambda r: d(r['termin']) + c(r,'termin_g'),
 6: lambda r: d(r['termin']) + c(r,'termin_g'),
 7: lambda r: d(r['termin']) + c(r,'termin_g'),
 8: lambda r: s6(r['pracownik']) + d(r['termin']) + c(r,'termin_g'),
 9: lambda r: c(r,'wizyta') + t14(r['time_rej']),
 10: lambda r: tt(r['time_next']),
 11: lambda r: s6(r['zlecenie']),
 12: lambda r: c(r,'kontr_kat'),
}
only = {5: 'NEW', 6: 'AKT', 7: 'OLD'}
recs = list(enumerate(t.records, start=1))
walked = {int(l.split()[0]): [int(x) for x in l.split()[1:]] for l in open('walked.txt')}
bad = 0
for n, key in keys.items():
    rows = [(key(r).encode('cp1250'), i) for i, r in recs if n not in only or c(r,'status') == only[n]]
    want = [i for _, i in sorted(rows)]
    if want != walked[n]:
        bad += 1
        print('tag', n, 'store', walked[n], 'python', want)
print('records', len(recs), 'tags checked', len(keys), 'mismatched', bad)
sys.exit(1 if bad else 0)
)"),
            0)
      << python_out();
  std::printf("%s", python_out().c_str());
}

}  // namespace
}  // namespace qel::crm
