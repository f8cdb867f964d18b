// The one-pass check against the reader and the record-by-record check of what a save keeps:
// over files with every block kind, each changed at one place (a byte of every kind of field set
// to values that matter to the walk), the one pass must give the reader's result and fault, and
// CheckFidelity's notes, to the byte.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "file_bytes.h"
#include "sample_builder.h"
#include "store/file_fidelity.h"

namespace quentaro::store {
namespace {

using namespace fixtures;

std::string Notes(const std::vector<UnkeptBytes>& unkept) {
  std::string text;
  for (const UnkeptBytes& note : unkept) {
    text += "  " + std::to_string(note.offset) + ": " + note.description + "\n";
  }
  return text;
}

struct OnePass {
  int result = 0;
  std::size_t definitions = 0;
  ReadError error;
  FidelityReport fidelity;
};

OnePass CheckOnce(const Bytes& file) {
  OnePass check;
  check.result = ReadFromMemory(file, [&check](std::FILE* in) {
    return CheckAlertFile(in, check.definitions, &check.error, &check.fidelity);
  });
  return check;
}

void ReleaseAll(AlertList& list) {
  while (!list.empty())
    ReleaseDefinition(UnlinkDefinition(list, list.head()));
}

// The names of every definition the progress was told of, one line each.
class NamesSeen final : public ReadProgress {
 public:
  void DefinitionRead(const AlertEntry& entry) override {
    names += std::string(entry.name1.data()) + "|" + entry.name2.data() + "|" + entry.name3.data() +
             "\n";
  }
  std::string names;
};

int LoadBytes(const Bytes& file, AlertList& list, ReadError* error, ReadProgress* progress) {
  return ReadFromMemory(file,
                        [&](std::FILE* in) { return LoadAlertFile(in, list, progress, error); });
}

// The full screen's loading against the reader: the same result, fault and progress, and for a
// file it accepts the same save, byte for byte, whichever records are written as they stand.
void ExpectLoadSameAsReader(const Bytes& file) {
  AlertList read;
  AlertList loaded;
  ReadError readError;
  ReadError loadError;
  NamesSeen readNames;
  NamesSeen loadedNames;
  const int readResult = ReadBytes(file, read, &readError, &readNames);
  ASSERT_EQ(LoadBytes(file, loaded, &loadError, &loadedNames), readResult);
  EXPECT_EQ(loadedNames.names, readNames.names);
  EXPECT_EQ(loadError.fault, readError.fault);
  EXPECT_EQ(loadError.offset, readError.offset);
  EXPECT_EQ(loadError.description, readError.description);
  if (readResult == 0) {
    int readWritten = 0;
    int loadedWritten = 0;
    const Bytes fromRead = WriteBytes(read, &readWritten);
    EXPECT_EQ(WriteBytes(loaded, &loadedWritten), fromRead);
    EXPECT_EQ(loadedWritten, readWritten);
  }
  ReleaseAll(read);
  ReleaseAll(loaded);
}

// Compares the one pass with the reader and CheckFidelity over the file, and the full screen's
// loading with the reader; what describes the file.
void ExpectSameAsReaderAndFidelity(const Bytes& file, const std::string& what) {
  SCOPED_TRACE(what);
  ExpectLoadSameAsReader(file);
  AlertList list;
  ReadError error;
  const int read = ReadBytes(file, list, &error);
  const OnePass check = CheckOnce(file);
  ASSERT_EQ(check.result, read);
  if (read != 0) {
    EXPECT_EQ(check.error.fault, error.fault);
    EXPECT_EQ(check.error.offset, error.offset);
    EXPECT_EQ(check.error.description, error.description);
    while (!list.empty())
      ReleaseDefinition(UnlinkDefinition(list, list.head()));
    return;
  }
  std::size_t definitions = 0;
  for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next)
    ++definitions;
  EXPECT_EQ(check.definitions, definitions);
  while (!list.empty())
    ReleaseDefinition(UnlinkDefinition(list, list.head()));
  const FidelityReport reference = CheckFidelity(file);
  ASSERT_TRUE(reference.readable);
  ASSERT_EQ(check.fidelity.writable, reference.writable) << reference.problem.description;
  if (!reference.writable) {
    EXPECT_EQ(check.fidelity.problemName1, reference.problemName1);
    EXPECT_EQ(check.fidelity.problemName2, reference.problemName2);
    EXPECT_EQ(check.fidelity.problem.description, reference.problem.description);
    return;
  }
  EXPECT_EQ(Notes(check.fidelity.unkept), Notes(reference.unkept));
}

Bytes EveryBlockFile(int definitions) {
  AlertList list;
  for (int i = 0; i < definitions; ++i) {
    AppendDefinition(list, samples::BuildEveryBlockDefinition(i));
  }
  samples::BuildSampleList(list);
  const Bytes file = WriteBytes(list);
  while (!list.empty())
    ReleaseDefinition(UnlinkDefinition(list, list.head()));
  return file;
}

TEST(CheckAlertFile, AgreesWithTheReaderAndTheSaveOnAFileTheWriterWrote) {
  ExpectSameAsReaderAndFidelity(EveryBlockFile(3), "as written");
  ExpectSameAsReaderAndFidelity(Signature(), "the signature alone");
  ExpectSameAsReaderAndFidelity({}, "an empty file");
  ExpectSameAsReaderAndFidelity(RecordTooLongToSave(), "a record a save cannot write");
}

// Every offset of the first records, each set to values that the walk tells apart: zero, the
// stop byte, block and list keys, counts and lengths at their limits, third digits of code points.
TEST(CheckAlertFile, AgreesWithTheReaderAndTheSaveWhereverOneByteChanges) {
  const Bytes file = EveryBlockFile(2);
  const std::vector<Byte> values = {0x00, 0x01, 0x05, 0x0E, 0x10, 0x11, 0x12, 0x21,
                                    0x30, 0x31, 0x93, 0x98, 0xC1, 0xE1, 0xFE, 0xFF};
  const auto lengthWord = [&file](std::size_t at) {
    return static_cast<std::size_t>(file[at] | (file[at + 1] << 8));
  };
  const std::size_t first = Signature().size();
  const std::size_t second = first + lengthWord(first);
  const std::size_t end = std::min(file.size(), second + 2 + lengthWord(second));
  for (std::size_t at = 0; at < end; ++at) {
    for (const Byte value : values) {
      if (file[at] == value)
        continue;
      Bytes changed = file;
      changed[at] = value;
      ExpectSameAsReaderAndFidelity(
          changed, "byte " + std::to_string(at) + " set to " + std::to_string(value));
      if (HasFatalFailure() || HasFailure())
        return;
    }
  }
}

// Stretches copied over others (blocks moved or given twice), files cut short or with bytes after
// their end marker, and bytes of the fixed parts changed, several at a time, in random files (two
// in three of them still read).
TEST(CheckAlertFile, AgreesWithTheReaderAndTheSaveOnFilesChangedInManyPlaces) {
  const Bytes file = EveryBlockFile(4);
  std::mt19937 random(16);
  for (int round = 0; round < 3000; ++round) {
    Bytes changed = file;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % changed.size();
      switch (random() % 16) {
        case 0:
          changed[at] = static_cast<Byte>(random());
          break;
        case 1: {  // a stretch copied elsewhere
          const Bytes source = changed;
          const std::size_t from = random() % source.size();
          const std::size_t count =
              std::min<std::size_t>(random() % 400, source.size() - std::max(at, from));
          std::copy_n(source.begin() + static_cast<long>(from), count,
                      changed.begin() + static_cast<long>(at));
          break;
        }
        case 2:
          changed.insert(changed.end(), random() % 3, static_cast<Byte>(random()));
          break;
        case 3:
          changed.resize(at + 1);
          break;
        default: {  // a byte of a record's fixed part or its first blocks, where the file reaches
          const std::size_t place = 16 + random() % 600;
          if (place < changed.size())
            changed[place] = static_cast<Byte>(random());
          break;
        }
      }
    }
    ExpectSameAsReaderAndFidelity(changed, "round " + std::to_string(round));
    if (HasFailure())
      return;
  }
}

// A file the writer wrote is saved from its records as they stand: no body is decoded for it. A
// definition renamed before its body was needed keeps its new names in the save.
TEST(LoadAlertFile, WritesRecordsAsTheyStandUntilABodyIsNeeded) {
  const Bytes file = EveryBlockFile(3);
  AlertList loaded;
  ASSERT_EQ(LoadBytes(file, loaded, nullptr, nullptr), 0);
  for (const AlertEntry* entry = loaded.head(); entry != nullptr; entry = entry->next) {
    EXPECT_TRUE(entry->recordKept) << entry->name2.data();
  }
  EXPECT_EQ(WriteBytes(loaded), file);
  for (const AlertEntry* entry = loaded.head(); entry != nullptr; entry = entry->next) {
    EXPECT_EQ(entry->body, nullptr) << "decoded without need: " << entry->name2.data();
  }

  AlertEntry& second = *loaded.head()->next;
  std::snprintf(second.name2.data(), second.name2.size(), "%s", "RENAMED");
  StoreNamesInBody(second);
  ASSERT_NE(second.body, nullptr);
  EXPECT_STREQ(second.name2.data(), "RENAMED");
  AlertList read;
  ASSERT_EQ(ReadBytes(file, read), 0);
  AlertEntry& readSecond = *read.head()->next;
  readSecond.name2 = second.name2;
  StoreNamesInBody(readSecond);
  EXPECT_EQ(WriteBytes(loaded), WriteBytes(read));
  ReleaseAll(read);
  ReleaseAll(loaded);
}

// The records written as they stand go out in runs of neighbours: a save keeps the list's order
// where definitions were taken out, moved or decoded, over a file of several runs.
TEST(LoadAlertFile, ASaveKeepsTheListsOrderAcrossRunsOfRecordsAsTheyStand) {
  const Bytes file = EveryBlockFile(1500);
  ASSERT_GT(file.size(), 2u << 20) << "longer than two runs";
  AlertList loaded;
  AlertList read;
  ASSERT_EQ(LoadBytes(file, loaded, nullptr, nullptr), 0);
  ASSERT_EQ(ReadBytes(file, read), 0);
  // The same changes to both lists: the second taken out, the last moved to the front, and a
  // body in the middle decoded.
  for (AlertList* list : {&loaded, &read}) {
    ReleaseDefinition(UnlinkDefinition(*list, list->head()->next));
    list->entries.InsertAfter(nullptr, UnlinkDefinition(*list, list->tail()));
    AlertEntry* middle = list->head();
    for (int i = 0; i < 700; ++i)
      middle = middle->next;
    DecodeBody(*middle);
  }
  EXPECT_TRUE(WriteBytes(loaded) == WriteBytes(read));
  ReleaseAll(read);
  ReleaseAll(loaded);
}

}  // namespace
}  // namespace quentaro::store
