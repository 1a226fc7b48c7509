#pragma once

#include "ServiceDefines.h"

#include <QString>

class SMSSender;

// The service's process-wide routines: its one engine and its device settings file.
namespace modSender {

QString programName();
// The company data folder of "Verno" joined with the program's name; it holds the queue
// file and the settings file.
QString serviceDataFolder();
QString settingsFileName();

// The stored settings, each missing one (or the whole file) at its default; read afresh
// on every call, and nothing is created. A number takes the leading number of its text,
// rounded half to even; one that does not fit a Long keeps its default. Returns True.
bool loadDeviceSettings(DeviceSettingsType& settings, const QString& folder = serviceDataFolder());
// Writes the five keys, the PIN protected; every write is tried. True only when all were
// written.
bool saveDeviceSettings(const DeviceSettingsType& settings, const QString& folder = serviceDataFolder());

// The process's one engine, made by the first call. When making it fails the error
// reaches the caller and the next call tries again.
SMSSender& ensureSender();
bool senderMade();
// Ends the engine, which closes the queue file. Called as the service ends, while it still
// holds its lock, so the next service never finds the file in use.
void releaseSender();

} // namespace modSender
