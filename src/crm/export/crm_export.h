// The CRM export crm_exp: the records of CRM that pass the chosen boxes and
// ranges, as the workbook dane_crm.xls (37 typed columns, optionally 13 more
// left empty) in a folder the user names. On the way it repairs five code
// fields that hold no valid code (dotyczy, jak_in, priorytet, jak_out,
// poziom), each repair written at once under the record's lock and kept even
// when the record fails a later test. CRM is left on the record, order and
// filter it had, so the CRM window shows what it showed before.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/date.h"
#include "platform/store/field.h"

namespace qel {
class Context;
}

namespace qel::crm {

struct ExportForm {
  std::string folder = "c:\\raporty";
  std::array<bool, 11> kat{};
  std::array<int, 11> kat_code{};  // the category a box stands for; 0 for an empty box
  std::array<std::string, 11> kat_caption;
  std::array<bool, 11> kat_enabled{};
  bool inne = true;
  std::array<bool, 4> dotyczy{};
  std::array<bool, 5> zrodlo{};  // jak_in of complaints
  std::array<bool, 5> sposob{};  // jak_out of realised records
  std::array<bool, 5> priorytet{};
  std::array<bool, 5> dla{};  // "wszyscy", QEL, VUD, YOP, HIB
  bool wybrany = false;       // "wybrany pracownik"
  double pracownik = 0;
  Date rej_od, rej_do, ter_od, ter_do;
  std::array<bool, 4> status{};  // NEW, AKT, OLD, DEL
  std::array<bool, 5> ocena{};   // poziom of realised records
  bool bez_filtra = true, nie_sortuj = false, dodatkowe = false;
};

// Everything ticked, the category boxes as the setting std_crm_vud says
// (the fixed names, or the active main categories of CRM_KAT), registered
// up to today, due up to 2099.12.31.
ExportForm export_form(Context& cx);
// "Zeruj znaczniki wyboru": the groups' boxes and the status boxes cleared;
// "inne kategorie", the options and the employee stay.
void clear_marks(ExportForm& f);

// The workbook's columns, in order.
store::Structure export_columns(bool extra);

struct ExportResult {
  enum class Kind { Done, NoFolder, Failed } kind = Kind::Failed;
  std::string target;  // folder text + "dane_crm", as the message shows it
  std::filesystem::path file;
  uint32_t visited = 0, exported = 0, repaired = 0;
};
// `progress` (visited, all records) after each record.
ExportResult export_crm(Context& cx, const ExportForm& f,
                        const std::function<void(uint32_t, uint32_t)>& progress = {});
// The closing message of a run ("" when it failed without one).
std::string export_message(const ExportResult& r);

}  // namespace qel::crm
