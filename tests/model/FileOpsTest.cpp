#include "model/FileOps.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <vector>

using testsupport::AclEntry;

// An account is in its primary group without being listed as a member: a group is not the
// user's alone while another account has it as its primary group.
TEST(FileOpsTest, AnotherAccountsPrimaryGroupIsFound) {
    const auto account = [](uid_t uid, gid_t gid) {
        passwd entry{};
        entry.pw_uid = uid;
        entry.pw_gid = gid;
        return entry;
    };
    const std::vector<passwd> accounts = {account(0, 0), account(4242, 4242), account(4343, 4242), account(4444, 100)};
    struct Case {
        unsigned gid, uid;
        bool found;
    };
    for (const Case& c : {Case{4242, 4242, true}, Case{4242, 4343, true}, Case{100, 4444, false},
                          Case{0, 0, false}, Case{7, 4242, false}}) {
        SCOPED_TRACE(testing::Message() << c.gid << " of " << c.uid);
        std::size_t next = 0;
        EXPECT_EQ(FileOps::anotherAccountHasPrimaryGroup(
                      c.gid, c.uid, [&]() -> const passwd* { return next < accounts.size() ? &accounts[next++] : nullptr; }),
                  c.found);
    }
}

// Who else a folder's access list lets write: named accounts and groups with write permission
// the mask does not take away; the user, root and the user's own group do not count.
TEST(FileOpsTest, AccessListsThatLetOthersWrite) {
    const unsigned ME = 4242, PRIVATE_GROUP = 4242, SHARED_GROUP = 100;
    const auto isPrivate = [&](unsigned gid, unsigned uid) { return gid == PRIVATE_GROUP && uid == ME; };
    struct Case {
        const char* name;
        QByteArray acl;
        bool othersWrite;
    };
    const Case cases[] = {
        {"no access list", QByteArray(), false},
        {"another account may write", testsupport::accessList({{AclEntry::USER, 7, 4343}}, 7), true},
        {"another account may only read", testsupport::accessList({{AclEntry::USER, 5, 4343}}, 7), false},
        {"the mask takes writing away", testsupport::accessList({{AclEntry::USER, 7, 4343}}, 5), false},
        {"the user named", testsupport::accessList({{AclEntry::USER, 7, ME}}, 7), false},
        {"root named", testsupport::accessList({{AclEntry::USER, 7, 0}}, 7), false},
        {"the user's own group", testsupport::accessList({{AclEntry::GROUP, 7, PRIVATE_GROUP}}, 7), false},
        {"a shared group", testsupport::accessList({{AclEntry::GROUP, 7, SHARED_GROUP}}, 7), true},
        {"among others that may not",
         testsupport::accessList({{AclEntry::USER, 5, 4343}, {AclEntry::USER, 7, 4444}, {AclEntry::GROUP, 5, SHARED_GROUP}}, 7),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileOps::accessListLetsOthersWrite(c.acl, ME, isPrivate), c.othersWrite);
    }
}
