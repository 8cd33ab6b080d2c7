// The export of the document shown in the view to one file: the formats and
// what each is offered for, the file's name, the two simple writers (the
// spreadsheet of the lines and the RW/PW list) and the electronic invoice;
// the folder used becomes the default of the next export.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct ExportFormat {
  const char* caption;
  const char* tip;  // "" none
  const char* ext;  // nullptr: the extension is left as it is
  bool ext_editable;
};
// "XLS", "M", "D", "XML (ENG)", "KEB", "RW / PW", "XML (WYX)": formats 1 to 7.
extern const std::array<ExportFormat, 7> kExportFormats;

struct ExportDoc {
  std::string kind;
  double ne = 0;
  Date data;
  DateTime tm;
  double wart_r = 0;
  Date termin;
  bool preparing = false;  // a correction is being prepared in the view
};

// The shown document from REJ (and FAKT's due date for FV and FR).
ExportDoc export_doc(Context& cx, bool correction_in_view);
// Whether format n (1 to 7) is offered for the document.
bool offered(const ExportDoc& d, int n);

struct ExportForm {
  std::string folder, stem, ext = "xls";
  int format = 1;
};
ExportForm start_form(Context& cx, const ExportDoc& d);
// An option chosen: its extension set as the format says.
void choose_format(ExportForm& f, int n);
// Folder (with "\" when not empty), stem, ".", extension.
std::string full_name(const ExportForm& f);

// The RW/PW list: one line per ROB row, fields joined by "|".
std::vector<std::string> rw_lines(Context& cx);

struct ExportResult {
  bool written = false;
  std::string file;     // the file written, as the confirmation names it
  std::string preview;  // what the preview box shows
};
// "Generuj": the chosen writer, the confirmation, the folder stored.
ExportResult generate(Context& cx, ExportForm& f, const ExportDoc& d);

}  // namespace qel::archive::exports
