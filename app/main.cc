// The qel program: one optional start switch, "I" (rebuild indexes and end)
// or "L" (start in the counter sale).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("qel");
  QMainWindow frame;
  frame.setObjectName("qel_frame");
  frame.setWindowTitle(QString::fromUtf8("System ewidencji obrotu towarowego - magazyn"));
  frame.resize(1024, 700);
  frame.show();
  return app.exec();
}
