// gunes-hesap: the solar hot-water sizing window. The program takes no
// arguments and reads or writes no files; it ends with exit code 0 when its
// window closes.
#include <QApplication>

#include "ui/form1.hpp"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("gunes-hesap"));
  TForm1 form;
  form.Start();
  return app.exec();
}
