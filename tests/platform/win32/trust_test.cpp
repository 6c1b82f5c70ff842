// Whose settings file it is on Windows: the rule, as a table of security
// descriptors written in SDDL, for a user S-1-5-21-1-2-3-1000.
#include "platform/win32/trust.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "support/sandbox.h"

namespace {

// kUser is the account whose file is judged and the SID handed to DistrustDescriptor; kOther is a
// second account in the same domain, used as a foreign owner and as a grantee of WRITE_DAC.
const std::string kUser = "S-1-5-21-1-2-3-1000";
const std::string kOther = "S-1-5-21-1-2-3-1001";
// Used only by the row named "TrustedInstaller too", where a full-access allow to this SID must
// leave the file accepted.
const std::string kInstaller = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// One row of the table: folder chooses whether the descriptor is judged as a folder's, which
// changes the codes expected (kAclWritesFolder, kForeignFolder), and refusal is the expected code,
// kNone meaning accepted.
struct DescriptorCase {
  const char* name;
  std::string sddl;
  bool folder;
  platform::RefusalCode refusal;
};

// Lets gtest name a failing row by its description instead of dumping the struct's bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

// The user owns it and has full control; the rest comes from the case.
std::string Owned(const std::string& more) {
  // Example: Owned("(A;;FW;;;WD)") gives owner kUser and a DACL whose first entry allows kUser
  // full access and whose second allows Everyone to write, so each row's own entries always follow
  // the user's.
  return "O:" + kUser + "D:(A;;FA;;;" + kUser + ")" + more;
}

// Ownership is judged as well as the DACL: an owner that is another account gives kForeignOwner,
// or kForeignFolder for a folder, the Administrators as owner are accepted, and a descriptor with
// no owner gives kNoOwner.
class Descriptor : public ::testing::TestWithParam<DescriptorCase> {};

// The SDDL becomes a descriptor the system allocates, hence LocalFree; a row whose SDDL does not
// parse stops at the ASSERT with its text shown. Only the refusal's code is compared.
TEST_P(Descriptor, RefusesWhatAnotherAccountMayChange) {
  const DescriptorCase& c = GetParam();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(c.sddl.c_str(), SDDL_REVISION_1,
                                                                   &descriptor, nullptr))
      << c.sddl;
  PSID user = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidA(kUser.c_str(), &user));
  EXPECT_EQ(platform::DistrustDescriptor(descriptor, user, c.folder).code, c.refusal) << c.sddl;
  LocalFree(user);
  LocalFree(descriptor);
}

using platform::RefusalCode;

// An allow entry that lets anyone but the user, the administrators, SYSTEM, the installer SID or
// the owner and creator placeholders write, modify, take generic write or all, or rewrite the DACL
// is refused, and on a folder also adding or deleting files, DELETE and WRITE_OWNER; read rights
// pass. A deny cancels only an allow after it and only when its group covers the allowed one:
// denying Everyone covers Authenticated Users but not ANONYMOUS LOGON. Inherit-only entries are
// skipped, as they do not apply to the object itself.
INSTANTIATE_TEST_SUITE_P(
    Table, Descriptor,
    ::testing::Values(
        DescriptorCase{"the user, the administrators and SYSTEM alone",
                       Owned("(A;;FA;;;BA)(A;;FA;;;SY)(A;;FR;;;BU)"), false, RefusalCode::kNone},
        DescriptorCase{"TrustedInstaller too", Owned("(A;;FA;;;" + kInstaller + ")"), false,
                       RefusalCode::kNone},
        DescriptorCase{"Everyone may write", Owned("(A;;FW;;;WD)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"Everyone may read", Owned("(A;;FR;;;WD)"), false, RefusalCode::kNone},
        DescriptorCase{"Authenticated Users may modify", Owned("(A;;0x1301bf;;;AU)"), false,
                       RefusalCode::kAclWrites},
        DescriptorCase{"Users may append to the folder", Owned("(A;;0x4;;;BU)"), true,
                       RefusalCode::kAclWritesFolder},
        DescriptorCase{"Users may delete files in the folder", Owned("(A;;0x40;;;BU)"), true,
                       RefusalCode::kAclWritesFolder},
        DescriptorCase{"another account may re-permit it", Owned("(A;;WD;;;" + kOther + ")"), false,
                       RefusalCode::kAclWrites},
        DescriptorCase{"a deny entry first", Owned("(D;;FW;;;WD)(A;;FW;;;AU)"), false,
                       RefusalCode::kNone},
        DescriptorCase{"a deny entry after the allow", Owned("(A;;FW;;;AU)(D;;FW;;;WD)"), false,
                       RefusalCode::kAclWrites},
        DescriptorCase{"an inherit-only entry", Owned("(A;OICIIO;FA;;;WD)"), true,
                       RefusalCode::kNone},
        DescriptorCase{"CREATOR OWNER", Owned("(A;OICIIO;FA;;;CO)(A;;FA;;;CO)"), true,
                       RefusalCode::kNone},
        DescriptorCase{"another owner", "O:" + kOther + "D:(A;;FA;;;" + kUser + ")", false,
                       RefusalCode::kForeignOwner},
        DescriptorCase{"a folder another account owns", "O:" + kOther + "D:(A;;FA;;;" + kUser + ")",
                       true, RefusalCode::kForeignFolder},
        DescriptorCase{"the Administrators own it", "O:BAD:(A;;FA;;;BA)(A;;FA;;;" + kUser + ")",
                       false, RefusalCode::kNone},
        DescriptorCase{"deny Everyone, then allow ANONYMOUS LOGON",
                       Owned("(D;;FW;;;WD)(A;;FW;;;AN)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"deny Authenticated Users, then allow Guests",
                       Owned("(D;;FW;;;AU)(A;;FW;;;BG)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"GENERIC_WRITE", Owned("(A;;GW;;;BU)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"GENERIC_ALL", Owned("(A;;GA;;;BU)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"GENERIC_READ", Owned("(A;;GR;;;BU)"), false, RefusalCode::kNone},
        DescriptorCase{"INTERACTIVE", Owned("(A;;FW;;;IU)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"Guests", Owned("(A;;FW;;;BG)"), false, RefusalCode::kAclWrites},
        DescriptorCase{"a domain group", Owned("(A;;FW;;;S-1-5-21-1-2-3-513)"), false,
                       RefusalCode::kAclWrites},
        DescriptorCase{"no owner", "D:(A;;FA;;;" + kUser + ")", false, RefusalCode::kNoOwner},
        DescriptorCase{"OWNER RIGHTS", Owned("(A;;FA;;;OW)"), false, RefusalCode::kNone},
        DescriptorCase{"CREATOR GROUP", Owned("(A;;FA;;;CG)"), true, RefusalCode::kNone},
        DescriptorCase{"FILE_ADD_FILE on a folder", Owned("(A;;0x2;;;BU)"), true,
                       RefusalCode::kAclWritesFolder},
        DescriptorCase{"DELETE on a folder", Owned("(A;;SD;;;BU)"), true,
                       RefusalCode::kAclWritesFolder},
        DescriptorCase{"WRITE_OWNER on a folder", Owned("(A;;WO;;;BU)"), true,
                       RefusalCode::kAclWritesFolder},
        DescriptorCase{"an inherited deny after an explicit allow",
                       Owned("(A;;FW;;;BU)(D;ID;FW;;;BU)"), false, RefusalCode::kAclWrites}),
    ByCaseName());

// A NULL DACL, which SDDL cannot be trusted to spell the same everywhere:
// everyone may do everything.
TEST(Descriptor, NoAccessListAtAllIsEveryone) {
  // SetSecurityDescriptorDacl with present TRUE and a null ACL makes a NULL DACL, which grants
  // everyone all access, unlike an empty DACL, which grants nothing.
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  PSID user = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidA(kUser.c_str(), &user));
  // With the user as owner the ownership check passes, so the refusal comes from the DACL alone;
  // the absolute descriptor points at the user's SID, so that SID is freed only after both checks.
  ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, user, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
  EXPECT_EQ(platform::DistrustDescriptor(&descriptor, user, false).code,
            platform::RefusalCode::kAnyoneWrites);
  EXPECT_EQ(platform::DistrustDescriptor(&descriptor, user, true).code,
            platform::RefusalCode::kOthersWriteFolder);
  LocalFree(user);
}

// Allow entries of every kind, built by hand: an object entry, a callback
// (conditional) entry and a callback object entry each give Everyone full
// access, and an entry of a kind the rule does not know is not trusted.
struct RawCase {
  const char* name;
  BYTE type;
  bool object;
  platform::RefusalCode refusal;
};

class RawEntry : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawEntry, CountsAsItsKindDoes) {
  PSID user = nullptr;
  PSID everyone = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidA(kUser.c_str(), &user));
  ASSERT_TRUE(ConvertStringSidToSidA("S-1-1-0", &everyone));
  // Header, mask, [flags with no GUIDs], SID, then a callback's data.
  std::vector<BYTE> ace(sizeof(ACE_HEADER) + sizeof(DWORD));
  // Object entries carry a flags field after the mask; left zero, it says no GUIDs follow, so the
  // SID comes right after it.
  if (GetParam().object) ace.resize(ace.size() + sizeof(DWORD), 0);
  const BYTE* sid = static_cast<BYTE*>(everyone);
  ace.insert(ace.end(), sid, sid + GetLengthSid(everyone));
  // Four zero bytes trail the SID in every kind, read as a callback entry's application data and
  // counted in AceSize for the others.
  ace.resize(ace.size() + 4, 0);
  auto* header = reinterpret_cast<ACE_HEADER*>(ace.data());
  header->AceType = GetParam().type;
  header->AceFlags = 0;
  // AceSize covers every byte built above: for the callback kind, header 4 + mask 4 + Everyone's
  // 12-byte SID + 4 = 24 bytes.
  header->AceSize = static_cast<WORD>(ace.size());
  *reinterpret_cast<DWORD*>(ace.data() + sizeof(ACE_HEADER)) = FILE_ALL_ACCESS;
  std::vector<BYTE> room(1024);
  auto* acl = reinterpret_cast<PACL>(room.data());
  // ACL_REVISION_DS is the revision that admits object entry types, so the ACL and both additions
  // use it.
  ASSERT_TRUE(InitializeAcl(acl, static_cast<DWORD>(room.size()), ACL_REVISION_DS));
  ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION_DS, FILE_ALL_ACCESS, user));
  // MAXDWORD as the start index appends the hand-built entry after the user's full-access allow,
  // so it is judged last.
  ASSERT_TRUE(AddAce(acl, ACL_REVISION_DS, MAXDWORD, ace.data(), static_cast<DWORD>(ace.size())));
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, user, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
  EXPECT_EQ(platform::DistrustDescriptor(&descriptor, user, false).code, GetParam().refusal);
  LocalFree(everyone);
  LocalFree(user);
}

// The three known allow kinds each give Everyone full access and are refused like a plain allow;
// the row named unknown uses type 0x7f and expects kUnjudged, so an entry kind the rule does not
// know is not passed.
INSTANTIATE_TEST_SUITE_P(
    Table, RawEntry,
    ::testing::Values(RawCase{"object", ACCESS_ALLOWED_OBJECT_ACE_TYPE, true,
                              platform::RefusalCode::kAclWrites},
                      RawCase{"callback", ACCESS_ALLOWED_CALLBACK_ACE_TYPE, false,
                              platform::RefusalCode::kAclWrites},
                      RawCase{"callback_object", ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE, true,
                              platform::RefusalCode::kAclWrites},
                      RawCase{"unknown", 0x7f, false, platform::RefusalCode::kUnjudged}),
    ByCaseName());

}  // namespace
