/*
 * Runs the suite with the folder cleaner appended; googletest owns and deletes it.
 */
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new zorvo::test::TestFolderCleaner);
    return RUN_ALL_TESTS();
}
