/*
 * Sets the quantities of a count file against the receipt lines in T_OBR. compare_delivery reads
 * the file into memory, gives C_TMP a row for each counted line, then adds the receipt's
 * quantities to those rows, so that ilosc is what was counted and ilosc_pz what the receipt says.
 * check_delivery runs that first and prints from C_TMP only when it succeeds, taking the
 * document's numbers and date from the current REJ record. C_TMP stays open between the two steps,
 * and check_delivery closes it on both of its ways out.
 */
#include "archive/delivery_check.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "archive/work_sets.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/field.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/store/transfer/delimited.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;

namespace {

bool make_c_tmp(Context& cx) {
  store::Structure fields;
  for (const char* l : {"KOD_PROD,C,20", "ILOSC,N,12,3", "INDEKS,N,8", "ILOSC_PZ,N,12,3",
                        "NAZWA,C,50", "JEDN_MIARY,C,6"}) {
    store::FieldDef f;
    store::parse_field_line(l, f);
    fields.push_back(f);
  }
  // A set left by an earlier check goes first, so that the alias is free and the new cursor starts
  // without rows.
  close_set(cx, "C_TMP");
  store::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  s.select(0);
  if (!s.create_cursor("C_TMP", fields)) return false;
  return s.index_on(*s.area("C_TMP"), "kod_prod", "kod_prod");
}

}  // namespace

std::filesystem::path archive_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "archive", [](const std::filesystem::path& t) {
             // The error_code form makes a folder that can't be read count as no match instead of
             // throwing.
             std::error_code ec;
             return std::filesystem::exists(t / "pz_stan.xml", ec);
           }});
}

std::filesystem::path delivery_count_file(Context& cx) {
  std::string folder = text::alltrim(trade::var_text(cx, "czyt_pth", "c:\\import"));
  // An empty folder stays empty, since a separator alone would point at the root of the drive.
  // With both defaults the result is c:\import\Pal.INV.csv.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return data::data_file(
      cx, folder + text::alltrim(trade::var_text(cx, "czyt_plk", "Pal.INV")) + ".csv");
}

bool compare_delivery(Context& cx) {
  store::Session& s = *cx.session;
  const std::filesystem::path file = delivery_count_file(cx);
  if (!make_c_tmp(cx)) return false;
  struct Counted {
    std::string code;
    double qty;
  };
  std::vector<Counted> counted;
  std::ifstream in(file, std::ios::binary);
  // A missing file is told but does not end the comparison: counted stays empty and the receipt
  // lines alone fill C_TMP.
  if (!in) {
    cx.dialogs->tell("Brak pliku z czytnika: " + file.string(), "Nic z tego...", 4);
  } else {
    std::string line;
    while (std::getline(in, line)) {
      // The stream is binary, so the CR of a CR LF ending is still here and would otherwise stick
      // to the last field.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> f =
          transfer::split_delimited(line, transfer::Delimiters::standard());
      if (f.empty() || (f.size() == 1 && text::alltrim(f[0]).empty())) continue;
      // The code is cut to the 20 characters of kod_prod in C_TMP; a line with no second field
      // counts as quantity 0.
      counted.push_back({text::left(text::to_utf8(f[0], text::CodePage::Win1250), 20),
                         f.size() > 1 ? trade::r3(text::val(f[1])) : 0});
    }
  }
  // Each code sought as read: the catalogue keys its codes in capitals.
  std::string unknown;
  int n_unknown = 0;
  {
    KeepPlace keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    const bool exact = s.exact;
    for (const Counted& c : counted) {
      double ind = 0;
      std::string jm = "szt.";
      if (cn && s.set_order(*cn, "cennik2")) {
        // exact belongs to the whole session, so it is switched on for this one seek and put back
        // at once. A blank code is not sought and ends up among the unknown ones.
        s.exact = true;
        const bool found =
            !text::alltrim(c.code).empty() && s.seek(*cn, Value(text::pad_right(c.code, 20)));
        s.exact = exact;
        if (found) {
          ind = num(s, "CN", "indeks");
          jm = txt(s, "CN", "jedn_miary");
        }
      }
      // Index 0 stands for unknown. Such a line is listed in the question below but still enters
      // C_TMP, with the unit szt.
      if (ind == 0) unknown += std::to_string(++n_unknown) + ".   " + text::alltrim(c.code) + "\r";
      s.append_blank("C_TMP");
      s.replace("C_TMP", {{"kod_prod", Value(c.code)},
                          {"ilosc", Value(c.qty, 3)},
                          {"indeks", Value(ind, 0)},
                          {"jedn_miary", Value(jm)}});
    }
  }
  if (!unknown.empty() && !cx.dialogs->ask_yes_no("W pliku pojawiły się nieznane oznaczenia\r" +
                                                      unknown + "\rWczytać mimo to?",
                                                  "Mam wątpliwości..."))
    return false;
  if (!trade::is_open(s, "T_OBR")) {
    cx.dialogs->tell("Nie mogę porównać dostawy...", "Problem z listą towarów...", 4);
    return false;
  }
  // The receipt lines are copied out first, so the scan of T_OBR is over before C_TMP is searched
  // and changed.
  std::vector<std::pair<std::string, std::pair<double, double>>> lines;
  s.scan(*s.area("T_OBR"), [&] {
    lines.push_back(
        {txt(s, "T_OBR", "kod_prod"), {num(s, "T_OBR", "ilosc"), num(s, "T_OBR", "indeks")}});
    return true;
  });
  store::WorkArea* c_tmp = s.area("C_TMP");
  // Without an index order the search below meets the rows as they were appended. A code counted
  // on two rows, 5 and 3, against a receipt of 8 gets the whole 8 in ilosc_pz of the first row and
  // nothing in the second.
  s.set_order(*c_tmp, 0);
  for (const auto& [code, qi] : lines) {
    uint32_t hit = 0;
    s.scan(*c_tmp, [&] {
      if (txt(s, "C_TMP", "kod_prod") != text::pad_right(code, 20)) return true;
      hit = s.recno("C_TMP");
      return false;
    });
    if (hit) {
      s.go(hit, "C_TMP");
      // Added, not set: a code on two receipt lines of 4 and 6 ends with 10.
      s.replace("C_TMP", {{"ilosc_pz", Value(num(s, "C_TMP", "ilosc_pz") + qi.first, 3)}});
    } else {
      // On the receipt but not counted: the row carries only the receipt's quantity, and its index
      // comes from T_OBR.
      s.append_blank("C_TMP");
      s.replace("C_TMP", {{"kod_prod", Value(code)},
                          {"ilosc_pz", Value(qi.first, 3)},
                          {"indeks", Value(qi.second, 0)}});
    }
  }
  s.go_top("C_TMP");
  if (cx.dialogs->ask_yes_no("Dane wczytane, usunąć plik źródłowy?",
                             "Wczytano " + std::to_string(counted.size()) +
                                 " pozycji - ten plik jest już zbędny...")) {
    std::error_code ec;
    // A failed removal is ignored; the comparison is complete by now and the result stays true.
    std::filesystem::remove(file, ec);
  }
  return true;
}

// False also when the user declines the print, so it does not by itself mean that the comparison
// failed.
bool check_delivery(Context& cx, const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  if (!compare_delivery(cx)) {
    close_set(cx, "C_TMP");
    return false;
  }
  bool printed = false;
  if (cx.dialogs->ask_yes_no("Wydrukować kompletację dostawy?", "Raport gotowy...")) {
    // The list's own values, gone again after it.
    cx.vars->set("pz_dok", Value(txt(s, "REJ", "dokument")));
    cx.vars->set("pz_dok_k", Value(txt(s, "REJ", "dokument_k")));
    cx.vars->set("pz_dat", trade::val(s, "REJ", "data"));
    // The working folder is noted before the layout is read and put back after the print, whether
    // or not there was one.
    const std::filesystem::path back = std::filesystem::current_path();
    if (auto layout = report::read_layout(archive_layouts(cx) / "pz_stan.xml", cx.errors())) {
      s.go_top("C_TMP");
      report::AliasReportData data(cx, {}, "C_TMP");
      if (!pdf.empty()) {
        if (auto doc = report::render(*layout, data))
          printed = report::write_pdf(*doc, pdf, cx.errors());
      } else {
        printed = trade::print_on_chosen(cx, [&] { return report::render(*layout, data); });
      }
    }
    std::error_code ec;
    std::filesystem::current_path(back, ec);
    for (const char* n : {"pz_dok", "pz_dok_k", "pz_dat"}) cx.vars->release(n);
  }
  close_set(cx, "C_TMP");
  return printed;
}

}  // namespace qel::archive
