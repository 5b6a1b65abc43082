/*
 * Builds a session state by hand as a GLib variant, then checks what survives when the private
 * parts are taken out and when pages go to a file's bytes and back. Frame makes one frame, StateV2
 * nests frames into two entries, and Serialized turns the tree into the bytes that the tests pass
 * on. Input that is damaged or of an unknown version must give an empty result, not a partial one.
 * The tests share no state, as each builds its own bytes.
 */
#include "options/kept_session.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

// A frame as the engine writes it, with what a user typed and posted.
GVariant* Frame(const char* uri, bool posted, GVariant* child) {
  const char* formState[] = {"pw", "hunter2", "note", "typed text"};
  GVariantBuilder body;
  g_variant_builder_init(&body, G_VARIANT_TYPE("a(uaysxmxmds)"));
  const char secret[] = "user=ann&pw=hunter2";
  // The size leaves out the literal's closing zero, so the byte array holds just the posted text.
  g_variant_builder_add_value(
      &body, g_variant_new("(u@aysxmxmds)", 0u,
                           g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret, sizeof secret - 1, 1), "", gint64(0),
                           FALSE, gint64(0), FALSE, 0.0, ""));
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  // The "v" format takes over the child's floating reference, so nobody unrefs the child here.
  // With no child the array stays empty but still has its type "av".
  if (child) g_variant_builder_add(&children, "v", child);
  const char pageState[] = "hunter2 in pushState";
  // The body's builder is ended only by a posted frame; any other lets it go.
  GVariant* postedBody =
      posted ? g_variant_new_maybe(nullptr, g_variant_new("(sa(uaysxmxmds))", "application/x-www-form-urlencoded", &body))
             : g_variant_new_maybe(G_VARIANT_TYPE("(sa(uaysxmxmds))"), nullptr);
  if (!posted) g_variant_builder_clear(&body);
  return g_variant_new(
      "(ssss@as@mayxx(ii)d@m(sa(uaysxmxmds))@av)", uri, uri, "", "", g_variant_new_strv(formState, 4),
      g_variant_new_maybe(G_VARIANT_TYPE_BYTESTRING,
                          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pageState, sizeof pageState - 1, 1)),
      gint64(1), gint64(2), 0, 40, 1.0, postedBody, g_variant_builder_end(&children));
}

std::string Serialized(GVariant* v) {
  // The variant arrives floating; sinking it makes this function its owner, so the unref below
  // frees it.
  g_variant_ref_sink(v);
  // Copied by size, since the bytes hold zeros, and before the unref, since the data belongs to
  // the variant.
  std::string out(static_cast<const char*>(g_variant_get_data(v)), g_variant_get_size(v));
  g_variant_unref(v);
  return out;
}

// The posted frame sits inside an unposted one as well as standing alone, so a stripping that
// looked only at each entry's top frame would leave "hunter2" behind.
std::string StateV2() {
  GVariantBuilder entries;
  g_variant_builder_init(&entries, G_VARIANT_TYPE("a(s(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)u)"));
  g_variant_builder_add(&entries, "(s@(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)u)", "Form",
                        Frame("http://site/form", false, Frame("http://site/inner", true, nullptr)), 0u);
  g_variant_builder_add(&entries, "(s@(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)u)", "Posted",
                        Frame("http://site/posted", true, nullptr), 0u);
  // The 16-bit 2 comes first, so on a little-endian machine the state starts with the bytes 02 00,
  // which other tests alter or imitate.
  return Serialized(g_variant_new("(qa(s(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)u)mu)", guint16(2), &entries,
                                  g_variant_new_maybe(G_VARIANT_TYPE_UINT32, g_variant_new_uint32(1))));
}

TEST(KeptSession, FormDataPageStateAndPostedBodiesGoAddressesStay) {
  const std::string state = StateV2();
  ASSERT_NE(state.find("hunter2"), std::string::npos);  // the fixture holds what must go
  const auto kept = WithoutFormData(state);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->find("hunter2"), std::string::npos);
  EXPECT_EQ(kept->find("typed text"), std::string::npos);
  GBytes* bytes = g_bytes_new(kept->data(), kept->size());
  // FALSE makes GLib check the bytes itself; with TRUE the normal form test below would pass
  // without looking.
  GVariant* v = g_variant_ref_sink(
      g_variant_new_from_bytes(G_VARIANT_TYPE("(qa(s(ssssasmayxx(ii)dm(sa(uaysxmxmds))av)u)mu)"), bytes, FALSE));
  // The variant holds its own reference to the bytes, so this one can go already.
  g_bytes_unref(bytes);
  ASSERT_TRUE(g_variant_is_normal_form(v));
  gchar* printed = g_variant_print(v, FALSE);
  const std::string text = printed;
  g_free(printed);
  g_variant_unref(v);
  for (const char* stays : {"'Form'", "'http://site/form'", "'http://site/inner'", "'Posted'", "'http://site/posted'",
                            "(0, 40)"})
    EXPECT_NE(text.find(stays), std::string::npos) << stays << " in " << text;
  EXPECT_EQ(text.find("application/x-www-form-urlencoded"), std::string::npos) << text;
}

TEST(KeptSession, HistoryAddressesAreTheEntriesInOrder) {
  // Two addresses, not three: the inner frame's address belongs to its parent's entry and is not
  // listed.
  EXPECT_EQ(HistoryAddresses(StateV2()), (std::vector<std::string>{"http://site/form", "http://site/posted"}));
  EXPECT_EQ(HistoryAddresses(*WithoutFormData(StateV2())), HistoryAddresses(StateV2()));
  std::string future = StateV2();
  // Only the low byte of the version changes, 2 to 3; the rest is still well formed, so the
  // version alone must cause the refusal.
  future[0] = 3;
  for (const std::string& no : {future, std::string(), std::string("\x02\x00 not a state", 13)})
    EXPECT_TRUE(HistoryAddresses(no).empty());
}

TEST(KeptSession, AStateOfAnUnknownVersionOrDamagedIsNotKept) {
  std::string future = StateV2();
  future[0] = 3;
  EXPECT_FALSE(WithoutFormData(future).has_value());
  EXPECT_FALSE(WithoutFormData("").has_value());
  // The version is right here, so the refusal has to come from the layout. The explicit length 2
  // keeps the zero byte, which would otherwise end the string.
  EXPECT_FALSE(WithoutFormData(std::string("\x02\x00", 2) + "not a state at all, with hunter2").has_value());
}

// A pane's file holds its pages in order with the current one marked, and still reads
// the lone session state a pane's file held before.
TEST(KeptSession, PagesFilesReadBackAndTodaysStateReadsAsOnePage) {
  const std::string state = *WithoutFormData(StateV2());
  const KeptPages one{{state}, 0};
  // The second page has a zero byte inside and the third is empty, so page boundaries can't rest
  // on terminators or on pages having content. Neither is a valid state, yet both must read back
  // unchanged.
  const KeptPages three{{state, std::string("\x02\x00 second", 9), std::string()}, 1};
  for (const KeptPages& kept : {one, three}) {
    SCOPED_TRACE(kept.pages.size());
    EXPECT_EQ(ParseKeptPages(FormatKeptPages(kept)), kept);
  }
  EXPECT_EQ(ParseKeptPages(state), one) << "a file as a close wrote it before";

  const std::string good = FormatKeptPages(three);
  // Each row breaks one thing. With one page the only valid current index is 0, so 1 is refused;
  // with no pages even 0 is. The other mark puts ten bytes in place of ten, so what follows keeps
  // its position.
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"nothing", ""},
      {"a state of an unknown version", std::string("\x03\x00", 2) + state.substr(2)},
      {"cut short", good.substr(0, good.size() - 7)},
      {"the current page past the pages", FormatKeptPages({{state}, 1})},
      {"no pages at all", FormatKeptPages({{}, 0})},
      {"another mark", "ZLVPAGES9\n" + good.substr(10)},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_FALSE(ParseKeptPages(d.bytes).has_value());
  }
}

}  // namespace
}  // namespace zlv
