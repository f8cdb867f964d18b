// The product set area's canonical form, told field by field: an area the encoder wrote is
// canonical, and an area said to be canonical decodes and encodes to its very bytes and length,
// however its bytes were changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>

#include "sample_builder.h"
#include "store/product_set_area.h"

namespace quentaro::store {
namespace {

using Area = std::array<Byte, kProductSetAreaBytes>;

// A hardware identifier with its X'0E' level and X'0F' subfield, and a software identifier with
// its level and X'0F' subfield, as the encoder writes them.
Area EveryFieldArea() {
  const std::vector<Byte> bytes = {
      0,   0x10, 7,    32,   0x11, 9,   19,  0x00, 0x11, '3',  '7',  '4',  '5',  '4',
      '1', '0',  '5',  '1',  '0',  '0', '1', '2',  '3',  '4',  '5',  5,    0x0E, 'E',
      'C', '1',  5,    0x0F, 'X',  'Y', 'Z', 21,   0x11, 0x0E, 5,    0x06, 'N',  'C',
      'P', 8,    0x04, '0',  '1',  '0', '2', '0',  '3',  5,    0x0F, 'P',  'T',  'F'};
  Area area{};
  std::copy(bytes.begin(), bytes.end(), area.begin());
  area[0] = static_cast<Byte>(bytes.size());
  return area;
}

// The area of the sample builder's definition with every block, as the encoder writes it.
Area EncodedSampleArea() {
  std::unique_ptr<AlertEntry> entry = samples::BuildEveryBlockDefinition(3);
  Area area{};
  std::string problem;
  EXPECT_GT(EncodeProductSetArea(*entry->body->productSet, area, problem), 0) << problem;
  ReleaseDefinition(std::move(entry));
  return area;
}

// The area of a set of the given identifiers: its header, then the identifiers, then zeros; the
// set's length byte counts what it holds. Each identifier is given from its classification on.
Area AreaOf(const std::vector<std::vector<Byte>>& identifiers) {
  std::vector<Byte> bytes = {0, 0x10, 0};
  for (const std::vector<Byte>& identifier : identifiers) {
    bytes.push_back(static_cast<Byte>(identifier.size() + 2));
    bytes.push_back(0x11);
    bytes.insert(bytes.end(), identifier.begin(), identifier.end());
  }
  Area area{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), area.size()), area.begin());
  area[0] = static_cast<Byte>(bytes.size());
  return area;
}

// A subfield of length bytes: its length, key, and data of fill after a first byte.
std::vector<Byte> Subfield(Byte length, Byte key, Byte first = 'A', Byte fill = 'B') {
  std::vector<Byte> bytes = {length, key};
  for (int i = 2; i < length; ++i)
    bytes.push_back(i == 2 ? first : fill);
  return bytes;
}

std::vector<Byte> Concat(std::initializer_list<std::vector<Byte>> parts) {
  std::vector<Byte> bytes;
  for (const std::vector<Byte>& part : parts)
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// Whether the area decodes and the encoding of what it decodes to is the area itself, with
// lengthWord as its length.
bool RoundTripsUnchanged(const Area& area, Word lengthWord) {
  ProductSetId set;
  AreaFault fault;
  if (!DecodeProductSetArea(area, set, fault))
    return false;
  Area encoded{};
  std::string problem;
  return EncodeProductSetArea(set, encoded, problem) == lengthWord && encoded == area;
}

// Areas built field by field from choices near every rule of the encoder: subfield lengths at
// and past their limits, optional subfields whose data begins with a zero byte, a software level
// with empty texts, length bytes one off, stray bytes after the set, sets that fill the area.
class AreaMaker {
 public:
  explicit AreaMaker(std::uint32_t seed) : random_(seed) {}

  Area Make() {
    bytes_ = {0, Pick<Byte>({0x10, 0x10, 0x10, 0x11}), Byte(random_())};
    for (int count = Pick<int>({1, 1, 2, 3, 0, 6}); count > 0; --count)
      Identifier();
    bytes_[0] = OneOff(bytes_.size());
    bytes_.resize(std::max<std::size_t>(bytes_.size(), kProductSetAreaBytes), 0);
    if (Chance(8))
      bytes_[random_() % bytes_.size()] = Byte(random_());
    Area area{};
    std::copy_n(bytes_.begin(), area.size(), area.begin());
    return area;
  }

 private:
  bool Chance(unsigned oneIn) { return random_() % oneIn == 0; }
  template <class T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[random_() % choices.size()];
  }
  Byte OneOff(std::size_t length) {
    return static_cast<Byte>(Chance(10) ? (Chance(2) ? length + 1 : length - 1) : length);
  }

  void Identifier() {
    const std::size_t start = bytes_.size();
    const bool hardware = Chance(2);
    bytes_.insert(bytes_.end(), {0, Pick<Byte>({0x11, 0x11, 0x11, 0x10}),
                                 hardware ? Pick<Byte>({3, 9}) : Pick<Byte>({0x0E, 0x00, 0x04})});
    if (hardware) {
      for (int i = 0; i < 19; ++i)
        bytes_.push_back(Byte('0' + random_() % 10));
      Optional(0x0E);
    } else {
      Subfield(Byte(random_()));
      if (Chance(2)) {
        const bool empty = Chance(3);
        bytes_.insert(bytes_.end(), {Pick<Byte>({8, 8, 8, 0, 7}), 0x04});
        for (int i = 0; i < 6; ++i)
          bytes_.push_back(empty ? Byte{0} : Pick<Byte>({0, '1'}));
      }
    }
    Optional(0x0F);
    bytes_[start] = OneOff(bytes_.size() - start);
  }

  void Optional(Byte key) {
    if (Chance(2))
      Subfield(key);
  }

  void Subfield(Byte key) {
    const int length = Pick<int>({2, 3, 5, 5, 33, 1, 0, 34});
    bytes_.insert(bytes_.end(), {static_cast<Byte>(length), key});
    for (int i = 2; i < length; ++i)
      bytes_.push_back(i == 2 && Chance(3) ? Byte{0} : Byte('A' + random_() % 26));
  }

  std::mt19937 random_;
  std::vector<Byte> bytes_;
};

TEST(IsCanonicalProductSetArea, HoldsForWhatTheEncoderWrites) {
  for (const Area& area : {EveryFieldArea(), EncodedSampleArea()}) {
    ASSERT_TRUE(RoundTripsUnchanged(area, area[0]));
    EXPECT_TRUE(IsCanonicalProductSetArea(area, area[0]));
    EXPECT_FALSE(IsCanonicalProductSetArea(area, static_cast<Word>(area[0] + 1)));
  }
}

// Areas a step from canonical in one field each: none may be called canonical.
TEST(IsCanonicalProductSetArea, FailsForAnAreaThatDoesNotRoundTrip) {
  const std::vector<Byte> hardwareId(19, '7');
  const std::vector<Byte> level = {8, 0x04, '0', '1', '0', '2', '0', '3'};
  const struct {
    const char* what;
    Area area;
  } cases[] = {
      {"a software identity of length 0", AreaOf({{0x0E, 0}})},
      {"a software identity of length 1", AreaOf({{0x0E, 1}})},
      {"a software identity of length 34", AreaOf({Concat({{0x0E}, Subfield(34, 0x06)})})},
      {"a software level with empty texts",
       AreaOf({Concat({{0x0E}, Subfield(5, 0x06), {8, 0x04, 0, 0, 0, 0, 0, 0}})})},
      {"an X'0F' subfield whose data begins with zero",
       AreaOf({Concat({{0x0E}, Subfield(5, 0x06), level, Subfield(5, 0x0F, 0)})})},
      {"an X'0E' subfield without data", AreaOf({Concat({{3}, hardwareId, Subfield(2, 0x0E)})})},
      {"an X'0E' subfield of length 34", AreaOf({Concat({{3}, hardwareId, Subfield(34, 0x0E)})})},
      {"identifiers up to the area's last byte",
       AreaOf({Concat({{9}, hardwareId, Subfield(33, 0x0E), Subfield(33, 0x0F)}),
               Concat({{0x0E}, Subfield(26, 0x06), level})})},
      {"a hardware identity cut by the area's end",
       AreaOf({Concat({{9}, hardwareId, Subfield(33, 0x0E), Subfield(33, 0x0F)}),
               Concat({{0x0E}, Subfield(16, 0x06)}), Concat({{3}, hardwareId})})},
      {"an X'0F' subfield cut by the area's end",
       AreaOf({Concat({{9}, hardwareId, Subfield(33, 0x0E), Subfield(33, 0x0F)}),
               Concat({{0x0E}, Subfield(32, 0x06), Subfield(5, 0x0F)})})},
  };
  for (const auto& [what, area] : cases) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(RoundTripsUnchanged(area, area[0]));
    EXPECT_FALSE(IsCanonicalProductSetArea(area, area[0]));
  }
  // The same fields a step back are canonical.
  const Area full = AreaOf({Concat({{9}, hardwareId, Subfield(33, 0x0E), Subfield(33, 0x0F)}),
                            Concat({{0x0E}, Subfield(25, 0x06), level})});
  EXPECT_TRUE(RoundTripsUnchanged(full, full[0]));
  EXPECT_TRUE(IsCanonicalProductSetArea(full, full[0]));
}

// Every byte set to values that matter to the walk (lengths at their limits, keys, zero), and
// random changes of several bytes at a time: whatever is called canonical must round-trip.
TEST(IsCanonicalProductSetArea, HoldsOnlyWhereTheAreaRoundTripsUnchanged) {
  const Area original = EveryFieldArea();
  const std::vector<Byte> values = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0x0E,
                                    0x0F, 0x10, 0x11, 0x13, 0x15, 0x21, 0x22, 0x23, 0x7F, 0xFF};
  int canonical = 0;
  const auto expectSound = [&](const Area& area, const std::string& what) {
    for (const Word lengthWord : {Word{area[0]}, Word{original[0]}}) {
      if (!IsCanonicalProductSetArea(area, lengthWord))
        continue;
      ++canonical;
      EXPECT_TRUE(RoundTripsUnchanged(area, lengthWord)) << what;
    }
  };
  for (std::size_t at = 0; at < original.size(); ++at) {
    for (const Byte value : values) {
      Area changed = original;
      changed[at] = value;
      expectSound(changed, "byte " + std::to_string(at) + " set to " + std::to_string(value));
    }
  }
  std::mt19937 random(16);
  for (int round = 0; round < 20000; ++round) {
    Area changed = original;
    for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
      const std::size_t at = random() % 64;
      changed[at] = random() % 2 == 0 ? values[random() % values.size()] : Byte(random());
    }
    expectSound(changed, "round " + std::to_string(round));
    if (HasFailure())
      return;
  }
  // The changes reach canonical areas other than the original too (a text byte changed).
  EXPECT_GT(canonical, 100);
}

TEST(IsCanonicalProductSetArea, HoldsOnlyWhereAnAreaBuiltFieldByFieldRoundTripsUnchanged) {
  AreaMaker maker(16);
  int canonical = 0;
  int roundTrips = 0;
  for (int round = 0; round < 50000; ++round) {
    const Area area = maker.Make();
    const bool unchanged = RoundTripsUnchanged(area, area[0]);
    roundTrips += unchanged ? 1 : 0;
    if (!IsCanonicalProductSetArea(area, area[0]))
      continue;
    ++canonical;
    ASSERT_TRUE(unchanged) << "round " << round;
  }
  // Nearly every area that comes back unchanged is known for canonical without the round trip.
  EXPECT_GT(canonical, 1000);
  EXPECT_GE(canonical, roundTrips * 99 / 100);
}

}  // namespace
}  // namespace quentaro::store
