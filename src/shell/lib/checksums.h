// Checksums over texts and files: the CRC-16 of a text and the check row of
// the central-order answer files (the count of data rows and the total of
// their character codes, written last as "nnnnnn|C_SUM=<sum>").
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qel::shell::lib {

// CRC-16/XMODEM (polynomial 0x1021, start 0, most significant bit first, no
// reflection, no final xor) over bytes.
uint16_t crc16(std::string_view bytes);
// sum_16(text): the CRC of the text's Windows-1250 codes in upper-case
// hexadecimal without leading zeros; "00" for a CRC of 0.
std::string sum_16(std::string_view text);

// The check row the answer-file writer puts after `rows` (each without CR LF).
std::string check_row(size_t rows, uint64_t sum);
// The total of the byte codes of a data row (CR and LF not counted).
uint64_t row_sum(std::string_view row);

// check_c_sum(file, switch): whether the check row declares exactly the data
// rows and their total. Lines are read up to 250 bytes each; without the
// switch "T" only lines that begin with a row number other than 0 count
// (the check row among them), with it every line whose first 6 characters
// are not blank. A file that cannot be read gives false.
bool check_c_sum(const std::filesystem::path& file, std::string_view all_rows = "N");

}  // namespace qel::shell::lib
