/*
 * Turns a Refusal into the words of the log's Refused line and the advice that goes with it, using
 * one table searched by code. RefusalText builds the text of the two cases that carry numbers:
 * kUnreadable from the system's error, and kTooLarge from the size limit. Every other code takes
 * its text from the table. RefusalFix reads only the table, so each code's advice comes from its
 * row.
 */
#include "platform/refusal.h"

#include <cstring>

namespace platform {
namespace {

constexpr char kMakeItYours[] =
    "make the file and its folder yours and writable by you alone: on Linux chown and chmod "
    "go-w; on Windows icacls (see the README)";
constexpr char kRemoveAclEntries[] =
    "remove the access list entries that let other accounts write: on Linux setfacl -b; on "
    "Windows icacls (see the README)";
constexpr char kMakeItReadable[] = "make it a settings file that velmoran can read";

// One code's words. The text is empty for the two codes whose words RefusalText builds itself, and
// several rows share one fix.
struct Row {
  RefusalCode code;
  const char* text;
  const char* fix;
};

// In the order the rule looks: the way to the file, the file, its folder.
constexpr Row kRows[] = {
    {RefusalCode::kUnreadable, "", kMakeItReadable},
    {RefusalCode::kTooLarge, "", kMakeItReadable},
    {RefusalCode::kFolder, "a folder", kMakeItReadable},
    {RefusalCode::kNotRegular, "not a regular file", kMakeItReadable},
    {RefusalCode::kForeignLink, "a link owned by another user",
     "replace the link by one of your own, or name the file itself"},
    {RefusalCode::kUnsafeWay, "another account may rename or replace a folder on its way",
     "keep it in folders that are yours or root's and that no one else may write (on Linux "
     "chmod go-w on each, as sshd asks of ~/.ssh), or move it into your home"},
    {RefusalCode::kForeignOwner, "owned by another user", kMakeItYours},
    {RefusalCode::kManyLinks, "it has more than one name (a hard link)",
     "keep one name: remove the other hard links, or replace them by copies"},
    {RefusalCode::kAnyoneWrites, "anyone may write it", kMakeItYours},
    {RefusalCode::kGroupWrites, "its group may write it", kMakeItYours},
    {RefusalCode::kAclWrites, "an ACL entry lets another account write it", kRemoveAclEntries},
    {RefusalCode::kForeignFolder, "its folder is owned by another user", kMakeItYours},
    {RefusalCode::kOthersWriteFolder, "others may write its folder", kMakeItYours},
    {RefusalCode::kAclWritesFolder, "an ACL entry lets another account write its folder",
     kRemoveAclEntries},
    {RefusalCode::kAclUnreadable, "its access list (ACL) cannot be read",
     "make its access list readable to you, or remove it: on Linux setfacl -b"},
    {RefusalCode::kUnjudged, "its owner or access list cannot be judged", kMakeItYours},
    {RefusalCode::kNoOwner, "it has no owner", kMakeItYours},
};

// A linear search that returns the first match. kNone has no row, so it gives null.
const Row* RowOf(const Refusal& r) {
  for (const Row& row : kRows) {
    if (row.code == r.code) return &row;
  }
  return nullptr;
}

}  // namespace

std::string RefusalText(const Refusal& r) {
  if (r.code == RefusalCode::kUnreadable) return std::strerror(r.error);
  if (r.code == RefusalCode::kTooLarge) {
    // 16u << 20 shifted right by 20 gives 16, so the words read "larger than 16 MiB".
    return "larger than " + std::to_string(kLargestSettingsFile >> 20) + " MiB";
  }
  const Row* row = RowOf(r);
  // A code without a row, kNone included, gives an empty string rather than failing.
  return row != nullptr ? row->text : "";
}

std::string RefusalFix(const Refusal& r) {
  const Row* row = RowOf(r);
  return row != nullptr ? row->fix : "";
}

}  // namespace platform
