// The permissions a save gives the file it replaces.

#include <gtest/gtest.h>

#include "AtomicSave.h"

// A replaced file whose group the program could not keep (it is then the program's group's):
// the group may do only what anybody may. Where the group is kept, the permissions stay.
TEST(AtomicSaveTest, PermissionsOfAReplacedFileWhoseGroupChanged) {
    const struct Row {
        const char* shows;
        mode_t mode;
        bool groupKept;
        mode_t expected;
    } rows[] = {
        {"group_kept", 0640, true, 0640},
        {"readable_by_group_only", 0640, false, 0600},
        {"readable_by_all", 0664, false, 0644},
        {"others_may_more_than_group", 0604, false, 0644},
        {"all_may_everything", 0777, false, 0777},
    };
    for (const Row& row : rows) EXPECT_EQ(ModeForReplacement(row.mode, row.groupKept), row.expected) << row.shows;
}
