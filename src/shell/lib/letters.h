// Polish letters between the code pages. The program holds its text as
// Windows-1250 characters; printers, fiscal devices, files of the older
// text-mode version and partners' files speak code page 852, Mazovia or
// plain letters. cnv_pl maps exactly the eighteen Polish letters, one
// character for one, through four letter tables of three-digit codes that
// the start-up publishes as s_win (W), s_lat (L), s_maz (M) and s_npl (N).
// A text converted to another page holds, as program text, the characters
// whose Windows-1250 codes are that page's bytes: written to a file byte
// for byte it is a text of that page.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// The four tables: eighteen codes, each as three digits followed by "|".
inline constexpr std::string_view kWinLetters =
    "234|202|243|211|185|165|156|140|179|163|191|175|159|143|230|198|241|209|";
inline constexpr std::string_view kLatLetters =
    "169|168|162|224|165|164|152|151|136|157|190|189|171|141|134|143|228|227|";
inline constexpr std::string_view kMazLetters =
    "145|144|162|163|134|143|158|152|146|156|167|161|166|160|141|149|164|165|";
inline constexpr std::string_view kPlainLetters =
    "101|069|111|079|097|065|115|083|108|076|122|090|122|090|099|067|110|078|";

// cnv_pl with the given tables (source and target), for callers without a context.
std::string convert_letters(std::string_view text, std::string_view src_table,
                            std::string_view trg_table);

// cnv_pl(text, src, trg): source "W" s_win, "M" s_maz, anything else s_lat;
// target "W" s_win, "M" s_maz, "L" s_lat, anything else s_npl. Tables come
// from the program-wide variables, or the built-in ones when not declared.
// An empty or blank text gives "".
std::string cnv_pl(const Context& cx, std::string_view text, std::string_view src,
                   std::string_view trg);
std::string cnv_pl(std::string_view text, std::string_view src, std::string_view trg);

// Capitals, Polish letters included.
std::string up_pl(std::string_view text);
// Trimmed and reduced to Latin letters, digits, blank , / ! ? . " - and the
// eighteen Polish letters; every other character dropped.
std::string only_pl(std::string_view text);
// Each code from 128 up as two bytes 192|c>>6, 128|c&63 (the code read as
// Latin-1 in UTF-8), the result again as Windows-1250 program text.
std::string utf8encode(std::string_view text);
// & < > ' " \ / as XML entities (&amp; &lt; &gt; &apos; &quot; &bsol; &sol;).
std::string s_xml(std::string_view text);

}  // namespace qel::shell::lib
