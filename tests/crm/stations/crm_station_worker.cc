// One workstation of the CRM tests: opens the data folder as the program
// does, says it is ready, waits for the start signal, then
//   crm_station_worker FOLDER STATION take FIRST LAST   takes tasks FIRST..LAST
//     for realisation, writing W (taken) or L (told it moved) per task to out.STATION;
//   crm_station_worker FOLDER STATION merge             merges the inbox, writing
//     the rows it merged and the cards it made to out.STATION;
//   crm_station_worker FOLDER STATION contact REC TIMES   corrects contact person REC of
//     client 42 TIMES over with the station's own data, writing the saves done;
//   crm_station_worker FOLDER STATION letters TIMES   stores the letter templates, all five
//     marked with the station, TIMES over, writing the stores done.
// Exit status 0 when no store error was raised.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "crm/contacts/contact_persons.h"
#include "crm/inbox/inbox_merge.h"
#include "crm/letter/thanks_letter.h"
#include "crm/records/task_ops.h"
#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION take FIRST LAST | merge\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  const std::string what = argv[3];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_prac", Value(std::atoi(station.c_str())));
  if (!data::open_all(cx)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  testkit::ready_and_wait(folder, station);
  std::ofstream out(folder / ("out." + station));
  if (what == "take" && argc == 6) {
    for (int rec = std::atoi(argv[4]); rec <= std::atoi(argv[5]); ++rec) {
      const crm::Outcome o =
          crm::take_task(cx, static_cast<uint32_t>(rec), "stanowisko " + station, cx.clock().now());
      out << (o == crm::Outcome::Done ? 'W' : o == crm::Outcome::StatusChanged ? 'L' : '?');
    }
  } else if (what == "merge") {
    const crm::MergeReport r = crm::merge_inbox(cx);
    out << r.merged << " " << r.cards << " " << r.refused << " " << r.seen;
  } else if (what == "contact" && argc == 6) {
    crm::ContactForm f;
    f.nazwisko = "Stacja " + station;
    f.imie = "Imię " + station;
    f.miasto = "Miasto " + station;
    f.telefon = std::string(9, station[0]);
    f.e_mail = station + "@stacja.pl";
    f.kobieta = station == "1";
    f.prezes = station == "2";
    int done = 0;
    for (int i = 0; i < std::atoi(argv[5]); ++i)
      done += crm::save_contact(cx, 42, static_cast<uint32_t>(std::atoi(argv[4])), f) ==
              crm::ContactSaved::Done;
    out << done;
  } else if (what == "letters" && argc == 5) {
    int done = 0;
    for (int i = 0; i < std::atoi(argv[4]); ++i) {
      crm::LetterTemplates t;
      for (std::string* v : {&t.order_m, &t.order_k, &t.purchase_m, &t.purchase_k, &t.miasto})
        *v = "stacja " + station + " " + std::string(2000, station[0]);
      done += crm::save_letters(cx, t);
    }
    out << done;
  } else {
    return 2;
  }
  out.close();
  if (cx.errors().count() > 0) {
    std::fprintf(stderr, "station %s: %d store errors, last %d %s\n", station.c_str(),
                 cx.errors().count(), cx.errors().last().number,
                 cx.errors().last().statement.c_str());
    return 3;
  }
  cx.session->close_all();
  return 0;
}
