#pragma once

// Helpers of the calendar tests: a scratch folder for fixture files, the
// message of a refused call, and the data files the build copies into the
// program folder (tests over the whole range skip when they are not there).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "error.h"

namespace quorvel::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::filesystem::path Write(std::string_view fileName, std::string_view contents) const {
    const std::filesystem::path file = path_ / fileName;
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

// The message a call is refused with, or "" when it is not refused.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const QuorvelError& error) {
    return error.what();
  }
  return "";
}

// "2005-01-04", for failure messages.
inline std::string IsoDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                unsigned(date.day()));
  return text;
}

inline std::filesystem::path ProgramFolder() {
  return QUORVEL_PROGRAM_DIR;
}

inline bool HasRealData() {
  for (const char* name : {"NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT", "BIG1.DAT",
                           "SIXTY.DAT", "END_DAY.DAT"}) {
    if (!std::filesystem::exists(ProgramFolder() / name)) return false;
  }
  return true;
}

}  // namespace quorvel::testing

#define SKIP_WITHOUT_REAL_DATA()                                                               \
  if (!::quorvel::testing::HasRealData())                                                      \
  GTEST_SKIP() << "the calendar data files are not in " << ::quorvel::testing::ProgramFolder() \
               << " yet"
