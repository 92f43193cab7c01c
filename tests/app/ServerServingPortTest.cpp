// SPDX-License-Identifier: Apache-2.0
// The port the project's own server says it listens on, read from its output as it comes.
#include "app/MockService.h"

#include <gtest/gtest.h>

namespace {

struct PortCase {
    const char* lpszOutput;
    int nPort;
};

class ServerServingPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(ServerServingPortTest, ReadsThePortThatEndsTheLine) {
    EXPECT_EQ(ServerServingPort(GetParam().lpszOutput), GetParam().nPort) << GetParam().lpszOutput;
}

INSTANTIATE_TEST_SUITE_P(Outputs, ServerServingPortTest,
                         ::testing::Values(PortCase{"calc_server: listens on port 4321\n", 4321},       // the skeleton's
                                           PortCase{"calculator_server: listens on 127.0.0.1:50123\r\n", 50123},   // the example's
                                           PortCase{"GET /x 200\ncalc_server: listens on port 7\n", 7},
                                           PortCase{"calc_server: listens on port 43", 0},   // the line is not whole yet
                                           PortCase{"", 0},
                                           PortCase{"calc_server: cannot listen on port 80, or read the documents of x\n", 0},
                                           PortCase{"calc_server: listens on port 70000\n", 0},
                                           PortCase{"calc_server: listens on port 0\n", 0}));

}  // namespace
