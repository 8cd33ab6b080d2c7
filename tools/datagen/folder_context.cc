#include "folder_context.h"

#include "data/errors/err_handle.h"
#include "data/runtime.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"

namespace qel::datagen {

FolderContext::FolderContext(const std::filesystem::path& folder) {
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  auto d = std::make_shared<ui::ScriptedDialogs>(cx);
  dialogs = d.get();
  cx.dialogs = d;
  data::install_error_handler(cx);
  data::runtime(cx).quit = [this] { ++ends; };
  cx.vars->declare("test_moto", Value(true));
}

}  // namespace qel::datagen
