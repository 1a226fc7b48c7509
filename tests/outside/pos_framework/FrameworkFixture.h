#pragma once

#include "FrameworkSettings.h"
#include "MovementStore.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "ScopedEnv.h"
#include "StartUp.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

// A fresh framework over a temporary home: settings, data and logs in a folder of its
// own, no pause between movements, message boxes recorded.
class FrameworkFixture : public ::testing::Test {
protected:
    FrameworkFixture()
        : config("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8()),
          data("XDG_DATA_HOME", (home.path() + "/data").toUtf8()),
          state("XDG_STATE_HOME", (home.path() + "/state").toUtf8())
    {
        PosFramework::reset();
        FrameworkSettings::setValue("Transfer/PauseMs", 0);
    }
    ~FrameworkFixture() override { PosFramework::reset(); }

    static QJsonObject movement(const QString& id, const QString& document = {})
    {
        return QJsonObject{{"id", id}, {"kind", "Venda"}, {"document", document.isEmpty() ? id : document}};
    }
    // Appends, as a point of sale records them.
    static void writeStore(const QString& path, const QJsonArray& movements)
    {
        MovementStore store(path);
        QString error;
        ASSERT_TRUE(store.open(true, error) && store.append(movements, error)) << error.toStdString();
    }
    static QJsonArray readStore(const QString& path)
    {
        MovementStore store(path);
        QList<MovementStore::Row> rows;
        QString error;
        EXPECT_TRUE(store.open(false, error) && store.rows(rows, error)) << error.toStdString();
        QJsonArray movements;
        for (const MovementStore::Row& row : rows)
            movements.append(row.movement);
        return movements;
    }
    // Leaves the file a database that holds no movements.
    static void spoilStore(const QString& path)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE Movements", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Starts the framework as a point of sale that keeps movements offline does.
    static bool startPointOfSale(StartUp& startUp)
    {
        ApplicationObject& app = PosFramework::instance().application().applicationObject();
        app.setProductName("Caldoria");
        app.setUsesDataManager(true);
        app.setUsesOfflineData(true);
        return startUp.start();
    }
    QString centralPath() const { return FrameworkSettings::dataFolder() + "Central/Movements.db"; }
    QString offlinePath() const { return FrameworkSettings::offlineStorePath(); }

    QTemporaryDir home;
    ScopedEnv config;
    ScopedEnv data;
    ScopedEnv state;
    ScopedRecordingNotifier notifier;
};
