#pragma once
#include "framework/plugin/ArdvelsPlugin.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLibrary;

namespace fw {

// One registered member, found by its lookup text.
struct PluginMember {
    QString library; // the library that registered it
    QByteArray text;
    ArdvelsFunction function = nullptr;
    const ArdvelsClassRecord* classRecord = nullptr;     // class members
    const ArdvelsControlRecord* controlRecord = nullptr; // control members
    explicit operator bool() const { return function != nullptr; }
};

// Loads plug-in libraries, hands them the host services and keeps what they register. The
// libraries stay loaded until the process ends: their records live in their static data.
class PluginHost {
public:
    // The version this host reports: past every gate the libraries test.
    static constexpr double kVersion = 2005.0;

    // withheld: lookup texts this host does not record, so that a host lacking a member can be tried.
    explicit PluginHost(double version = kVersion, QList<QByteArray> withheld = {});
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // The four libraries of the program, by base name.
    static QStringList StandardLibraries();
    // Loads folder/<name> (the platform's prefix and suffix added) and runs its entry function.
    bool Load(const QString& folder, const QString& name);
    // Loads the standard libraries from folder; true when all of them loaded.
    bool LoadStandardLibraries(const QString& folder);
    QString LoadError(const QString& name) const { return m_loadErrors.value(name); }
    bool IsLoaded(const QString& name) const { return m_announced.contains(name); }
    // The interface version a library announced, or 0.
    int InterfaceVersion(const QString& name) const { return m_announced.value(name); }

    double Version() const { return m_version; }
    // Exact lookup: the text must stand as it was registered.
    PluginMember Find(const QByteArray& text) const { return m_members.value(text); }
    QList<QByteArray> MemberTexts() const { return m_order; }
    const ArdvelsClassRecord* ClassRecord(const QByteArray& name) const { return m_classes.value(name); }
    const ArdvelsControlRecord* ControlRecord(const QByteArray& name) const { return m_controls.value(name); }

    // Registration services; libraries reach them through the resolver while they load.
    void RegisterClass(ArdvelsClassRecord* record);
    void RegisterControl(ArdvelsControlRecord* record);
    void RegisterFunction(ArdvelsMethodRecord* record);
    void AnnounceInterfaceVersion(int32_t version);
    ArdvelsFunction LoadGlobalFunction(const char* className, const char* declaration) const;

    // The host whose services the libraries reach: the latest that loaded a library.
    static PluginHost* Current();
    static ArdvelsFunction Resolve(const char* serviceName);

private:
    void Record(const QByteArray& text, ArdvelsFunction function, const ArdvelsClassRecord* cls,
                const ArdvelsControlRecord* control);
    void RecordMembers(const QByteArray& owner, ArdvelsPropertyRecord* properties, intptr_t propertyCount,
                       ArdvelsMethodRecord* methods, intptr_t methodCount, ArdvelsEventRecord* events,
                       intptr_t eventCount, const ArdvelsClassRecord* cls, const ArdvelsControlRecord* control);

    double m_version;
    QList<QByteArray> m_withheld;
    QString m_loading; // the library whose entry runs now
    QHash<QString, int> m_announced;
    QHash<QString, QString> m_loadErrors;
    QHash<QByteArray, PluginMember> m_members;
    QList<QByteArray> m_order;
    QHash<QByteArray, const ArdvelsClassRecord*> m_classes;
    QHash<QByteArray, const ArdvelsControlRecord*> m_controls;
    std::vector<std::unique_ptr<QLibrary>> m_libraries;
};

} // namespace fw
