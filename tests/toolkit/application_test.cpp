/*
 * Checks how the application turns exceptions into error boxes, and how it creates forms, chooses
 * the main one and runs the event loop. The fixture puts a hook in place of the real box and
 * records each caption and text, so no test waits for a user. The Application is the single
 * instance that the test program's main() makes before the tests run. Its state is shared between
 * them, so the form test first notes which main form is already there.
 */
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

using toolkit::Application;

namespace {

struct Shown {
    QString caption;
    // Comparing whole vectors of these checks the number and order of the boxes as well as their
    // contents.
    QString text;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this through the namespace of Shown, so it must stay in the same one; otherwise
// a failure prints raw bytes.
void PrintTo(const Shown& shown, std::ostream* os) {
    *os << '{' << shown.caption.toStdString() << ", " << shown.text.toStdString() << '}';
}

// Records every error box instead of blocking on a real one.
class ApplicationErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::setMessageBoxHook([this](const QString& caption, const QString& text) {
            m_shown.push_back({caption, text});
        });
    }
    // The hook holds a pointer to this fixture, so it has to go before the fixture is destroyed.
    // This also removes a hook that a test put in its place.
    void TearDown() override { toolkit::setMessageBoxHook({}); }

    std::vector<Shown> m_shown;
};

struct TextCase {
    const char* name;
    const char* message; // UTF-8
    const char* shown;
};

class ExceptionText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExceptionText, AddsFullStopAboveCode2E) {
    EXPECT_EQ(toolkit::exceptionText(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// Only the last character's code counts, not whether it ends a sentence: '!' is 0x21 and gets
// nothing, while the ellipsis, U+2026, lies above 0x2E and gets a full stop.
INSTANTIATE_TEST_SUITE_P(
    Application, ExceptionText,
    ::testing::Values(TextCase{"Letter", "boom", "boom."}, TextCase{"FullStop", "done.", "done."},
                      TextCase{"Empty", "", ""}, TextCase{"Comma", "a,", "a,"}, // 0x2C
                      TextCase{"Minus", "a-", "a-"},                            // 0x2D
                      TextCase{"Exclamation", "ok!", "ok!"},                    // 0x21
                      TextCase{"Slash", "x/", "x/."}, // 0x2F, the first code that gets one
                      TextCase{"LineFeed", "line\n", "line\n"}, // control characters are below too
                      TextCase{"Cyrillic", "ошибка", "ошибка."}, TextCase{"Ellipsis", "…", "…."}),
    [](const auto& info) { return info.param.name; });

TEST(ApplicationTitle, IsTheExecutablesFileName) {
    ASSERT_NE(Application::instance(), nullptr);
    // The expected title is the name of the test binary, so renaming that target changes it.
    EXPECT_EQ(Application::instance()->title(), QStringLiteral("toolkit_tests"));
}

TEST_F(ApplicationErrorBox, GuardedShowsStdExceptionOnceWithTitleAndFullStop) {
    Application::guarded([] { throw std::runtime_error("boom"); });
    const QString title = Application::instance()->title();
    EXPECT_EQ(m_shown, (std::vector<Shown>{{title, QStringLiteral("boom.")}}));
}

TEST_F(ApplicationErrorBox, GuardedDecodesTheMessageAsUtf8) {
    // The message travels as the bytes of this source file. Read as Latin-1, each Cyrillic letter
    // would become two characters.
    Application::guarded([] { throw std::invalid_argument("неверно"); });
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].text, QString::fromUtf8("неверно."));
}

TEST_F(ApplicationErrorBox, GuardedShowsAnEmptyBoxForOtherExceptions) {
    // An int carries no message, so the box keeps the title but its text stays empty, without a
    // full stop.
    Application::guarded([] { throw 42; });
    EXPECT_EQ(m_shown, (std::vector<Shown>{{Application::instance()->title(), QString()}}));
}

TEST_F(ApplicationErrorBox, GuardedShowsNothingWhenTheHandlerReturns) {
    int calls = 0;
    Application::guarded([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(ApplicationErrorBox, GuardedSwallowsAFailingDisplay) {
    // The display itself throws, once for a standard exception and once for another type; neither
    // may leave guarded().
    toolkit::setMessageBoxHook([](const QString&, const QString&) { throw 1; });
    EXPECT_NO_THROW(Application::guarded([] { throw std::runtime_error("boom"); }));
    EXPECT_NO_THROW(Application::guarded([] { throw 2; }));
}

// A form whose constructor sees where the application points the reference, and may fail.
class ProbeForm : public toolkit::Form {
public:
    // The address of the caller's form pointer. The constructor receives only the owner, so each
    // test step must set this before createForm.
    static inline ProbeForm** s_ref = nullptr;
    static inline ProbeForm* s_refInConstructor = nullptr;
    static inline bool s_fail = false;

    explicit ProbeForm(Application* owner) : Form(owner) {
        // Read before the possible throw, so the failing case records it too.
        s_refInConstructor = *s_ref;
        if (s_fail)
            throw std::runtime_error("no window");
    }
};

TEST(ApplicationCreateForm, PointsTheReferenceBeforeConstructionAndResetsItOnFailure) {
    Application* app = Application::instance();
    toolkit::Form* mainBefore = app->mainForm();

    ProbeForm* failed = nullptr;
    ProbeForm::s_ref = &failed;
    ProbeForm::s_fail = true;
    EXPECT_THROW(app->createForm(failed), std::runtime_error);
    // The pointer was already set while the constructor ran and was put back to null after the
    // throw. The recorded address belongs to a form that no longer exists, so it is only compared.
    EXPECT_NE(ProbeForm::s_refInConstructor, nullptr);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(app->mainForm(), mainBefore);

    ProbeForm* first = nullptr;
    ProbeForm::s_ref = &first;
    ProbeForm::s_fail = false;
    app->createForm(first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ProbeForm::s_refInConstructor, first);
    EXPECT_EQ(first->owner(), app);

    ProbeForm* second = nullptr;
    ProbeForm::s_ref = &second;
    app->createForm(second);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // The first form created becomes the main one only if there was none; the second does not
    // replace it.
    toolkit::Form* expectedMain = mainBefore ? mainBefore : first;
    EXPECT_EQ(app->mainForm(), expectedMain);

    // run() shows the main form and hands back the event loop's code.
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    // The timer was queued before the loop started, so it fires inside run() and ends it with code
    // 7.
    EXPECT_EQ(app->run(), 7);
    EXPECT_TRUE(expectedMain->window()->isVisible());
    expectedMain->window()->hide();
}

} // namespace
