// Writes the seven calendar data files from the Swiss Ephemeris.
//   calendar-data-generator OUTDIR

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "astronomy.h"
#include "calendar_tables.h"

namespace {

constexpr const char* kEphemerisDirectory = "/usr/share/libswe/ephe";

// Each file goes to a temporary name first, so a failed run leaves no half-written table.
void WriteFileWhole(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("無法寫入 " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("無法寫入 " + path.string() + "：" + error.message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "用法：calendar-data-generator 輸出資料夾\n";
    return 2;
  }
  try {
    const std::filesystem::path output_directory = argv[1];
    if (!std::filesystem::is_directory(output_directory)) {
      throw std::runtime_error("輸出資料夾不存在：" + output_directory.string());
    }
    const calendar_data::Ephemeris ephemeris(kEphemerisDirectory);
    std::cout << "星曆：" << ephemeris.SourceDescription() << '\n';
    // Everything is computed before the first file is touched.
    const std::vector<calendar_data::DataFile> files =
        calendar_data::BuildCalendarDataFiles(ephemeris);
    for (const calendar_data::DataFile& file : files) {
      WriteFileWhole(output_directory / file.name, file.text);
      std::cout << "已寫入 " << (output_directory / file.name).string() << '\n';
    }
  } catch (const std::exception& error) {
    std::cerr << "calendar-data-generator：" << error.what() << '\n';
    return 1;
  }
  return 0;
}
