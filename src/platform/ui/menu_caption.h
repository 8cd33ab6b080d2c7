// Menu prompts as Qt captions: the access letter ("\<" before it, or named
// apart) becomes an "&" accelerator and a literal "&" is doubled.
#pragma once
#include <QString>
#include <string>

namespace qel::ui {

// "\<System" gives "&System"; ("Wiersz  polecenia", "c") gives "Wiersz  pole&cenia":
// the access letter marks the first word it begins, else its first occurrence;
// a letter of the same case is preferred to one of the other case.
QString menu_caption(const std::string& prompt, const std::string& access = {});

// True for the separator prompt "\-".
bool is_separator(const std::string& prompt);

}  // namespace qel::ui
