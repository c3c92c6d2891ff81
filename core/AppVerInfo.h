/*
 * Exposes fixed version data through read-only getters over private strings. No member changes
 * them after construction, so each call returns what the constructor set.
 */
#pragma once
// Os dados de versão do programa, compilados junto com ele.
#include <QObject>
#include <QString>

class TAppVerInfo : public QObject {
    Q_OBJECT
public:
    explicit TAppVerInfo(QObject *owner = nullptr);

    QString CompanyName() const { return m_companyName; }
    QString FileDescription() const { return m_fileDescription; }
    // Holds the ORVANEL_FILE_VERSION macro's text, fixed when the program is compiled.
    QString FileVersion() const { return m_fileVersion; }
    QString LegalCopyright() const { return m_legalCopyright; }
    QString OriginalFilename() const { return m_originalFilename; }
    QString Comments() const { return m_comments; }

private:
    QString m_companyName;
    QString m_fileDescription;
    QString m_fileVersion;
    QString m_legalCopyright;
    QString m_originalFilename;
    QString m_comments;
};
