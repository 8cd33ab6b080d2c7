/*
 * Keeps the nine folder texts in the variables crm_pth1 to crm_pth9 and moves them to and from
 * CRM.MEM. Loading restores the file first and then reads the variables; saving sets the variables
 * first and then writes just those names while a lock file is held. The locked save takes a file
 * name and a variable list, so it is not tied to CRM.MEM.
 */
#include "crm/folders/crm_folders.h"

#include <chrono>
#include <vector>

#include "data/files.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::crm {

namespace {

constexpr int kTries = 50;  // 100 ms apart: about the store's 5 s lock wait

std::string name_of(size_t i) {
  return "crm_pth" + std::to_string(i + 1);
}

std::filesystem::path lock_file(const Context& cx, const std::string& name) {
  // The last dot counts: "CRM.MEM" is guarded by "CRM.LCK". A name without a dot gives npos, which
  // substr takes as the whole name.
  const size_t dot = name.rfind('.');
  return data::data_file(cx, name.substr(0, dot) + ".LCK");
}

}  // namespace

bool save_settings_locked(Context& cx, const std::string& name,
                          const std::vector<std::string>& vars) {
  const data::HeldLock lock(lock_file(cx, name), 0, kTries, std::chrono::milliseconds(100));
  if (!lock.held()) {
    if (cx.dialogs)
      cx.dialogs->tell("Ustawienia zapisuje w tej chwili inne stanowisko - spróbuj ponownie...",
                       "Nic z tego...", 4);
    return false;
  }
  return cx.vars->save(data::data_file(cx, name), vars::Selection::list(vars));
}

CrmFolders load_crm_folders(Context& cx) {
  if (data::data_file_exists(cx, "CRM.MEM"))
    cx.vars->restore(data::data_file(cx, "CRM.MEM"), vars::Restore::Additive);
  CrmFolders f;
  for (size_t i = 0; i < f.size(); ++i) {
    const Value* v = cx.vars->find(name_of(i));
    f[i] = v && v->is_text() ? v->text() : "";
    // A missing variable is created empty; one that holds something other than text reads as ""
    // and is left alone.
    if (!v) cx.vars->set(name_of(i), Value(std::string()));
  }
  return f;
}

bool save_crm_folders(Context& cx, const CrmFolders& f) {
  std::vector<std::string> names;
  for (size_t i = 0; i < f.size(); ++i) {
    cx.vars->set(name_of(i), Value(f[i]));
    names.push_back(name_of(i));
  }
  return save_settings_locked(cx, "CRM.MEM", names);
}

std::string current_folder(const Context& cx) {
  // The size test keeps a bare "/" from being cut down to nothing.
  std::string f = cx.data_dir().string();
  while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  return text::alltrim(f);
}

}  // namespace qel::crm
