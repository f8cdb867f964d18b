#pragma once
// The alert definition file: its reader and its writer.
//
// The file is a 16-byte signature, one record per definition in list order and the end marker
// X'FFFF'. A record is its 290-byte fixed part (the first fields of AlertBody), the 43-byte
// X'93' block and the optional blocks X'94', X'95', X'96', X'97', X'98', X'31', X'FE', X'05' in
// that order, each beginning with its key byte. Words are least significant byte first, code
// points most significant byte first.
//
// The store never touches the screen: the reader reports its progress through ReadProgress and
// its failure through ReadError, and the caller shows them.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "store/alert_model.h"
#include "store/derived_counts.h"

namespace quentaro::store {

// Why the reader refused a file; the frame and the batch commands tell the operator in their
// own words.
enum class ReadFault {
  kNone,            // nothing refused yet
  kDamaged,         // not a valid alert definition file: a record, a count or the end is wrong
  kNotAnAlertFile,  // the file does not begin with the signature
};

struct ReadError {
  ReadFault fault = ReadFault::kNone;
  std::string description;   // what was wrong, in a short English phrase
  std::uint64_t offset = 0;  // byte offset in the file where it was found
};

// Bytes the reader accepts that a save would not write back as they are: where (the offset in
// the file) and why, in a short English phrase.
struct UnkeptBytes {
  std::uint64_t offset = 0;
  std::string description;
};

// What the frame plugs in to show that a file is being read. Every call is optional.
class ReadProgress {
 public:
  virtual ~ReadProgress() = default;
  // The signature and the first length word have been read: loading is under way.
  virtual void Started() {}
  // The fixed part of a definition has been read; its names are in the entry.
  virtual void DefinitionRead(const AlertEntry& /*entry*/) {}
  // Reading ended with the given result of ReadAlertFile; called only after Started.
  virtual void Finished(int /*result*/) {}
};

// Reads a whole alert definition file from the stream (opened for binary reading) and appends
// every definition to the list. Each record is read with one read call into one buffer and
// parsed from memory. Returns 0 on success. Returns 1 when the file is not a valid alert
// definition file, with error (when given) telling the fault, what was wrong and where; the
// list then keeps the definitions read completely before the fault. Nothing is read past the
// data: every count and length inside a record is checked against the record before it is used.
// When unkept is given, the reader also notes there what it accepts but a save would drop or
// change (file_fidelity.h): bytes after a stop byte, a block given twice or out of its order,
// reserved bytes that are not zero, a hierarchy block without lists, a missing X'93' block.
int ReadAlertFile(std::FILE* in, AlertList& list, ReadProgress* progress, ReadError* error,
                  std::vector<UnkeptBytes>* unkept = nullptr);

// The full screen's reading of a file: the whole file is read into one buffer that the list
// keeps (AlertList::loadedBytes), every record is checked as ReadAlertFile checks it, with the
// same result, error and progress, and each definition is appended with its names and its
// record but no body: the body is decoded from the record when it is first needed (DecodeBody).
// A record that a save would write back as it stands is marked recordKept, and a save writes it
// from its bytes while its body has not been decoded.
int LoadAlertFile(std::FILE* in, AlertList& list, ReadProgress* progress, ReadError* error);

// The body of a definition, decoded from its record first when it has none yet; the entry's
// names stay as they are.
AlertBody& DecodeBody(AlertEntry& entry);

// A body decoded from a record that LoadAlertFile accepted, for one use (the report of a
// definition whose body is not needed afterwards).
std::unique_ptr<AlertBody> DecodeRecord(std::span<const Byte> record);

// Reads the file as ReadAlertFile does and gives the same result and error, but hands each
// definition, read whole, to use and releases it then: its records' blocks serve the next one,
// so a file of any size is read in the memory of one definition.
int ReadAlertFileEach(std::FILE* in, ReadError* error,
                      const std::function<void(const AlertEntry&)>& use);

// Whole records of a file one after another, undecoded, as ReadRecordBatches hands them over.
struct RecordBatch {
  std::vector<Byte> bytes;
  std::uint64_t offset = 0;  // where the first record begins in the file
  std::size_t count = 0;     // records in bytes
};

// Reads the file as ReadAlertFileEach does, but decodes no record: the signature, every record
// length and the end marker are checked, and the records go to use in batches of whole records
// of at least batchBytes (the last one may be smaller), in file order. use may take the batch's
// bytes (by swapping them for a vector of its own, which the next batch then reuses); it
// returns false to stop the reading. Returns 0 when the end marker was reached, 1 on a fault (the
// records before it were handed over) with error telling it, and 2 (error empty) when use
// stopped it.
int ReadRecordBatches(std::FILE* in, ReadError* error, std::size_t batchBytes,
                      const std::function<bool(RecordBatch&)>& use);

// Decodes the records of a batch in order as ReadAlertFileEach does, hands each definition to
// use and releases it then. Returns 0, or 1 at the first record that does not decode, with error
// telling the fault and its offset in the file (the definitions before it were handed over).
// Safe on several threads at once, each with batches of its own.
int DecodeRecordBatch(const RecordBatch& batch, ReadError* error,
                      const std::function<void(const AlertEntry&)>& use);

// Why WriteAlertFile refused a definition (for tests and diagnostics; the operator sees the
// frame's message for a failed write).
struct WriteProblem {
  const AlertEntry* entry = nullptr;  // the definition that could not be written, or null
  std::string description;
};

// What the frame plugs in to show how far a save has come.
class WriteProgress {
 public:
  virtual ~WriteProgress() = default;
  // count definitions have been encoded for the file so far.
  virtual void DefinitionsWritten(std::size_t /*count*/) {}
  // A batch of the file's bytes has gone to the stream (a caller that syncs the file can start
  // the disk on them).
  virtual void BytesSent() {}
};

// Writes the signature, every definition of the list from head and the end marker to the
// stream (opened for binary writing). A definition that LoadAlertFile kept as it stands and whose
// body was never decoded is written from its record; every other one is encoded (its body
// decoded first when it has none). Each record is built in memory; the records go out in
// batches of about a megabyte, and neighbouring records written as they stand straight from the
// loaded bytes, about a megabyte at a time.
// The writer computes every block length, the record length and the product set length from the
// records it encodes, writes those, and stores them back in the body (blockLengths,
// recordLength, productSetLength, and the product set's own length bytes).
// Returns 0 when every write succeeded. Returns 1 at once on a short write, and also without
// writing the definition when it cannot be written so that it reads back: a product set that does
// not fit its area with a zero byte after it, a detail slot that does not hold what its code
// point's third digit asks for, a count above 255, a data length above 254, more than 20 code
// points, or a record longer than 65534 bytes.
// The stream is neither flushed nor closed: see FinishWrittenFile.
int WriteAlertFile(std::FILE* out, AlertList& list, WriteProblem* problem = nullptr,
                   WriteProgress* progress = nullptr);

// A copy of the definition with every part of it, made as a save and a reading would make it:
// what the copy holds is what a file written now would hold. Null, with problem telling why,
// when the definition cannot be written (WriteAlertFile would refuse it too). The copy is in
// no list.
std::unique_ptr<AlertEntry> CopyDefinition(AlertEntry& entry, WriteProblem* problem = nullptr);

// Flushes and closes a file the writer wrote to; the file is closed in every case. Returns 0
// only when the flush, the stream's error state and the close all report success, else 1.
int FinishWrittenFile(std::FILE* file);

// The number of bytes the encoded product set takes in its area: 3 + the encoded length of each
// product identifier; 0 for a set without identifiers (it is written as no product set); -1 when
// a subfield's length byte cannot describe the bytes it would write.
int EncodedProductSetLength(const ProductSetId& set);

}  // namespace quentaro::store
