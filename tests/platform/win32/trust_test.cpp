// Whose settings file it is on Windows: the rule, as a table of security
// descriptors written in SDDL, for a user S-1-5-21-1-2-3-1000.
#include "platform/win32/trust.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>

#include "support/sandbox.h"

namespace {

const std::string kUser = "S-1-5-21-1-2-3-1000";
const std::string kOther = "S-1-5-21-1-2-3-1001";
const std::string kInstaller = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

struct DescriptorCase {
  const char* name;
  std::string sddl;
  bool folder;
  platform::RefusalCode refusal;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

// The user owns it and has full control; the rest comes from the case.
std::string Owned(const std::string& more) {
  return "O:" + kUser + "D:(A;;FA;;;" + kUser + ")" + more;
}

class Descriptor : public ::testing::TestWithParam<DescriptorCase> {};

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
                       false, RefusalCode::kNone}),
    [](const ::testing::TestParamInfo<DescriptorCase>& info) { return CaseName(info.param.name); });

// A NULL DACL, which SDDL cannot be trusted to spell the same everywhere:
// everyone may do everything.
TEST(Descriptor, NoAccessListAtAllIsEveryone) {
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  PSID user = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidA(kUser.c_str(), &user));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, user, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
  EXPECT_EQ(platform::DistrustDescriptor(&descriptor, user, false).code,
            platform::RefusalCode::kAnyoneWrites);
  EXPECT_EQ(platform::DistrustDescriptor(&descriptor, user, true).code,
            platform::RefusalCode::kOthersWriteFolder);
  LocalFree(user);
}

}  // namespace
