// Groups shaping documents and printouts: invoice title, electronic-invoice
// seller, loyalty points, invoice remarks, cash-desk counters, order printout
// texts, letterhead, first contractor numbers and goods index, producer-code
// layouts, fiscal printer, personal-data consents.
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings::groups {

namespace {

// The title follows the law of the start date.
void fk_title(Context& cx) {
  const bool before_2013 = cx.clock().today() <= *Date::from_ymd(2012, 12, 31);
  cx.vars->declare("fk_naz", Value(before_2013 ? "FAKTURA VAT" : "FAKTURA"));
}

constexpr VarSpec kFkVars[] = {
    {"fk_naz", 'C', "FAKTURA", "invoice title (by the start date); read by no procedure"},
    {"fk_dec", 'C', "X", "read by no procedure"},
};

constexpr VarSpec kXmlVars[] = {
    {"xml_pth", 'C', "c:\\raporty", "folder of the exported files"},
    {"xml_n1", 'C', "Firma Przykładowa Sp. z o.o.", "seller name, line 1"},
    {"xml_n2", 'C', "", "seller name, line 2"},
    {"xml_kod", 'C', "01-234", "postal code"},
    {"xml_miasto", 'C', "Miasto", "town"},
    {"xml_adres", 'C', "ul. Przykładowa 1", "address"},
    {"xml_iln", 'C', "12345", "the seller's ILN location number (13 characters exported)"},
    {"xml_src", 'C', "TARMEL-WARSZAWA", "data source"},
    {"xml_wydzial", 'C', "00", "department code"},
};

constexpr VarSpec kPunktyVars[] = {
    {"pkt_qel_on", 'C', "N", "T: loyalty points of this system on"},
    {"pkt_qel1", 'N', "0", "złoty per point; points only when above 0"},
    {"pkt_vud_on", 'C', "N", "the same for the car-service system"},
    {"pkt_vud1", 'N', "0", "the same for the car-service system"},
};

constexpr VarSpec kFUwgVars[] = {
    {"f_uwg#", 'C', "", "preset invoice remarks", 1, 5},
};

constexpr VarSpec kNumParVars[] = {
    {"num_fakt", 'N', "0", "legacy counter"},
    {"num_rach", 'N', "0", "legacy counter"},
    {"num_vat", 'N', "0", "legacy counter"},
    {"num_kfakt", 'N', "0", "legacy counter"},
    {"num_krach", 'N', "0", "legacy counter"},
    {"num_kvat", 'N', "0", "legacy counter"},
    {"num_ktr", 'N', "0", "legacy counter"},
    {"num_noty", 'N', "0", "legacy counter"},
    {"num_knoty", 'N', "0", "legacy counter"},
    {"num_prof", 'N', "0", "legacy counter"},
    {"num_vatz", 'N', "0", "legacy counter"},
    {"num_kvatz", 'N', "0", "legacy counter"},
    {"num_kp", 'N', "0", "cash receipt vouchers (KP)"},
    {"num_kw", 'N', "0", "cash payment vouchers (KW)"},
    {"num_fz", 'N', "0", "advance invoices"},
    {"num_fzk", 'N', "0", "corrections of advance invoices"},
};

constexpr VarSpec kDrZamVars[] = {
    {"dr_zam_tyt", 'C', "ZAMÓWIENIE", "order printout text"},
    {"dr_zam_zam", 'C', "ZAMAWIAJĄCY", "order printout text"},
    {"dr_zam_dst", 'C', "DOSTAWCA", "order printout text"},
    {"dr_zam_nip", 'C', "Numer NIP", "order printout text"},
    {"dr_zam_dat", 'C', "Data", "order printout text"},
    {"dr_zam_str", 'C', "Strona", "order printout text"},
    {"dr_zam_lp", 'C', "Lp.", "order printout text"},
    {"dr_zam_ind", 'C', "Indeks towaru", "order printout text"},
    {"dr_zam_naz", 'C', "Nazwa i oznaczenie", "order printout text"},
    {"dr_zam_il", 'C', "Ilość", "order printout text"},
    {"dr_zam_jm", 'C', "Jedn.m.", "order printout text"},
    {"dr_zam_cn", 'C', "Cena netto", "order printout text"},
    {"dr_zam_wr", 'C', "Wartość netto", "order printout text"},
    {"dr_zam_det", 'C', "Wart.w cenach det.netto", "order printout text"},
    {"dr_zam_razem", 'C', "RAZEM", "order printout text"},
    {"dr_zam_wrs", 'C', "Wartość zamówienia słownie", "order printout text"},
    {"dr_zam_uw", 'C', "Uwagi", "order printout text"},
    {"dr_zam_podpis", 'C', "Podpis zamawiającego", "order printout text"},
    {"dr_zam_src", 'C', "Dokument źródłowy", "order printout text"},
    {"dr_zam_dos", 'C', "Data dostawy", "order printout text"},
    {"dr_zam_baz", 'C', "Baza dostawy", "order printout text"},
    {"dr_zam_spo", 'C', "Sposób dostawy", "order printout text"},
    {"dr_zam_pla", 'C', "Forma płatności", "order printout text"},
    {"dr_zam_tel", 'C', "tel. 00 000 00 00", "order printout telephone"},
    {"dr_zam_faks", 'C', "faks 00 000 00 00", "order printout fax"},
    {"dr_zam_0", 'C', "zer", "digit syllable (also the short amount in words)"},
    {"dr_zam_1", 'C', "jed", "digit syllable"},
    {"dr_zam_2", 'C', "dwa", "digit syllable"},
    {"dr_zam_3", 'C', "trz", "digit syllable"},
    {"dr_zam_4", 'C', "czt", "digit syllable"},
    {"dr_zam_5", 'C', "pie", "digit syllable"},
    {"dr_zam_6", 'C', "sze", "digit syllable"},
    {"dr_zam_7", 'C', "sie", "digit syllable"},
    {"dr_zam_8", 'C', "osi", "digit syllable"},
    {"dr_zam_9", 'C', "dzi", "digit syllable"},
};

constexpr VarSpec kLogoVars[] = {
    {"mb_logo1", 'C', "", "firm name line (from line_adr1 after every reading)"},
    {"mb_logo2", 'C', "00-000 Miasto\rul. Przykładowa 1", "first free text block"},
    {"mb_logo3", 'C', "", "firm name line (from line_adr1 after every reading)"},
    {"mb_logo4", 'C',
     "00-000 Miasto\rul. Przykładowa 1\rKonto bankowe: 00 0000 0000 0000 0000 0000 0000",
     "second free text block"},
    {"mb_logo5", 'C',
     "Firma Przykładowa Sp. z o.o.\r00-000 Miasto\rul. Przykładowa 1\rtel. 00 000 00 00",
     "third free text block"},
    {"mb_logo_pth", 'C', "", "folder of logo0.jpg, logo1.jpg, logo2.jpg"},
    {"mb_logo_graf", 'C', "", "a picture file"},
    {"mb_logo_fak", 'C', "N", "T: printouts with the letterhead pictures"},
    {"mb_logo_db", 'C', "N", "T: letterhead printouts in the format D"},
    {"mb_logo_db2", 'C', "N", "T: the second type of format D"},
    {"mb_logo_p#", 'C', "", "letterhead picture folder of warehouse 1 to 8", 1, 8},
    {"mb_logo_p0", 'C', "", "not used by this system"},
};

// The firm lines of the letterhead are the installation's, whatever was read.
void logo_lines(Context& cx, bool) {
  const Value line = Value(cx.vars->get("line_adr1").text());
  cx.vars->set("mb_logo1", line);
  cx.vars->set("mb_logo3", line);
}

constexpr Folder kLogoShared[] = {Folder::Data, Folder::VehicleSalesFixed};
constexpr Folder kUserFolder[] = {Folder::User};
constexpr Reading kLogoReadings[] = {{kLogoShared, Rule::ReadIfPresent},
                                     {kUserFolder, Rule::ReadIfPresent}};

constexpr VarSpec kFrstVars[] = {
    {"frst_odb", 'N', "1", "lowest code of a new customer"},
    {"frst_dst", 'N', "1", "lowest code of a new supplier"},
    {"frst_prc", 'N', "1", "lowest code of a new staff member"},
    {"frst_pthe", 'C', "", "folder of exported contractor card files"},
    {"frst_pthi", 'C', "", "folder of imported contractor card files"},
};

constexpr VarSpec kIndFirVars[] = {
    {"ind_fir", 'N', "1", "lowest goods index from which the next free one is searched"},
};

constexpr VarSpec kIndUklVars[] = {
    {"ind_u_t1", 'C', "A", "layout letter"},
    {"ind_u_u1", 'C', "XXX-XXX-XX-XX-XXXXXXX", "mask"},
    {"ind_u_t2", 'C', "B", "layout letter"},
    {"ind_u_u2", 'C', "XX-X-XX-XXXXXXX", "mask"},
    {"ind_u_t3", 'C', "C", "layout letter"},
    {"ind_u_u3", 'C', "XXXX-XXXX-XXXXXXX", "mask"},
    {"ind_u_t4", 'C', "W", "layout letter"},
    {"ind_u_u4", 'C', "XXX-XXX-XX-XX-XX-XX-XXXXXXX", "mask"},
    {"ind_u_t5", 'C', "H", "layout letter"},
    {"ind_u_u5", 'C', "XXX-XXX-XXX-XX-XX-XXXXXXX", "mask"},
    {"ind_u_t6", 'C', "N", "layout letter"},
    {"ind_u_u6", 'C', "XXXXXX-XXXXXXX", "mask"},
    {"ind_u_t7", 'C', "M", "layout letter"},
    {"ind_u_u7", 'C', "XXXX-XXXX-XX-XXXXXXXXX", "mask"},
    {"ind_u_t8", 'C', "T", "layout letter"},
    {"ind_u_u8", 'C', "X-XXX-XXXX-XXXXXXX", "mask"},
    {"ind_u_t#", 'C', "", "layout letter", 9, 12},
    {"ind_u_u#", 'C', "", "mask", 9, 12},
};

constexpr VarSpec kFiskVars[] = {
    {"fisk_opc", 'C', "N", "fiscal printing: N off, T frames to fisk_d_name, HD driver program"},
    {"fisk_d_name", 'C', "\\\\serwer\\fiskalna", "printer queue of the fiscal printer"},
    {"fisk_all", 'C', "N", "which sales are fiscalised: T also invoices, S only with tax number"},
    {"fisk_tpd", 'C', "P", "printer family of the driver: P POSNET, N Novitus"},
    {"fisk_com", 'N', "0", "serial port number; 0: the printer is on the network"},
    {"fisk_ip", 'C', "192.168.1.100", "network address of the printer"},
    {"fisk_port", 'N', "6666", "TCP port of the printer"},
    {"fisk_prg", 'C', "c:\\tarmel\\exe", "folder of the fiscal-printer driver program"},
    {"fisk_line", 'N', "40", "length of the text of a receipt line"},
    {"fisk_zbi", 'N', "0", "1: receipts as one summary line per VAT rate"},
    {"fisk_il_zb", 'N', "16", "more lines than this: printed as a summary too"},
    {"fisk_ks24", 'C', "A", "fiscal letter of the rate 24"},
    {"fisk_ks23", 'C', "A", "fiscal letter of the rate 23"},
    {"fisk_ks22", 'C', "A", "fiscal letter of the rate 22"},
    {"fisk_ks9", 'C', "B", "fiscal letter of the rate 9"},
    {"fisk_ks8", 'C', "B", "fiscal letter of the rate 8"},
    {"fisk_ks7", 'C', "B", "fiscal letter of the rate 7"},
    {"fisk_ks19", 'C', "X", "fiscal letter of the rate 19"},
    {"fisk_ks12", 'C', "X", "fiscal letter of the rate 12"},
    {"fisk_ks6", 'C', "X", "fiscal letter of the rate 6"},
    {"fisk_ks5", 'C', "X", "fiscal letter of the rate 5"},
    {"fisk_ks4", 'C', "X", "fiscal letter of the rate 4"},
    {"fisk_ks3", 'C', "X", "fiscal letter of the rate 3"},
    {"fisk_ks2", 'C', "X", "fiscal letter of the rate 2"},
    {"fisk_ks0", 'C', "X", "fiscal letter of the rate 0"},
    {"fisk_kszw", 'C', "X", "fiscal letter of exempt sales"},
    {"fisk_ksnp", 'C', "X", "fiscal letter of sales not subject to VAT"},
    {"fisk_ksm24", 'C', "A", "letter of the rate 24 on receipts of kind M"},
    {"fisk_ksm23", 'C', "A", "letter of the rate 23 on receipts of kind M"},
    {"fisk_ksm22", 'C', "A", "letter of the rate 22 on receipts of kind M"},
    {"fisk_ksm0", 'C', "X", "letter of the rate 0 on receipts of kind M"},
};

constexpr Reading kFiskReadings[] = {{kDataFolder, Rule::ReadOrCreate},
                                     {kUserFolder, Rule::ReadIfPresent}};

constexpr std::string_view kRodoA =
    "Wyrażam zgodę na przetwarzanie moich danych osobowych przez Firmę Przykładową Sp. z o.o. "
    "z siedzibą w Mieście, ul. Przykładowa 1, w celach marketingowych.";
constexpr std::string_view kRodoB =
    "Wyrażam zgodę na otrzymywanie informacji handlowych drogą elektroniczną, zgodnie z ustawą "
    "z dnia 18 lipca 2002 r. o świadczeniu usług drogą elektroniczną.";
constexpr std::string_view kRodoC =
    "Wyrażam zgodę na przetwarzanie moich danych osobowych w celach marketingowych przez "
    "importera, spółki jego grupy oraz jego autoryzowanych dealerów.";
constexpr std::string_view kRodoInfo =
    "Zgodnie z art. 13 ogólnego rozporządzenia o ochronie danych osobowych (RODO) informujemy, "
    "że:\r1) administratorem Pani/Pana danych osobowych jest Firma Przykładowa Sp. z o.o. z "
    "siedzibą w Mieście, ul. Przykładowa 1;\r2) dane przetwarzane są w celu realizacji umowy, "
    "obsługi posprzedażnej oraz, za zgodą, w celach marketingowych;\r3) podstawą prawną "
    "przetwarzania jest art. 6 ust. 1 lit. a, b i c RODO;\r4) odbiorcami danych mogą być podmioty "
    "świadczące usługi na rzecz administratora;\r5) dane przechowywane będą przez okres "
    "wymagany przepisami prawa lub do czasu cofnięcia zgody;\r6) przysługuje Pani/Panu prawo "
    "dostępu do danych, ich sprostowania, usunięcia, ograniczenia przetwarzania, przenoszenia "
    "oraz wniesienia sprzeciwu;\r7) przysługuje Pani/Panu prawo wniesienia skargi do Prezesa "
    "Urzędu Ochrony Danych Osobowych.";

constexpr VarSpec kRodoVars[] = {
    {"rodo_a", 'C', kRodoA, "consent to marketing by the firm"},
    {"rodo_b", 'C', kRodoB, "consent to commercial information by electronic means"},
    {"rodo_c", 'C', kRodoC, "consent covering an importer, its group and dealers"},
    {"rodo_info", 'C', kRodoInfo, "information clause under article 13 of the GDPR"},
    {"rodo_az", 'C', kRodoA, "default text of rodo_a"},
    {"rodo_bz", 'C', kRodoB, "default text of rodo_b"},
    {"rodo_cz", 'C', kRodoC, "default text of rodo_c"},
    {"rodo_infoz", 'C', kRodoInfo, "default text of rodo_info"},
    {"rodo_typ", 'C', "S", "texts used: S stored, Z defaults, F those of a given system"},
    {"rodo_a#", 'C', "", "consent variant texts", 1, 2},
    {"rodo_b#", 'C', "", "consent variant texts", 1, 2},
    {"rodo_c#", 'C', "", "consent variant texts", 1, 2},
    {"rodo_a#_qel", 'C', "", "consent variant texts of this system", 1, 2},
    {"rodo_b#_qel", 'C', "", "consent variant texts of this system", 1, 2},
    {"rodo_c#_qel", 'C', "", "consent variant texts of this system", 1, 2},
};

}  // namespace

constinit const Group kFk{"FK.MEM", "fk_*", kFkVars, kReadIfPresent, 19, fk_title};
constinit const Group kXml{"XML.MEM", "xml_*", kXmlVars, kReadOrCreate, 19};
constinit const Group kPunkty{"PUNKTY.MEM", "pkt_*", kPunktyVars, kReadOrCreate, 19};
constinit const Group kFUwg{"F_UWG.MEM", "f_uwg*", kFUwgVars, kReadIfPresent, 19};
constinit const Group kNumPar{"NUM_PAR.MEM", "num_*", kNumParVars, kReadOrCreate, 24};
constinit const Group kDrZam{"DR_ZAM.MEM", "dr_zam_*", kDrZamVars, kReadOrCreate, 29};
constinit const Group kLogo{"LOGO.MEM", "mb_logo*", kLogoVars, kLogoReadings,
                            29,         nullptr,    logo_lines};
constinit const Group kFrst{"FRST.MEM", "frst_*", kFrstVars, kReadOrCreate, 29};
constinit const Group kIndFir{"IND_FIR.MEM", "ind_fir", kIndFirVars, kReadOrCreate, 29};
constinit const Group kIndUkl{"IND_UKL.MEM", "ind_u*", kIndUklVars, kReadOrCreate, 29};
constinit const Group kFisk{"FISK.MEM", "fisk_*", kFiskVars, kFiskReadings, 29};
constinit const Group kRodo{"RODO.MEM", "rodo_*", kRodoVars, kReadOrCreate, 34};

}  // namespace qel::shell::settings::groups
