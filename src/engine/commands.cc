/*
 * Stores the command rows and answers lookups by caption or component name. Add keeps a copy of
 * the row, works out its frame stages once and enters its captions in one index per caption mode,
 * where the lowest group wins and then the earliest row. Find turns a name away by first byte and
 * length before hashing, so Add must fill that filter along with the index.
 */
#include "engine/commands.h"

namespace varnex {

const AsciiName kAsciiNames[9] = {
    {"sqrt", "\xE2\x88\x9A"},
    {"wL", "\xCF\x89L"},
    {"1/wC",
     "1/\xCF\x89"
     "C"},
    {"mu0", "\xC2\xB5\xE2\x82\x92"},
    {"2pi", "2\xCF\x80"},
    {"deg>rad", "\xC2\xB0>\xCF\x80"},
    {"rad>deg", "\xCF\x80>\xC2\xB0"},
    {"null", "\xC3\x98"},
    {"integ", "\xE2\x88\xAB"},
};

namespace {
// Lengths from 63 up share the top bit, which keeps the shift below 64, where it would be
// undefined.
uint64_t LengthBit(std::size_t length) { return uint64_t{1} << (length < 63 ? length : 63); }
}  // namespace

uint16_t FrameStages(const Command& c) {
  // Keeps the result from being 0, which means not yet found. DUP, with just a backup and
  // recording, gives 1 + 256 + 512 = 769.
  uint16_t f = kStagesFound;
  if (c.jRefused || c.refuse || c.check) {
    if (c.refuseAt == Stage::BeforeRecord) f |= kEarly | kRefuseBeforeRecord;
    if (c.refuseAt == Stage::AfterRecord) f |= kAfterRecord | kRefuseAfterRecord;
    if (c.refuseAt == Stage::AfterBackup) f |= kRefuseAfterBackup;
  }
  if (c.asks || c.echo == Echo::First || c.before) f |= kEarly;
  if (c.settle) f |= kAfterRecord;
  if (c.callAt != Stage::AfterBackup && c.fn) f |= kPureFirst;
  if (c.backup) f |= c.backupWhen ? kBackupWhen : kBackup;
  if (c.records) f |= kRecords;
  return f;
}

void CommandTable::Add(const Command& c) {
  rows_.push_back(c);
  ++count_;
  // The index keeps this pointer; push_back on a deque leaves existing elements where they are.
  Command* row = &rows_.back();
  row->stages = FrameStages(c);
  if (row->group < 1 || row->group > 6) return;  // never found by caption
  for (int hyper = 0; hyper < 2; ++hyper) {
    const char* caption = CaptionOf(*row, hyper != 0);
    if (!caption) continue;
    const std::string_view text = caption;
    if (!text.empty())
      lengthsByFirst_[static_cast<unsigned char>(text[0])] |= LengthBit(text.size());
    // The new row is last in table order: it wins only over a row of a later group.
    auto [it, fresh] = byCaption_[hyper].try_emplace(caption, row);
    // On equal groups the older row stays, while a new group 2 row displaces one of group 6.
    if (!fresh && it->second->group > row->group) it->second = row;
  }
}

const Command* CommandTable::ByComponent(const std::string& component) const {
  for (const Command& c : rows_)
    if (component == c.component) return &c;
  return nullptr;
}

const Command* CommandTable::Find(std::string_view name, bool hyper) const {
  if (!name.empty() &&
      !(lengthsByFirst_[static_cast<unsigned char>(name[0])] & LengthBit(name.size())))
    return nullptr;
  // The filter mixes both modes, so passing it is no hit yet; the map of the requested mode
  // decides.
  const auto& index = byCaption_[hyper ? 1 : 0];
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace varnex
