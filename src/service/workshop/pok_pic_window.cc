/*
 * Keeps one picture viewer per window registry and builds its caption from the current order.
 * show_picture looks for an open viewer under the handle: if there is one it gets the new picture,
 * otherwise a new window is created and shown. The caption is set only in the constructor, so a
 * reused viewer keeps the one it opened with.
 */
#include "service/workshop/pok_pic_window.h"

#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

constexpr const char* kHandle = "pic_obj";

}  // namespace

std::string picture_caption(Context& cx) {
  store::Session& s = *cx.session;
  // Without an open order table or a current record, only the general title is left.
  if (!trade::is_open(s, "ZLC") || s.eof("ZLC")) return "Zdjęcie";
  const double klient = trade::num(s, "ZLC", "klient");
  const Value d = trade::val(s, "ZLC", "data");
  std::string imie, nazwisko;
  // A client not found leaves both names empty, but the code still closes the caption: client 45
  // ends it with "(45)".
  if (trade::is_open(s, "KLI") && trade::seek_in(s, "KLI", 1, Value(text::str(klient, 6)))) {
    imie = text::alltrim(trade::txt(s, "KLI", "imie"));
    nazwisko = text::alltrim(trade::txt(s, "KLI", "nazwisko"));
  }
  // A value that is not a date is shown as an empty Date.
  return "Zlecenie: " + trade::int_text(trade::num(s, "ZLC", "zlecenie")) +
         " z dnia: " + (d.is_date() ? text::dtoc(d.date()) : text::dtoc(Date())) + "    " + imie +
         " " + nazwisko + "   (" + trade::int_text(klient) + ")";
}

PokPicWindow::PokPicWindow(Context& cx, const std::filesystem::path& picture)
    : ui::Window(nullptr, {}), cx_(cx) {
  setObjectName("pok_pic");
  setWindowTitle(QString::fromStdString(picture_caption(cx_)));
  set_escape_closes(true);
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  image_ = new ui::PictureBox(this);
  image_->setObjectName("Image1");
  image_->setMinimumSize(320, 240);
  connect(image_, &ui::PictureBox::double_clicked, this, [this] { close(); });
  lay->addWidget(image_, 1);
  end_ = new QPushButton("Zamknij", this);
  end_->setObjectName("bt_end");
  lay->addWidget(end_, 0, Qt::AlignRight);
  connect(end_, &QPushButton::clicked, this, [this] { close(); });
  resize(800, 600);
  set_picture(picture);
  set_front_control(end_);
}

void PokPicWindow::set_picture(const std::filesystem::path& picture) {
  picture_ = picture;
  // A file that cannot be read gives a null QImage, which is passed on in the same way.
  image_->set_image(QImage(QString::fromStdString(picture_.string())));
}

PokPicWindow* show_picture(Context& cx, const std::filesystem::path& picture) {
  // Kept under its handle as every window kind is, also where nothing attached a registry yet.
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  // The search is by handle and type, so the result can be used as a viewer directly.
  if (auto* open = cx.windows->find_as<PokPicWindow>(kHandle)) {
    open->set_picture(picture);
    open->bring_to_front();  // the clerk goes on in the viewer, on its Zamknij
    return open;
  }
  const auto opened =
      cx.windows->open(kHandle, [&]() -> QWidget* { return new PokPicWindow(cx, picture); });
  // The cast gives null if no viewer came back; callers must allow for that.
  auto* w = qobject_cast<PokPicWindow*>(opened.window);
  if (w) w->show();
  return w;
}

}  // namespace qel::service
