// The application object's handling of exceptions that escape event handlers.
#include "toolkit/EConvertError.h"
#include "toolkit/TApplication.h"
#include "toolkit/TCustomControl.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// A control whose click step throws what it is given.
class ThrowingControl : public TCustomControl
{
public:
    std::function<void()> raise;

protected:
    void Click() override { raise(); }
};

void clickAndThrow(const std::function<void()>& raise)
{
    ThrowingControl control;
    control.raise = raise;
    control.resize(50, 50);
    control.show();
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(ApplicationErrors, EscapedExceptionsReachTheLoopWithTheirMessages)
{
    struct Case
    {
        std::function<void()> raise;
        QString message;
    };
    const Case cases[] = {
        {[] { throw EConvertError(QStringLiteral("''x'' is not a valid integer value")); },
         QStringLiteral("''x'' is not a valid integer value")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("Out of memory")},
        {[] { throw std::runtime_error("broken"); }, QStringLiteral("broken")},
    };
    QStringList shown;
    Application->OnException = [&](const QString& message) { shown.append(message); };
    for (const Case& c : cases) {
        shown.clear();
        clickAndThrow(c.raise);
        // The box comes up from the loop, after the handler has unwound.
        EXPECT_TRUE(shown.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown, QStringList{c.message});
    }
    Application->OnException = nullptr;
}

TEST(ApplicationErrors, ErrorBoxShowsPlainTextWithAFullStopUnderTheTitle)
{
    Application->SetTitle(QString());
    EXPECT_EQ(Application->Title(), QCoreApplication::applicationFilePath().section(u'/', -1).section(u'.', 0, 0));
    QString text, title;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        box->accept();
    });
    Application->ShowException(QStringLiteral("<b>''abc'' is not a valid integer value</b> x"));
    EXPECT_EQ(text, QStringLiteral("<b>''abc'' is not a valid integer value</b> x."));
    EXPECT_EQ(title, Application->Title());
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(ApplicationErrors, ABoxThatFailsIsNotShownAgain)
{
    // The error box is shown from a queued call; if showing it throws, the exception stays in
    // that call instead of reaching the loop, which would raise the failed box once more.
    QStringList shown;
    Application->OnException = [&](const QString& message) {
        shown.append(message);
        if (shown.size() <= 3) // bounded, so that a regression ends
            throw std::runtime_error("the box failed");
    };
    clickAndThrow([] { throw std::runtime_error("first"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(shown, QStringList{QStringLiteral("first")});
    Application->OnException = nullptr;
}

} // namespace
