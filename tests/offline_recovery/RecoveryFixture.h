#pragma once

#include "FrameworkSettings.h"
#include "MovementStore.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "ProcessEnd.h"
#include "ScopedEnv.h"
#include "ToolSettings.h"
#include "modDunmereSpecifications.h"
#include "modDunmereMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A fresh framework and tool over a temporary home, no pause between movements, message
// boxes recorded.
class RecoveryFixture : public ::testing::Test {
protected:
    RecoveryFixture()
        : config("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8()),
          data("XDG_DATA_HOME", (home.path() + "/data").toUtf8()),
          state("XDG_STATE_HOME", (home.path() + "/state").toUtf8())
    {
        PosFramework::reset();
        ProcessEnd::clear();
        FrameworkSettings::setValue("Transfer/PauseMs", 0);
        ToolSettings::setEncrypterKey("QWERTYUIO");
    }
    ~RecoveryFixture() override
    {
        modDunmereSpecifications::releaseProcessState();
        PosFramework::reset();
        ProcessEnd::clear();
    }

    static QJsonObject movement(const QString& id)
    {
        return QJsonObject{{"id", id}, {"kind", "Venda"}, {"document", "FT " + id}};
    }
    static void writeStore(const QString& path, const QJsonArray& movements)
    {
        MovementStore store(path);
        QString error;
        ASSERT_TRUE(store.open(true, error) && store.append(movements, error)) << error.toStdString();
    }
    static qsizetype storeSize(const QString& path)
    {
        MovementStore store(path);
        QList<MovementStore::Row> rows;
        QString error;
        return store.open(false, error) && store.rows(rows, error) ? rows.size() : -1;
    }
    // Leaves the file a database that holds no movements.
    static void spoilStore(const QString& path)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE Movements", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QString offlinePath() const { return FrameworkSettings::offlineStorePath(); }
    QString centralPath() const { return FrameworkSettings::dataFolder() + "Central/Movements.db"; }

    modMain::Outcome runMain(bool previousInstance = false)
    {
        modMain::StartInfo start;
        start.previousInstance = previousInstance;
        start.executablePath = home.path() + "/bin/dunmere";
        return modMain::Main(start);
    }
    static ApplicationObject& app() { return PosFramework::instance().application().applicationObject(); }
    static UserInterfaceService& ui() { return PosFramework::instance().userInterface(); }
    static int logCount(const QString& start)
    {
        int n = 0;
        for (const QString& line : PosFramework::instance().log().lines())
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }
    static bool frameworkShutDown() { return logCount("session closed") > 0; }

    QTemporaryDir home;
    ScopedEnv config;
    ScopedEnv data;
    ScopedEnv state;
    ScopedRecordingNotifier notifier;
};
