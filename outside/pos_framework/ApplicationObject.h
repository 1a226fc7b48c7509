#pragma once

#include "IEncrypter.h"

#include <QString>

#include <memory>

// What an application tells the framework about itself, and the titles and settings the
// framework derives from it. The application registers its values once at start-up.
class ApplicationObject {
public:
    // Registered by the application.
    void setProductName(const QString& v) { m_productName = v; }
    void setAppPath(const QString& v) { m_appPath = v; }
    void setApplicationId(qint32 v) { m_applicationId = v; }
    void setProductTitle(const QString& v) { m_productTitle = v; }
    void setAboutText(const QString& v) { m_aboutText = v; }
    void setCompany(const QString& v) { m_company = v; }
    void setYear(const QString& v) { m_year = v; }
    // 0 uses the installation's language.
    void setLanguageId(qint32 v) { m_languageId = v; }
    void setApplicationCode(const QString& v) { m_applicationCode = v; }
    void setExeName(const QString& v) { m_exeName = v; }
    void setEncrypter(std::shared_ptr<IEncrypter> v) { m_encrypter = std::move(v); }
    // The framework creates a data manager at start.
    void setUsesDataManager(bool v) { m_usesDataManager = v; }
    void setSuiteName(const QString& v) { m_suiteName = v; }
    void setVersionText(const QString& v) { m_versionText = v; }
    void setReleaseText(const QString& v) { m_releaseText = v; }
    void setPreviousVersionText(const QString& v) { m_previousVersionText = v; }
    // The offline store may be read.
    void setUsesOfflineData(bool v) { m_usesOfflineData = v; }
    void setShortName(const QString& v) { m_shortName = v; }
    void setDisplayName(const QString& v) { m_displayName = v; }

    qint32 applicationId() const { return m_applicationId; }
    const QString& productName() const { return m_productName; }
    const QString& appPath() const { return m_appPath; }
    const QString& aboutText() const { return m_aboutText; }
    const QString& company() const { return m_company; }
    const QString& applicationCode() const { return m_applicationCode; }
    const QString& exeName() const { return m_exeName; }
    const QString& shortName() const { return m_shortName; }
    const QString& displayName() const { return m_displayName; }
    qint32 languageId() const { return m_languageId; }
    bool usesDataManager() const { return m_usesDataManager; }
    bool usesOfflineData() const { return m_usesOfflineData; }
    // Nothing when the application registered none.
    std::shared_ptr<IEncrypter> encrypter() const { return m_encrypter; }

    // Derived titles.
    QString applicationTitle() const;
    QString messageTitle() const;
    QString windowTitle() const;
    QString versionLabel() const;
    QString releaseLabel() const;

    // From the installation's settings.
    QString offlineSetting() const;
    bool allowsOfflineWork() const;
    bool allowsOfflineSales() const;
    QString editionWord() const;

private:
    QString m_productName, m_appPath, m_productTitle, m_aboutText, m_company, m_year, m_applicationCode, m_exeName;
    QString m_suiteName, m_versionText, m_releaseText, m_previousVersionText, m_shortName, m_displayName;
    qint32 m_applicationId = 0;
    qint32 m_languageId = 0;
    bool m_usesDataManager = false;
    bool m_usesOfflineData = false;
    std::shared_ptr<IEncrypter> m_encrypter;
};
