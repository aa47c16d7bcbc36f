// Reading the shell's layouts through the bounded reader: a damaged layout is refused whole.
#include "shell/shell_layout.h"

#include <vector>

#include "base/byte_reader.h"
#include "sys/resources.h"

namespace {

constexpr uint16_t kLayoutVersion = 1;
// More than any dialog or menu has; a count beyond it means damaged bytes.
constexpr uint16_t kMostEntries = 64;

// Reads a 16-bit length and that many bytes. The empty string returned for a length beyond the
// data is no error sign by itself, since an empty text is valid; the parsers judge by
// reader.overrun() at their end.
std::string text(ByteReader& reader) {
  const uint16_t length = reader.u16le();
  std::string out;
  if (length > reader.remaining()) {
    reader.skip(length);
    return out;
  }
  out.assign(reinterpret_cast<const char*>(reader.pointer()), length);
  reader.skip(length);
  return out;
}

// The built-in resource is tried first and the loose file only when it is not found. A resource
// that is found but does not parse makes the load fail, without a second try from the file.
template <class Layout, class Parse>
bool load(uint16_t id, Layout& out, Parse parse) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  sys::Resources& resources = sys::use<sys::Resources>();
  if (resources.find(sys::ResourceType::Layout, sys::resourceId(id), data, size))
    return parse(data, size, out);
  std::vector<uint8_t> file;
  if (!resources.readLooseFile(sys::ResourceType::Layout, sys::resourceId(id), file)) return false;
  return parse(file.data(), uint32_t(file.size()), out);
}

}  // namespace

bool parseDialogLayout(const uint8_t* data, uint32_t size, DialogLayout& out) {
  ByteReader reader(data, size);
  if (!reader.matchFourCC("PLDG") || reader.u16le() != kLayoutVersion) return false;
  // Everything is read into a local layout and copied to out only after the last check, which is
  // how a refused layout leaves the caller's one unchanged.
  DialogLayout layout;
  layout.width = reader.u16le();
  layout.height = reader.u16le();
  layout.style = reader.u32le();
  layout.caption = text(reader);
  const uint16_t count = reader.u16le();
  if (count > kMostEntries) return false;
  for (uint16_t i = 0; i < count && !reader.overrun(); ++i) {
    DialogControl control;
    const uint8_t kind = reader.u8();
    // The range is checked before the cast, so control.kind only ever holds one of the enumerators
    // 1 to 5; a 0 or a 6 refuses the layout.
    if (kind < DialogControl::PushButton || kind > DialogControl::StaticText) return false;
    control.kind = static_cast<DialogControl::Kind>(kind);
    control.id = reader.u16le();
    // Positions are stored as unsigned 16-bit values and reread as signed ones: 0xFFFF becomes -1.
    control.x = int16_t(reader.u16le());
    control.y = int16_t(reader.u16le());
    control.width = int16_t(reader.u16le());
    control.height = int16_t(reader.u16le());
    control.style = reader.u32le();
    control.text = text(reader);
    layout.controls.push_back(control);
  }
  // Both ends are checked: too few bytes show as an overrun, and bytes left over after the last
  // control refuse the layout as well.
  if (reader.overrun() || !reader.atEnd()) return false;
  out = layout;
  return true;
}

bool parseMenuLayout(const uint8_t* data, uint32_t size, MenuLayout& out) {
  ByteReader reader(data, size);
  if (!reader.matchFourCC("PLMN") || reader.u16le() != kLayoutVersion) return false;
  MenuLayout layout;
  const uint16_t dropDowns = reader.u16le();
  if (dropDowns > kMostEntries) return false;
  for (uint16_t i = 0; i < dropDowns && !reader.overrun(); ++i) {
    MenuLayout::DropDown dropDown;
    dropDown.text = text(reader);
    const uint16_t items = reader.u16le();
    if (items > kMostEntries) return false;
    // An overrun ends this loop and then the outer one, so the partly read drop-down is added to
    // the local layout but never reaches out.
    for (uint16_t k = 0; k < items && !reader.overrun(); ++k) {
      MenuLayout::Item item;
      item.command = reader.u16le();
      item.text = text(reader);
      dropDown.items.push_back(item);
    }
    layout.dropDowns.push_back(dropDown);
  }
  if (reader.overrun() || !reader.atEnd()) return false;
  out = layout;
  return true;
}

bool loadDialogLayout(uint16_t id, DialogLayout& out) {
  return load(id, out, parseDialogLayout);
}

bool loadMenuLayout(uint16_t id, MenuLayout& out) {
  return load(id, out, parseMenuLayout);
}
