// The accounting package file: the postings of a posting table (any alias,
// one record per posting, consecutive records of one document) written as
// tagged lines "<#key=value", documents with their postings, each posting's
// contractor and the document's VAT lines, for the suite's accounting system.
// Every line ends with CR LF; nested lines are indented by 3, 6, 9 or 12
// blanks. The file is written in Windows-1250, the system's code page.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// gen_cHIB(posting alias, file name, brief, VAT alias): writes <stem>.cHIB in
// the folder of `file` (replacing an earlier one). Brief leaves out the lines
// whose value is empty or 0. Without a VAT alias no VAT lines are written;
// an open VAT alias is left filtered on the last document's number. False
// when the posting alias is not open (no file then) or the file cannot be
// written (reported).
bool gen_cHIB(Context& cx, std::string_view postings, std::string_view file, bool brief = true,
              std::optional<std::string_view> vat = std::nullopt);

// The package text alone (program text, lines ended by CR LF).
std::string package_text(Context& cx, std::string_view postings, std::string_view stem, bool brief,
                         std::optional<std::string_view> vat);

}  // namespace qel::shell::lib
