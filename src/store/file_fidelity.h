#pragma once
// What a save would not keep of a file the reader accepts.
//
// The reader accepts what the format accepts, and the writer writes the canonical form. Bytes
// that the canonical form has no place for (data after the end marker, bytes of a record after
// a stop byte, a block given twice or out of its order, length words that disagree with their
// blocks, reserved bytes that are not zero, product set bytes the encoding does not give, a
// hierarchy block without lists, a missing X'93' block) would vanish in a save, kept only by
// the backup. The check below names each with its offset, so the operator learns of them before
// saving; and whatever else makes the writer's bytes differ is named too, so a file the check
// passes comes back from a save byte for byte.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "store/alert_file.h"

namespace quentaro::store {

struct FidelityReport {
  bool readable = false;  // the reader accepted the bytes (else nothing below was looked at)
  // The definitions can be written at all; when not, problem names the definition and why.
  bool writable = false;
  WriteProblem problem;
  std::string problemName1;  // the names of the definition that cannot be written
  std::string problemName2;
  // Each place where a save's bytes would differ from the file's, in file order.
  std::vector<UnkeptBytes> unkept;
};

// Reads the file from the stream's position (its start) record by record; each record is read,
// written back in memory and compared on its own, so the check holds one definition at a time.
// readable is false when the stream does not read as a whole file the reader accepts.
FidelityReport CheckFidelity(std::FILE* in);

// The same over a whole file's bytes.
FidelityReport CheckFidelity(std::span<const Byte> file);

// Reads the file from the stream's position (its start) once, as ReadAlertFile does, and gives
// the same result and error, but builds no definition: each record is walked in the buffer it
// was read into, so a file of any size is checked in the memory of that buffer. definitions gets
// the number of definitions read whole. On success, fidelity (when given) gets what CheckFidelity
// gives for the same bytes; problem.entry stays null, the names tell the definition.
int CheckAlertFile(std::FILE* in, std::size_t& definitions, ReadError* error,
                   FidelityReport* fidelity = nullptr);

}  // namespace quentaro::store
