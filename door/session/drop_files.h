#pragma once
// The caller's drop files: EXITINFO.BBS (read whole at start-up, written back
// whole at every end), DORINFO1.DEF (only the COM port is taken) and the BBS's
// on-line table USERON.BBS. All work on Session().
//
// A session started from DOOR32.SYS has no EXITINFO.BBS: its record lives in
// memory only, and ReadExitInfo and WriteExitInfo leave it and the disk as
// they are.

namespace portix {

// Loads exitInfo from exitInfoPath. Ends the program (exit code 0) with
// "\xFE Error opening EXITINFO.BBS! (READ)" when the file cannot be opened. A
// short file fills only the start of the record.
void ReadExitInfo();

// Stores exitInfo into exitInfoPath: the whole record in one write at offset 0,
// flushed to the disk; a longer file keeps its further bytes. Ends the program
// when no record was loaded or the file cannot be opened for writing.
void WriteExitInfo();

// Sets comPort from the fourth line of DORINFO1.DEF; silent when it is missing.
void ReadDorInfo();

// Finds the caller's record in USERON.BBS (exact name match, the last one wins).
// A record that cannot be read ends the search; it never ends the door.
void FindUserOnRecord();

// Writes the caller's USERON.BBS record back (name, handle and city refreshed).
void WriteUserOnRecord();

}  // namespace portix
