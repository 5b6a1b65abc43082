/*
 * Cleans a WebKit session state, which is a serialized GVariant, for keeping on disk, and packs
 * such states into a pane's file. WithoutFormData picks the layout by the version number in front,
 * then rebuilds each history entry with the form and page data of its frames emptied;
 * HistoryAddresses reads the same layouts. FormatKeptPages and ParseKeptPages only wrap and unwrap
 * bytes and clean nothing, so a state has to go through WithoutFormData first.
 */
#include "options/kept_session.h"

#include <glib.h>

#include <vector>

namespace zlv {
namespace {

// One frame of a history entry: address, original address, referrer, target, form
// state, page state, two sequence numbers, scroll place, zoom, posted body, child frames.
#define ZLV_FRAME "(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)"
constexpr const char* kFrameType = ZLV_FRAME;
// Version 1 entries begin with a number, version 2 ones with the title.
constexpr const char* kStateTypeV1 = "(qa(ts" ZLV_FRAME "u)mu)";
constexpr const char* kStateTypeV2 = "(qa(s" ZLV_FRAME "u)mu)";
#undef ZLV_FRAME
// Positions in ZLV_FRAME, counted from 0, which must move with the type string. Four strings take
// 0 to 3, so "as" is 4 and "may" is 5; x, x, (ii) and d fill 6 to 9, leaving 10 for the maybe
// tuple and 11 for "av".
constexpr size_t kFormState = 4, kPageState = 5, kPostedBody = 10, kChildFrames = 11;

// A floating tuple of the fields: new (floating) ones are taken, the others let go.
GVariant* Tuple(const std::vector<GVariant*>& fields) {
  // g_variant_new_tuple takes over a floating child but adds its own reference to any other. Those
  // others are noted beforehand, because afterwards none is floating, and the caller's reference
  // to them is dropped.
  std::vector<GVariant*> held;
  for (GVariant* f : fields)
    if (!g_variant_is_floating(f)) held.push_back(f);
  GVariant* out = g_variant_new_tuple(fields.data(), fields.size());
  for (GVariant* f : held) g_variant_unref(f);
  return out;
}

GVariant* ScrubFrame(GVariant* frame) {
  const size_t n = g_variant_n_children(frame);
  std::vector<GVariant*> fields(n);
  for (size_t i = 0; i < n; ++i) {
    GVariant* field = g_variant_get_child_value(frame, i);
    if (i == kFormState) {
      g_variant_unref(field);
      field = g_variant_new_array(G_VARIANT_TYPE_STRING, nullptr, 0);
    } else if (i == kPageState || i == kPostedBody) {
      // The type belongs to the field, so it is copied before the field is released. For "may" it
      // is "ay", which GVariant needs to build an empty maybe.
      GVariantType* inner = g_variant_type_copy(g_variant_type_element(g_variant_get_type(field)));
      g_variant_unref(field);
      field = g_variant_new_maybe(inner, nullptr);
      g_variant_type_free(inner);
    } else if (i == kChildFrames) {
      GVariantBuilder children;
      g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
      const size_t m = g_variant_n_children(field);
      for (size_t c = 0; c < m; ++c) {
        GVariant* boxed = g_variant_get_child_value(field, c);
        // Each child is boxed in a variant, so the outer type check says nothing of its layout; it
        // is checked here because ScrubFrame goes by position.
        GVariant* child = g_variant_get_variant(boxed);
        if (g_variant_is_of_type(child, G_VARIANT_TYPE(kFrameType)))  // anything else is dropped
          g_variant_builder_add(&children, "v", ScrubFrame(child));
        g_variant_unref(child);
        g_variant_unref(boxed);
      }
      g_variant_unref(field);
      field = g_variant_builder_end(&children);
    }
    fields[i] = field;
  }
  return Tuple(fields);
}

// Rebuilds a tuple with the field at `index` passed through `change`.
GVariant* WithField(GVariant* tuple, size_t index, GVariant* (*change)(GVariant*)) {
  const size_t n = g_variant_n_children(tuple);
  std::vector<GVariant*> fields(n);
  for (size_t i = 0; i < n; ++i) {
    GVariant* field = g_variant_get_child_value(tuple, i);
    if (i == index) {
      // The result must be floating or carry its own reference: field is released next, and Tuple
      // takes over what came back.
      GVariant* changed = change(field);
      g_variant_unref(field);
      field = changed;
    }
    fields[i] = field;
  }
  return Tuple(fields);
}

// A pane's file since it can hold several pages: the mark, then "(uaay)", the current
// page's index and each page's session state.
constexpr char kPagesMark[] = "ZLVPAGES1\n";
// Without the terminating null: the packed data starts at byte 10, right after the newline.
constexpr size_t kPagesMarkSize = sizeof kPagesMark - 1;
constexpr const char* kPagesType = "(uaay)";

// The version a session state begins with, as a little-endian 16-bit number.
unsigned StateVersion(const std::string& serialized) {
  if (serialized.size() < 2) return 0;
  // The casts keep bytes of 0x80 and above from turning negative. Bytes 02 00 give 2.
  return static_cast<unsigned char>(serialized[0]) | static_cast<unsigned char>(serialized[1]) << 8;
}

}  // namespace

std::string FormatKeptPages(const KeptPages& kept) {
  GVariantBuilder pages;
  g_variant_builder_init(&pages, G_VARIANT_TYPE("aay"));
  for (const std::string& page : kept.pages)
    g_variant_builder_add_value(&pages, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, page.data(), page.size(), 1));
  GVariant* all = g_variant_ref_sink(
      g_variant_new("(u@aay)", static_cast<guint32>(kept.current), g_variant_builder_end(&pages)));
  std::string out(kPagesMark, kPagesMarkSize);
  out.append(static_cast<const char*>(g_variant_get_data(all)), g_variant_get_size(all));
  g_variant_unref(all);
  return out;
}

std::optional<KeptPages> ParseKeptPages(const std::string& bytes) {
  // A file with the mark cannot pass for a lone state: its first two bytes, "ZL", read as version
  // 0x4C5A, neither 1 nor 2.
  if (bytes.compare(0, kPagesMarkSize, kPagesMark) != 0) {
    const unsigned version = StateVersion(bytes);
    if (version != 1 && version != 2) return std::nullopt;
    return KeptPages{{bytes}, 0};
  }
  // Copied so the data is aligned as GVariant wants it.
  GBytes* data = g_bytes_new(bytes.data() + kPagesMarkSize, bytes.size() - kPagesMarkSize);
  GVariant* all = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(kPagesType), data, FALSE));
  g_bytes_unref(data);
  std::optional<KeptPages> out;
  // GVariant answers default values for malformed parts, so without this check a damaged file
  // would read as different pages instead of being refused.
  if (g_variant_is_normal_form(all)) {
    KeptPages kept;
    guint32 current = 0;
    GVariant* pages = nullptr;
    g_variant_get(all, "(u@aay)", &current, &pages);
    const size_t n = g_variant_n_children(pages);
    for (size_t i = 0; i < n; ++i) {
      GVariant* page = g_variant_get_child_value(pages, i);
      gsize size = 0;
      const auto* p = static_cast<const char*>(g_variant_get_fixed_array(page, &size, 1));
      // An empty page comes back as null, from which no std::string may be built. The size sets
      // the length, so zero bytes inside a page survive.
      kept.pages.emplace_back(p ? p : "", size);
      g_variant_unref(page);
    }
    g_variant_unref(pages);
    kept.current = current;
    // Also refuses a file with no pages, since 0 < 0 is false; a caller may index pages with
    // current unchecked.
    if (kept.current < kept.pages.size()) out = std::move(kept);
  }
  g_variant_unref(all);
  return out;
}

std::vector<std::string> HistoryAddresses(const std::string& serialized) {
  const unsigned version = StateVersion(serialized);
  const char* type = version == 1 ? kStateTypeV1 : version == 2 ? kStateTypeV2 : nullptr;
  if (!type) return {};
  GBytes* bytes = g_bytes_new(serialized.data(), serialized.size());
  GVariant* state = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, FALSE));
  g_bytes_unref(bytes);
  std::vector<std::string> out;
  if (g_variant_is_normal_form(state)) {
    GVariant* entries = g_variant_get_child_value(state, 1);
    const size_t n = g_variant_n_children(entries);
    for (size_t i = 0; i < n; ++i) {
      GVariant* entry = g_variant_get_child_value(entries, i);
      // Version 1 puts a number and the title before the frame, version 2 only the title, hence 2
      // or 1.
      GVariant* frame = g_variant_get_child_value(entry, version == 1 ? 2 : 1);
      GVariant* uri = g_variant_get_child_value(frame, 0);
      out.emplace_back(g_variant_get_string(uri, nullptr));
      g_variant_unref(uri);
      g_variant_unref(frame);
      g_variant_unref(entry);
    }
    g_variant_unref(entries);
  }
  g_variant_unref(state);
  return out;
}

std::optional<std::string> WithoutFormData(const std::string& serialized) {
  const unsigned version = StateVersion(serialized);
  const char* type = version == 1 ? kStateTypeV1 : version == 2 ? kStateTypeV2 : nullptr;
  if (!type) return std::nullopt;
  GBytes* bytes = g_bytes_new(serialized.data(), serialized.size());
  GVariant* state = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, FALSE));
  g_bytes_unref(bytes);
  std::optional<std::string> out;
  if (g_variant_is_normal_form(state)) {
    const size_t frameIndex = version == 1 ? 2 : 1;
    GVariant* entries = g_variant_get_child_value(state, 1);
    GVariantBuilder kept;
    // Using the type of entries lets an empty history end as a correctly typed empty array.
    g_variant_builder_init(&kept, g_variant_get_type(entries));
    const size_t n = g_variant_n_children(entries);
    for (size_t i = 0; i < n; ++i) {
      GVariant* entry = g_variant_get_child_value(entries, i);
      g_variant_builder_add_value(&kept, WithField(entry, frameIndex, ScrubFrame));
      g_variant_unref(entry);
    }
    g_variant_unref(entries);
    GVariant* version_v = g_variant_get_child_value(state, 0);
    GVariant* current = g_variant_get_child_value(state, 2);
    // The finished builder is floating and is taken over by the tuple; the other two are not, so
    // their references are released below.
    GVariant* fields[] = {version_v, g_variant_builder_end(&kept), current};
    GVariant* scrubbed = g_variant_ref_sink(g_variant_new_tuple(fields, 3));
    g_variant_unref(version_v);
    g_variant_unref(current);
    out = std::string(static_cast<const char*>(g_variant_get_data(scrubbed)), g_variant_get_size(scrubbed));
    g_variant_unref(scrubbed);
  }
  g_variant_unref(state);
  return out;
}

}  // namespace zlv
