#pragma once
// Which number a record of the BBS's group and area files (FGROUPS.RA,
// MGROUPS.RA, FILES.RA, MESSAGES.RA) goes by. The BBS's newer versions start
// every record with its own number (kRecordNumber, 0 = unused record) and
// store and find a group or area by it, so that the sysop can move, insert
// and delete records; older files hold 0 there throughout, and a record's
// number is its 1-based position. A file is numbered when any of its whole
// records holds a number other than 0; each file is judged on its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/dos_file.h"

namespace portix {

enum class RecordNumbering { ByPosition, ByOwnNumber };

// How the file's records of recordSize bytes are numbered, judged from all
// its whole records. Reads from the start without moving the file position;
// empty on an I/O error.
std::optional<RecordNumbering> FindRecordNumbering(platform::DosFile& file, std::size_t recordSize);

// The number the record at position (from 0) goes by; 0 for a record that
// is not in use in a numbered file.
inline std::uint16_t NumberOfRecord(RecordNumbering numbering, std::uint16_t ownNumber, std::size_t position) {
  return numbering == RecordNumbering::ByOwnNumber ? ownNumber : static_cast<std::uint16_t>(position + 1);
}

// Reads the first whole record that goes by number into record (its size is
// the record size). False when no record goes by it (never for number 0), or
// on an I/O error. Does not move the file position.
bool ReadRecordByNumber(platform::DosFile& file, std::uint16_t number, std::span<std::uint8_t> record);

}  // namespace portix
