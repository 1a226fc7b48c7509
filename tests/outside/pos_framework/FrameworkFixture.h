#pragma once

#include "FrameworkSettings.h"
#include "MovementStore.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "ScopedEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    static void writeStore(const QString& path, const QJsonArray& movements)
    {
        QString error;
        ASSERT_TRUE(MovementStore(path).save(movements, error)) << error.toStdString();
    }
    static QJsonArray readStore(const QString& path)
    {
        QJsonArray movements;
        QString error;
        EXPECT_TRUE(MovementStore(path).load(movements, error)) << error.toStdString();
        return movements;
    }
    QString centralPath() const { return FrameworkSettings::dataFolder() + "Central/Movements.json"; }
    QString offlinePath() const { return FrameworkSettings::offlineStorePath(); }

    QTemporaryDir home;
    ScopedEnv config;
    ScopedEnv data;
    ScopedEnv state;
    ScopedRecordingNotifier notifier;
};
