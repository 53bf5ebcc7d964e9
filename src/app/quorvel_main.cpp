// quorvel: the window program.

#include <QApplication>
#include <QFont>
#include <filesystem>
#include <system_error>

#include "console/form1.h"

namespace {

// The fallback asks Qt for the folder, which works only once the QApplication exists, so main
// calls this after constructing it.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  // Message boxes draw in a Traditional Chinese face too, never mainland forms.
  QFont font = QApplication::font();
  // Families are tried in order, the second serving where the first is not installed. The font is
  // set before the form is built.
  font.setFamilies({QStringLiteral("細明體"), QStringLiteral("AR PL UMing TW")});
  QApplication::setFont(font);

  quorvel::Form1Services services;
  services.programFolder = ProgramFolder();
  quorvel::Form1 form(std::move(services));
  form.StartUp();
  return QApplication::exec();
}
