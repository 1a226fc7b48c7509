#include "IListenerRealPrinter.h"
#include "IListenerProperty.h"
#include "IProperty.h"
#include "RaisedError.h"
#include "clsEventProperty.h"
#include "clsPrintJob.h"
#include "enumDataFieldType.h"

#include <gtest/gtest.h>

TEST(EventProperty, AcceptsUntilToldAndAnswersWhatWasStored)
{
    clsEventProperty e;
    EXPECT_TRUE(e.getAcceptNewValue());
    e.init(nullptr, Variant(qint32(3)), QStringLiteral("D1"));
    EXPECT_TRUE(e.getNewValue().identical(Variant(qint32(3))));
    EXPECT_EQ(e.getObjectId(), QStringLiteral("D1"));
    EXPECT_EQ(e.getSource(), nullptr);
    e.setAcceptNewValue(false);
    e.setNewValue(Variant("x"));
    e.setEventType(2);
    EXPECT_FALSE(e.getAcceptNewValue());
    EXPECT_TRUE(e.getNewValue().identical(Variant("x")));
    EXPECT_EQ(e.getEventType(), 2);
}

namespace {
class FakeJob : public clsPrintJob {
public:
    void setDisplayLanguage(const QString&, const QStringList&) override {}
    void loadTemplate(const QString& path) override { loaded = path; }
    void beginData() override {}
    void setDataFieldValue(const QString&, const Variant&, qint32, qint16) override {}
    void endDataRow() override {}
    void printDocument(qint32, const QString&, const QString&, qint32, const std::shared_ptr<IRealPrinter>&) override {}
    QString loaded;
};
}

TEST(PrintJob, CreatedThroughTheInstalledFactory)
{
    clsPrintJob::setFactory({});
    try {
        clsPrintJob::create();
        ADD_FAILURE() << "created without an engine";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, 429);
    }
    clsPrintJob::setFactory([] { return std::make_shared<FakeJob>(); });
    const auto job = clsPrintJob::create();
    job->loadTemplate(QStringLiteral("t.tpl"));
    EXPECT_EQ(std::static_pointer_cast<FakeJob>(job)->loaded, QStringLiteral("t.tpl"));
    clsPrintJob::setFactory({});
    EXPECT_EQ(dftBoolean, 11);
}
