#pragma once

// The cast record file: one line of eleven comma-separated fields in the
// program folder, the moment of the cast and its six line values.

#include <filesystem>
#include <string>
#include <string_view>

#include "console/cast_record.h"

namespace quorvel {

// Throws QuorvelError with the reason when the name is no plain file name in
// the program folder: empty, too long, a path separator, "." or "..", a control
// character, or the name of one of the program's own files.
void CheckRecordName(std::string_view name);

// The file's line: Year … Minute as signed numbers, then the six line value
// codes, joined with commas and ended by CR LF.
std::string CastRecordLine(const CastRecord& record);

// Writes the record under its SaveName. The line goes to a temporary file in
// the same folder first and replaces the old file only when fully written, so
// a failure leaves the old file as it was. Throws QuorvelError naming the file.
void WriteCastRecord(const CastRecord& record, const std::filesystem::path& programFolder);

// Reads the eleven fields of the named file into Year … Minute and the six
// line values. All eleven are read before any is stored: a file that cannot be
// read, ends early or holds no number in a date field throws QuorvelError
// naming the file and leaves the record unchanged. Anything after the eleventh field is not read.
void ReadCastRecord(CastRecord& record, const std::filesystem::path& programFolder,
                    std::string_view name);

}  // namespace quorvel
