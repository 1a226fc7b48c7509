#include "clsPrintJob.h"

#include "RaisedError.h"

namespace {
clsPrintJob::Factory& factory()
{
    static clsPrintJob::Factory installed;
    return installed;
}
}

std::shared_ptr<clsPrintJob> clsPrintJob::create()
{
    std::shared_ptr<clsPrintJob> job;
    if (factory())
        job = factory()();
    if (!job)
        throw RaisedError(CannotCreateObject, QStringLiteral("Tarrow10.clsPrintJob"),
                          QStringLiteral("ActiveX component can't create object"));
    return job;
}

void clsPrintJob::setFactory(Factory f)
{
    factory() = std::move(f);
}
