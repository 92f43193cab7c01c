// SPDX-License-Identifier: Apache-2.0
// A project made from the example the program brings works on a copy of it (the user's, in their
// documents): the program's folder, which a standard user cannot write, stays as installed, a copy
// the user changed is kept, and a document from anywhere else is taken where it is. The copy goes
// to a folder of the test's, as the user's documents are shared with every other run.
#include "app/UserExample.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class UserExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("kelvane-user-example-" + std::to_string(::GetCurrentProcessId()));
        std::error_code error;
        fs::remove_all(m_root, error);
        m_program = m_root / "Program Files" / "Kelvane";
        m_copy = m_root / "Documents" / "Kelvane" / "example";
        for (const char* lpszFolder : {"example/schemas", "example2"}) fs::create_directories(m_program / lpszFolder);
        testsupport::writeBytes(m_program / "example" / "calculator.wsdl", "<definitions/>");
        testsupport::writeBytes(m_program / "example" / "schemas" / "types.xsd", "<schema/>");
        testsupport::writeBytes(m_program / "example2" / "other.wsdl", "<definitions/>");
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    std::string Copy(const fs::path& wsdl, std::string& strFailure) const {
        return CopyOfExampleIn(m_copy.string(), m_program.string(), wsdl.string(), strFailure);
    }

    fs::path m_root, m_program, m_copy;
};

TEST_F(UserExampleTest, TheExamplesWsdlIsTakenFromAWholeCopyAndTheProgramsFolderStaysAsInstalled) {
    std::string strFailure;
    // However the path is written: Windows names ignore case.
    for (const fs::path& wsdl : {m_program / "example" / "calculator.wsdl", m_program / "EXAMPLE" / "calculator.wsdl",
                                 m_program / "x" / ".." / "example" / "calculator.wsdl"}) {
        EXPECT_EQ(fs::path(Copy(wsdl, strFailure)), m_copy / "calculator.wsdl") << wsdl << ": " << strFailure;
    }
    EXPECT_EQ(testsupport::readBytes(m_copy / "schemas" / "types.xsd"), "<schema/>");
    EXPECT_EQ(testsupport::readBytes(m_program / "example" / "calculator.wsdl"), "<definitions/>");
    EXPECT_TRUE(strFailure.empty()) << strFailure;
}

TEST_F(UserExampleTest, ACopyTheUserChangedIsKept) {
    std::string strFailure;
    ASSERT_FALSE(Copy(m_program / "example" / "calculator.wsdl", strFailure).empty()) << strFailure;
    testsupport::writeBytes(m_copy / "calculator.wsdl", "<definitions name='mine'/>");
    fs::remove(m_copy / "schemas" / "types.xsd");
    EXPECT_EQ(fs::path(Copy(m_program / "example" / "calculator.wsdl", strFailure)), m_copy / "calculator.wsdl") << strFailure;
    EXPECT_EQ(testsupport::readBytes(m_copy / "calculator.wsdl"), "<definitions name='mine'/>");
    // What the copy lacks is copied again.
    EXPECT_EQ(testsupport::readBytes(m_copy / "schemas" / "types.xsd"), "<schema/>");
}

TEST_F(UserExampleTest, ADocumentFromAnywhereElseIsTakenWhereItIs) {
    std::string strFailure;
    for (const fs::path& wsdl : {m_program / "example2" / "other.wsdl", m_program / "example" / "schemas" / "types.xsd",
                                 m_program / "calculator.wsdl"}) {
        EXPECT_EQ(Copy(wsdl, strFailure), wsdl.string());
    }
    EXPECT_FALSE(fs::exists(m_copy)) << "nothing is copied for them";
    EXPECT_TRUE(strFailure.empty()) << strFailure;
}

TEST_F(UserExampleTest, WithNoDocumentsFolderTheExampleIsRefusedWithTheCause) {
    std::string strFailure;
    EXPECT_EQ(CopyOfExampleIn("", m_program.string(), (m_program / "example" / "calculator.wsdl").string(), strFailure), "");
    EXPECT_NE(strFailure.find("no documents folder"), std::string::npos) << strFailure;
}

}  // namespace
