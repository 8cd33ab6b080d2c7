// A salesperson's day on the vehicle-sales side, on a verified folder with
// the sibling systems' tables (vehicles PJ, bookings SCH, their vehicles
// MAIN and the staff PRAC) written by an independent writer (python3-dbf):
// contact persons added and corrected, a test drive picked, an event
// corrected, a lost sale, a thank-you task and its letter, a group of pasted
// tax numbers and VINs, and the export. What we wrote is read back by
// python3-dbfread.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "crm/contacts/contact_persons.h"
#include "crm/export/crm_export.h"
#include "crm/group/client_group.h"
#include "crm/letter/thanks_letter.h"
#include "crm/vehicle/drive_schedule_window.h"
#include "crm/vehicle/resignation.h"
#include "crm/vehicle/sales_event_window.h"
#include "crm/vehicle/thanks_task.h"
#include "crm_fixture.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"

namespace qel::crm {
namespace {

namespace fs = std::filesystem;
const char* kPython = "/usr/bin/python3";

// Adds Python helpers to the CRM fixture, so that tables can be written and read back by code that
// shares nothing with the program under test.
class VehicleSalesScenario : public testing::CrmTest {
 protected:
  int python(const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the interpreter starts. The shell's status is returned, and 0 means success.
    std::ofstream(dir_ / "script.py") << script;
    return std::system(
        ("cd '" + dir_.path().string() + "' && " + kPython + " script.py > python.out 2>&1")
            .c_str());
  }
  // Holds the output and errors of the latest run only, since each run overwrites the file. It
  // serves both as a failure message and as the data to check.
  std::string python_out() {
    std::ifstream in(dir_ / "python.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A sibling's table opened shared under its alias, with the tags the windows seek by.
  void sibling(const char* file, const char* alias,
               const std::vector<std::pair<const char*, const char*>>& tags) {
    // The current area is remembered and selected again at the end, so opening a sibling does not
    // move the caller to another table.
    const int back = s().current();
    // Selecting 0 takes a free work area, so tables that are already open stay open.
    s().select(0);
    ASSERT_TRUE(data::open_dbf(cx_, (dir_ / "sas" / file).string(), "E", alias)) << file;
    for (const auto& [tag, key] : tags)
      ASSERT_TRUE(s().index_on(*s().area(alias), tag, key)) << tag;
    // Order 1 is the first tag in the list given, so the order of the tags passed in matters.
    s().set_order(*s().area(alias), 1);
    s().select(back);
  }
};

TEST_F(VehicleSalesScenario, ADayOfTheSalesperson) {
  // A machine without the interpreter skips the scenario instead of failing it.
  if (!fs::exists(kPython)) GTEST_SKIP() << "no python3";
  fs::create_directories(dir_ / "sas");
  // The tables are written in code page 1250 for the Polish letters, and as the vfp type because
  // SCH has date-and-time columns. Vehicle 501, client 42, owner 43 and employee 7 tie these rows
  // to the records made below.
  ASSERT_EQ(python(R"(
import dbf, datetime
def table(name, spec, rows):
    t = dbf.Table('sas/' + name, spec, codepage='cp1250', dbf_type='vfp')
    t.open(dbf.READ_WRITE)
    for r in rows:
        t.append(r)
    t.close()
table('POJAZDY.DBF', 'pozycja N(6,0); status C(3); marka C(20); model C(20); wersja C(20); klasa C(2); nr_podw C(20); nr_komis N(10,0)',
      [dict(pozycja=501, status='M01', marka='Opel', model='Astra', wersja='GT', klasa='B1', nr_podw='W0L0AHL', nr_komis=11),
       dict(pozycja=502, status='S', marka='Opel', model='Zafira', wersja='', klasa='C1', nr_podw='W0L0XCF', nr_komis=12)])
table('SCH.DBF', 'pracownik N(6,0); data D; godzina C(5); czas N(5,0); oznaczenie C(10); opis C(60); uwagi C(60); vip N(1,0); klient N(6,0); kln_opis C(60); wizyta C(15); status C(1); time_rej T; user_rej C(4); time_pot T; user_pot C(4); time_upd T; user_upd C(4); time_sks T; user_sks C(4)',
      [dict(pracownik=1, data=datetime.date(2024,3,6), godzina='10:00', czas=60, oznaczenie='JT', opis='Astra GT', klient=42,
            kln_opis='Kowalski', wizyta='2024030600001', time_rej=datetime.datetime(2024,3,1,9,0,0), user_rej='JK')])
table('MAIN.DBF', 'pozycja N(6,0); wlasciciel N(6,0); nr_nadwoz C(20); marka C(20); model C(20)',
      [dict(pozycja=1, wlasciciel=43, nr_nadwoz='WVWZZZ1JZXW000001', marka='VW', model='Golf')])
table('PRAC.DBF', 'kod N(6,0); imie C(20); nazwisko C(30); telefon C(20); komorka C(20); email C(40); nazwa C(40)',
      [dict(kod=7, imie='Imię', nazwisko='Nazwisko', telefon='22 1', komorka='601', email='jk@salon.pl', nazwa='Nazwisko Imię')])
)"),
            0)
      << python_out();
  sibling("POJAZDY.DBF", "PJ", {{"pj1", "STR(pozycja,6)"}});
  std::vector<std::pair<const char*, const char*>> sch{
      {"s1", "DTOS(data)+godzina"}, {"s2", "STR(klient,6)"},  {"s3", "STR(pracownik,6)+DTOS(data)"},
      {"s4", "oznaczenie"},         {"s5", "TTOC(time_rej)"}, {"s6", "wizyta"}};
  sibling("SCH.DBF", "SCH", sch);
  std::vector<std::pair<const char*, const char*>> main;
  // m1 and m2 share one key, which puts the chassis number in third place as m3.
  for (const char* t : {"m1", "m2"}) main.push_back({t, "STR(pozycja,6)"});
  main.push_back({"m3", "nr_nadwoz"});
  sibling("MAIN.DBF", "MAIN", main);
  sibling("PRAC.DBF", "PRAC", {{"p1", "STR(kod,6)"}});
  // The tax number is stored as bare digits in nip_0; the group step below matches pasted
  // spellings against it.
  row("ODB", {{"kod", Value(42)},
              {"nazwa_1", Value("Kowalski")},
              {"nazwa_2", Value("Jan")},
              {"nazwa_3", Value("00-950 Warszawa")},
              {"nazwa_4", Value("ul. Długa 1")},
              {"nip_0", Value("1234563218")}});
  row("ODB", {{"kod", Value(43)}, {"nazwa_1", Value("Golfowa")}, {"nazwa_2", Value("Anna")}});
  // Every slot is cleared before the first gets vehicle 501, so the schedule has one vehicle to
  // show.
  for (int n = 1; n <= kSlots; ++n) cx_.vars->set("grf_nrp" + std::to_string(n), Value(0));
  cx_.vars->set("grf_nrp1", Value(501));

  // Contact persons: one added, then corrected.
  ContactForm anna;
  anna.nazwisko = "Kowalska";
  anna.imie = "Anna";
  anna.komorka = "602";
  ASSERT_EQ(save_contact(cx_, 42, 0, anna), ContactSaved::Done);
  // A new record goes to the end of the table, so the count right after the save is its record
  // number. Passing that number, instead of 0, makes the next save a correction.
  const uint32_t person = s().reccount("KNTK");
  anna.e_mail = "anna@k.pl";
  ASSERT_EQ(save_contact(cx_, 42, person, anna), ContactSaved::Done);

  // A test drive picked from the schedule.
  cx_.vars->set("nr_poj", Value(0));
  {
    DriveScheduleWindow w(cx_, *Date::from_ymd(2024, 3, 6));
    w.open_modal();
    EXPECT_EQ(w.findChild<QLineEdit*>("pole_opis1")->text().toStdString(), "Astra GT")
        << "PJ as the independent writer made it";
    // The independent writer put a single booking on 6 March, hence one line on the first
    // vehicle's bar.
    EXPECT_EQ(w.bar(1)->findChildren<LiniaZlec*>().size(), 1);
    QTest::keyClick(w.findChild<QPushButton*>("bt_1"), Qt::Key_Space);
  }
  EXPECT_EQ(cx_.vars->get("nr_poj").number(), 501);

  // An event registered, then corrected in the event dialog.
  EventForm ev = event_form(cx_, "N", 42, 0, 0);
  ev.kategoria = 6;
  ev.done = false;
  ev.vehicle_desc = "Opel Astra GT";
  ev.text = "Jazda próbna";
  ASSERT_EQ(save_event(cx_, ev), EventSaved::Done);
  // The correction window is given a client but no event number, so the CRM area must already
  // stand on the event to be corrected.
  s().go(ev.rec, kCrm);
  {
    SalesEventWindow w(cx_, "K", 42, 0, 0);
    w.open_modal();
    auto* tresc = w.findChild<QPlainTextEdit*>("pole_tresc");
    tresc->setFocus();
    // QTest::keyClicks narrows each character to Latin-1, which has no ę. These events carry the
    // character as their text with an unknown key, so the Polish letter arrives intact.
    for (QChar ch : QString::fromUtf8("przesunięta"))
      QTest::sendKeyEvent(QTest::Click, tresc, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::Key_Space);
  }
  // The typed text lands below a header with the time and the user, while the event keeps its
  // record.
  EXPECT_NE(at(ev.rec, "tresc").find("Korekta: 2024.03.05 10:20:30  Imię Nazwisko\rprzesunięta"),
            std::string::npos);

  // A lost sale.
  ResignationForm lost = resignation_form(cx_, ev.rec);
  // Two reasons are ticked, yet the form is saved as one record.
  lost.reasons[1] = lost.reasons[4] = true;
  const uint32_t lost_rec = save_resignation(cx_, lost, 0);
  ASSERT_GT(lost_rec, 0u);

  // A contract, its thank-you task and the letter.
  const uint32_t umowa = task({{"status", Value("OLD")},
                               {"kategoria", Value(4)},
                               {"kontrahent", Value(42)},
                               {"osoba", Value("Anna Kowalska")},
                               {"pracownik", Value(7)},
                               {"zlecenie", Value(501)},
                               {"termin", Value(*Date::from_ymd(2024, 3, 10))}});
  uint32_t thanks = 0;
  // The new record's number comes back through the pointer, and the letter is then built from that
  // record.
  ASSERT_EQ(save_thanks(cx_, thanks_form(cx_, umowa), &thanks), ThanksSaved::Done);
  const LetterRecord letter = letter_record(cx_, thanks);
  EXPECT_TRUE(letter.order);
  // The whole name is passed here, so it is the surname's final a that gives the woman's form.
  EXPECT_TRUE(woman_form(letter.osoba));
  const std::string merged =
      merge_letter(load_letters(cx_).of(true, true), letter_values(cx_, letter, "Warszawa"));
  // Model and adviser come from PJ and PRAC, so this also shows that text from the Python-written
  // tables is read with its Polish letters.
  EXPECT_NE(merged.find("model \"Astra\""), std::string::npos) << merged;
  EXPECT_NE(merged.find("Szanowna Pani,"), std::string::npos);
  EXPECT_NE(merged.find("Imię Nazwisko (tel.22 1, tel.kom.601, e-mail: jk@salon.pl)"),
            std::string::npos);

  // A group of pasted tax numbers and VINs.
  ASSERT_TRUE(make_group_list(cx_));
  // The first and third lines are one tax number, once with dashes and once with the PL prefix,
  // and both lead to client 42. The chassis number leads through MAIN to its owner 43. Three lines
  // therefore give two rows.
  resolve_group(cx_, "123-456-32-18\nWVWZZZ1JZXW000001\nPL1234563218\n");
  EXPECT_EQ(s().reccount(kGroupList), 2u);

  // The export of the day's records.
  ExportForm f = export_form(cx_);
  f.folder = "raporty";
  const ExportResult r = export_crm(cx_, f);
  ASSERT_EQ(r.kind, ExportResult::Kind::Done);
  // Everything is written out and closed before Python opens the same files, so it sees the
  // finished tables.
  s().flush();
  data::close_all(cx_);

  // Strict decoding makes the script fail on a byte that code page 1250 does not know. One is
  // taken off the sheet's row count for the heading line.
  ASSERT_EQ(python(R"(
import dbfread, xlrd
crm = list(dbfread.DBF('CRM.DBF', encoding='cp1250', lowernames=True, char_decode_errors='strict'))
print('crm', len(crm))
print('lost', [r['kat_opis'].strip() for r in crm if r['kategoria'] == 10])
print('thanks', [(r['sub_kat'], r['termin'].isoformat(), r['termin_g']) for r in crm if r['sub_kat'] == 14])
k = [r for r in dbfread.DBF('KONTAKTY.DBF', encoding='cp1250', lowernames=True) if r['kod'] == 42]
print('person', k[-1]['nazwisko'].strip(), k[-1]['e_mail'].strip())
s = xlrd.open_workbook('raporty/dane_crm.xls').sheet_by_index(0)
print('rows', s.nrows - 1)
)"),
            0)
      << python_out();
  const std::string out = python_out();
  // The four records are the event, the lost sale, the contract and the thank-you task. The
  // correction changed the event in place, so it adds none.
  EXPECT_NE(out.find("crm 4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("lost ['stracona sprzedaż']"), std::string::npos) << out;
  EXPECT_NE(out.find("thanks [(14, '2024-03-17', '09:00')]"), std::string::npos) << out;
  // Surname and corrected address stand in the same last row, which shows that the second save
  // kept the data of the first.
  EXPECT_NE(out.find("person Kowalska anna@k.pl"), std::string::npos) << out;
  // The export has to carry the same four records as the table.
  EXPECT_NE(out.find("rows 4\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace qel::crm
