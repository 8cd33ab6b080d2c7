// A look at a spreadsheet file before freexl opens it.
//
// freexl trusts lengths and counts in the file: a directory entry's name
// length, a text cell's character count, a shared-string table whose strings
// run over several records, more format records than its tables hold. A
// damaged or crafted file can so make it read past its buffers. This check
// walks the compound file and the workbook stream the way freexl will and
// refuses what would lead it astray; what passes is what Excel itself
// writes. Files that are not compound files at all (the raw streams of
// Excel 2-4) are refused too: only Excel 5 and 97-2003 workbooks are read.
#pragma once
#include <string_view>

namespace qel::transfer {

// `file` is the whole file.
bool safe_for_freexl(std::string_view file);

}  // namespace qel::transfer
