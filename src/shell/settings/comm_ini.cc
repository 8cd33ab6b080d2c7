#include "shell/settings/comm_ini.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/installation.h"
#include "shell/settings/loader.h"
#include "shell/settings/var_decl.h"

namespace qel::shell::settings {

namespace {

constexpr VarSpec kIdentity[] = {
    {"ap_name", 'C', "Tarmel-QEL", "application name"},
    {"ap_ver", 'C', "v.2.72e", "application version"},
    {"ap_ver_data", 'C', "2023.03.14", "date of the version"},
};

constexpr VarSpec kWorkingState[] = {
    {"glob_err", 'L', "T", "error switch of the table opening"},
    {"glob_elp", 'N', "0", "counter of one error kind in the error handler"},
    {"rep_this", 'L', "F", "repair request raised by the error handler"},
    {"glob_open", 'C', "SELECT", "opening mode of the table opening"},
    {"glob_out", 'L', "T", "set false by the error handler for one error"},
    {"glob_er_ops", 'C', "", "text shown with one error of the error handler"},
    {"glob_lang", 'C', "PL", "language of the window captions"},
    {"glob_sn", 'N', "4", "number of the sound files"},
    {"glob_rab_kw", 'N', "0", "discount amount of the current sale"},
    {"fisk_ek", 'L', "F", "switch of the fiscal printouts"},
    {"glob_line", 'C', "", "collected output of a text printout"},
    {"glob_bar", 'C', "", "the last barcode built"},
    {"stat_kor", 'C', "", "status of the user list"},
    {"glob_rep", 'L', "F", "report switch of the stock-operations window"},
    {"sys_info", 'C', "", "text in front of the main window's caption"},
    {"glob_ecrm", 'C', "N", "T: no follow-up dialog after a resignation"},
    {"glob_delay", 'N', "1", "read by no procedure"},
    {"hopen", 'L', "F", "internet handle (not set)"},
    {"hftpsession", 'L', "F", "internet handle (not set)"},
    {"fk_dec", 'C', "X", "set again by the start-up"},
    {"akt_rok", 'N', "0", "read by no procedure"},
    {"akt_mies", 'N', "0", "read by no procedure"},
    {"akt_list", 'C', "", "read by no procedure", 0, 0, 4},
    {"akt_prac", 'N', "0", "read by no procedure"},
    {"pex_cent_adr", 'C', "", "from the user folder's PEX.MEM"},
    {"pex_dod_adr", 'C', "", "from the user folder's PEX.MEM"},
    {"pex_cent_dop", 'C', "", "from the user folder's PEX.MEM"},
    {"pex_cent_bdo", 'C', "", "from the user folder's PEX.MEM"},
};

constexpr VarSpec kFrameDefaults[] = {
    {"min_width", 'N', "750", "minimum width of the frame"},
    {"min_height", 'N', "30", "minimum height of the frame"},
    {"first", 'L', "T", "false when SCR.MEM was read"},
    {"pol_form", 'L', "F", "declared, not set"},
};

constexpr VarSpec kPrintState[] = {
    {"vat_tr_lp", 'N', "0", "VAT rows of the document being printed"},
    {"vat_sum_netto", 'N', "0", "net total"},
    {"vat_sum_vat", 'N', "0", "VAT total"},
    {"vat_sum_brutto", 'N', "0", "gross total"},
    {"vat_tr_typ", 'C', "N", "net (N) or gross basis of the VAT rows"},
    {"col_back", 'N', "rgb(214,214,214)", "grid background"},
    {"col_fore", 'N', "rgb(0,0,0)", "grid text"},
    {"col_sort", 'N', "rgb(206,204,187)", "grid sort column"},
    {"col_fczyt", 'N', "rgb(0,0,0)", "grid reading text"},
    {"col_bczyt", 'N', "rgb(255,0,0)", "grid reading background"},
    {"s_win", 'C', "234|202|243|211|185|165|156|140|179|163|191|175|159|143|230|198|241|209|",
     "Polish letters in Windows-1250"},
    {"s_lat", 'C', "169|168|162|224|165|164|152|151|136|157|190|189|171|141|134|143|228|227|",
     "Polish letters in code page 852"},
    {"s_maz", 'C', "145|144|162|163|134|143|158|152|146|156|167|161|166|160|141|149|164|165|",
     "Polish letters in Mazovia"},
    {"s_npl", 'C', "101|069|111|079|097|065|115|083|108|076|122|090|122|090|099|067|110|078|",
     "plain letters"},
    {"pri_prn", 'C', "W", "printer value"},
    {"pd_wdrv", 'L', "F", "printer value"},
    {"pd_tppl", 'C', "L", "letter set of text printouts"},
};

constexpr VarSpec kNames[] = {
    {"letters", 'C', "1234567890qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM",
     "characters accepted in typed codes"},
    {"op_kat1", 'C', "follow-up (po sprzed.)", "task category"},
    {"op_kat2", 'C', "kontakt", "task category"},
    {"op_kat3", 'C', "oferta", "task category"},
    {"op_kat4", 'C', "umowa", "task category"},
    {"op_kat5", 'C', "REKLAMACJA", "task category"},
    {"op_kat6", 'C', "jazda testowa", "task category"},
    {"op_kat7", 'C', "wizyta w serwisie", "task category"},
    {"op_kat8", 'C', "sprzedaż ", "task category"},
    {"op_kat9", 'C', "wydanie pojazdu", "task category"},
    {"op_kat10", 'C', "stracona sprzedaż", "task category"},
    {"op_kat11", 'C', "inne", "task category"},
    {"op_kat12", 'C', "wpłata zaliczki", "task category"},
    {"kt_kat1", 'C', "rozmowa handlowa", "contact kind"},
    {"kt_kat2", 'C', "u klienta (wizyta)", "contact kind"},
    {"kt_kat3", 'C', "u nas (wizyta)", "contact kind"},
    {"kt_kat4", 'C', "kontakt po jeździe próbnej", "contact kind"},
    {"kt_kat5", 'C', "kontakt po ofercie", "contact kind"},
    {"kt_kat6", 'C', "kontakt po zdarzeniu - inne", "contact kind"},
    {"kt_kat7", 'C', "akcja serwisowa (zawiadomienie)", "contact kind"},
    {"kt_kat8", 'C', "mailing", "contact kind"},
    {"kt_kat9", 'C', "korespondencja", "contact kind"},
    {"kt_kat10", 'C', "ankieta", "contact kind"},
    {"kt_kat11", 'C', "impreza (zaproszenie)", "contact kind"},
    {"kt_kat12", 'C', "dni otwarte", "contact kind"},
    {"kt_kat13", 'C', "monit", "contact kind"},
    {"kt_kat14", 'C', "podziękowanie za zamówienie", "contact kind"},
    {"kt_kat15", 'C', "podziękowanie za zakup", "contact kind"},
    {"nzw_#", 'C', "", "realisation texts", 1, 11},
};

int num(const Context& cx, const char* name) {
  return static_cast<int>(cx.vars->get(name).number());
}

// Step 7: the basic and reduced rates by the start date, German ones with LANG.GER.
void vat_rates(Context& cx) {
  int a = 22, b = 7, c = 3;
  std::string tail = "00,-1,-2";
  if (cx.clock().today() >= *Date::from_ymd(2011, 1, 1)) a = 23, b = 8, c = 5;
  if (marker_exists(cx, "LANG.GER")) a = 19, b = 7, c = 0, tail = "-1,-2";
  char list[64];
  std::snprintf(list, sizeof list, "%02d,%02d,%02d,%s", a, b, c, tail.c_str());
  cx.vars->declare("glob_vat_a", Value(a));
  cx.vars->declare("glob_vat_b", Value(b));
  cx.vars->declare("glob_vat_c", Value(c));
  cx.vars->declare("glob_vat_lista", Value(list));
}

// Step 8: ten empty VAT summary rows and the VAT rows of one document.
void vat_footer(Context& cx) {
  vars::VarStore& v = *cx.vars;
  v.declare_array("vat_stopka", 10, 3);
  for (size_t r = 1; r <= 10; ++r) {
    v.array("vat_stopka")->set(r, 1, Value(""));
    v.array("vat_stopka")->set(r, 2, Value(0));
    v.array("vat_stopka")->set(r, 3, Value(0));
  }
  v.declare_array("vat_tr", 1, 3);
}

// Step 10: the header lines come UTF-8 from our installation file, so only
// their surrounding blanks go.
void trim_header_lines(Context& cx) {
  for (const char* n : {"line_adr1", "line_adr2", "line_adr3"})
    cx.vars->set(n, Value(text::alltrim(cx.vars->get(n).text())));
}

}  // namespace

FrameLayout frame_layout(const Context& cx) {
  FrameLayout f;
  f.top = std::max(num(cx, "scr_t"), 100);
  f.left = std::max(num(cx, "scr_l"), 20);
  f.height = num(cx, "scr_h");
  f.width = num(cx, "scr_w");
  f.min_height = std::max(num(cx, "min_height") - 20, 10);
  f.min_width = std::max(num(cx, "min_width") - 300, 300);
  f.caption = cx.vars->get("ap_name").text() + " " + cx.vars->get("ap_ver").text();
  return f;
}

std::string comm_ini_caption(const Context& cx) {
  const vars::VarStore& v = *cx.vars;
  auto join = [&](const char* a, const char* b, const char* c) {
    return text::alltrim(v.get(a).text()) + " " + text::alltrim(v.get(b).text()) + " " +
           text::alltrim(v.get(c).text());
  };
  const bool office = v.get("line_biuro").text() == "1";
  std::string address = join("line_adr1", "line_adr2", "line_adr3");
  if (office && !text::alltrim(join("foa_adr1", "foa_adr2", "foa_adr3")).empty())
    address = join("foa_adr1", "foa_adr2", "foa_adr3");
  return "(" + v.get("ap_name").text() + " " + v.get("ap_ver").text() +
         (office ? " biuro rachunkowe" : "") + ") (" + address + ")";
}

FrameLayout comm_ini(Context& cx, const Installation& inst) {
  vars::VarStore& v = *cx.vars;
  declare_specs(v, kIdentity);
  load_group(cx, groups::kVersion);
  declare_specs(v, kWorkingState);
  v.declare("fk_naz",
            Value(cx.clock().today() < *Date::from_ymd(2013, 1, 1) ? "Faktura VAT" : "Faktura"));
  declare_specs(v, kFrameDefaults);
  load_group(cx, groups::kScr);
  FrameLayout frame = frame_layout(cx);
  v.declare("glob_dzis", Value(cx.clock().today()));
  vat_rates(cx);
  vat_footer(cx);
  declare_specs(v, kPrintState);
  declare_installation(cx, inst);
  load_group(cx, groups::kKonto);
  load_group(cx, groups::kTabKur);
  trim_header_lines(cx);
  frame.caption = comm_ini_caption(cx);
  declare_specs(v, kNames);
  return frame;
}

void register_settings(Registry& r, std::filesystem::path installation_file) {
  r.add("comm_ini", [file = std::move(installation_file)](Context& cx, std::vector<Value>&) {
    comm_ini(cx, read_installation(file).value_or(Installation{}));
    return Value();
  });
}

}  // namespace qel::shell::settings
