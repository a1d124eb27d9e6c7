/*
 * Checks that shellOpen() hands its address to the installed opener once per call and that a
 * failing opener neither throws out of it nor brings up a message box. The fixture replaces the
 * message box with a counter, and each test installs its own opener.
 */
#include "toolkit/application.h"
#include "toolkit/shell.h"

#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::setMessageBoxHook([this](const QString&, const QString&) { ++m_boxes; });
    }
    void TearDown() override {
        // The hooks outlast the test body, and their lambdas refer to its locals and to the
        // fixture, so both are reset here.
        toolkit::setShellOpener({});
        toolkit::setMessageBoxHook({});
    }

    int m_boxes = 0;
};

TEST_F(Shell, PassesTheAddressToTheOpenerOncePerCall) {
    std::vector<QString> opened;
    toolkit::setShellOpener([&opened](const QString& address) {
        opened.push_back(address);
        return true;
    });
    const QString address = QStringLiteral("https://example.org/page");
    toolkit::shellOpen(address);
    toolkit::shellOpen(address);
    EXPECT_EQ(opened, (std::vector<QString>{address, address}));
}

TEST_F(Shell, IgnoresAFailingOpener) {
    int calls = 0;
    toolkit::setShellOpener([&calls](const QString&) {
        ++calls;
        return false;
    });
    EXPECT_NO_THROW(toolkit::shellOpen(QStringLiteral("https://example.org/")));
    toolkit::setShellOpener([&calls](const QString&) -> bool {
        ++calls;
        throw std::runtime_error("no browser");
    });
    EXPECT_NO_THROW(toolkit::shellOpen(QStringLiteral("https://example.org/")));
    toolkit::setShellOpener([&calls](const QString&) -> bool {
        ++calls;
        // An int isn't a std::exception, so catching only those wouldn't be enough.
        throw 3;
    });
    EXPECT_NO_THROW(toolkit::shellOpen(QStringLiteral("https://example.org/")));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(m_boxes, 0);
}

} // namespace
